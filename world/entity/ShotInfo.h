#pragma once
// What a projectile tells about the shot that made it: the unit that fired it (credited with its
// hits), that unit's category, party and player as the weapon gave them, its weapon kind, the decal
// class its ground hits leave, and whether the scoring has counted its first hit.
#include <cstdint>

class SEntity;

struct cShotInfo {
    SEntity* firingUnit = nullptr;
    // The decal class a hit on the ground leaves; negative for none.
    int32_t decalClass = -1;
    // The firing unit's category (19 until the weapon sets it), party and player (-1 for none).
    int32_t ownerType = 19;
    int32_t partyIndex = -1;
    int32_t playerIndex = -1;
    // The projectile's weapon kind (its class's initial type, 0 for none).
    int32_t weaponKind = 0;
    // Set by the scoring once it has counted the projectile's first hit on a unit (0) and on a ship
    // (1), so that a projectile that hits twice counts once; the damage of every hit still counts.
    // They belong to the projectile and outlive each call that hands the shot data out.
    mutable uint8_t counted[2] = {0, 0};
};
