#pragma once
// What a spawn point offers a side now: its stock list without the ships while its command
// building's shipyard has failed and without the planes while its airfield has, and, in a session,
// the local player's own class at the end when a listed class is of its unit type.
#include "world/scene/SceneMarkers.h"

#include <cstdint>
#include <vector>

class MSpawnPointStock {
public:
    // The unit type no class has: nothing matches it.
    static constexpr int32_t kNoPlayerType = 97;
    static constexpr int32_t kPlayerEntryCount = -1;

    // The side's list (japan true: the Japanese side) as offered; empty while the point's parent
    // is not alive. addPlayerClass asks for the local player's class in a session.
    static std::vector<SpawnPoint::sStock> GetAvailableStock(SpawnPoint& point, bool japan, bool addPlayerClass);
    // The same with the player's class (its unit type, kNoPlayerType for none) and the failures
    // given: entries whose class is missing are dropped.
    static std::vector<SpawnPoint::sStock> Filter(const std::vector<SpawnPoint::sStock>& list, int32_t playerTypeId,
                                                  int32_t playerClass, bool shipyardFailed, bool airfieldFailed);
};
