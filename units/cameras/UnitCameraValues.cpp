#include "units/cameras/UnitCameraValues.h"

#include "core/math/Vector3.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"

namespace {

MVehicleClass* ClassOf(SEntity* unit) {
    const MVehicle* vehicle = dynamic_cast<MVehicle*>(unit);
    return vehicle ? vehicle->VehicleClass() : nullptr;
}

} // namespace

sShipCameraValues ShipCameraValuesOf(SEntity* unit) {
    sShipCameraValues values;
    MVehicleClass* vehicleClass = ClassOf(unit);
    if (!vehicleClass) return values;
    values.length = vehicleClass->length;
    if (const auto* ship = dynamic_cast<const MShipClass*>(vehicleClass)) {
        values.captainHeight = ship->captainCameraHeight;
        values.distanceFront = ship->cameraDistanceFront;
        values.distanceSide = ship->cameraDistanceSide;
        values.distanceVertical = ship->cameraDistanceVertical;
        values.minHeight = ship->cameraMinHeight;
    } else {
        // Another kind of class offers the defaults of its length.
        values.distanceFront = values.length;
        values.distanceSide = values.length;
        values.distanceVertical = values.length;
    }
    return values;
}

sPlaneCameraValues PlaneCameraValuesOf(SEntity* plane) {
    sPlaneCameraValues values;
    if (const auto* planeClass = dynamic_cast<const MPlaneClass*>(ClassOf(plane))) {
        values.cameraHeight = planeClass->cameraHeight;
        values.cameraDistance = planeClass->cameraDistance;
    }
    return values;
}

cVector3 ShipCameraOffset(const cVector3& f, const cVector3& s, const sShipCameraValues& values) {
    const cVector3 along = s * cVector3::Dot(s, f);
    const cVector3 vertical{0.0f, f.y, 0.0f};
    const cVector3 side = f - along - vertical;
    const float l = GetShipGlobals()->shipCamera.lengthMult;
    return along * l * values.distanceFront + vertical * l * values.distanceVertical + side * l * values.distanceSide;
}
