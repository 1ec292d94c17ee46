#include "units/BulletBase.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptValue.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "world/ObjectIds.h"

#include <cmath>

namespace {

// A saved vector, when it is three finite numbers.
void ReadVector(const cScriptValue& section, const char* key, cVector3& out) {
    const cScriptValue value = section.Field(key);
    if (!value.IsTable()) return;
    const cVector3 v = value.GetVector3();
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) out = v;
}

void ReadFloat(const cScriptValue& section, const char* key, float& out) {
    const cScriptValue value = section.Field(key);
    if (!value.IsNumber()) return;
    const float f = value.ToFloat();
    if (std::isfinite(f)) out = f;
}

void ReadInt(const cScriptValue& section, const char* key, int32_t& out) {
    int32_t n = 0;
    if (section.Field(key).GetWholeNumber(n)) out = n;
}

void ReadBool(const cScriptValue& section, const char* key, bool& out) {
    const cScriptValue value = section.Field(key);
    if (value.IsBool()) out = value.ToBool();
}

const char* ShownName(const cString& text) {
    return text.CStr() ? text.CStr() : "";
}

} // namespace

MBulletBase::MBulletBase(MBullet& entity) : entity(entity) {}

MBulletBase::~MBulletBase() {
    ReleaseTrails(entity.localMatrix.Translation());
}

const MBulletClass* MBulletBase::Class() const {
    return entity.bulletClass;
}

float MBulletBase::GetSpeed() const {
    const float squared = velocity.LengthSquared();
    return squared > 1e-10f ? std::sqrt(squared) : 0.0f;
}

float MBulletBase::GetDamage() const {
    const MBulletClass* cls = Class();
    if (!cls) return 0.0f;
    return RandomFloat(1, cls->damageMin, cls->damageMax);
}

float MBulletBase::GetWaterDamage() const {
    return Class() ? Class()->waterDamage : 0.0f;
}

float MBulletBase::GetFireDamage() const {
    return Class() ? Class()->fireDamage : 0.0f;
}

float MBulletBase::GetFireChance() const {
    return Class() ? Class()->fireChance : 0.0f;
}

bool MBulletBase::GetExplWaterHit() const {
    return Class() && Class()->explWaterHit;
}

void MBulletBase::LeaveWater() {
    if (!underWater) return;
    underWater = false;
    if (trail) trail->Start();
    if (waterTrail) waterTrail->Stop();
}

void MBulletBase::EnterWater() {
    if (underWater) return;
    underWater = true;
    if (trail) trail->Stop();
    if (waterTrail) waterTrail->Start();
    entity.OnEnterWater();
}

void MBulletBase::StartReleaseTrails(float waterRate) {
    const MBulletClass* cls = Class();
    ReleaseTrails(entity.localMatrix.Translation());
    if (!cls) return;
    if (cls->travelEffect) trail.Attach(MakeTrail(cls->travelEffect, false));
    if (cls->waterTravelEffect) {
        waterTrail.Attach(MakeTrail(cls->waterTravelEffect, false));
        if (waterTrail && waterRate > 0.0f && std::isfinite(waterRate)) waterTrail->SetScale(waterRate);
    }
}

void MBulletBase::SetMedium(bool inWater) {
    // The flag is set to the other medium first so that the change runs in full.
    underWater = !inWater;
    if (inWater)
        EnterWater();
    else
        LeaveWater();
}

void MBulletBase::Release(const cVector3& spread, const cVector3& deviation) {
    entity.OnRelease(spread, deviation);
}

bool MBulletBase::IsFlying() const {
    return entity.IsFlying();
}

void MBulletBase::StartTrail() {
    entity.StartTrail();
}

cEffect* MBulletBase::MakeTrail(cEffectDef* def, bool startStopped) const {
    cEffect* effect = AttachEffect(nullptr, def, entity.GetWorldMatrix(), false, startStopped, 0);
    if (effect) effect->Update(0.0f);
    return effect;
}

