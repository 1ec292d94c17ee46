#pragma once
// Minimal: holds the submarines' periscope level, the formation distance and the cruiser values,
// not yet read from the tuning table; it lacks the other ship tuning values.
//
// The ship tuning singleton, made and loaded on first use (GetShipGlobals); DestroyShipGlobals
// deletes it so that it is read again.
#include "core/Singleton.h"

#include <array>
#include <cstdint>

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
};

cShipGlobals* GetShipGlobals();
// Deletes the ship tuning singleton when it exists.
void DestroyShipGlobals();
