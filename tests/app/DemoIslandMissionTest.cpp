// The island mission (demo01) as a player plays it, headless in this process with "fixfps" (one
// 50 ms step a frame): its objectives come up at the start, and a player who does nothing loses it
// by himself. The raider takes the neutral headquarters within a minute, so at a deadline shortened
// for the test the headquarters is in enemy hands: the objective fails with its reason, the other
// open ones fail with it, the mission asks whether to restart, and declining ends the scene with the
// lost result stored under the mission's name. The debriefing then says why it was lost, and so does
// the main menu's "Rewards" once this run's scores are gone (the profile keeps the last play).
#include "app/Game.h"
#include "mission/ScoreFiles.h"
#include "screens/DialogBox.h"
#include "support/DebugLogCapture.h"
#include "gui/text/GuiText.h"
#include "mission/Scoring.h"
#include "screens/Rewards.h"
#include "screens/ScreenHelpers.h"
#include "screens/views/MainMenuView.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DemoIslandMissionTest : public cDemoGameFixture {
protected:
    static constexpr int64_t kFrame = 50000;
    static constexpr int32_t kReturn = 28;

    static size_t LineOf(const std::string& text) {
        const auto& lines = cDebugLogCapture::Lines();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }
    static bool Logged(const std::string& text) { return LineOf(text) < cDebugLogCapture::Lines().size(); }
};

TEST_F(DemoIslandMissionTest, APlayerWhoDoesNothingLosesTheHeadquartersAtTheDeadline) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kFrame, kDrawOncePerSecond, true));
    g_Game->SetMissionName(cString("demo01"));
    // The watch's first look, a second in, puts up the four objectives.
    for (int frame = 0; frame < 60 && !Logged("objective new demo01_raider"); ++frame)
        Frame(kFrame);
    const std::vector<size_t> added = {LineOf("objective new demo01_escort"), LineOf("objective new demo01_convoy"),
                                       LineOf("objective new demo01_hq"), LineOf("objective new demo01_raider")};
    for (size_t line : added)
        ASSERT_LT(line, cDebugLogCapture::Lines().size());
    EXPECT_TRUE(std::is_sorted(added.begin(), added.end()));
    // A minute from now instead of fifteen.
    ASSERT_EQ(g_Game->Context().DoString("demo01SetDeadline(60)\n"), 0);
    const float deadline = g_World->gameTime + 60.0f;

    GIDialogBox* box = GetDialogBoxScreen();
    ASSERT_NE(box, nullptr);
    // The loss caption stands for five seconds before the question.
    for (int frame = 0; frame < 1400 && box->ShownCount() == 0; ++frame)
        Frame(kFrame);
    ASSERT_EQ(box->ShownCount(), 1);
    EXPECT_GE(g_World->gameTime, deadline + 5.0f);
    EXPECT_LT(g_World->gameTime, deadline + 7.5f);
    // Lost for the headquarters, and for nothing else: the escort and the convoy are whole.
    EXPECT_TRUE(Logged("objective failed demo01_hq"));
    EXPECT_LT(LineOf("objective failed demo01_hq"), LineOf("objective failed demo01_escort"));
    for (const char* id : {"demo01_escort", "demo01_convoy", "demo01_hq"})
        EXPECT_FALSE(Logged(std::string("objective completed ") + id)) << id;
    // The secondary may be done without the player: the island's fort and guns fire on the raider
    // within reach, and a minute of their shells sinks it in some runs (the shells fall by the
    // threads' timing).
    const bool raiderSunk = Logged("objective completed demo01_raider");
    const MScoreRecord& record = g_Game->scoring->GetActiveRecord();
    EXPECT_EQ(record.missionCompleted, 0);
    // The debriefing's objective rows: three primaries and the secondary, no primary a success.
    size_t rows = 0;
    for (int32_t category = 0; category < 6; ++category)
        for (const auto& [text, state] : record.objectives[category]) {
            ++rows;
            if (raiderSunk && std::string(text.CStr()).find("obj_raider") != std::string::npos) continue;
            EXPECT_EQ(state.count, 0) << text.CStr();
        }
    EXPECT_EQ(rows, 4u);

    // "No" is chosen: the scene ends and the lost play is stored under the mission's name.
    input.HoldKey(kReturn, true);
    Frame(kFrame);
    input.HoldKey(kReturn, false);
    for (int frame = 0; frame < 5 && !g_Game->endSceneDone; ++frame)
        Frame(kFrame);
    ASSERT_TRUE(g_Game->endSceneDone);
    ASSERT_TRUE(g_Game->Profile().HasLastResult());
    EXPECT_STREQ(g_Game->Profile().LastMission().CStr(), "demo01");
    EXPECT_EQ(g_Game->Profile().LastResult().missionCompleted, 0);
    EXPECT_TRUE(Logged("scene end demo01 lost"));

    // The front end opens on the debriefing: the objectives page under "Mission failed", the reason
    // above the objectives.
    for (int frame = 0; frame < 40 && g_Game->State() != GGame::kStateFrontEnd; ++frame)
        Frame(kFrame);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    const auto reasonShown = [&]() {
        const auto* reason = dynamic_cast<const cGuiText*>(FindBelow(rewards->PageGroup(GIRewards::kPageObjectives),
                                                                     "reason_Text"));
        return reason && reason->IsShown() ? std::string(reason->GetTextKey().CStr()) : std::string("<hidden>");
    };
    for (int frame = 0; frame < 10 && !rewards->IsShown(); ++frame)
        Frame(kFrame);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_FALSE(rewards->MissionWon());
    EXPECT_EQ(rewards->CurrentPage(), GIRewards::kPageObjectives);
    EXPECT_EQ(reasonShown(), "demo01.lost_hq");

    // Later, with this run's scores emptied, "Rewards" shows the same play from the profile.
    g_Game->scoring->ClearAllMissionsScore();
    rewards->Hide();
    g_MainMenuView->Highlight(GVMainMenu::kRewards);
    g_MainMenuView->Choose();
    Frame(kFrame);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_EQ(rewards->CurrentPage(), GIRewards::kPageObjectives);
    EXPECT_EQ(reasonShown(), "demo01.lost_hq");
}

} // namespace
