#pragma once
// What the scoring asks of the game and of the local player's profile: the mission being played,
// the online session, the profile's award table and its score files. The game implements it and
// hands it to the scoring (MScoring::SetContext); without one no award reaches the profile and the
// awards that span missions are not evaluated.
#include "core/String.h"

#include <cstdint>

class MScoreFiles;

class cScoringContext {
public:
    virtual ~cScoringContext() = default;
    // The name of the running mission.
    virtual cString MissionName() const = 0;
    // The online session manager exists and reports session kind 0.
    virtual bool IsOnlineSessionKindZero() const = 0;
    // The player chose a ranked match.
    virtual bool IsRankedMatch() const = 0;
    // The game forbids rank changes for this match.
    virtual bool IsRankLocked() const = 0;
    // The profile's award counter; 0 for a code it does not hold.
    virtual int32_t GetProfileAward(const cString& code) const = 0;
    // The profile's rank counter.
    virtual int32_t GetRankEntry() = 0;
    // A reported achievement enters the profile: its counter is kept when that is larger.
    virtual void StoreAchievement(const cString& code, int32_t value) = 0;
    // The profile's per-mission results.
    virtual MScoreFiles& ScoreFiles() = 0;
    // The session's not-enough-players countdown started during this scene.
    virtual bool NotEnoughPlayers() const { return false; }
    // The session's first match setting (the lobby's player-count value index).
    virtual int32_t FirstMatchSetting() const { return 0; }
    // A multiplayer mission has started: the match's players are known (the online player list is
    // built from them).
    virtual void MatchPlayersKnown() {}
    // A player's score or award changed (the online player list is stale).
    virtual void ScoresChanged() {}
};
