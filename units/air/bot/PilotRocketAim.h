#pragma once
// Minimal: holds the target and offset; the per-frame step that fires unguided rockets is not
// there yet.
//
// The unguided-rocket aiming of a pilot command: the entity it aims at and the point on it.
#include "core/math/Vector3.h"

#include "world/entity/ClearingEntityLink.h"

#include <memory>

class SEntity;

class PilotRocketAim {
public:
    // Aims at the offset from the entity (none clears the target); the offset is taken either way.
    void SetTarget(SEntity* entity, float x, float y, float z);

    SEntity* Target() const { return target ? target->Target() : nullptr; }
    const cVector3& AimOffset() const { return aimOffset; }
    // The target is a plane.
    bool AirTarget() const { return airTarget; }

private:
    cVector3 aimOffset;
    // A link is bound to its entity for life: a new target takes a new one.
    std::unique_ptr<cClearingEntityLink> target;
    bool airTarget = false;
};
