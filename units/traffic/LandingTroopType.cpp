#include "units/traffic/LandingTroopType.h"

#include "environment/EffectLibrary.h"
#include "script/ScriptValue.h"
#include "units/VehicleModelClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/SoldierClass.h"

#include <strings.h>

namespace {

float Number(const cScriptValue& value, float fallback) {
    return value.IsNumber() ? value.ToFloat() : fallback;
}

int32_t Whole(const cScriptValue& value, int32_t fallback) {
    return value.IsNumber() ? value.ToInt() : fallback;
}

bool Flag(const cScriptValue& value) {
    if (value.IsBool()) return value.ToBool();
    return value.IsNumber() && value.ToFloat() != 0.0f;
}

bool Text(const cScriptValue& value, cString& out) {
    if (!value.IsString() && !value.IsNumber()) return false;
    value.ToStringOr(out, "");
    return true;
}

void ReadNames(const cScriptValue& list, std::vector<cString>& out) {
    out.clear();
    if (!list.IsTable()) return;
    cScriptValue key, value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value)) {
        cString name;
        if (Text(value, name)) out.push_back(name);
    }
}

} // namespace

FakeExplosion::FakeExplosion(const cScriptValue& entry) {
    maxTime = Number(entry.Field("MaxTime"), maxTime);
    minTime = Number(entry.Field("MinTime"), minTime);
    radius = Number(entry.Field("Radius"), radius);
    weight = Number(entry.Field("Weight"), weight);
    const int32_t id = Whole(entry.Field("ExplosionEfx"), 0);
    if (id != 0) effect.Attach(GetEffectById(id, true));
}

LandingTroopType::LandingTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry)
    : classRecord(classRecord) {
    weight = Number(entry.Field("Weight"), 0.0f);
    fireChance = Number(entry.Field("FireChance"), fireChance);
    damage = Number(entry.Field("Damage"), damage);
    minDistance = Number(entry.Field("MinDistance"), minDistance);
    maxDistance = Number(entry.Field("MaxDistance"), maxDistance);
    maxEntity = Whole(entry.Field("MaxEntity"), maxEntity);
    minInRow = Whole(entry.Field("MininRow"), minInRow);
    maxInRow = Whole(entry.Field("MaxinRow"), maxInRow);
    defence = Flag(entry.Field("Defence"));
    outingDelay = Number(entry.Field("OutingDelay"), outingDelay);
    const cScriptValue effects = entry.Field("FakeEffects");
    if (!effects.IsTable()) return;
    cScriptValue key, value;
    for (bool more = effects.First(key, value); more; more = effects.Next(key, value))
        if (value.IsTable()) fakeEffects.push_back(std::make_unique<FakeExplosion>(value));
}

LandingTroopType::~LandingTroopType() {
    // Last to first.
    while (!fakeEffects.empty())
        fakeEffects.pop_back();
}

SoldierTroopType::SoldierTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry)
    : LandingTroopType(classRecord, entry) {
    ReadNames(entry.Field("AnimRun"), animRun);
    ReadNames(entry.Field("AnimFire"), animFire);
    ReadNames(entry.Field("AnimDie"), animDie);
    ReadNames(entry.Field("AnimIdle"), animIdle);
    isSoldier = true;
}

VehicleTroopType::VehicleTroopType(MSceneObjectClass* classRecord, const cScriptValue& entry)
    : LandingTroopType(classRecord, entry) {
    isSoldier = false;
}

std::unique_ptr<LandingTroopType> ReadLandingTroopType(const cScriptValue& entry) {
    if (!entry.IsTable()) return nullptr;
    cString kind;
    if (!Text(entry.Field("Type"), kind)) return nullptr;
    if (strcasecmp(kind.CStr(), "Soldier") == 0) {
        cString name;
        Text(entry.Field("ClassName"), name);
        return std::make_unique<SoldierTroopType>(MSoldierClass::Get(name), entry);
    }
    if (strcasecmp(kind.CStr(), "Vehicle") == 0) {
        const cScriptValue id = entry.Field("ClassId");
        MVehicleClass* vehicle = id.IsNumber() ? GetVehicleClass(id.ToInt(), true) : nullptr;
        // A class id without a vehicle class leaves nothing to show.
        if (!vehicle) return nullptr;
        return std::make_unique<VehicleTroopType>(vehicle->GetVehicleModelClass(), entry);
    }
    return nullptr;
}
