#include "units/classes/LandFortClass.h"

#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "script/ScriptValue.h"
#include "units/ground/LandFort.h"
#include "units/Stationary.h"
#include "units/UnitTypeId.h"

namespace {

float NumberOr0(const cScriptValue& value) {
    return value.IsNumber() ? value.ToFloat() : 0.0f;
}

cEffectDef* EffectNamed(const cScriptValue& value) {
    if (!value.IsString()) return nullptr;
    cString name;
    value.ToStringOr(name, "");
    return GetEffectByName(name, false);
}

} // namespace

void MLandFortClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    explosionEffect.Attach(EffectNamed(entry.Field("ExplosionEfx")));
    const cScriptValue smokeFire = entry.Field("SmokeFireEfx");
    smokeFireEffect.Attach(smokeFire.IsTable() ? EffectNamed(smokeFire.Index(1)) : nullptr);
    fireEffects.clear();
    cRefPtr<cEffectDef> fire;
    const cScriptValue damageSmoke = entry.Field("DamageSmokeEfx");
    int32_t fireId = 0;
    if (damageSmoke.IsNumber() && damageSmoke.GetWholeNumber(fireId))
        fire.Attach(GetEffectById(fireId, false));
    else
        fire = smokeFireEffect;
    fireEffects.push_back(fire);
    smokeFireChanceMul = NumberOr0(entry.Field("SmokeFireChanceMul"));
    smokeFireDurationMin = NumberOr0(entry.Field("SmokeFireDurationMin"));
    smokeFireDurationMax = NumberOr0(entry.Field("SmokeFireDurationMax"));
    capturePost = entry.Field("CapturePost").ToBoolOr(false);
    secondaryExplosionEffects.clear();
    const cScriptValue secondary = entry.Field("SecondaryExplosionEfx");
    if (secondary.IsTable())
        for (int32_t n = 1;; ++n) {
            const cScriptValue item = secondary.Index(n);
            if (item.IsNil()) break;
            cRefPtr<cEffectDef> effect;
            effect.Attach(EffectNamed(item));
            secondaryExplosionEffects.push_back(effect);
        }
    secondaryExplosionChanceMul = NumberOr0(entry.Field("SecondaryExplosionChanceMul"));
    const cScriptValue faked = entry.Field("FakedType");
    fakedType = faked.IsNil() ? UnitType::kLandFort : ParseUnitTypeName(faked, UnitType::kLandFort);
    int32_t icon = 0;
    const cScriptValue mapIconValue = entry.Field("MapIcon");
    mapIcon = mapIconValue.IsNumber() && mapIconValue.GetWholeNumber(icon) ? icon : 0;
    fortress = entry.Field("Fortress").ToBoolOr(false);
    damageModelChangeDelay = NumberOr0(entry.Field("DamageModelChangeDelay"));
}

cVector3 MLandFortClass::FirePoint() const {
    return fakeExplosionPoints.empty() ? cVector3{} : fakeExplosionPoints.front();
}

std::unique_ptr<SEntity> MLandFortClass::CreateInstance(uint16_t netId) {
    auto fort = std::make_unique<MLandFort>(true, static_cast<int32_t>(netId));
    fort->SetVehicleClass(this);
    return fort;
}

MLandFortClass::MLandFortClass() : MVehicleClass(VehicleKind::LandFort) {}

MLandFortClass::MLandFortClass(VehicleKind kind) : MVehicleClass(kind) {}

MLandFortClass::~MLandFortClass() = default;

MStationary* MLandFortClass::CreateStationary() {
    auto* object = new MStationary();
    object->InitFromLandFortClass(*this);
    return object;
}

SEntity* MLandFortClass::CreateUnit() {
    return CreateInstance(0).release();
}
