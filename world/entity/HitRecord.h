#pragma once
// One hit, or one test for a hit: which entity was struck, what struck it, where, how much damage
// it carries and, for area hits (explosions), the struck parts with their distances from the
// centre. Segment tests and sphere queries fill it, the entities' hit queue keeps copies of it and
// the damage code reads the margins it computes.
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class SEntity;

// One part struck by an area hit.
struct HitPart {
    int32_t zone = 0;
    int32_t value = 0;
    int32_t third = 0;
    // The part's distance from the centre of the hit.
    float distance = 0.0f;
};

class HitRecord {
public:
    HitRecord() = default;

    void SetHitEntity(SEntity* entity) { hitEntity = entity; }
    // The source; a source that is not null also gives the hit its damage (GetHitDamage).
    void SetSource(SEntity* entity);
    // The unit that fired the source (from the source's shot data), or null.
    SEntity* GetShooter() const;
    // (damage x boost - armour) x factor; may be negative.
    float GetDamageMargin(float armour) const;
    // The damage part i takes: factor x max(c x areaDamage x boost - armour, 0) with c falling
    // from 1 at the centre to 0 at the range (1 throughout the range with fullDamageInRange). A
    // range of 0 or less gives c = 0.
    float GetPartDamage(float armour, int32_t partIndex) const;
    // The part taking the most damage (index -1 and 0 when none takes any; the first of equals).
    float GetBestPart(int32_t& index, float armour) const;
    float GetMaxPartDamage(float armour) const;

    SEntity* hitEntity = nullptr;
    SEntity* sourceEntity = nullptr;
    cVector3 hitPoint;
    float damage = 0.0f;
    cVector3 centre;
    float range = 0.0f;
    float areaDamage = 0.0f;
    bool fullDamageInRange = false;
    // A segment test against terrain or a ship part gives zone 10.
    int32_t zone = -1;
    int32_t value = -1;
    const void* part = nullptr;
    std::vector<HitPart> parts;
    // Set and read by the weapons.
    cVector3 extra;
    // Written by a projectile's impact on the records it hands out: the spread value its segment
    // test drew, the unit that fired it (null when gone) and the impact kind (0 for none).
    float spread = 0.0f;
    SEntity* launcher = nullptr;
    int32_t impactKind = 0;
    // The damage the struck entity took from the record: the blast amount when one was dealt,
    // else the direct one; left alone when neither was.
    float damageDealt = 0.0f;

private:
    // The source's damage factor (1 without a source).
    float Factor() const;
    // The shooter's power-up multiplier of kind 1 (1 without a shooter).
    float Boost() const;
};
