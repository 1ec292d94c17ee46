#pragma once
// Achievements of the local player wait in a list (reportedAchievements) that the game hands to
// the online upload queue each frame. The HUD takes the award notices (TakeAwardNotices) and the
// score display's refresh (TakeScoreDisplayRefresh) each frame.
//
// The per-player scoring of a mission, held by the game object: the eight score records with the
// active one, the scoring rules, the mission's scoring state and the score events of the units.
#include "mission/SceneObjectives.h"
#include "mission/ScoreRecord.h"
#include "mission/ScoringContext.h"
#include "mission/ScoringRules.h"
#include "world/ScoringEvents.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

class HitRecord;
class cString;
class MVehicle;
class SEntity;
class SGameEntity;

class MScoring : public cScoringEvents {
public:
    static constexpr int32_t kPlayerCount = 8;

    // Reads the rules from the file (a missing file or table leaves the defaults), clears every
    // record and makes record 0 the active one.
    void Load(const char* fileName = MScoringRules::kFileName);
    // What the scoring asks of the game and the player profile; null leaves the profile untouched.
    void SetContext(std::unique_ptr<cScoringContext> source) { context = std::move(source); }
    cScoringContext* Context() const { return context.get(); }
    const MScoringRules& Rules() const { return rules; }

    // The record of the local player.
    MScoreRecord& GetActiveRecord() { return records[currentRecord]; }
    // The record of the slot; null for a slot outside 0..7.
    MScoreRecord* GetRecord(int32_t slot) { return IsSlot(slot) ? &records[slot] : nullptr; }
    // Selects the active record; an index outside the players keeps the current one.
    void SetCurrentRecord(int32_t index) {
        if (IsSlot(index)) currentRecord = index;
    }
    int32_t GetCurrentRecord() const { return currentRecord; }

    // Prepares the scoring of a new scene: every record cleared with its slot and difficulty, the
    // active record the local player's, the countdowns reloaded and the scoring active.
    void StartMission();
    // Books a destroyed unit: the losses of every player, the kill of the credited player, the
    // kill awards and the engagement record. Once per destroyed unit, from its death. A fort that
    // is a section of an installation is booked through the installation alone.
    void OnUnitDestroyed(SGameEntity* unit) override;

    // The end-of-game step, told whether the player quit: the result script, each record's play
    // time, sides and wins, the units remaining, the totals and the end-of-mission awards. Runs
    // once per mission; further calls return at once.
    void ScoreMultiplayerQuit(bool quit);
    bool PlayerQuit() const { return playerQuit; }
    bool EndOfGameHandled() const { return endOfGameHandled; }
    // Clears the records of all eight players, the ignore-own-party's-losses flag and the ignored
    // entities.
    void ClearAllMissionsScore();

    // The mission script function that the end-of-game step calls when the mission ends normally.
    void SetFinalScoringFunctionName(const cString& name) { finalScoringFunction = name; }
    void CallFinalScoringFunction();
    // Losses of the local player's party are booked for nobody, and kills of them neither.
    void IgnorePlayersPartyLosses() { ignoreOwnPartyLosses = true; }
    // The unit's death is booked for nobody.
    void IgnoreEntityKill(const SGameEntity* entity);

    // The per-frame step: the totals every "InGameScoreUpdateTimeInterval" while real play time
    // runs, the award evaluations every "ReCalcTimeInterval", and the play time.
    void Update(float frameTime);
    void SetRealPlayTimeRunning(bool running) { realPlayTimeRunning = running; }
    bool IsRealPlayTimeRunning() const { return realPlayTimeRunning; }
    // The player's record is marked completed or not; the completion time is stamped with now only
    // on the first change from not completed to completed. Slots outside 0..7 are ignored.
    void SetMissionCompleted(int32_t player, bool completed, float now);
    // The ranking of the player's record; slots outside 0..7 are ignored.
    void SetRanking(int32_t player, int32_t value) {
        if (MScoreRecord* record = GetRecord(player)) record->ranking = value;
    }
    // The value times the mission scores' multiplier (the difficulty's), to the nearest integer.
    int32_t ScaledScore(int32_t value) const;
    // The player's map-use seconds grow by the amount; slots outside 0..7 are ignored.
    void AddToTotal(int32_t player, float amount) {
        if (MScoreRecord* record = GetRecord(player)) record->mapUsage += amount;
    }
    // One more formation order of the player; slots outside 0..7 are ignored.
    void IncrementCount(int32_t player) {
        if (MScoreRecord* record = GetRecord(player)) ++record->formationUses;
    }
    // Whether the record holds a result: its mission-completed value is not 0.
    static bool IsSet(const MScoreRecord& record) { return record.missionCompleted != 0; }
    // True the first time in a scene: the host's end of the session's scoring runs once.
    bool TakeSessionScoreEnd() { return !std::exchange(sessionScoreEnded, true); }
    // Recomputes the player's totals and rebuilds the script table "scoring" from the record.
    // Slots outside 0..7 are ignored.
    void RefreshTable(int32_t player);
    // The host copies the eight records to every client and flushes the transport.
    void SendSceneScoring();
    // The game's mode (8 without a world) and whether a multiplayer session runs.
    static int32_t GameMode();
    static bool IsMultiplayerGame();
    bool IsScoringActive() const { return scoringActive; }

