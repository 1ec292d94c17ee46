#include "units/classes/AirfieldClass.h"

#include "core/DebugLog.h"
#include "script/ScriptValue.h"
#include "units/bases/Airfield.h"

void MAirfieldClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    runwayWidth = entry.Field("RunwayWidth").ToFloatOr(0.0f);
    runwayLength = entry.Field("RunwayLength").ToFloatOr(0.0f);
}

bool MAirfieldClass::Validate() {
    if (!(runwayWidth > 10.0f)) {
        DebugPrintLine("MAirfieldClass %d: RunwayWidth %g is not above 10", ClassIndex(), runwayWidth);
        return false;
    }
    if (!(runwayLength > 100.0f)) {
        DebugPrintLine("MAirfieldClass %d: RunwayLength %g is not above 100", ClassIndex(), runwayLength);
        return false;
    }
    return MVehicleClass::Validate();
}

SEntity* MAirfieldClass::CreateUnit() {
    auto* field = new MAirfield(true, 0);
    field->SetVehicleClass(this);
    return field;
}

std::unique_ptr<SEntity> MAirfieldClass::CreateInstance(uint16_t netId) {
    auto field = std::make_unique<MAirfield>(true, static_cast<int32_t>(netId));
    field->SetVehicleClass(this);
    return field;
}
