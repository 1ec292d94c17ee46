// The game's side of the hint system: the hint screen's display time counts down in whole seconds,
// and the profile's seen hints are handed out in the order they were seen.
#include "app/GameHintHost.h"
#include "app/Game.h"
#include "app/GameHintTriggers.h"
#include "app/Options.h"
#include "app/PlayerProfile.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "mission/HintSystem.h"
#include "screens/HintSystem.h"
#include "support/ScriptFolder.h"
#include "units/naval/Ship.h"
#include "units/naval/Submarine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(GameHintHost, TheScreensDisplayTimeRunsDownByTheFrameTimeInWholeSeconds) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName,
                 "HintSystemMessages = { SYSTEM = { Unit = { { id = 'LONG', Description = 'd', duration = 12 } } },"
                 " OTHER = {} }\n");
    GGame game("");
    cGameHintHost host(game);
    // Without the screen the hint keeps its whole time.
    host.ShowHintBox(false, cString("desc"), cString("title"), 12);
    EXPECT_EQ(host.RemainingTime(), 12);

    GIHintSystem screen;
    screen.Create();
    MHintSystem hints;
    hints.SetHost(&host);
    hints.Load();
    hints.ShowHintForced(cString("LONG"));
    EXPECT_TRUE(screen.normalGroupShown);
    EXPECT_FALSE(screen.pauseGroupShown);
    const struct {
        float frameTime;
        int32_t remaining;
    } frames[] = {{0.0f, 12}, {0.5f, 11}, {9.0f, 2}, {2.4f, 0}, {5.0f, 0}};
    for (const auto& f : frames) {
        screen.Update(f.frameTime);
        EXPECT_EQ(host.RemainingTime(), f.remaining) << f.frameTime;
    }
    EXPECT_EQ(host.DisplayTime(), 12);
    EXPECT_GE(screen.remaining, 0.0f);
    // The time is over: the box has closed.
    EXPECT_FALSE(screen.normalGroupShown);

    // A critical hint opens the pausing box; hiding it clears the time.
    host.ShowHintBox(true, cString("desc"), cString("title"), 8);
    EXPECT_TRUE(screen.pauseGroupShown);
    EXPECT_EQ(host.RemainingTime(), 8);
    screen.HideHint();
    EXPECT_FALSE(screen.pauseGroupShown);
    EXPECT_EQ(host.RemainingTime(), 0);
    hints.SetHost(nullptr);
}

// The command line's "nohints" switches the hints off over the options' setting.
TEST(GameHintHost, NoHintsOnTheCommandLineTurnsTheHintsOff) {
    const int32_t saved = g_Options.hints;
    g_Options.hints = 2;
    for (const auto& [line, option] : {std::pair{"nohints", 0}, std::pair{"nolog", 2}}) {
        GGame game(line);
        game.ParseCommandLine();
        cGameHintHost host(game);
        EXPECT_EQ(host.HintsOption(), option) << line;
    }
    g_Options.hints = saved;
}

TEST(GameHintHost, SeenHintsComeFromTheProfileOldestFirst) {
    GGame game("");
    cGameHintHost host(game);
    EXPECT_TRUE(host.SeenHints().empty());
    for (const char* id : {"BASICSHIP", "DESTROYER", "MAP1STUSE"})
        host.AddSeenHint(cString(id));
    host.RemoveSeenHint(cString("destroyer"));
    std::vector<std::string> seen;
    for (const cString& id : host.SeenHints())
        seen.emplace_back(id.CStr());
    EXPECT_EQ(seen, (std::vector<std::string>{"BASICSHIP", "MAP1STUSE"}));
}

// The damage hints read the unit's own facts: a submarine's depth level (2 asks for the periscope
// hint) and a ship's jammed engine.
TEST(GameHintTriggers, DepthAndEngineDamageAreTheUnitsOwn) {
    GGame game("");
    cGameHintTriggers view(game);
    MSubmarine submarine;
    for (int32_t level : {2, 0, 3}) {
        submarine.SetDepthLevel(level);
        EXPECT_EQ(view.DepthState(&submarine), level);
    }
    MDestroyerShip ship;
    EXPECT_EQ(view.DepthState(&ship), 0);
    EXPECT_FALSE(view.EngineDamaged(&ship));
    ship.damageControl.AddEngineJam(5.0f);
    EXPECT_TRUE(view.EngineDamaged(&ship));
    EXPECT_FALSE(view.EngineDamaged(nullptr));
}

