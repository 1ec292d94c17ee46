#include "units/weapons/DepthChargeClass.h"

#include "core/DebugLog.h"
#include "script/ScriptValue.h"

#include <cmath>

void MDepthCharge::Load(const cScriptValue& entry) {
    MBulletClass::Load(entry);
    // Its run goes on under the water: the surface is no impact.
    travelsUnderWater = true;
    v0RandomFactor = entry.Field("V0RandomFactor").ToFloatOr(0.0f);
    diveSpeed = entry.Field("DiveSpeed").ToFloatOr(0.0f);
    diveMinDepth = entry.Field("DiveMinDepth").ToFloatOr(FLT_MAX);
    diveMaxDepth = entry.Field("DiveMaxDepth").ToFloatOr(FLT_MAX);
    waterSplashEffect = ReadEffect(entry, "WaterSplashEfx");
    maxWaterHitVel = entry.Field("MaxWaterHitVel").ToFloatOr(0.0f);
    maxFall = entry.Field("MaxFall").ToFloatOr(0.0f);
    maxFallSpeed = maxFall > 0.0f ? std::sqrt(2.0f * 9.81f * maxFall) : 0.0f;
    // A speed so small that the drag overflows is as unusable as none.
    if (!(diveSpeed > 0.0f) || !std::isfinite(diveSpeed) || !std::isfinite(DiveDrag(diveSpeed))) {
        DebugPrintLine("Projectile class %s refused: a depth charge needs a positive DiveSpeed",
                       Name().CStr() ? Name().CStr() : "");
        RefuseAtLoad();
    }
}

cVector3 MDepthCharge::SinkVelocity(const cVector3& velocity, float dragvert, float dt) {
    cVector3 acceleration = velocity * -dragvert;
    acceleration.y -= 9.81f;
    return velocity + acceleration * dt;
}

bool MDepthCharge::BreaksOnWater(const cVector3& velocity) const {
    return velocity.Length() > maxWaterHitVel || velocity.y < -maxFallSpeed;
}

bool MDepthCharge::WithinReach(const cVector3& local, float width, float height, float length) {
    return std::fabs(local.x) - width * 0.5f < kProximityMargin && std::fabs(local.y) - height * 0.5f < kProximityMargin &&
           std::fabs(local.z) - length * 0.5f < kProximityMargin;
}
