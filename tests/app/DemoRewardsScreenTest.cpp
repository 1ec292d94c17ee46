// The rewards screen in the running game: after the demo mission, ended by the automation's "term",
// the main menu's "Rewards" shows its debriefing, whose page actions follow the game's trigger
// rule: a held "next page" turns once at once, again after 0.4 s and then every 0.1 s.
#include "support/DemoGameFixture.h"

#include "mission/ScoreFiles.h"
#include "mission/ScoreRecord.h"
#include "mission/Scoring.h"
#include "screens/Rewards.h"
#include "screens/views/MainMenuView.h"

#include <vector>

namespace {

constexpr int64_t kTicks = 50000;

class DemoRewardsScreenTest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoRewardsScreenTest, AHeldNextPageTurnsAtOnceThenAfterFourTenthsThenEveryTenth) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    g_Game->QueueAutomationCommand(cString("term"));
    for (int i = 0; i < 12 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kTicks);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    // The main menu's "Rewards" shows the debriefing of the mission left.
    g_MainMenuView->Highlight(GVMainMenu::kRewards);
    g_MainMenuView->Choose();
    Frame(kTicks);
    ASSERT_TRUE(rewards->IsShown());
    // The mission was not won: it opens on the objectives page. Every page but the detailed score
    // is made reachable, so that each turn shows.
    EXPECT_EQ(rewards->CurrentPage(), GIRewards::kPageObjectives);
    GIRewards::pageEnabled = {true, true, true, false, true, true};
    for (int i = 0; i < 3; ++i)
        Frame(kTicks);

    std::vector<float> turns;
    int32_t page = rewards->CurrentPage();
    input.HoldAction(GIRewards::kActionNext, true);
    for (int i = 0; i < 20; ++i) {
        Frame(kTicks);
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
    Frame(kTicks);
    const int32_t stopped = rewards->CurrentPage();
    Frame(kTicks);
    Frame(kTicks);
    EXPECT_EQ(rewards->CurrentPage(), stopped);
}

// A first win of the training's first mission moves the campaign on to the next one and counts as
// the campaign's progress: the debriefing that opens the front end knows the mission had not been
// won before, although the scene's end has stored this win among the profile's scores by then.
TEST_F(DemoRewardsScreenTest, AFirstWinIsNotTakenForAMissionWonBefore) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    const cString mission("demo01");
    g_Game->SetMissionName(mission);
    ASSERT_FALSE(g_Game->Profile().Scores().HasScore(mission));
    // The mission's end as its script makes it when the objectives are met.
    g_Game->scoring->GetActiveRecord().missionCompleted = 1;
    g_Game->EndScene(false);
    for (int i = 0; i < 12 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kTicks);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_TRUE(g_Game->Profile().Scores().HasScore(mission));
    GIRewards* rewards = g_MainMenuView ? g_MainMenuView->Rewards() : nullptr;
    ASSERT_NE(rewards, nullptr);
    Frame(kTicks);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_TRUE(rewards->MissionWon());
    EXPECT_TRUE(rewards->MissionAdvanced());
    EXPECT_TRUE(rewards->CampaignAdvanced());
}
