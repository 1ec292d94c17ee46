#pragma once
// The plane's current rocket weapon, as the rocket attack sees it.
#include "core/math/Vector3.h"

class SEntity;

class RocketWeapon {
public:
    virtual ~RocketWeapon() = default;
    // The height of the aim point above the target point.
    virtual float HeightOffset() const { return 0.0f; }
    // Seconds a rocket needs for the range; negative when unknown.
    virtual float FlightTime(float range) const = 0;
    // Fires one rocket at the target towards the aim point, homing with the angle.
    virtual void Launch(SEntity* target, const cVector3& aimPoint, float homingAngle) = 0;
};
