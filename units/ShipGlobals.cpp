#include "units/ShipGlobals.h"

#include "core/LockGuard.h"
#include "script/ScriptValue.h"

void cShipGlobals::ReadCameraTable(const cScriptValue& shipGlobals) {
    shipCamera = sShipCameraTuning{};
    const cScriptValue table = shipGlobals.Field("ShipCamera");
    shipCamera.zoomOffset = table.Field("ZoomOffset").ToFloatOr(shipCamera.zoomOffset);
    shipCamera.lengthMult = table.Field("LengthMult").ToFloatOr(shipCamera.lengthMult);
    shipCamera.minCameraAngle = table.Field("MinCameraAngle").ToFloatOr(shipCamera.minCameraAngle);
    shipCamera.maxCameraAngle = table.Field("MaxCameraAngle").ToFloatOr(shipCamera.maxCameraAngle);
    shipCamera.followCamDelay = table.Field("FollowCamDelay").ToFloatOr(shipCamera.followCamDelay);
}

cShipGlobals* GetShipGlobals() {
    return cShipGlobals::GetOrCreate();
}

void DestroyShipGlobals() {
    if (!cShipGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cShipGlobals::Instance();
}
