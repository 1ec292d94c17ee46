#pragma once
// The one record of the local player's progress and preferences, held by the game object: names,
// difficulty, voice, nose-art choices, the selected mission, unlocks, seen hints, lobby filters,
// award counters with the rank, bonuses, the score tables and the headers of the stored mission
// checkpoints. It is kept as the Lua table "PlayerProfile" in the "player" file of the save folder
// under the profile's storage name, beside the player's options ("quick") and checkpoints ("game").
//
// Saving, creating and loading are chains of save-data requests, each driven by WaitForSaveData
// and continued by a completion step. The steps are plain functions, so the callback of the
// request in progress and the profile it works on wait in process-wide slots; the wait takes at
// most one request at a time, and a request is started only while the save data is settled.
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "mission/ScoreFiles.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <vector>

class cPropertySink;
class cPropertyVisitor;

// What the profile remembers of a stored mission checkpoint (see MCheckpoint).
struct CheckpointHeader {
    int32_t difficulty = 0;
    // The class replaced in the mission and the class that replaced it; -1 when none.
    int32_t replacedClass = -1;
    int32_t replacingClass = -1;
    cString replacingName;
};

// A bonus granted since the bonus list was last shown.
struct BonusNotice {
    cString title;
    cString body;
    cString extra;
    int32_t number = 0;
};

using cStringNoCaseSet = std::set<cString, StringLessNoCase>;

class MPlayerProfile {
public:
    // A caller's step after a profile request, called on success and on failure.
    using tCallback = void (*)();

    static constexpr const char* kTableName = "PlayerProfile";
    static constexpr const char* kNewPlayerName = "globals.newplayer";
    // The save slot of a profile the player never named.
    static constexpr const char* kDefaultStorageName = "Player";
    // The format version a written profile carries at least; score records are read only from it on.
    static constexpr int32_t kVersion = 2;
    static constexpr int32_t kLobbyFlagCount = 9;
    // The first five lobby flags of a new player are on.
    static constexpr int32_t kLobbyFlagsOn = 5;
    // A stored list of seen hints longer than this is dropped.
    static constexpr int32_t kMaxSeenHints = 1000;
    // The game object's buffer for the shown name: 31 characters and the terminator.
    static constexpr int32_t kShownNameSize = 32;

    // Empty containers, version 0, then the new player's values.
    MPlayerProfile();
    virtual ~MPlayerProfile();
    MPlayerProfile(const MPlayerProfile&) = delete;
    MPlayerProfile& operator=(const MPlayerProfile&) = delete;

    // Everything back to a new player's values (the storage name empty), the player's options
    // included; the bonus notices and the version stay.
    void SetNewPlayerDefaults();

    // Writes the table "PlayerProfile"; the version is raised to 2 first when it is below.
    void Write(cPropertySink& writer);
    // Reads the table "PlayerProfile" from the reader's current table (the globals of the state
    // that ran the text), then reloads the checkpoint headers from the stored checkpoints, which
    // replaces the save data's script state. A missing table or key takes the new player's value;
    // the name and the storage name are not read.
    void Read(cPropertyVisitor& reader);

    // Names. The shown name is the online name when there is one, else the name; setting either
    // copies the shown name into the game object's player-name buffer.
    void SetName(const cString& text);
    void SetOnlineName(const cString& text);
    const cString& Name() const { return name; }
    const cString& OnlineName() const { return onlineName; }
    const cString& ShownName() const { return onlineName.Length() != 0 ? onlineName : name; }
    bool HasStorageName() const { return storageName.Length() != 0; }
    void ResetStorageName() { storageName.Release(); }
    void SetStorageName(const cString& text) { storageName = text; }
    const cString& StorageName() const { return storageName; }

    // Saving and loading (the requests above). Save stores the profile text under the storage
    // name and, with clearCheckpoint, clears the running mission's checkpoint once that succeeded;
    // without a storage name or a usable save data it only clears and calls back. Create makes name
    // the storage name and writes the options and the profile as a new slot; with force false and
    // the same name (in any case) it starts nothing and the callback waits for the next request.
    // Load makes name the storage name and reads the stored profile, or starts a new player.
    void Save(bool clearCheckpoint, tCallback callback);
    // The game's start: loads the profile of the save slot used last, when the save folder holds
    // one, so that a new run goes on with the player's results; otherwise the new player stays and
    // the callback is called at once.
    void LoadLast(tCallback callback);
    // Save, except that a profile without a storage name is first created under
    // kDefaultStorageName: a player who never chose a profile still keeps his results.
    void SaveOrCreate(bool clearCheckpoint, tCallback callback);
    void Create(const cString& storage, tCallback callback, bool force);
    void Load(const cString& storage, tCallback callback);

    // Seen hints, compared without case.
    bool IsHintSeen(const cString& id) const;
    // Moves the id to the end of the list.
    void AddSeenHint(const cString& id);
    void RemoveSeenHint(const cString& id);

    // Checkpoint headers by mission key.
    bool HasCheckpoint(const cString& key) const { return checkpointHeaders.count(key) != 0; }
    int32_t CheckpointCount() const { return static_cast<int32_t>(checkpointHeaders.size()); }
    void SetCheckpointHeader(const cString& key, const CheckpointHeader& header) { checkpointHeaders[key] = header; }
    // A key without a header first receives the default one.
    CheckpointHeader GetCheckpointHeader(const cString& key) { return checkpointHeaders[key]; }
    int32_t RemoveCheckpointHeader(const cString& key) { return static_cast<int32_t>(checkpointHeaders.erase(key)); }
    // Whether the unit the checkpoint was taken with can still be had: the header is recorded and
    // either no class was replaced or the replacing class has its "VehicleClass" entry.
    bool IsCheckpointUnitAvailable(const cString& key) const;