    // --- Awards ---
    // The player's award counter becomes value, or grows by it when add is set. The first award of
    // a badge to the local player queues its notice; the first award of an achievement to the
    // local player is reported, once, when its online number is 1..99. Slots outside 0..7 are
    // ignored.
    // On the host during play, an award of a remote player goes to that player's machine, which
    // books it itself; the host's record takes the counter all the same.
    void SetAward(int32_t player, const cString& code, int32_t value, bool add);
    // At mission start: a client sends the host its profile's three progress counters, the host
    // takes its own into its record; single play brings none in.
    void SyncAwardCounters();
    // The first repair-watch entry of the record whose ship is still alive more than five seconds
    // after its repair empties the watch and answers true; entries of ships gone are dropped.
    bool ShipSavedAfterRepair(MScoreRecord& record);
    bool HasAward(int32_t player, const cString& code) const;
    // The mission results the host sent for the end-of-mission screens.
    MSceneObjectives sceneObjectives;

    // Badge codes waiting for their HUD notice, and achievements reported online (code, number).
    std::vector<cString> awardNotices;
    std::vector<std::pair<cString, int32_t>> reportedAchievements;
    // The notices queued since the last call, oldest first; the queue is empty afterwards.
    std::vector<cString> TakeAwardNotices() { return std::exchange(awardNotices, {}); }
    // True once after a destroyed unit, a score setter or a projectile's first hit changed what
    // the in-game score display shows: the display asks each frame and redraws on true.
    bool TakeScoreDisplayRefresh() { return std::exchange(scoreDisplayStale, false); }

    // --- Score maps ---
    // The entry of the record's score map ("mission", "action", "ship", "plane", "command"); 0
    // without one or for a slot outside 0..7.
    int32_t GetScore(MScoreRecord::ScoreMapIndex map, int32_t player, const cString& name) const;
    int32_t GetMissionScore(int32_t player, const cString& name) const {
        return GetScore(MScoreRecord::kMission, player, name);
    }
    int32_t GetActionScore(int32_t player, const cString& name) const {
        return GetScore(MScoreRecord::kAction, player, name);
    }
    int32_t GetShipScore(int32_t player, const cString& name) const {
        return GetScore(MScoreRecord::kShip, player, name);
    }
    int32_t GetPlaneScore(int32_t player, const cString& name) const {
        return GetScore(MScoreRecord::kPlane, player, name);
    }
    int32_t GetCommandScore(int32_t player, const cString& name) const {
        return GetScore(MScoreRecord::kCommand, player, name);
    }
    // Sets or adds to an entry of a score map; the mission map takes value × the difficulty factor
    // of the game, truncated. Slots outside 0..7 are ignored.
    void SetScore(MScoreRecord::ScoreMapIndex map, int32_t player, const cString& name, int32_t value, bool add);
    // Every record's "allied_losses" (party 0) or "japanese_losses" (party 1) grows by count.
    void AddPartyLoss(int32_t party, const cString& text, int32_t count);
    // Clears the record, keeping its difficulty and slot; its units remaining are not counted.
    void ClearPlayerScore(int32_t player);

    // --- Point formulas ---
    // Each product is formed in single precision and rounded to the nearest integer, halves to
    // the even one. d is a difficulty index; relation OWN and NEUTRAL take their multipliers.
    int32_t GetKillPoints(int32_t relation, int32_t killer, int32_t destroyed, float count, int32_t d,
                          bool skirmish) const;
    int32_t GetDamagePoints(int32_t attacker, int32_t target, int32_t relation, int32_t amount, int32_t d,
                            bool skirmish) const;
    int32_t GetRemainingPoints(int32_t category, int32_t d) const;
    int32_t GetSuicidePoints(int32_t category, int32_t d, int32_t factor) const;
    // The "Score" of a badge's definition; 0 for every other code.
    static int32_t GetAwardPoints(const cString& code);
    int32_t GetMapUsagePoints(float seconds) const;
    // Entry d of the tuning's score multipliers; 1.0 when the list holds fewer than three entries.
    static float GetDifficultyFactor(int32_t d);

    // The running mission's play time in seconds: checkpoints store it and restore it.
    float GetPlayTime() const { return playTime; }
    void SetPlayTime(float seconds) { playTime = seconds; }

    // True when the player kept saves of the earlier game: its save folder in the documents folder
    // exists already. The test creates that folder when only its parent exists, so it answers
    // true from the second call on there.
    static bool HasEarlierGameSaveFolder();

