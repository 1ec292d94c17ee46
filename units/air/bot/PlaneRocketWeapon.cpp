#include "units/air/bot/PlaneRocketWeapon.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3Checks.h"
#include "units/air/Plane.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"
#include "world/entity/Entity.h"

bool PlaneRocketWeapon::Refresh() {
    platform = nullptr;
    if (!plane) return false;
    platform = plane->FindRocket(true, false);
    if (!platform) platform = plane->FindRocket(false, false);
    return platform != nullptr;
}

float PlaneRocketWeapon::HeightOffset() const {
    const MRocketClass* rocketClass = platform ? platform->RocketClass() : nullptr;
    return rocketClass ? rocketClass->GetDropHeight() : 0.0f;
}

float PlaneRocketWeapon::FlightTime(float range) const {
    const MRocketClass* rocketClass = platform ? platform->RocketClass() : nullptr;
    if (!rocketClass || !plane) return -1.0f;
    return MRocket::TimeToDistance(range, plane->GetSpeed(), rocketClass->vMax, rocketClass->acceleration);
}

void PlaneRocketWeapon::Launch(SEntity* target, const cVector3& aimPoint, float homingAngle) {
    if (!platform || !plane) return;
    // The rocket steers for a point fixed on the target, so a moving ship keeps its aim point.
    cVector3 offset;
    if (target && IsFinite(aimPoint)) TransformPoint(offset, aimPoint, target->GetInverseWorldMatrix());
    platform->AimNext(target, offset, homingAngle);
    plane->ForceRelease();
}
