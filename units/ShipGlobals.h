#pragma once
// Minimal: holds the submarines' periscope level, the formation distance, the cruiser values, the
// flag switch, the throw-factor and damage-tick values,
// not yet read from the tuning table, and the ship camera values (read from their sub-table by
// ReadCameraTable); it lacks the other ship tuning values and the loading of the tuning table itself.
//
// The ship tuning singleton, made and loaded on first use (GetShipGlobals); DestroyShipGlobals
// deletes it so that it is read again.
#include "core/Singleton.h"

#include <array>
#include <cstdint>

class cScriptValue;

// "ShipCamera": the ship and submarine cameras' values.
struct sShipCameraTuning {
    float zoomOffset = 0.0f;
    float lengthMult = 0.0f;
    // Degrees; the ship screens limit the pitch with them.
    float minCameraAngle = -89.0f;
    float maxCameraAngle = 89.0f;
    float followCamDelay = 0.3f;
};

class cShipGlobals : public cSingleton<cShipGlobals> {
public:
    cShipGlobals() = default;
    ~cShipGlobals() override = default;

    // "SubmarinePeriscopeLevel": the depth of a submarine at periscope level.
    float submarinePeriscopeLevel = 0.0f;
    // "FormationShipDist": the distance that formation shapes are laid out in.
    float formationShipDist = 0.0f;

    // Two sets of values (the second for multiplayer sessions), each holding the light cruiser's
    // pair of integers followed by the heavy cruiser's pair.
    std::array<std::array<int32_t, 4>, 2> cruiserValues{};

    sShipCameraTuning shipCamera;

    // "NeedFlag": units fly their flags.
    bool needFlag = true;
    // The gunnery throw factor of a player's ship.
    float afterShotFireTime = 0.0f;
    float afterShotWaitTime = 0.0f;
    float throwIncrementTimeHasTarget = 0.0f;
    float throwIncrementTimeNoTarget = 0.0f;
    float throwDecrementTime = 0.0f;
    // The damage per second of a leak and of a fire (the firepower estimate).
    float waterTickDamage = 0.0f;
    float fireTickDamage = 0.0f;

    // Reads the sub-table "ShipCamera" of the ship tuning table. A key that is missing or holds no
    // number reads its default (0 for the two without one).
    void ReadCameraTable(const cScriptValue& shipGlobals);
};

cShipGlobals* GetShipGlobals();
// Deletes the ship tuning singleton when it exists.
void DestroyShipGlobals();
