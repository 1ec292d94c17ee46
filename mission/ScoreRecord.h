#pragma once
// Minimal: the play time, the mission result, the difficulty, the award counters and the doomed and
// repaired ships; it lacks the score maps, the kills and losses, the statistics, the score totals and the rest of the
// saved form.
//
// Everything the game counts about one player in one mission. The scoring holds one per player;
// the profile's score files keep one accumulated record per mission.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <vector>

class cPropertySink;
class cPropertyVisitor;

class MScoreRecord {
public:
    // Writes the record's keyed values into the table the writer has open: "play_time" always,
    // "mission_completed" only when it is not 0, then "difficulty".
    void Write(cPropertySink& writer) const;
    // Reads the record from the reader's current table; a profile of a version below 2 holds no
    // records that can be read, and the record is left as it is.
    void Read(cPropertyVisitor& reader, int32_t profileVersion);

    // Seconds played.
    float playTime = 0.0f;
    // Set by the mission script (0: not completed); in an accumulated record the completed plays.
    int32_t missionCompleted = 0;
    // The difficulty the mission is played at (0 rookie, 1 regular, 2 veteran); a restored mission
    // is played on at the difficulty it was saved with.
    int32_t difficulty = 0;
    // Award and badge codes with their counters.
    cStringNoCaseMap<int32_t> awards;

    // A ship of the player whose repair ended while it was doomed, with the world time of the repair:
    // when it is still afloat a little later the crew saved it. Not part of the saved form.
    struct RepairWatch {
        uint16_t shipId = 0;
        float time = 0.0f;
    };
    // The player's ships whose fires and leaks would sink them, each once. Not part of the saved form.
    std::vector<uint16_t> doomedShips;
    std::vector<RepairWatch> repairWatch;
};

// A mission's accumulated record and the number of plays added into it.
struct MScoreSum {
    MScoreRecord sum;
    int32_t count = 0;
};

// True when an award code begins with "BU", "BW", "BM" or "BO": a badge, whose counter accumulates
// over missions.
bool IsBadgeCode(const cString& code);
