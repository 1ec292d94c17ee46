#include "units/PlaneGlobals.h"

#include "core/LockGuard.h"
#include "script/ScriptValue.h"

namespace {

void ReadNumber(const cScriptValue& table, const char* key, float& out) {
    out = table.Field(key).ToFloatOr(out);
}

void ReadFollow(const cScriptValue& table, const char* nearAltKey, const char* nearKey, const char* farKey,
                sBombCameraTuning::sFollow& out) {
    const cScriptValue pair = table.Field(nearAltKey);
    if (pair.IsTable()) {
        out.nearAlt[0] = pair.Index(1).ToFloatOr(0.0f);
        out.nearAlt[1] = pair.Index(2).ToFloatOr(0.0f);
    }
    ReadNumber(table, nearKey, out.followDistNear);
    ReadNumber(table, farKey, out.followDistFar);
}

} // namespace

void cPlaneGlobals::ReadCameraTables(const cScriptValue& planeGlobals) {
    planeCamera = sPlaneCameraTuning{};
    const cScriptValue plane = planeGlobals.Field("PlaneCamera");
    ReadNumber(plane, "ZRotMul", planeCamera.zRotMul);
    ReadNumber(plane, "ZRotSmoothRate", planeCamera.zRotSmoothRate);
    ReadNumber(plane, "XDistMul", planeCamera.xDistMul);
    ReadNumber(plane, "XDistSmoothRate", planeCamera.xDistSmoothRate);
    ReadNumber(plane, "YDistMul", planeCamera.yDistMul);
    ReadNumber(plane, "YDistSmoothRate", planeCamera.yDistSmoothRate);
    ReadNumber(plane, "YDistRollMul", planeCamera.yDistRollMul);
    ReadNumber(plane, "YDistRollSmoothRate", planeCamera.yDistRollSmoothRate);
    ReadNumber(plane, "ZDistMul", planeCamera.zDistMul);
    ReadNumber(plane, "ZDistSmoothRate", planeCamera.zDistSmoothRate);
    ReadNumber(plane, "LookAroundSmoothRate", planeCamera.lookAroundSmoothRate);
    ReadNumber(plane, "CockpitSmooth", planeCamera.cockpitSmooth);
    ReadNumber(plane, "CockpitMaxHeadMoveDist", planeCamera.cockpitMaxHeadMoveDist);
    ReadNumber(plane, "CockpitGunfireEffectSize", planeCamera.cockpitGunfireEffectSize);
    ReadNumber(plane, "CockpitGunfireEffectTime", planeCamera.cockpitGunfireEffectTime);

    bombCamera = sBombCameraTuning{};
    const cScriptValue bomb = planeGlobals.Field("BombCamera");
    ReadNumber(bomb, "CameraPosSmooth", bombCamera.cameraPosSmooth);
    ReadNumber(bomb, "CamVelBlenderAcceleration", bombCamera.camVelBlenderAcceleration);
    ReadNumber(bomb, "MaxCamVelBlender", bombCamera.maxCamVelBlender);
    ReadFollow(bomb, "TorpedoNearAlt", "TorpedoFollowDistNear", "TorpedoFollowDistFar", bombCamera.torpedo);
    ReadFollow(bomb, "RocketNearAlt", "RocketFollowDistNear", "RocketFollowDistFar", bombCamera.rocket);
    ReadFollow(bomb, "BombNearAlt", "BombFollowDistNear", "BombFollowDistFar", bombCamera.bomb);
    ReadNumber(bomb, "FinalDist", bombCamera.finalDist);
    ReadNumber(bomb, "BombSubDistLimit", bombCamera.bombSubDistLimit);
    ReadNumber(bomb, "BombSubDistMin", bombCamera.bombSubDistMin);
    ReadNumber(bomb, "BombSubDistMul", bombCamera.bombSubDistMul);
    ReadNumber(bomb, "TorpedoSubDist", bombCamera.torpedoSubDist);
    ReadNumber(bomb, "TorpedoSubDist2", bombCamera.torpedoSubDist2);
    ReadNumber(bomb, "TorpedoSubAngle", bombCamera.torpedoSubAngle);
    ReadNumber(bomb, "TorpedoSubAngle2", bombCamera.torpedoSubAngle2);
}

cPlaneGlobals* GetPlaneGlobals() {
    return cPlaneGlobals::GetOrCreate();
}

void DestroyPlaneGlobals() {
    if (!cPlaneGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete cPlaneGlobals::Instance();
}
