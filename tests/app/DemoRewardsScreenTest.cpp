// The rewards screen in the running game: after the demo mission, ended by the automation's "term",
// the main menu's "Rewards" shows its debriefing, whose page actions follow the game's trigger
// rule: a held "next page" turns once at once, again after 0.4 s and then every 0.1 s.
#include "support/DemoGameFixture.h"

#include "mission/ScoreFiles.h"
#include "mission/ScoreRecord.h"
#include "mission/Scoring.h"
#include "online/SessionManager.h"
#include "screens/Rewards.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"

#include <vector>

namespace {

constexpr int64_t kRewardsTicks = 50000;

class DemoRewardsScreenTest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoRewardsScreenTest, AHeldNextPageTurnsAtOnceThenAfterFourTenthsThenEveryTenth) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kRewardsTicks));
    g_Game->QueueAutomationCommand(cString("term"));
    for (int i = 0; i < 12 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kRewardsTicks);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    // The main menu's "Rewards" shows the debriefing of the mission left.
    g_MainMenuView->Highlight(GVMainMenu::kRewards);
    g_MainMenuView->Choose();
    Frame(kRewardsTicks);
    ASSERT_TRUE(rewards->IsShown());
    // The mission was not won: it opens on the objectives page. Every page but the detailed score
    // is made reachable, so that each turn shows.
    EXPECT_EQ(rewards->CurrentPage(), GIRewards::kPageObjectives);
    GIRewards::pageEnabled = {true, true, true, false, true, true};
    for (int i = 0; i < 3; ++i)
        Frame(kRewardsTicks);

    std::vector<float> turns;
    int32_t page = rewards->CurrentPage();
    input.HoldAction(GIRewards::kActionNext, true);
    for (int i = 0; i < 20; ++i) {
        Frame(kRewardsTicks);
        if (rewards->CurrentPage() != page) {
            turns.push_back(g_World->gameTime);
            page = rewards->CurrentPage();
        }
    }
    input.HoldAction(GIRewards::kActionNext, false);
    // 2 -> 4 -> 5 -> 0 -> 1 -> 2 ...: the detailed score page is skipped.
    ASSERT_GE(turns.size(), 4u);
    EXPECT_GT(turns[1] - turns[0], 0.4f);
    EXPECT_LE(turns[1] - turns[0], 0.45f + 1e-4f);
    for (size_t n = 2; n < turns.size(); ++n) {
        EXPECT_GT(turns[n] - turns[n - 1], 0.1f) << n;
        EXPECT_LE(turns[n] - turns[n - 1], 0.15f + 1e-4f) << n;
    }
    Frame(kRewardsTicks);
    const int32_t stopped = rewards->CurrentPage();
    Frame(kRewardsTicks);
    Frame(kRewardsTicks);
    EXPECT_EQ(rewards->CurrentPage(), stopped);
}

// A first win of the training's first mission moves the campaign on to the next one and counts as
// the campaign's progress: the debriefing that opens the front end knows the mission had not been
// won before, although the scene's end has stored this win among the profile's scores by then.
TEST_F(DemoRewardsScreenTest, AFirstWinIsNotTakenForAMissionWonBefore) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kRewardsTicks));
    const cString mission("demo01");
    g_Game->SetMissionName(mission);
    ASSERT_FALSE(g_Game->Profile().Scores().HasScore(mission));
    // The mission's end as its script makes it when the objectives are met.
    g_Game->scoring->GetActiveRecord().missionCompleted = 1;
    g_Game->EndScene(false);
    for (int i = 0; i < 12 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kRewardsTicks);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_TRUE(g_Game->Profile().Scores().HasScore(mission));
    GIRewards* rewards = g_MainMenuView ? g_MainMenuView->Rewards() : nullptr;
    ASSERT_NE(rewards, nullptr);
    Frame(kRewardsTicks);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_TRUE(rewards->MissionWon());
    EXPECT_TRUE(rewards->MissionAdvanced());
    EXPECT_TRUE(rewards->CampaignAdvanced());
}

// The players of a finished match go back to the lobby through its debriefing, the multiplayer
// menus' interface 4, not the main menu's: after a ranked match it leads back to the menus' anchor;
// on a machine that is no client it leaves at once when the menus' error screen had a code.
TEST_F(DemoRewardsScreenTest, AMatchsDebriefingLeadsBackByTheMatchsKindAndLeavesAtOnceAfterAnError) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kRewardsTicks));
    g_Game->QueueAutomationCommand(cString("term"));
    for (int i = 0; i < 12 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kRewardsTicks);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    ASSERT_NE(g_MultiMenuView, nullptr);
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    CSessionManager* manager = CSessionManager::Instance();
    ASSERT_NE(manager, nullptr);
    struct Case {
        const char* what;
        bool errorPending, ranked, leaveAtOnce;
        std::vector<int32_t> stack;
    };
    constexpr int32_t kAnchor = GVMultiMenu::kAnchor;
    constexpr int32_t kLobby = GVMultiMenu::INTF_MULTIGAMELOBBY;
    constexpr int32_t kRewards = GVMultiMenu::INTF_REWARDS;
    const Case cases[] = {
        {"a player match", false, false, false, {kAnchor, kLobby, kRewards}},
        {"a ranked match", false, true, false, {kAnchor, kRewards}},
        {"an error on a host", true, true, true, {kAnchor, kLobby, kRewards}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_MultiMenuView->PopToAnchor();
        g_MultiMenuView->PushRequestInterface(kLobby);
        g_MultiMenuView->PushRequestInterface(kRewards);
        manager->ranked = c.ranked;
        g_MainMenuView->returnToMenu = true;
        rewards->leaveAtOnce = !c.leaveAtOnce;
        g_Game->ShowMatchDebriefing(c.errorPending);
        EXPECT_EQ(g_MultiMenuView->Stack(), c.stack);
        EXPECT_EQ(rewards->leaveAtOnce, c.leaveAtOnce);
        EXPECT_FALSE(g_MainMenuView->returnToMenu);
    }
    manager->ranked = false;
    g_MultiMenuView->PopToAnchor();
}
