#pragma once
// Minimal: the score records of the players with the active one, the mission's play time, the
// players' unit time totals and the ship damage events; it lacks the scoring rules, the awards, the
// other score events, the per-frame advance and the score screens' data.
//
// The per-player scoring of a mission, held by the game object.
#include "mission/ScoreRecord.h"
#include "world/ScoringEvents.h"

#include <cstdint>
#include <mutex>

class cString;
class MVehicle;

class MScoring : public cScoringEvents {
public:
    static constexpr int32_t kPlayerCount = 8;

    // The record of the local player.
    MScoreRecord& GetActiveRecord() { return records[currentRecord]; }
    // Selects the active record; an index outside the players keeps the current one.
    void SetCurrentRecord(int32_t index) {
        if (index >= 0 && index < kPlayerCount) currentRecord = index;
    }
    int32_t GetCurrentRecord() const { return currentRecord; }

    // The end-of-game step, told whether the player quit; the multiplayer score exchange it starts
    // is not there yet.
    void ScoreMultiplayerQuit(bool quit) { playerQuit = quit; }
    bool PlayerQuit() const { return playerQuit; }
    // Clears the records of all eight players.
    void ClearAllMissionsScore() {
        for (MScoreRecord& record : records)
            record = MScoreRecord();
    }

    // The running mission's play time in seconds: checkpoints store it and restore it.
    float GetPlayTime() const { return playTime; }
    void SetPlayTime(float seconds) { playTime = seconds; }

    // True when the player kept saves of the earlier game: its save folder in the documents folder
    // exists already. The test creates that folder when only its parent exists, so it answers
    // true from the second call on there.
    static bool HasEarlierGameSaveFolder();

    // Credits seconds of holding a unit to the player of the slot (slots outside 0..7 are ignored).
    void AddUnitTime(int32_t slot, const void* entity, float seconds) override {
        if (slot >= 0 && slot < kPlayerCount) unitTime[slot] += seconds;
    }
    float GetUnitTime(int32_t slot) const { return slot >= 0 && slot < kPlayerCount ? unitTime[slot] : 0.0f; }

    // --- Ship damage events ---
    // Ships report from their steps, which run on the worker pool: the two lists are locked.
    // The ship's fires and leaks will sink it: its id joins its owner's doomed list, once. Ships
    // without an owner player (slots outside 0..7) are not counted.
    void MarkDoomedShip(MVehicle* ship) override;
    // A repair of the ship has ended. A doomed ship still afloat whose health is at most the first
    // parameter of "GA_PL" (in percent) goes on its owner's repair watch with the world time.
    void OnShipRepaired(MVehicle* ship) override;

    // "Params"[position] (1-based) of the award code's definition; 0 when the code has no
    // definition or the position is missing.
    static int32_t GetAwardParam(const cString& code, int32_t position);

private:
    MScoreRecord records[kPlayerCount];
    int32_t currentRecord = 0;
    float playTime = 0.0f;
    bool playerQuit = false;
    float unitTime[kPlayerCount] = {};
    std::mutex shipEventLock;
};
