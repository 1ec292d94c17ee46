#pragma once
// The game object's side of the rewards screen: the active player's score record, the profile's
// counters, unlocks, notices and scores, the game's mission and mode, and the debriefing that waits
// to be seen after a scene ended. One serves the process (the main menu's rewards screen is made
// afresh at each return to the front end).
#include "screens/RewardsHost.h"

class GGame;

class cGameRewardsHost : public cRewardsHost {
public:
    MScoreRecord* ActiveRecord() override;
    MScoreRecord* PlayerRecord(int32_t slot) override;
    MScoreFiles* ScoreFiles() override;
    bool MissionWonBefore() const override { return wonBefore; }
    int32_t GetCounter(const cString& name) const override;
    void ApplyMissionAwards() override;
    std::vector<cString> PendingUnlocks() const override;
    void CommitPendingUnlocks() override;
    int32_t Rank() override;
    cString CurrentMissionName() const override;
    cString CurrentScenePath() const override;
    cString ProfileMissionName() const override;
    void SetProfileMissionName(const cString& name) override;
    std::vector<sUnlockNotice> UnlockNotices() const override;
    void ClearUnlockNotices() override;
    int32_t MultiplayerPoints() const override;
    int32_t LastShownMultiplayerPoints() const override { return lastShownPoints; }
    void SetLastShownMultiplayerPoints(int32_t points) override { lastShownPoints = points; }
    void SaveProfile(bool missionWon) override;
    bool IsMultiplayerMap() const override;
    int32_t GameMode() const override;
    bool IsRankedMatch() const override;
    // Also the game's flag that the players came back from a match to its debriefing.
    void ClearDebriefingPending() override;
    void ClearMissionScores() override;
    cString VoiceFolder() const override;
    float FrameTime() const override;

    // A scene ended with a result to show: the front end opens on the rewards screen. Called
    // before the result is stored, with whether the profile's scores held the mission as won.
    void MarkDebriefingPending(bool missionWonBefore) {
        debriefingPending = true;
        wonBefore = missionWonBefore;
    }
    bool IsDebriefingPending() const { return debriefingPending; }
    // A scene ended, finished or left: its record is a result to show from then on.
    void MarkSceneEnded() { sceneEnded = true; }
    bool HasResult() const override;

private:
    bool debriefingPending = false;
    bool sceneEnded = false;
    bool wonBefore = false;
    int32_t lastShownPoints = -1;
};

// The process's host (made on first use).
cGameRewardsHost& GameRewardsHost();
// Hands the host to the main menu's rewards screen and, when a debriefing waits and onMainMenu is
// set (a mission, not a match), opens the main menu on it; an unattended run leaves it at once.
void ShowPendingDebriefing(bool onMainMenu);
