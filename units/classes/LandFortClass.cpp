#include "units/classes/LandFortClass.h"

#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "script/ScriptValue.h"
#include "units/LandFort.h"
#include "units/Stationary.h"

void MLandFortClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    fortress = entry.Field("Fortress").ToBoolOr(false);
    const cScriptValue delay = entry.Field("DamageModelChangeDelay");
    damageModelChangeDelay = delay.IsNumber() ? delay.ToFloat() : 0.0f;
    cString effectName;
    entry.Field("ExplosionEfx").ToStringOr(effectName, "");
    explosionEffect.Attach(GetEffectByName(effectName, false));
}

std::unique_ptr<SEntity> MLandFortClass::CreateInstance(uint16_t netId) {
    auto fort = std::make_unique<MLandFort>(true, static_cast<int32_t>(netId));
    fort->SetVehicleClass(this);
    return fort;
}

MLandFortClass::MLandFortClass() : MVehicleClass(VehicleKind::LandFort) {}

MLandFortClass::~MLandFortClass() = default;

MStationary* MLandFortClass::CreateStationary() {
    auto* object = new MStationary();
    object->InitFromLandFortClass(*this);
    return object;
}

SEntity* MLandFortClass::CreateUnit() {
    return CreateInstance(0).release();
}