    // Outside a client: the player's time in units of the unit's category grows by seconds (slots
    // outside 0..7 are ignored). A plane counts only in a squadron that the same player holds, and
    // its report restarts its squadron mates' time, so that the squadron's time counts once.
    void AddUnitUsage(int32_t player, SEntity* unit, float seconds) override;

    // --- Ship damage events ---
    // Ships report from their steps, which run on the worker pool: the two lists are locked.
    // The ship's fires and leaks will sink it: its id joins its owner's doomed list, once. Ships
    // without an owner player (slots outside 0..7) are not counted.
    void MarkDoomedShip(MVehicle* ship) override;
    // A repair of the ship has ended. A doomed ship still afloat whose health is at most the first
    // parameter of "GA_PL" (in percent) goes on its owner's repair watch with the world time.
    void OnShipRepaired(MVehicle* ship) override;

    // --- Hits ---
    // Nothing on a client, for a dead unit or without a hitting object. A unit that rammed credits
    // its damage to its owner player's own damage when a player controls it. Otherwise the hit
    // counts for the shot's player P (the firing unit's owner, else the shot's player): the
    // projectile's first hit counts once for P's weapon badges and "RUA_LBU" (when P's party is
    // hostile to the unit's and P fired in person) and marks the torpedo hit of the engagement;
    // every hit adds its whole damage to P's own damage (P controls the firing unit and fired in
    // person) or P's party damage, and opens or extends the engagement of attacker and unit.
    void OnUnitHit(SEntity* unit, HitRecord& hit) override;
    // Nothing on a client or without a hitting object. The projectile's first hit on a ship counts
    // for the shot's player: an enemy hit when the player fired it in person, "RUA_DBU" progress for
    // a dive bomber's hit of kind 8; then a ship whose fires and leaks will sink it is doomed.
    void OnShipHit(MVehicle* ship, HitRecord& hit, int32_t kind) override;
    // Outside a client: the pilot (second role) of a unit that is not a kamikaze loses it by his own
    // fault, once per unit.
    void OnUnitLost(SEntity* unit) override;
    // Outside a client: the sold units of the unit's owner player, by category.
    void CountSoldUnit(SEntity* unit) override;
    // The player's support-manager groups (other false) or other generated groups, by the category
    // of the group's first unit.
    void CountGeneratedUnit(int32_t player, SEntity* unit, bool other) override;

    // --- Texts of a player ---
    // The condition message (kind 21), victory message (22) or second victory message (23) of the
    // player: a remote human's goes to his machine alone, a player of this machine's into the
    // active record; a slot without a player or outside 0..7 takes nothing.
    void SetPlayerText(int32_t player, int32_t kind, const cString& text);

    // --- Score events of the units ---
    // The seconds between a player's order to a unit and its next weapon launch, truncated to whole
    // seconds: one more entry of the command time list.
    void AddCommandTime(int32_t player, uint16_t unitId, float seconds) override;
    // A plane of the player changed state: 0 registers its launch, 4 forgets it, 1 (a kamikaze
    // reaching its carrier) awards "SA_IM" to a registered plane, 3 awards "SA_OC".
    void OnPlaneEvent(uint16_t planeId, int32_t player, int32_t event) override;
    // The player captured an island; landingTroops 12 and paratroopers 49 say who took part.
    void OnCommandBuildingCaptured(int32_t player, int32_t landingTroops, int32_t paratroopers) override;
    // A support group reached the player; kind 15 for planes, 6 for ships.
    void OnSupportDelivered(int32_t player, int32_t kind) override;
    // The player used a power-up.
    void OnPowerupUsed(int32_t player) override;

    // "Params"[position] (1-based) of the award code's definition; 0 when the code has no
    // definition or the position is missing.
    static int32_t GetAwardParam(const cString& code, int32_t position);
    // The "Params" of the award code's definition; null when the code has no definition or the
    // definition no "Params".
    static const std::vector<int32_t>* GetAwardParams(const cString& code);

    static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kPlayerCount; }

private:
    MScoreRecord records[kPlayerCount];
    int32_t currentRecord = 0;
    MScoringRules rules;
    std::unique_ptr<cScoringContext> context;
    cString finalScoringFunction;
    bool ignoreOwnPartyLosses = false;
    std::set<const SGameEntity*> ignoredEntities;
    float reCalcCountdown = 0.0f;
    bool scoringActive = false;
    float scoreUpdateCountdown = 0.0f;
    float playTime = 0.0f;
    bool realPlayTimeRunning = false;
    bool endOfGameHandled = false;
    bool sessionScoreEnded = false;
    bool scoreCleared[kPlayerCount] = {};
    bool playerQuit = false;
    bool scoreDisplayStale = false;
    std::mutex shipEventLock;
};
