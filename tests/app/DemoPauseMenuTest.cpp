// The pause menus in the running demo mission: the pause input opens the menu over the paused game
// with its seven entries and the open objectives, the pause input closes it again; the quit and
// restart questions go through the dialog box ("no" keeps the menu, "yes" leaves or reloads); the
// automation's pause shows the cheat pause instead, and one pause input takes it away.
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include "app/GameAutomationHost.h"

#include "gui/text/GuiText.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "platform/window/SysWindowSystem.h"
#include "platform/window/WindowMessages.h"
#include "screens/DialogBox.h"
#include "screens/map/Pause.h"
#include "screens/map/PauseOld.h"

#include <deque>
#include <string>

namespace {

constexpr int64_t kTicks = 50000;
constexpr int32_t kPauseAction = 1;

class DemoPauseMenuTest : public cDemoGameFixture {
protected:
    void Press(int32_t action) {
        input.HoldAction(action, true);
        Frame(kTicks);
        input.HoldAction(action, false);
        Frame(kTicks);
    }
    static GIPause& Pause() { return *g_InGameView->pause; }
    static MObjectives& LocalObjectives() {
        return *g_Game->managers.objectives[static_cast<size_t>(g_World->localPlayer)];
    }
};

} // namespace

TEST_F(DemoPauseMenuTest, ThePauseInputOpensTheMenuOverThePausedGameAndClosesItAgain) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    // Four open primary objectives, two secondary ones (one done) and a hidden one.
    MObjectives& objectives = LocalObjectives();
    for (const char* id : {"p1", "p2", "p3", "p4"})
        objectives.Add(cString(id), cString((std::string("t.") + id).c_str()), MObjective::kPrimary, true);
    objectives.Add(cString("s1"), cString("t.s1"), MObjective::kSecondary, true);
    objectives.Add(cString("s2"), cString("t.s2"), MObjective::kSecondary, true);
    objectives.Add(cString("h1"), cString("t.h1"), MObjective::kHidden, true);
    objectives.Completed(cString("s1"), cString(), true);

    cDebugLogCapture log;
    Press(kPauseAction);
    ASSERT_TRUE(g_Game->paused);
    ASSERT_TRUE(Pause().IsShown());
    EXPECT_TRUE(log.Has("GInterface::Show 60"));
    EXPECT_FALSE(g_InGameView->pauseOld->IsShown());
    cGuiListbox* list = Pause().MainList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemList().size(), 7u);
    const char* keys[] = {"ingame.pause_resume",  "ingame.pause_tips", "ingame.pause_points", "ingame.pause_options",
                          "ingame.pause_restart", "ingame.pause_quit", "ingame.pause_exit"};
    for (int32_t entry = 0; entry < GIPause::kEntryCount; ++entry)
        EXPECT_STREQ(Pause().Entry(entry)->GetTextKey().CStr(), keys[entry]);
    // Single play has no points to show.
    EXPECT_TRUE(Pause().Entry(GIPause::kPoints)->IsDisabled());
    EXPECT_FALSE(Pause().Entry(GIPause::kRestart)->IsDisabled());
    EXPECT_EQ(list->GetSelectedIndex(), GIPause::kResume);
    // The first three open primary objectives, the open secondary one; no hidden one.
    ASSERT_EQ(Pause().PrimaryList()->GetItemList().size(), 3u);
    EXPECT_STREQ(static_cast<cGuiText*>(Pause().PrimaryList()->GetItem(2))->GetTextKey().CStr(), "t.p3");
    ASSERT_EQ(Pause().SecondaryList()->GetItemList().size(), 1u);
    EXPECT_STREQ(static_cast<cGuiText*>(Pause().SecondaryList()->GetItem(0))->GetTextKey().CStr(), "t.s2");
    // The game stands still while the menu is up.
    for (int i = 0; i < 3; ++i) {
        Frame(kTicks);
        EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
    }
    EXPECT_TRUE(g_Game->paused);
    EXPECT_TRUE(Pause().IsShown());

    Press(kPauseAction);
    EXPECT_FALSE(g_Game->paused);
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_EQ(Pause().RememberedEntry(), GIPause::kResume);
    EXPECT_FLOAT_EQ(g_Game->gameFrameTime, 0.05f);
}

TEST_F(DemoPauseMenuTest, QuitAsksFirstAndOnlyYesLeavesForTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    Press(kPauseAction);
    ASSERT_TRUE(Pause().IsShown());
    Pause().ChooseEntry(GIPause::kQuit);
    GIDialogBox* dialog = GIDialogBox::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->Current(), nullptr);
    EXPECT_STREQ(dialog->Current()->key.CStr(), "globals.quit|.\n|FE_xbox.ingame_quitting|.\n|globals.areyousure");
    EXPECT_EQ(dialog->ActiveSlot(), GIPause::kQuestionSlot);
    EXPECT_EQ(dialog->Current()->optionSet, sDialogRequest::kYesNo);
    dialog->Answer(GIDialogBox::kAnswerNo);
    Frame(kTicks);
    // "No": the menu stays over the paused game, the quit entry still highlighted.
    EXPECT_TRUE(Pause().IsShown());
    EXPECT_TRUE(g_Game->paused);
    EXPECT_EQ(Pause().CurrentEntry(), GIPause::kQuit);
    EXPECT_EQ(g_Game->State(), GGame::kStateInGame);

    cDebugLogCapture log;
    Pause().ChooseEntry(GIPause::kQuit);
    GIDialogBox::Instance()->Answer(GIDialogBox::kAnswerYes);
    EXPECT_FALSE(g_Game->paused);
    for (int i = 0; i < 6 && g_Game->State() != GGame::kStateFrontEnd; ++i)
        Frame(kTicks);
    EXPECT_TRUE(log.Has("GGame::state 16"));
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_EQ(g_InGameView, nullptr);
}

