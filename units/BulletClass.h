#pragma once
// Minimal: index, name, range, kind, the values the unit's aiming and firepower estimate read and
// the impact values of a flight segment (set by code, not read from the table yet); the hit chance is 1 within range.
// Lacks the other projectile values, the reference count and GetBulletClass.
//
// The class of one kind of projectile, built from its entry of the script table "Bullets".
#include "core/String.h"

#include <cstdint>

class MAmmoModelClass;
class cEffectDef;

class MBulletClass {
public:
    MBulletClass(int32_t tableIndex, const cString& name) : tableIndex(tableIndex), name(name) {}
    virtual ~MBulletClass() = default;
    MBulletClass(const MBulletClass&) = delete;
    MBulletClass& operator=(const MBulletClass&) = delete;

    // The class of the model that shows this projectile on its launcher, built on the first
    // request from this class's "Bullets" entry and the same object afterwards; never null.
    MAmmoModelClass* GetAmmoModelClass();

    int32_t TableIndex() const { return tableIndex; }
    const cString& Name() const { return name; }

    // The farthest the projectile reaches, and its kind (the gunner that aims it follows from it).
    float maxRange = 0.0f;
    int32_t kind = 0;
    // "V0", the muzzle velocity, and the factor of the lead computation's speed.
    float v0 = 0.0f;
    float speedFactor = 1.0f;
    float damageMin = 0.0f;
    float damageMax = 0.0f;
    float blastDamageMin = 0.0f;
    float blastDamageMax = 0.0f;
    float waterDamage = 0.0f;
    float fireChance = 0.0f;
    float fireDamage = 0.0f;
    // The impact effects by what was hit ("ExplWaterEfx", "ExplArmorEfx", "ExplUnderWaterArmorEfx",
    // "ExplDeepUnderWaterArmorEfx", "ExplGroundEfx", "ExplLightArmorEfx"); null shows nothing.
    struct ImpactEffects {
        cEffectDef* water = nullptr;
        cEffectDef* armor = nullptr;
        cEffectDef* underWaterArmor = nullptr;
        cEffectDef* deepUnderWaterArmor = nullptr;
        cEffectDef* ground = nullptr;
        cEffectDef* lightArmor = nullptr;
    } impactEffects;
    // Impacts show their effect.
    bool showsImpactEffect = true;
    // The projectile runs under the water (a torpedo) rather than ending at the surface.
    bool travelsUnderWater = false;
    // The range the per-segment spread value is drawn from.
    float spreadMin = 0.0f;
    float spreadMax = 0.0f;
    // The chance that one shot at the distance hits a target of the size.
    float HitChance(float distance, float targetSize) const { return distance <= maxRange ? 1.0f : 0.0f; }

private:
    int32_t tableIndex;
    cString name;
};

// After the mission's precache hook: drops the "Bullets" entries no projectile class was built
// from.
void ReleaseUnusedBulletClasses();