TEST(GameHintHost, AHintWhoseTimeIsOverIsNoLongerTheActiveHint) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName,
                 "HintSystemMessages = { SYSTEM = { Unit = { { id = 'SHORT', Description = 'd', duration = 2 } } },"
                 " OTHER = {} }\n");
    GGame game("");
    cGameHintHost host(game);
    GIHintSystem screen;
    screen.Create();
    MHintSystem hints;
    hints.SetHost(&host);
    hints.Load();
    hints.ShowHintForced(cString("SHORT"));
    ASSERT_STREQ(hints.GetActiveHintId().CStr(), "SHORT");
    screen.Update(1.5f);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "SHORT");
    screen.Update(0.5f);
    EXPECT_STREQ(hints.GetActiveHintId().CStr(), "");
    EXPECT_FALSE(screen.normalGroupShown);
    // A hint without a display time stays until it is hidden.
    hints.ShowHintForced(cString("SHORT"));
    screen.ShowHintPanel(false, cString("d"), cString(), 0);
    screen.Update(100.0f);
    EXPECT_TRUE(screen.normalGroupShown);
    hints.SetHost(nullptr);
}

// Hiding the interface hides every layer but the frame counter's and gives each back the
// visibility it had; a pausing hint that gives the game back brings the layers back, and a pause
// overlay over a pausing hint closes the hint first.
TEST(GameHintHost, HiddenLayersComeBackAsTheyWereAndThePauseOverlayClosesAPausingHint) {
    cScriptFolder folder;
    folder.Write(MHintSystem::kFileName,
                 "HintSystemMessages = { SYSTEM = { Unit = { { id = 'HOLD', Description = 'd', critical = true,"
                 " duration = 8 } } }, OTHER = {} }\n");
    GGame game("");
    cGameHintHost host(game);
    GIHintSystem screen;
    screen.Create();
    MHintSystem hints;
    hints.SetHost(&host);
    hints.Load();
    cGuiManager* gui = GetGuiManager();
    cGuiLayer* shownLayer = gui->GetScreen("GUI_counters", true, false);
    cGuiLayer* hiddenLayer = gui->GetScreen("GUI_blackout", true, false);
    cGuiLayer* fps = gui->GetScreen("FpsDisplay", true, false);
    shownLayer->SetVisible(true);
    hiddenLayer->SetVisible(false);
    fps->SetVisible(true);

    game.SetGuiVisible(false);
    EXPECT_FALSE(shownLayer->IsShown());
    EXPECT_FALSE(hiddenLayer->IsShown());
    EXPECT_TRUE(fps->IsShown());
    // A second hide keeps what the first saved.
    game.SetGuiVisible(false);
    game.SetGuiVisible(true);
    EXPECT_TRUE(shownLayer->IsShown());
    EXPECT_FALSE(hiddenLayer->IsShown());
    EXPECT_TRUE(fps->IsShown());

    // A pausing hint holds the game; hiding it resumes and brings the layers back.
    hints.ShowHintForced(cString("HOLD"));
    ASSERT_TRUE(screen.pauseGroupShown);
    screen.Update(1.0f);
    ASSERT_TRUE(game.IsPaused());
    game.SetGuiVisible(false);
    screen.HideHint();
    EXPECT_FALSE(game.IsPaused());
    EXPECT_TRUE(shownLayer->IsShown());

    hints.ShowHintForced(cString("HOLD"));
    ASSERT_TRUE(screen.HoldsScreensAside());
    game.SetPauseOverlay(true);
    EXPECT_FALSE(screen.HoldsScreensAside());
    EXPECT_FALSE(screen.pauseGroupShown);
    game.SetPauseOverlay(false);
    hints.SetHost(nullptr);
}
