#pragma once
// The class of the land-vehicle kind: trucks, tanks and the other vehicles of convoys: its
// explosion, its wreck, its chimney smoke and the chimney points of its model.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "units/classes/VehicleClass.h"

#include <vector>

class cEffectDef;
class MWreckClass;

class MLandVehicleClass : public MVehicleClass {
public:
    MLandVehicleClass();
    ~MLandVehicleClass() override;

    // The common keys, then "ExplosionEfx", "Wreck" (a name of the wreck classes' table, whose
    // class is loaded now; any other value gives none) and "Smoke" (an effect id, taken only when
    // whole).
    void LoadClass(const cScriptValue& entry) override;
    // The vehicle's points, then the first point of each "kemeny" point set of kinds 1, 2, ...
    // up to the first kind missing.
    void InitModelPoints() override;
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    SEntity* CreateUnit() override;

    // The wreck class a destroyed vehicle leaves, or null. Looked up by name: the wreck classes
    // are cleared with the scene's registries, which the vehicle classes may outlive.
    MWreckClass* WreckClass() const;
    cEffectDef* ExplosionEffect() const override { return explosionEffect.Get(); }
    // A destroyed model of the vehicle leaves the class's wreck where it stood, as the vehicle does.
    void OnModelDestroyed(SEntity& model) const override;

    cRefPtr<cEffectDef> explosionEffect;
    cString wreckClassName;
    cRefPtr<cEffectDef> smokeEffect;
    std::vector<cVector3> chimneyPoints;
};
