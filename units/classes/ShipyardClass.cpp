#include "units/classes/ShipyardClass.h"

#include "units/naval/Shipyard.h"

SEntity* MShipyardClass::CreateUnit() {
    auto* yard = new MShipyard(true, 0);
    yard->SetVehicleClass(this);
    return yard;
}

std::unique_ptr<SEntity> MShipyardClass::CreateInstance(uint16_t netId) {
    auto yard = std::make_unique<MShipyard>(true, static_cast<int32_t>(netId));
    yard->SetVehicleClass(this);
    return yard;
}
