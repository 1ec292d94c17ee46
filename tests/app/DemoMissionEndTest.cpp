// The short demo mission (demo02) run headless in this process with "fixfps" (one 50 ms step a
// frame): it announces its two objectives, holds still on a hint until the player confirms it,
// completes the secondary after 10 s and the primary when its 30 s countdown runs out, and ends
// its own scene without asking whether to restart (single play, won); the profile's score files
// then hold the mission as completed.
#include "app/Game.h"
#include "mission/HintSystem.h"
#include "mission/ScoreFiles.h"
#include "screens/DialogBox.h"
#include "screens/HintSystem.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DemoMissionEndTest : public cDemoGameFixture {
protected:
    static constexpr int64_t kFrame = 50000;
    // The keyboard's Return (the hint's confirming key).
    static constexpr int32_t kReturn = 28;
    static constexpr int32_t kEscape = 1;

    // The position of the first log line that is the text; the count of lines when none is.
    static size_t LineOf(const std::string& text) {
        const auto& lines = cDebugLogCapture::Lines();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }
    // The mission's hint that waits for the player is up and holds the game.
    static bool HintHolds() {
        const MHintSystem* hints = MHintSystem::Instance();
        return g_Game->IsPaused() && hints && hints->GetActiveHintId().EqualsNoCaseStr(cString("DEMO02_HOLD"));
    }
    // The mission loaded, started by a key and under way.
    void StartMission() {
        ASSERT_NE(app->Init(0, cString("cachedload fixfps demo02.scn")), nullptr);
        Frame(kFrame);
        ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
        input.HoldKey(kSpace, true);
        Frame(kFrame);
        input.HoldKey(kSpace, false);
        Frame(kFrame);
        ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
        SkipCutScene();
    }
    // A key pressed for one frame and let go in the next.
    void Tap(int32_t dik) {
        input.HoldKey(dik, true);
        Frame(kFrame);
        input.HoldKey(dik, false);
        Frame(kFrame);
    }
};

TEST_F(DemoMissionEndTest, TheMissionCompletesItsObjectivesInOrderAndStoresAWonPlay) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartMission());
    // The score files keep the play under the mission's name.
    g_Game->SetMissionName(cString("demo02"));
    // 30 s of countdown are 600 frames; the end comes within a few more. About 7 s in the mission
    // asks the player to confirm a hint: the game holds still until Return is let go.
    bool held = false;
    for (int frame = 0; frame < 800 && !g_Game->endSceneDone; ++frame) {
        Frame(kFrame);
        if (held || !HintHolds()) continue;
        // The world takes no step while the hint holds it.
        const int32_t heldAt = g_Game->WorldStepCount();
        for (int wait = 0; wait < 40; ++wait)
            Frame(kFrame);
        EXPECT_EQ(g_Game->WorldStepCount(), heldAt);
        Tap(kReturn);
        EXPECT_FALSE(g_Game->IsPaused());
        held = true;
    }
    EXPECT_TRUE(held);
    ASSERT_TRUE(g_Game->endSceneDone);
    EXPECT_GE(g_World->gameTime, 30.0f);

    const size_t end = cDebugLogCapture::Lines().size();
    const std::vector<size_t> order = {LineOf("objective new demo02_escort"), LineOf("objective new demo02_fighters"),
                                       LineOf("objective completed demo02_fighters"),
                                       LineOf("objective completed demo02_escort")};
    for (size_t line : order)
        EXPECT_LT(line, end);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Won in single play: no restart question.
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 0);
    EXPECT_TRUE(g_Game->Profile().Scores().HasScore(cString("demo02")));
}

TEST_F(DemoMissionEndTest, ThePauseKeyOnTheHeldHintConfirmsItAndOpensThePauseMenuOverTheGame) {
    ASSERT_NO_FATAL_FAILURE(StartMission());
    for (int frame = 0; frame < 400 && !HintHolds(); ++frame)
        Frame(kFrame);
    ASSERT_TRUE(HintHolds());
    const GIHintSystem* panel = g_InGameView->hintPanel.get();
    ASSERT_NE(panel, nullptr);
    // The hint is gone; the game stays paused under the pause menu.
    Tap(kEscape);
    EXPECT_EQ(MHintSystem::Instance()->GetActiveHintId().Length(), 0);
    EXPECT_FALSE(panel->pauseGroupShown);
    EXPECT_TRUE(g_Game->IsPaused());
    EXPECT_TRUE(g_InGameView->pause->IsShown());
    // The pause key again resumes the mission, and the confirmed hint does not hold it again.
    Tap(kEscape);
    EXPECT_FALSE(g_Game->IsPaused());
    const int32_t steps = g_Game->WorldStepCount();
    for (int frame = 0; frame < 20; ++frame)
        Frame(kFrame);
    EXPECT_FALSE(g_Game->IsPaused());
    EXPECT_GT(g_Game->WorldStepCount(), steps);
}

} // namespace
