// The plane-part and ship-part class records and the readers they share.
#include "environment/EffectLibrary.h"
#include "script/ClassTableRelease.h"
#include "script/GameScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlanePart.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/ShipPartClass.h"

float ReadDebrisNumber(const cScriptValue& value) {
    return value.IsNumber() ? value.ToFloat() : 0.0f;
}

sDebrisRange ReadDebrisRange(const cScriptValue& list) {
    sDebrisRange range;
    if (!list.IsTable()) return range;
    range.min = ReadDebrisNumber(list.Index(1));
    range.max = ReadDebrisNumber(list.Index(2));
    return range;
}

void ReadDebrisEffect(const cScriptValue& value, cRefPtr<cEffectDef>& held) {
    cRefPtr<cEffectDef> found;
    found.Attach(GetEffectById(value.ToIntOr(0), false));
    held = found;
}

MPlanePartClass* MPlanePartClass::Get(const cString& name) {
    MPlanePartClass* record = MScriptClassRegistry<MPlanePartClass>::Get()->Find(name);
    record->Prepare();
    return record;
}

void MPlanePartClass::ClearAll() {
    // Clearing makes no registry of a kind never loaded: the shutdown creates nothing.
    if (auto* registry = MScriptClassRegistry<MPlanePartClass>::Instance()) registry->ClearAll();
    GetPlaneBreakUpRules().ClearLists();
}

void MPlanePartClass::Load(const cScriptValue& entry) {
    MSceneObjectClass::Load(entry);
    timeToLive = ReadDebrisRange(entry.Field("TimeToLive"));
    startVelocityAdd = ReadDebrisRange(entry.Field("StartVelocityAdd"));
    startVelocityDirAdd = ReadDebrisRange(entry.Field("StartVelocityDirAdd"));
    airDrag = ReadDebrisRange(entry.Field("AirDrag"));
    gravityMul = entry.Field("GravityMul").ToFloatOr(1.0f);
    rotationSpeed = ReadDebrisRange(entry.Field("RotationSpeed"));
    rotationDecline = ReadDebrisRange(entry.Field("RotationDecline"));
    ReadDebrisEffect(entry.Field("WaterSplashEfx"), waterSplashEffect);
    ReadDebrisEffect(entry.Field("SmokeEfx"), smokeEffect);
}

SEntity* MPlanePartClass::CreateEntity() {
    return new MPlanePart(this);
}

void ReleasePlanePartClassTable() {
    ReleaseScriptTable(GetGameScriptContext(), MPlanePartClass::kTableName);
}

MShipPartClass* MShipPartClass::Get(const cString& name) {
    MShipPartClass* record = MScriptClassRegistry<MShipPartClass>::Get()->Find(name);
    record->Prepare();
    return record;
}

void MShipPartClass::Load(const cScriptValue& entry) {
    MSceneObjectClass::Load(entry);
    startVelocity = ReadDebrisRange(entry.Field("StartVelocity"));
    startVelocityAngle = ReadDebrisRange(entry.Field("StartVelocityAngle"));
    airDrag = ReadDebrisRange(entry.Field("AirDrag"));
    gravityMul = entry.Field("GravityMul").ToFloatOr(1.0f);
    rotationSpeed = ReadDebrisRange(entry.Field("RotationSpeed"));
    rotationDecline = ReadDebrisRange(entry.Field("RotationDecline"));
    ReadDebrisEffect(entry.Field("WaterSplashEfx"), waterSplashEffect);
    ReadDebrisEffect(entry.Field("SmokeEfx"), smokeEffect);
}

SEntity* MShipPartClass::CreateEntity() {
    return new MShipPart(this);
}