void MBulletBase::StartBulletTrail() {
    const MBulletClass* cls = Class();
    if (!cls) return;
    if (cls->travelEffect) {
        cEffectDef* def = nearPlayer && cls->travelEffect2 ? cls->travelEffect2 : cls->travelEffect;
        ReleaseTrails(entity.localMatrix.Translation());
        trail.Attach(MakeTrail(def, underWater));
    }
    if (cls->waterTravelEffect) {
        if (waterTrail) {
            waterTrail->StopAndRelease();
            waterTrail.Reset();
        }
        waterTrail.Attach(MakeTrail(cls->waterTravelEffect, !underWater));
        // The water trail's rate follows the class's trail scale.
        const float trailScale = cls->GetTrailScale();
        if (waterTrail && trailScale > 0.0f && std::isfinite(trailScale)) waterTrail->SetScale(1.0f / trailScale);
    }
}

void MBulletBase::ReleaseTrails(const cVector3& at) {
    if (waterTrail) {
        waterTrail->StopAndRelease();
        waterTrail.Reset();
    }
    if (trail) {
        trail->SetPosition(at);
        trail->Update(0.0f);
        trail->StopAndRelease();
        trail.Reset();
    }
}

void MBulletBase::SetOwner(SEntity* unit) {
    if (!unit || entity.deadMeat || entity.removalPending || entity.killed) return;
    owner.SetOwner(unit);
    collisionOwner.SetTarget(unit);
    ownerTime = kOwnerTime;
    LogLaunch(unit);
}

void MBulletBase::LogLaunch(const SEntity* launcher) const {
    if (!HasDebugLogSink()) return;
    const MBulletClass* cls = Class();
    const char* launcherName = launcher && launcher->GetName() ? launcher->GetName() : "";
    DebugPrintf("Projectile %s from %s", cls ? ShownName(cls->Name()) : "", launcherName);
}

void MBulletBase::Save(cPropertySink& sink) const {
    sink.BeginTable("_bulletBase");
    sink.WriteField("bbv", cTypedValue::Pointer(kTypeVector3, &velocity));
    sink.WriteField("bberror", cTypedValue::Pointer(kTypeVector3, &releaseError));
    sink.BeginTable("owner");
    sink.WriteField("id", cTypedValue::Int(owner.NetId()));
    sink.EndTable();
    sink.WriteField("collOwner", cTypedValue::Entity(collisionOwner.Target()));
    sink.WriteField("ownerTime", cTypedValue::Float(ownerTime));
    sink.WriteField("ownerType", cTypedValue::Int(ownerType));
    sink.WriteField("partyIndex", cTypedValue::Int(partyIndex));
    sink.WriteField("playerIndex", cTypedValue::Int(playerIndex));
    sink.WriteField("hitAnything", cTypedValue::Bool(hitAnything));
    sink.WriteField("underWater", cTypedValue::Bool(underWater));
    sink.WriteField("flyTime", cTypedValue::Float(flyTime));
    sink.WriteField("penetration", cTypedValue::Float(penetration));
    sink.WriteField("hitDamageMul", cTypedValue::Float(hitDamageMul));
    sink.WriteField("tracers", cTypedValue::Bool(trail || waterTrail));
    sink.EndTable();
}

void MBulletBase::Load(const cScriptValue& section) {
    if (!section.IsTable()) return;
    ReadVector(section, "bbv", velocity);
    ReadVector(section, "bberror", releaseError);
    int32_t ownerId = 0;
    // Network ids are 16 bits; anything else names nobody.
    if (section.Field("owner").Field("id").GetWholeNumber(ownerId) && ownerId > 0 && ownerId <= 0xFFFF)
        owner.SetOwner(GetObjectById(static_cast<uint16_t>(ownerId)));
    int32_t collisionId = 0;
    if (section.Field("collOwner").GetWholeNumber(collisionId) && collisionId > 0)
        collisionOwner.SetTarget(static_cast<SEntity*>(ScriptEntityById(collisionId)));
    ReadFloat(section, "ownerTime", ownerTime);
    ReadInt(section, "ownerType", ownerType);
    ReadInt(section, "partyIndex", partyIndex);
    ReadInt(section, "playerIndex", playerIndex);
    ReadBool(section, "hitAnything", hitAnything);
    ReadBool(section, "underWater", underWater);
    ReadFloat(section, "flyTime", flyTime);
    ReadFloat(section, "penetration", penetration);
    ReadFloat(section, "hitDamageMul", hitDamageMul);
    bool tracers = false;
    ReadBool(section, "tracers", tracers);
    if (tracers) StartTrail();
}
