#pragma once
// The class of the land airfield kind: the common vehicle keys and the runway's size; its units
// carry the air-base part.
#include "units/classes/VehicleClass.h"

class MAirfieldClass : public MVehicleClass {
public:
    MAirfieldClass() : MVehicleClass(VehicleKind::AirField) {}

    // The common keys, then "RunwayWidth" and "RunwayLength".
    void LoadClass(const cScriptValue& entry) override;
    // A strip no wider than 10 m or no longer than 100 m lands no plane: the class is refused
    // (with a log line).
    bool Validate() override;

    // An airfield bound to this class (the scene's creator).
    SEntity* CreateUnit() override;
    // An airfield with this class and net id.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;

    float runwayWidth = 0.0f;
    float runwayLength = 0.0f;
};
