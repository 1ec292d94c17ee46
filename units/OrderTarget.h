#pragma once
// Minimal: the fields and the empty target; no entity or point constructors, no position query.
//
// The target of a unit order: an entity, a world point, or nothing.
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;

struct OrderTarget {
    bool hasEntity = false;
    bool hasPoint = false;
    // The target's entity id, 0 when none.
    uint16_t entityId = 0;
    SEntity* entity = nullptr;
    // A world point, or for an entity target an offset in the entity's frame.
    cVector3 point;
    float argument = 0.0f;
};
