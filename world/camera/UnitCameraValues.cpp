#include "world/camera/UnitCameraValues.h"

#include "core/math/Vector3.h"
#include "units/ShipGlobals.h"

sShipCameraValues ShipCameraValuesOf(SEntity* unit) {
    // Minimal: the unit classes do not carry their camera values yet: every unit has the defaults.
    return sShipCameraValues{};
}

sPlaneCameraValues PlaneCameraValuesOf(SEntity* plane) {
    return sPlaneCameraValues{};
}

cVector3 ShipCameraOffset(const cVector3& f, const cVector3& s, const sShipCameraValues& values) {
    const cVector3 along = s * cVector3::Dot(s, f);
    const cVector3 vertical{0.0f, f.y, 0.0f};
    const cVector3 side = f - along - vertical;
    const float l = GetShipGlobals()->shipCamera.lengthMult;
    return along * l * values.distanceFront + vertical * l * values.distanceVertical + side * l * values.distanceSide;
}
