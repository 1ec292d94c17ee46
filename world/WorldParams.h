#pragma once
// Minimal: the scene file path, whether the file exists, the multiplayer player entries and the
// player settings; it lacks the rest of what is read from the scene file (stage scripts,
// environment, generators).
//
// The record of one scene of a mission's scene list: the scene file and the parameters read from it.
#include "core/String.h"

#include <array>
#include <cstdint>

class WorldParams {
public:
    WorldParams() = default;
    virtual ~WorldParams() = default;
    WorldParams(const WorldParams&) = delete;
    WorldParams& operator=(const WorldParams&) = delete;

    cString path;
    // The scene file was found when the record was made.
    bool exists = true;
    int32_t index = -1;

    // One player of the scene's "MultiPlay" table ("Player1" to "Player8").
    struct sPlayerEntry {
        int32_t party = 0;
        int32_t race = 0;
    };
    std::array<sPlayerEntry, 8> players{};
    // "MaxPlayerNum": how many of the entries are used.
    int32_t maxPlayerNum = 8;
    // "CompetitiveModeParty": the party of every slot in competitive mode.
    int32_t competitiveModeParty = 0;
};
