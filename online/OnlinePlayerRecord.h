#pragma once
// A human player of the current match as the online layer keeps him: id, name, side and scores,
// and the statistics entry that the end of a match writes for him.
#include "core/String.h"

#include <cstdint>

struct OnlinePlayerRecord {
    uint64_t playerId = 0;
    cString name;
    int32_t team = 0;
    // --- The statistics entry ---
    int32_t sessionHandle = 0;
    uint64_t playerIdCopy = 0;
    int32_t missionStatsId = 0;
    int32_t gameMode = 0;
    uint8_t ranked = 0;
    int32_t position = 0;
    // 1 on the winning side, 2 otherwise.
    int32_t outcome = 0;
    int32_t awardCount = 0;
    int32_t scoreB = 0;
    int32_t score = 0;
};