TEST_F(DemoPauseMenuTest, RestartReloadsTheMissionAndExitEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    Press(kPauseAction);
    Pause().ChooseEntry(GIPause::kExit);
    ASSERT_NE(GIDialogBox::Instance()->Current(), nullptr);
    EXPECT_EQ(GIDialogBox::Instance()->ActiveSlot(), GIPause::kExitSlot);
    EXPECT_STREQ(GIDialogBox::Instance()->Current()->key.CStr(), "globals.exitprogram|.\n|globals.areyousure");
    GIDialogBox::Instance()->Answer(GIDialogBox::kAnswerNo);
    EXPECT_FALSE(g_QuitRequested);
    Frame(kTicks);

    cDebugLogCapture log;
    Pause().ChooseEntry(GIPause::kRestart);
    EXPECT_EQ(GIDialogBox::Instance()->ActiveSlot(), GIPause::kQuestionSlot);
    GIDialogBox::Instance()->Answer(GIDialogBox::kAnswerYes);
    for (int i = 0; i < 8 && g_Game->State() != GGame::kStateSceneLoaded; ++i)
        Frame(kTicks);
    EXPECT_TRUE(log.Has("GGame::state 11"));
    EXPECT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    ASSERT_NE(g_InGameView, nullptr);
    EXPECT_FALSE(g_InGameView->pause->IsShown());
}

TEST_F(DemoPauseMenuTest, TheAutomationsPauseShowsTheCheatPauseAndOnePauseInputResumes) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    cDebugLogCapture log;
    // The command line's "pause": state 18 comes back to 13 under the cheat pause.
    g_Game->QueueAutomationCommand(cString("pause"));
    for (int i = 0; i < 3 && !g_Game->paused; ++i)
        Frame(kTicks);
    EXPECT_TRUE(log.Has("GGame::state 18"));
    EXPECT_EQ(g_Game->State(), GGame::kStateInGame);
    EXPECT_TRUE(g_Game->paused);
    EXPECT_TRUE(g_InGameView->pauseOld->IsShown());
    EXPECT_TRUE(log.Has("GInterface::Show 61"));
    EXPECT_FALSE(Pause().IsShown());
    Frame(kTicks);
    EXPECT_TRUE(g_Game->paused);

    Press(kPauseAction);
    EXPECT_FALSE(g_Game->paused);
    EXPECT_FALSE(g_InGameView->pauseOld->IsShown());
    EXPECT_FALSE(Pause().IsShown());
    EXPECT_FALSE(g_Game->pauseOverlay);
}

TEST_F(DemoPauseMenuTest, LosingTheWindowsFocusPausesUnderTheMenuAndRegainingItRunsOn) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    const auto focus = [](bool active) {
        platform::GetWindowSystem()->SendMessage(cWin32Window::Get()->GetHwnd(), platform::WM_ACTIVATE,
                                                 active ? platform::WA_ACTIVE : platform::WA_INACTIVE, 0);
    };
    cDebugLogCapture log;
    focus(false);
    EXPECT_TRUE(g_Game->paused);
    EXPECT_TRUE(Pause().ShouldBeVisible());
    Frame(kTicks);
    EXPECT_TRUE(log.Has("GInterface::Show 60"));
    EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
    focus(true);
    EXPECT_FALSE(g_Game->paused);
    EXPECT_FALSE(Pause().ShouldBeVisible());
    Frame(kTicks);
    EXPECT_FLOAT_EQ(g_Game->gameFrameTime, 0.05f);

    // Paused by the player already: the focus leaves the menu and the pause alone.
    Press(kPauseAction);
    ASSERT_TRUE(Pause().IsShown());
    focus(false);
    focus(true);
    EXPECT_TRUE(g_Game->paused);
    EXPECT_TRUE(Pause().IsShown());
    // Closed by the player while the window had no focus, the menu stays closed.
    Press(kPauseAction);
    focus(false);
    Press(kPauseAction);
    ASSERT_FALSE(g_Game->paused);
    focus(true);
    EXPECT_FALSE(g_Game->paused);
    EXPECT_FALSE(Pause().ShouldBeVisible());
}

TEST_F(DemoPauseMenuTest, TheFrontEndReloadIsQueuedOnlyOnAnIdleStateQueue) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    g_Game->RequestState(GGame::kStateEndScene);
    RequestFrontEndReload();
    EXPECT_EQ(g_Game->StateRequests(), (std::deque<int32_t>{GGame::kStateEndScene}));
    g_Game->ClearStateRequests();
    RequestFrontEndReload();
    EXPECT_EQ(g_Game->StateRequests(), (std::deque<int32_t>{GGame::kStateLoadFrontEnd}));
    g_Game->ClearStateRequests();
}
