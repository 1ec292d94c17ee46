#pragma once
// Minimal: the score records of the players with the active one, and the mission's play time; it
// lacks the scoring rules, the awards, the per-frame advance and the score screens' data.
//
// The per-player scoring of a mission, held by the game object.
#include "mission/ScoreRecord.h"

#include <cstdint>

class MScoring {
public:
    static constexpr int32_t kPlayerCount = 8;

    // The record of the local player.
    MScoreRecord& GetActiveRecord() { return records[currentRecord]; }
    // Selects the active record; an index outside the players keeps the current one.
    void SetCurrentRecord(int32_t index) {
        if (index >= 0 && index < kPlayerCount) currentRecord = index;
    }
    int32_t GetCurrentRecord() const { return currentRecord; }

    // The running mission's play time in seconds: checkpoints store it and restore it.
    float GetPlayTime() const { return playTime; }
    void SetPlayTime(float seconds) { playTime = seconds; }

    // True when the player kept saves of the earlier game: its save folder in the documents folder
    // exists already. The test creates that folder when only its parent exists, so it answers
    // true from the second call on there.
    static bool HasEarlierGameSaveFolder();

private:
    MScoreRecord records[kPlayerCount];
    int32_t currentRecord = 0;
    float playTime = 0.0f;
};
