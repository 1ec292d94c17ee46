#pragma once
// Minimal: the firing unit and the decal class of a projectile's shot; the rest of the shot data
// comes with the weapons.
//
// What a projectile tells about the shot that made it.
#include <cstdint>

class SEntity;

struct cShotInfo {
    SEntity* firingUnit = nullptr;
    // The decal class a hit on the ground leaves; negative for none.
    int32_t decalClass = -1;
};