    // The lobby filter screen's choices; flags holds count booleans, one per byte.
    void SetLobbyFilters(int32_t playerCount, int32_t freeSlots, int32_t latency, const uint8_t* flags, int32_t count);

    // Unlocks. A list is names separated by blanks and commas; a name counts as unlocked when its
    // mission has a stored score, it is unlocked or pending, or its award counter is above 0.
    bool IsAnyUnlocked(const cString& list) const;
    // Every list passes IsAnyUnlocked; true for no lists.
    bool AreAllUnlocked(const std::vector<cString>& lists) const;
    // Names granted during the running mission, committed by the debriefing.
    void AddPendingUnlock(const cString& unlockName) { pendingUnlocks.insert(unlockName); }
    bool HasNewUnlocks() const;
    void CommitPendingUnlocks();

    // Awards: counters by code; "RANK" is the player's rank (1 to 20).
    int32_t GetAward(const cString& code) const;
    // The counter becomes the larger of itself and value (value when the code has none).
    void RaiseAward(const cString& code, int32_t value);
    // Takes the award counters of the active player's score record: badges add up unless
    // overwriting, other awards take the record's count, and the rank only ever rises.
    void MergeAwards(bool overwrite);
    // The rank counter; a profile without one gets 0.
    int32_t GetRankEntry();

    // Bonuses: an id already granted (compared without case) grants nothing.
    void GrantBonus(const cString& id, const cString& title, const cString& body, int32_t number);
    void GrantBonusWithText(const cString& id, const cString& title, const cString& body, const cString& extra);
    bool HasBonusNotices() const { return !bonusNotices.empty(); }
    void ClearBonusNotices() { bonusNotices.clear(); }

    // The difficulty of a name: "globals.diff_rookie" 0, "globals.diff_regular" 1,
    // "globals.diff_veteran" 2 (compared without case); any other name 0.
    static int32_t DifficultyFromName(const cString& text);

    MScoreFiles& Scores() { return *scores; }
    const MScoreFiles& Scores() const { return *scores; }
    // The last finished single play: its mission, the scene file it played (a mission the command
    // line started is known by it) and its record (with the reason of a loss), kept in the profile
    // so that the debriefing can be shown again after a restart of the game.
    void KeepLastResult(const cString& mission, const cString& scene, const MScoreRecord& record);
    const cString& LastScene() const { return lastScene; }
    bool HasLastResult() const { return lastMission.Length() != 0; }
    const cString& LastMission() const { return lastMission; }
    MScoreRecord& LastResult() { return lastResult; }

    // The record, in the order the profile keeps it.
    std::list<cString> seenHints;
    std::vector<bool> lobbyFlags;
    int32_t filterPlayerCount = 0;
    int32_t filterFreeSlots = 0;
    int32_t filterLatency = 0;
    // How many lobby flags belong to the filters.
    int32_t arraySize = kLobbyFlagCount;
    // The multiplayer scores' total after a read; -1 before.
    int32_t totalScore = -1;
    bool voice = true;
    // The online identity the multiplayer menus took from the session manager: the local player's
    // id, its flag byte and whether it may talk.
    uint64_t onlinePlayerId = 0;
    uint8_t onlineFlags = 0;
    bool voicePrivilege = false;
    // 0 rookie, 1 regular, 2 veteran.
    int32_t difficulty = 1;
    int32_t selectedDifficulty = 1;
    // Ranked matches started and those not yet finished: the session browser shows the player's
    // drop rate from them.
    int32_t matchesStarted = 0;
    int32_t matchesUnfinished = 0;
    cString selectedMissionId;
    cStringNoCaseSet unlocks;
    cStringNoCaseSet pendingUnlocks;
    // Kept from the stored profile and written back unchanged.
    cStringNoCaseSet seenUnlocks;
    cStringNoCaseMap<CheckpointHeader> checkpointHeaders;
    cStringNoCaseMap<int32_t> awards;
    std::vector<cString> bonusList;
    std::vector<BonusNotice> bonusNotices;
    // Emptied with the defaults and never stored.
    std::list<cString> extraStrings;
    // A session whose own two masks have no bit outside these is marked in the session list.
    int32_t sessionFilterMaskA = 0;
    int32_t sessionFilterMaskB = 0;
    int32_t JapanNoseArt = 1;
    int32_t AlliedNoseArt = 1;
    int32_t version = 0;
    int32_t DropRateTC = 0;
    int32_t DropRateDC = 0;

private:
    // Steps 1 to 18 of Read: everything but the checkpoint headers.
    void ReadTables(cPropertyVisitor& reader);
    // The filters 0, 0, 0 over nine flags, the first five on.
    void ResetLobbyFilters();
    // Copies the shown name into the game object's buffer.
    void UpdateShownName() const;
    // Appends a bonus id not granted yet; false when it was.
    bool AddBonus(const cString& id);

    cString storageName;
    cString name;
    cString onlineName;
    std::unique_ptr<MScoreFiles> scores;
    cString lastMission;
    cString lastScene;
    MScoreRecord lastResult;
};
