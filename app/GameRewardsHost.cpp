#include "app/GameRewardsHost.h"

#include "app/Game.h"
#include "app/Options.h"
#include "core/Automation.h"
#include "mission/Scoring.h"
#include "online/SessionManager.h"
#include "screens/Rewards.h"
#include "screens/views/MainMenuView.h"

namespace {

// Nothing played in this run yet, and the profile remembers a play of an earlier run: the
// debriefing shows that one.
bool ShowsKeptResult() {
    return g_Game && g_Game->scoring && g_Game->scoring->GetActiveRecord().playTime == 0.0f &&
           g_Game->Profile().HasLastResult();
}

} // namespace

MScoreRecord* cGameRewardsHost::ActiveRecord() {
    if (ShowsKeptResult()) return &g_Game->Profile().LastResult();
    return g_Game && g_Game->scoring ? &g_Game->scoring->GetActiveRecord() : nullptr;
}

bool cGameRewardsHost::HasResult() const {
    return sceneEnded || (g_Game && g_Game->Profile().HasLastResult());
}

MScoreRecord* cGameRewardsHost::PlayerRecord(int32_t slot) {
    return g_Game && g_Game->scoring ? g_Game->scoring->GetRecord(slot) : nullptr;
}

MScoreFiles* cGameRewardsHost::ScoreFiles() {
    return g_Game ? &g_Game->Profile().Scores() : nullptr;
}

int32_t cGameRewardsHost::GetCounter(const cString& name) const {
    return g_Game ? g_Game->Profile().GetAward(name) : 0;
}

void cGameRewardsHost::ApplyMissionAwards() {
    if (g_Game) g_Game->Profile().MergeAwards(false);
}

std::vector<cString> cGameRewardsHost::PendingUnlocks() const {
    std::vector<cString> names;
    if (!g_Game) return names;
    const MPlayerProfile& profile = g_Game->Profile();
    for (const cString& name : profile.pendingUnlocks)
        if (profile.unlocks.count(name) == 0) names.push_back(name);
    return names;
}

void cGameRewardsHost::CommitPendingUnlocks() {
    if (g_Game) g_Game->Profile().CommitPendingUnlocks();
}

int32_t cGameRewardsHost::Rank() {
    return g_Game ? g_Game->Profile().GetRankEntry() : 0;
}

cString cGameRewardsHost::CurrentMissionName() const {
    if (ShowsKeptResult()) return g_Game->Profile().LastMission();
    return g_Game ? g_Game->missionKey : cString();
}

cString cGameRewardsHost::CurrentScenePath() const {
    if (!g_Game) return {};
    if (ShowsKeptResult()) return g_Game->Profile().LastScene();
    if (!g_Game->world.currentScene) return {};
    return g_Game->world.currentScene->path;
}

cString cGameRewardsHost::ProfileMissionName() const {
    return g_Game ? g_Game->Profile().selectedMissionId : cString();
}

void cGameRewardsHost::SetProfileMissionName(const cString& name) {
    if (g_Game) g_Game->Profile().selectedMissionId = name;
}

std::vector<sUnlockNotice> cGameRewardsHost::UnlockNotices() const {
    std::vector<sUnlockNotice> notices;
    if (!g_Game) return notices;
    for (const BonusNotice& bonus : g_Game->Profile().bonusNotices)
        notices.push_back({bonus.title, bonus.body, bonus.extra, bonus.number});
    return notices;
}

void cGameRewardsHost::ClearUnlockNotices() {
    if (g_Game) g_Game->Profile().ClearBonusNotices();
}

int32_t cGameRewardsHost::MultiplayerPoints() const {
    return g_Game ? g_Game->Profile().Scores().GetMultiScoresSum() : 0;
}

void cGameRewardsHost::SaveProfile(bool missionWon) {
    if (g_Game) g_Game->Profile().SaveOrCreate(missionWon, nullptr);
}

int32_t cGameRewardsHost::GameMode() const {
    return g_Game ? g_Game->GetGameMode() : 8;
}

bool cGameRewardsHost::IsRankedMatch() const {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsRankedMatch();
}

void cGameRewardsHost::ClearMissionScores() {
    if (g_Game && g_Game->scoring) g_Game->scoring->ClearAllMissionsScore();
}

cString cGameRewardsHost::VoiceFolder() const {
    return g_Options.GetVoiceDir();
}

bool cGameRewardsHost::IsMultiplayerMap() const {
    return g_Game && g_Game->OnMultiplayerMap();
}

void cGameRewardsHost::ClearDebriefingPending() {
    debriefingPending = false;
    if (g_Game) g_Game->sceneLoadFlag = false;
}

float cGameRewardsHost::FrameTime() const {
    return g_Game ? g_Game->frameTime : 0.0f;
}

cGameRewardsHost& GameRewardsHost() {
    static cGameRewardsHost host;
    return host;
}

void ShowPendingDebriefing(bool onMainMenu) {
    if (!g_MainMenuView || !g_MainMenuView->Rewards()) return;
    GIRewards* rewards = g_MainMenuView->Rewards();
    rewards->SetHost(&GameRewardsHost());
    if (!onMainMenu || !GameRewardsHost().IsDebriefingPending()) return;
    // Nobody reads the debriefing of an unattended run: it goes on to the menus at once.
    const cAutomation* automation = cAutomation::Instance();
    rewards->leaveAtOnce = automation && automation->IsActive();
    g_MainMenuView->returnToMenu = true;
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_REWARDS);
}
