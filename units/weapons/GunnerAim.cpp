#include "units/weapons/GunnerAim.h"

#include "core/random/RandomThreads.h"
#include "scene/3dNode.h"
#include "units/BulletClass.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "units/devices/TurningGun.h"
#include "units/weapons/LeadPrediction.h"

#include <algorithm>

const MBulletClass* CurrentShell(const MGun* gun) {
    const MDeviceClass* deviceClass = gun ? gun->DeviceClass() : nullptr;
    const MFireMode* mode = deviceClass ? deviceClass->fireModes.At(std::max(gun->FireModeIndex(), 0)) : nullptr;
    return mode ? mode->bulletClass : nullptr;
}

cMatrix4 OwnerInverse(const MGun* gun) {
    cMatrix4 inverse;
    if (MVehicle* owner = gun ? gun->Owner() : nullptr) MatrixInverse(inverse, owner->GetWorldMatrix());
    return inverse;
}

bool TurretCanAimAt(MGun* gun, SEntity* entity) {
    auto* turning = dynamic_cast<MTurningGun*>(gun);
    if (!turning || !entity) return true;
    const MPlatformDef* platform = turning->Platform();
    if (!platform) return true;
    float pitch = 0.0f, heading = 0.0f;
    AimAnglesInFrame(entity->GetWorldPosition(), gun->GetWorldPosition(), OwnerInverse(gun), pitch, heading);
    return platform->CanAimAt(heading, pitch);
}

cVector3 TurretPosition(MGun* gun) {
    if (gun->modelNode) return gun->modelNode->GetWorldMatrix().Translation();
    return gun->GetWorldPosition();
}

sInterceptAim AimAtIntercept(MGun* gun, SEntity* host, SEntity& target, const MBulletClass* shell) {
    const cVector3 shooter = gun->GetWorldPosition();
    cVector3 shooterVelocity;
    const MDeviceClass* deviceClass = gun->DeviceClass();
    if (deviceClass && deviceClass->addsSpeed && host && host->IsType(EntityType::kVehicle))
        host->GetVelocity(shooterVelocity);
    sInterceptAim aim;
    PredictInterceptPoint(shooter, target, shell ? shell->v0 : 0.0f, shooterVelocity, aim.point, aim.distance);
    AimAnglesInFrame(aim.point, TurretPosition(gun), OwnerInverse(gun), aim.pitch, aim.heading);
    return aim;
}

cVector3 ChooseAimPoint(SEntity& target, const cVector3& scale, const cVector3& offset, float sectionChance,
                        float engineRoomWeight, float magazineWeight, float fuelTankWeight) {
    if (const auto* ship = dynamic_cast<const MShip*>(&target))
        return ship->GetAimPoint(scale, offset, sectionChance, engineRoomWeight, magazineWeight, fuelTankWeight);
    const auto* vehicle = dynamic_cast<const MVehicle*>(&target);
    const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr;
    if (!cls) return offset;
    return {RandomFloat(1, -0.5f, 0.5f) * scale.x * cls->width + offset.x,
            RandomFloat(1, -0.5f, 0.5f) * scale.y * cls->height + offset.y,
            RandomFloat(1, -0.5f, 0.5f) * scale.z * cls->length + offset.z};
}
