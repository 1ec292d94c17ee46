#pragma once
// What a projectile tells about the shot that made it: the unit that fired it (credited with its
// hits), that unit's category, party and player as the weapon gave them, and the decal class its
// ground hits leave.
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
};
