// The short demo mission (demo02) run headless in this process with "fixfps" (one 50 ms step a
// frame): it announces its two objectives, holds still on a hint until the player confirms it and
// completes the secondary after 10 s. Then an enemy submarine's torpedoes run at the escort, aimed
// where it will be if it holds its course and speed: a player who changes speed when the hint is
// confirmed holds out, the primary is completed when the 30 s countdown runs out and the scene ends without
// asking whether to restart (single play, won), the profile's score files holding the mission as
// completed; a player who does nothing loses the escort, and the mission with it.
#include "app/Game.h"
#include "mission/HintSystem.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "gui/text/GuiText.h"
#include "screens/DialogBox.h"
#include "screens/Rewards.h"
#include "screens/ScreenHelpers.h"
#include "screens/views/MainMenuView.h"
#include "screens/HintSystem.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
        ASSERT_NE(app->Init(0, cString("cachedload fixfps drawevery:20 demo02.scn")), nullptr);
        Frame(kFrame);
        ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
        input.HoldKey(kSpace, true);
        Frame(kFrame);
        input.HoldKey(kSpace, false);
        Frame(kFrame);
        ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
        SkipCutScene();
    }
    static bool Logged(const std::string& text) { return LineOf(text) < cDebugLogCapture::Lines().size(); }
    // Runs the mission until its end or its restart question, confirming its hint; with evade the
    // player then puts the engines astern (S), before the torpedo warning comes.
    void Play(bool evade, bool& held) {
        held = false;
        for (int frame = 0; frame < 900 && !g_Game->endSceneDone && GetDialogBoxScreen()->ShownCount() == 0; ++frame) {
            Frame(kFrame);
            if (held || !HintHolds()) continue;
            // The world takes no step while the hint holds it, and the countdown stands.
            const int32_t heldAt = g_Game->WorldStepCount();
            const std::string left = CountdownLeft();
            for (int wait = 0; wait < 40; ++wait)
                Frame(kFrame);
            EXPECT_EQ(g_Game->WorldStepCount(), heldAt);
            EXPECT_EQ(CountdownLeft(), left);
            Tap(kReturn);
            EXPECT_FALSE(g_Game->IsPaused());
            held = true;
            // The warning comes three seconds later.
            if (evade) input.HoldKey(kThrottleBack, true);
        }
        input.HoldKey(kThrottleBack, false);
    }
    static std::string CountdownLeft() {
        EXPECT_EQ(g_Game->Context().DoString("demo02Left = CountdownTimeLeft()\n"), 0);
        cString text;
        g_Game->Context().Globals().Field("demo02Left").ToStringOr(text, "nil");
        return text.CStr();
    }
    static constexpr int32_t kThrottleBack = 31; // S: the engines astern
    // The text key of a text element below the parent.
    static std::string Shown(const cGuiElement* parent, const char* name) {
        const auto* text = dynamic_cast<const cGuiText*>(FindBelow(parent, name));
        return text ? text->GetTextKey().CStr() : "?";
    }
    // Some text below the parent shows the key (the awards page clones one block per award).
    static bool AnnouncesAward(const cGuiElement* parent, const char* key) {
        if (!parent) return false;
        if (const auto* text = dynamic_cast<const cGuiText*>(parent); text && text->GetTextKey().EqualsNoCase(key))
            return true;
        for (const cGuiElement* child : parent->Children())
            if (AnnouncesAward(child, key)) return true;
        return false;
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
    // Started from the command line: the score files keep the play under the command line's
    // mission name, and the debriefing is still the one of the mission whose scene this is.
    ASSERT_NO_FATAL_FAILURE(StartMission());
    // 30 s of countdown are 600 frames; the end comes within a few more. About 7 s in the mission
    // asks the player to confirm a hint: the game holds still until Return is let go.
    bool held = false;
    ASSERT_NO_FATAL_FAILURE(Play(true, held));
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
    EXPECT_TRUE(g_Game->Profile().Scores().HasScore(cString("command_line_mission")));
    EXPECT_FALSE(Logged("objective failed demo02_escort"));
    // The debriefing's rows: both objectives done, each with its points.
    const MScoreRecord& record = g_Game->Profile().LastResult();
    EXPECT_EQ(record.missionCompleted, 1);
    size_t done = 0;
    for (const auto& map : record.objectives)
        for (const auto& [text, state] : map)
            done += state.count;
    EXPECT_EQ(done, 2u);
    const MScoreRecord::TextCounts& points = record.scoreMaps[MScoreRecord::kMission];
    ASSERT_EQ(points.count(cString("demo02_escort")), 1u);
    ASSERT_EQ(points.count(cString("demo02_fighters")), 1u);
    EXPECT_GT(points.at(cString("demo02_escort")), points.at(cString("demo02_fighters")));

    // The debriefing the front end opens on: the time played, the score the objectives earned (500
    // and 250) and the mission's debriefing text.
    const float played = g_World->gameTime;
    for (int frame = 0; frame < 40 && g_Game->State() != GGame::kStateFrontEnd; ++frame)
        Frame(kFrame);
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    GIRewards* rewards = g_MainMenuView->Rewards();
    ASSERT_NE(rewards, nullptr);
    for (int frame = 0; frame < 10 && !rewards->IsShown(); ++frame)
        Frame(kFrame);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_TRUE(rewards->MissionWon());
    EXPECT_EQ(rewards->CurrentPage(), GIRewards::kPageSingle);
    const cGuiElement* single = rewards->PageGroup(GIRewards::kPageSingle);
    // The time is put together from literal pieces ("|." joins them): minutes, ":", seconds.
    std::string time;
    for (char c : Shown(single, "time_value_Text"))
        if (c != '|' && c != '.') time += c;
    int minutes = -1, seconds = -1;
    ASSERT_EQ(std::sscanf(time.c_str(), "%d:%d", &minutes, &seconds), 2) << time;
    const int shown = 60 * minutes + seconds;
    EXPECT_EQ(shown, static_cast<int>(std::lround(record.playTime))) << time;
    // The play's own clock, started with the 30 s countdown and stopped by its end: the two stand
    // still together while the hint holds the game, so the play lasted the countdown's 30 s.
    EXPECT_EQ(shown, 30) << time << " of " << played << " s of game time";
    EXPECT_NEAR(record.playTime, 30.0f, 0.1f);
    EXPECT_EQ(Shown(single, "score_value_Text"), "750");
    EXPECT_EQ(Shown(single, "congrat1_Text"), "FE.mission_demo02_debriefing");
    // Both objectives held: the mission granted the fighters' bonus once, and the debriefing's
    // awards page announced it (the notice is gone once shown).
    ASSERT_EQ(g_Game->Profile().bonusList.size(), 1u);
    EXPECT_STREQ(g_Game->Profile().bonusList[0].CStr(), "demo02_air_cover");
    EXPECT_FALSE(g_Game->Profile().HasBonusNotices());
    EXPECT_TRUE(AnnouncesAward(rewards->PageGroup(GIRewards::kPageAwards), "demo02.bonus_title"));

    // Later, with this run's scores gone (as in a new run of the game), "Rewards" shows the play the
    // profile kept, still with this mission's debriefing: the profile keeps the scene it played.
    g_Game->scoring->ClearAllMissionsScore();
    rewards->Hide();
    g_MainMenuView->Highlight(GVMainMenu::kRewards);
    g_MainMenuView->Choose();
    Frame(kFrame);
    ASSERT_TRUE(rewards->IsShown());
    EXPECT_EQ(Shown(rewards->PageGroup(GIRewards::kPageSingle), "congrat1_Text"), "FE.mission_demo02_debriefing");
    EXPECT_EQ(Shown(rewards->PageGroup(GIRewards::kPageSingle), "score_value_Text"), "750");
}

TEST_F(DemoMissionEndTest, APlayerWhoDoesNothingButConfirmLosesTheEscortToTheTorpedoes) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartMission());
    g_Game->SetMissionName(cString("demo02"));
    bool held = false;
    ASSERT_NO_FATAL_FAILURE(Play(false, held));
    EXPECT_TRUE(held);
    // Sunk before relief came: the restart question stands, the countdown is gone.
    ASSERT_EQ(GetDialogBoxScreen()->ShownCount(), 1);
    EXPECT_LT(g_World->gameTime, 36.0f);
    EXPECT_TRUE(Logged("objective failed demo02_escort"));
    EXPECT_FALSE(Logged("objective completed demo02_escort"));
    const MScoreRecord& record = g_Game->scoring->GetActiveRecord();
    EXPECT_EQ(record.missionCompleted, 0);
    EXPECT_STREQ(record.conditionMessage.CStr(), "demo02.escort_lost");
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
