#pragma once
// The class of the land-fort kind: its effects (death explosion, fire and smoke, secondary
// explosions) with their chances and burn times, the capture post, the type it passes for, its map
// icon, the "Fortress" switch and the stationary variant of a fort placed as a prop.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "units/classes/VehicleClass.h"

#include <vector>

class MStationary;

class MLandFortClass : public MVehicleClass {
public:
    MLandFortClass();
    ~MLandFortClass() override;
    // A class of a kind built on the land fort (the command building).
    explicit MLandFortClass(VehicleKind kind);

    // The common keys, then the fort's own keys in their order ("ExplosionEfx" ...
    // "DamageModelChangeDelay"); a key of the wrong type reads as its default.
    void LoadClass(const cScriptValue& entry) override;
    // A land fort with this class.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    // A land fort of this class for the scene's "LandFort" template.
    SEntity* CreateUnit() override;
    // The fort as a stationary object (a scene fort with "Stationary" set): a prop without
    // weapons, orders, fire or smoke.
    MStationary* CreateStationary();

    // Where the death explosion and the fire or smoke sit: the first of the class's model points,
    // the origin without one.
    cVector3 FirePoint() const;
    // The places of secondary explosions: the class's model points.
    const std::vector<cVector3>& ExplosionPoints() const { return fakeExplosionPoints; }
    cEffectDef* ExplosionEffect() const override { return explosionEffect.Get(); }

    // "ExplosionEfx": the effect of that name, or none.
    cRefPtr<cEffectDef> explosionEffect;
    // The first entry of "SmokeFireEfx": the smoke after death.
    cRefPtr<cEffectDef> smokeFireEffect;
    // Exactly one entry after loading (possibly none): "DamageSmokeEfx" when it is a whole number,
    // else the smoke effect.
    std::vector<cRefPtr<cEffectDef>> fireEffects;
    float smokeFireChanceMul = 0.0f;
    float smokeFireDurationMin = 0.0f;
    float smokeFireDurationMax = 0.0f;
    bool capturePost = false;
    std::vector<cRefPtr<cEffectDef>> secondaryExplosionEffects;
    float secondaryExplosionChanceMul = 0.0f;
    // A fort passing for another type is not offered as a target to a party that has not spotted it.
    int32_t fakedType = 27;
    // The map draws the fort with icon 270 + mapIcon.
    int32_t mapIcon = 0;
    bool fortress = false;
    // Seconds before a destroyed stationary fort shows its last variant (0 when not a number).
    float damageModelChangeDelay = 0.0f;
};
