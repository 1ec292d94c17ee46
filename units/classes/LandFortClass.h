#pragma once
// Minimal: the kind, the "Fortress" switch, the forts of the scene, the explosion effect and the
// stationary variant; it lacks the fire, smoke and secondary-explosion effects, the capture post,
// the faked type and the map icon.
//
// The class of the land-fort kind.
#include "core/RefCounted.h"
#include "units/classes/VehicleClass.h"

class MStationary;

class MLandFortClass : public MVehicleClass {
public:
    MLandFortClass();
    ~MLandFortClass() override;

    // The common keys, then "Fortress" (false when absent or not a boolean).
    void LoadClass(const cScriptValue& entry) override;
    // A land fort with this class.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    // A land fort of this class for the scene's "LandFort" template.
    SEntity* CreateUnit() override;
    // The fort as a stationary object (a scene fort with "Stationary" set): a prop without
    // weapons, orders, fire or smoke.
    MStationary* CreateStationary();

    bool fortress = false;
    // Seconds before a destroyed stationary fort shows its last variant (0 when not a number).
    float damageModelChangeDelay = 0.0f;
    // "ExplosionEfx": the effect of that name, or none.
    cRefPtr<cEffectDef> explosionEffect;
};
