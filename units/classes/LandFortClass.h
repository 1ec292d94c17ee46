#pragma once
// Minimal: the kind, the "Fortress" switch and the forts of the scene; it lacks the fire, smoke and explosion effects,
// the capture post, the faked type, the map icon and the stationary variant.
//
// The class of the land-fort kind.
#include "units/classes/VehicleClass.h"

class MLandFortClass : public MVehicleClass {
public:
    MLandFortClass() : MVehicleClass(VehicleKind::LandFort) {}

    // The common keys, then "Fortress" (false when absent or not a boolean).
    void LoadClass(const cScriptValue& entry) override;
    // A land fort with this class.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    // A land fort of this class for the scene's "LandFort" template.
    SEntity* CreateUnit() override;

    bool fortress = false;
};
