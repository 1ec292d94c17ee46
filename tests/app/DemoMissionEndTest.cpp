// The short demo mission (demo02) run headless in this process with "fixfps" (one 50 ms step a
// frame): it announces its two objectives, holds still on a hint until the player confirms it,
// completes the secondary after 10 s and the primary when its 30 s countdown runs out, and ends
// its own scene without asking whether to restart (single play, won); the profile's score files
// then hold the mission as completed.
#include "app/Game.h"
#include "mission/HintSystem.h"
#include "mission/ScoreFiles.h"
#include "screens/DialogBox.h"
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

    // The position of the first log line that is the text; the count of lines when none is.
    static size_t LineOf(const std::string& text) {
        const auto& lines = cDebugLogCapture::Lines();
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }
};

TEST_F(DemoMissionEndTest, TheMissionCompletesItsObjectivesInOrderAndStoresAWonPlay) {
    cDebugLogCapture log;
    ASSERT_NE(app->Init(0, cString("cachedload fixfps demo02.scn")), nullptr);
    Frame(kFrame);
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    input.HoldKey(kSpace, true);
    Frame(kFrame);
    input.HoldKey(kSpace, false);
    Frame(kFrame);
    ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
    SkipCutScene();
    // The score files keep the play under the mission's name.
    g_Game->SetMissionName(cString("demo02"));
    // 30 s of countdown are 600 frames; the end comes within a few more. About 7 s in the mission
    // asks the player to confirm a hint: the game holds still until Return is let go.
    bool held = false;
    for (int frame = 0; frame < 800 && !g_Game->endSceneDone; ++frame) {
        Frame(kFrame);
        const MHintSystem* hints = MHintSystem::Instance();
        if (held || !g_Game->IsPaused() || !hints || !hints->GetActiveHintId().EqualsNoCaseStr(cString("DEMO02_HOLD")))
            continue;
        // The world takes no step while the hint holds it.
        const int32_t heldAt = g_Game->WorldStepCount();
        for (int wait = 0; wait < 40; ++wait)
            Frame(kFrame);
        EXPECT_EQ(g_Game->WorldStepCount(), heldAt);
        input.HoldKey(kReturn, true);
        Frame(kFrame);
        input.HoldKey(kReturn, false);
        Frame(kFrame);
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

} // namespace
