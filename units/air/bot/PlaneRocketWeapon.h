#pragma once
// The rocket weapon of a real plane as the rocket attack sees it: the first platform with rockets
// for a ship or ground target (unguided ones first). Launching aims the platform's next rocket and
// asks the plane for a release; the plane's bombing step then lets the rocket go.
#include "units/air/bot/RocketWeapon.h"

class MBombPlatformEntity;
class MPlane;

class PlaneRocketWeapon : public RocketWeapon {
public:
    explicit PlaneRocketWeapon(MPlane* plane) : plane(plane) {}

    // Looks the platform up again; false when the plane has no rockets for the ground left.
    bool Refresh();

    // The rockets fall before their motor fires: the pilot aims that much higher.
    float HeightOffset() const override;
    // From the plane's speed, as a rocket hanging under it would reckon; negative when unknown.
    float FlightTime(float range) const override;
    void Launch(SEntity* target, const cVector3& aimPoint, float homingAngle) override;

private:
    MPlane* plane;
    MBombPlatformEntity* platform = nullptr;
};
