#include "units/classes/AirfieldClass.h"

#include "units/Airfield.h"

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
