#pragma once
// Minimal: the kind, its explosion and smoke effects and its chimney points; it lacks the wreck
// class.
//
// The class of the land-vehicle kind: trucks, tanks and the other vehicles of convoys.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "units/classes/VehicleClass.h"

#include <vector>

class cEffectDef;

class MLandVehicleClass : public MVehicleClass {
public:
    MLandVehicleClass();
    ~MLandVehicleClass() override;

    // The common keys, then "ExplosionEfx" and "Smoke" (an effect id, taken only when whole).
    void LoadClass(const cScriptValue& entry) override;
    // The vehicle's points, then the first point of each "kemeny" point set of kinds 1, 2, ...
    // up to the first kind missing.
    void InitModelPoints() override;
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    SEntity* CreateUnit() override;

    cRefPtr<cEffectDef> explosionEffect;
    cRefPtr<cEffectDef> smokeEffect;
    std::vector<cVector3> chimneyPoints;
};
