#include "units/classes/LandFortClass.h"

#include "script/ScriptValue.h"
#include "units/LandFort.h"

void MLandFortClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    fortress = entry.Field("Fortress").ToBoolOr(false);
}

std::unique_ptr<SEntity> MLandFortClass::CreateInstance(uint16_t netId) {
    auto fort = std::make_unique<MLandFort>(true, static_cast<int32_t>(netId));
    fort->SetVehicleClass(this);
    return fort;
}

SEntity* MLandFortClass::CreateUnit() {
    return CreateInstance(0).release();
}
