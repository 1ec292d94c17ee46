#pragma once
// The class of the shipyard kind: the common vehicle keys only; it always validates.
#include "units/classes/VehicleClass.h"

class MShipyardClass : public MVehicleClass {
public:
    MShipyardClass() : MVehicleClass(VehicleKind::Shipyard) {}

    // A shipyard bound to this class (the scene's creator).
    SEntity* CreateUnit() override;
    // A shipyard with this class and net id.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
};
