#include "units/weapons/WaterMineClass.h"

#include "core/DebugLog.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/weapons/DepthChargeClass.h"

#include <cmath>

void MWaterMine::Load(const cScriptValue& entry) {
    MBulletClass::Load(entry);
    // Its run goes on under the water: the surface is no impact.
    travelsUnderWater = true;
    v0RandomFactor = entry.Field("V0RandomFactor").ToFloatOr(0.0f);
    diveSpeed = entry.Field("DiveSpeed").ToFloatOr(0.0f);
    waterSplashEffect = ReadEffect(entry, "WaterSplashEfx");
    floatingDepth = entry.Field("FloatingDepth").ToFloatOr(-3.0f);
    triggerRadius = entry.Field("TriggerRadius").ToFloatOr(5.0f);
    // A speed so small that the drag overflows is as unusable as none.
    if (!(diveSpeed > 0.0f) || !std::isfinite(diveSpeed) || !std::isfinite(DiveDrag(diveSpeed))) {
        DebugPrintLine("Projectile class %s refused: a water mine needs a positive DiveSpeed",
                       Name().CStr() ? Name().CStr() : "");
        RefuseAtLoad();
    }
}

bool MWaterMine::Prepare() {
    const bool first = !Prepared();
    if (!MBulletClass::Prepare()) return false;
    if (first && !model && mesh.Length() > 0) model.Attach(ToResource(mesh));
    return true;
}

void MWaterMine::UseModel(cSceneGeometryResource* resource) {
    model.Assign(resource);
}

cVector3 MWaterMine::SettleVelocity(const cVector3& velocity, float y, float waterHeight, float dt) const {
    cVector3 acceleration = velocity * -DiveDrag(diveSpeed);
    acceleration.y -= 0.25f * (y - floatingDepth - 0.25f * waterHeight);
    return velocity + acceleration * dt;
}

bool MWaterMine::ReadyToArm(float y, const cVector3& velocity) const {
    return y < floatingDepth + 1.0f && velocity.LengthSquared() < 0.0625f;
}

bool MWaterMine::ShipWithin(const cVector3& local, float width, float height, float length) const {
    return triggerRadius > std::fabs(local.x) - width * 0.5f && triggerRadius > std::fabs(local.y) - height * 0.5f &&
           triggerRadius > std::fabs(local.z) - length * 0.5f;
}
