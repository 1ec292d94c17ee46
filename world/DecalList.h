#pragma once
// Minimal: decals are never projected, kept or drawn, so a list holds no batches and AddDecal has
// no effect.
//
// The decals of one entity, handed out by the decal manager (count 1 when made) and given back by
// the entity's destructor.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;

class cDecalList : public cRefCounted {
public:
    // A decal of a class on a part of the entity's model, at a position facing along a direction.
    void AddDecal(c3dNode* modelPart, const cVector3& position, const cVector3& direction, int32_t classIndex) {}
};
