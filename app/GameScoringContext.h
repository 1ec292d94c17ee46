#pragma once
// The game's answers to the scoring: the running mission, the online session and the local
// player's profile.
#include "mission/ScoringContext.h"

class GGame;

class GGameScoringContext : public cScoringContext {
public:
    explicit GGameScoringContext(GGame& owner) : game(owner) {}

    cString MissionName() const override;
    bool IsOnlineSessionKindZero() const override;
    bool IsRankedMatch() const override;
    // The game keeps no rank lock: every ranked match may change the rank.
    bool IsRankLocked() const override { return false; }
    int32_t GetProfileAward(const cString& code) const override;
    int32_t GetRankEntry() override;
    void StoreAchievement(const cString& code, int32_t value) override;
    MScoreFiles& ScoreFiles() override;
    bool NotEnoughPlayers() const override;
    int32_t FirstMatchSetting() const override;
    // The online session manager's player list: built from the slots when the match starts, stale
    // whenever a score changes.
    void MatchPlayersKnown() override;
    void ScoresChanged() override;

private:
    GGame& game;
};
