#pragma once
// What the rewards screen asks of the game object and the player's profile (both above the
// screens): the record of the mission just played, the profile's counters, unlocks, notices and
// score files, the game's mission name and mode, and saving. The game object implements it and
// hands it to the screen; a screen without one shows nothing from them.
#include "core/String.h"

#include <cstdint>
#include <vector>

class MScoreFiles;
class MScoreRecord;

// A notice of something the profile unlocked, listed on the awards page once.
struct sUnlockNotice {
    cString titleKey;
    cString detailKey;
    cString powerUpName;
    // The unlocked unit class; 0 for a power-up.
    int32_t unitClassId = 0;
};

class cRewardsHost {
public:
    virtual ~cRewardsHost() = default;

    // The active player's score record of the mission just played; null before any.
    virtual MScoreRecord* ActiveRecord() = 0;
    // The score record of a player slot (0 to 7) of a match; null when it has none.
    virtual MScoreRecord* PlayerRecord(int32_t slot) = 0;
    // The profile's stored scores of every mission.
    virtual MScoreFiles* ScoreFiles() = 0;
    // Whether the mission just played had been won before this play. The play's result is already
    // among the stored scores when the screen shows, so this is read before it was stored.
    virtual bool MissionWonBefore() const = 0;
    // A counter of the profile by name ("RANK" the rank); 0 when it has none.
    virtual int32_t GetCounter(const cString& name) const = 0;
    // The profile takes the award counters of the active record.
    virtual void ApplyMissionAwards() = 0;
    // The names granted by the mission that are not unlocked yet, and committing them.
    virtual std::vector<cString> PendingUnlocks() const = 0;
    virtual void CommitPendingUnlocks() = 0;
    // The profile's rank (1 to 20, 0 none).
    virtual int32_t Rank() = 0;
    // The game's current mission name, and the profile's (the mission the menus stand on).
    virtual cString CurrentMissionName() const = 0;
    // The scene file the mission just played was read from; empty when not known (a result kept
    // from an earlier run).
    virtual cString CurrentScenePath() const { return {}; }
    virtual cString ProfileMissionName() const = 0;
    virtual void SetProfileMissionName(const cString& name) = 0;
    // The profile's unlock notices, and emptying them.
    virtual std::vector<sUnlockNotice> UnlockNotices() const = 0;
    virtual void ClearUnlockNotices() = 0;
    // The player's multiplayer points, and those the rank page showed last (-1 never).
    virtual int32_t MultiplayerPoints() const = 0;
    virtual int32_t LastShownMultiplayerPoints() const = 0;
    virtual void SetLastShownMultiplayerPoints(int32_t points) = 0;
    // Stores the profile; missionWon clears the finished mission's checkpoint.
    virtual void SaveProfile(bool missionWon) = 0;
    // The mission is a multiplayer map; the stored game mode (7 competitive); a ranked match ran.
    virtual bool IsMultiplayerMap() const = 0;
    virtual int32_t GameMode() const = 0;
    virtual bool IsRankedMatch() const = 0;
    // The game's flag that a debriefing waits to be seen.
    virtual void ClearDebriefingPending() = 0;
    // Every player's mission scores are emptied (the debriefing was seen).
    virtual void ClearMissionScores() = 0;
    // The voice folder of the selected language ("english").
    virtual cString VoiceFolder() const = 0;
    // The game's frame time in seconds.
    virtual float FrameTime() const = 0;
    // Whether a played mission's result is there to show: a scene ended in this run, or the
    // profile keeps the result of an earlier run's.
    virtual bool HasResult() const { return true; }
};
