#pragma once
// The decals of one entity, handed out by the decal manager (count 1 when made) and given back by
// the entity's destructor. This game shows no decals: adding one has no effect and a list holds no
// batches, while the hand-out, the return and the classes' look-up by name are in full use (the
// projectiles resolve their decal class; the entities keep their list).
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;

class cDecalList : public cRefCounted {
public:
    // A decal of a class on a part of the entity's model, at a position facing along a direction.
    void AddDecal(c3dNode* modelPart, const cVector3& position, const cVector3& direction, int32_t classIndex) {}
};
