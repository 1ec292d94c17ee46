// The front end played as a separate program: from the title through the main menu, the mission
// tree, the order of battle and the difficulty page into the demo mission and back to the main menu
// by scripted keys; the automation walking the same menus to the second mission of the training
// campaign, and to the first one through its order of battle and the difficulty page; and frame captures of the
// main menu and the mission list drawn on llvmpipe against their reference images.
#include "support/DemoCapture.h"
#include "support/ProgramRun.h"
#include "support/ReferenceImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

namespace {

// DirectInput codes.
constexpr int kEnter = 28;
constexpr int kEscape = 1;
constexpr int kUp = 200;
constexpr int kDown = 208;
constexpr int kLeft = 203;

} // namespace

TEST(DemoFrontEndTest, KeysLeadFromTheTitleThroughTheMenusIntoTheMissionAndBackToTheMainMenu) {
    cTempFolder home;
    // Any key on the title; Enter on "Campaign", the pad's A on "Training" (the pad is connected
    // earlier, its buttons up), Enter on the first mission, Enter on its order of battle and Enter
    // on the difficulty page; a key to start the loaded scene; Escape skips the opening cut-scene
    // (and only that), a second Escape pauses; up twice (past "exit", onto "quit mission"), Enter,
    // left onto "yes" and Enter leave it for the main menu. The command line never ends the scene
    // itself.
    home.Write("keys.txt", KeyTapLines(20, kEnter) + KeyTapLines(50, kEnter) +
                               "10 pad0 0 0\n70 pad0 0 1\n71 pad0 0 0\n" + KeyTapLines(90, kEnter) +
                               KeyTapLines(110, kEnter) + KeyTapLines(130, kEnter) + KeyTapLines(180, kEnter) +
                               KeyTapLines(300, kEscape) + KeyTapLines(320, kEscape) + KeyTapLines(330, kUp) +
                               KeyTapLines(340, kUp) + KeyTapLines(350, kEnter) + KeyTapLines(360, kLeft) +
                               KeyTapLines(370, kEnter));
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos frames 430 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t menu = LogLineAfter(log, "GVMainMenu::interface 1", log.find("GGame::state 4\n"));
    ASSERT_NE(menu, std::string::npos) << log;
    const size_t tree = LogLineAfter(log, "GVMainMenu::interface 2", menu);
    ASSERT_NE(tree, std::string::npos) << log;
    const size_t start = LogLineAfter(log, "GIMissionTree: start demo01 (universe/scenes/demo01.scn)", tree);
    ASSERT_NE(start, std::string::npos) << log;
    const size_t loaded = LogLineAfter(log, "GGame::state 12", start);
    ASSERT_NE(loaded, std::string::npos) << log;
    const size_t playing = LogLineAfter(log, "GGame::state 13", loaded);
    ASSERT_NE(playing, std::string::npos) << log;
    // The pause menu and its question, answered yes; left, the front end comes back with the main
    // menu's list.
    const size_t paused = LogLineAfter(log, "GInterface::Show 60", playing);
    ASSERT_NE(paused, std::string::npos) << log;
    const size_t answered = LogLineAfter(log, "GInterface::Hide 85", LogLineAfter(log, "GInterface::Show 85", paused));
    ASSERT_NE(answered, std::string::npos) << log;
    const size_t left = LogLineAfter(log, "GGame::state 16", answered);
    ASSERT_NE(left, std::string::npos) << log;
    const size_t back = LogLineAfter(log, "GVMainMenu::interface 1", left);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GGame::state 5", back), std::string::npos) << log;
}

TEST(DemoFrontEndTest, TheAutomationChoosesAndStartsTheSecondMissionOfTheTrainingCampaign) {
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle auto test LoadWaitQuit:training,2 frames 700 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t tree = LogLineAfter(log, "GVMainMenu::interface 2", log.find("GGame::state 4\n"));
    ASSERT_NE(tree, std::string::npos) << log;
    const size_t start = LogLineAfter(log, "GIMissionTree: start demo02 (universe/scenes/demo02.scn)", tree);
    ASSERT_NE(start, std::string::npos) << log;
    EXPECT_EQ(log.find("GIMissionTree: start demo01"), std::string::npos) << log;
    const size_t loaded = LogLineAfter(log, "GGame::state 12", start);
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GGame::state 13", loaded), std::string::npos) << log;
}

TEST(DemoFrontEndTest, TheAutomationWalksTheFirstMissionsOrderOfBattleAndDifficultyIntoTheMission) {
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps skipLogos skipTitle auto test LoadWaitQuit:training,1 frames 700 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t start = LogLineAfter(log, "GIMissionTree: start demo01 (universe/scenes/demo01.scn)", 0);
    ASSERT_NE(start, std::string::npos) << log;
    // The mission's American order of battle: the submarine, the landing ship and the carrier
    // fixed, the destroyer changeable, the torpedo boat still locked.
    const size_t chosen = LogLineAfter(log, "GVMainMenu: order of battle of demo01, side 0", start);
    ASSERT_NE(chosen, std::string::npos) << log;
    const size_t rows = LogLineAfter(log, "GIAchievements: order of battle rows 12 16 9 3 14", chosen);
    ASSERT_NE(rows, std::string::npos) << log;
    // The difficulty page with the new profile's difficulty, confirmed: the mission starts with it.
    const size_t difficulty = LogLineAfter(log, "GIAchievements: difficulty page, 1 highlighted", rows);
    ASSERT_NE(difficulty, std::string::npos) << log;
    const size_t started = LogLineAfter(log, "GGame: mission demo01, difficulty 1",
                                        LogLineAfter(log, "GVMainMenu: start demo01", difficulty));
    ASSERT_NE(started, std::string::npos) << log;
    const size_t loaded = LogLineAfter(log, "GGame::state 12", started);
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GGame::state 13", loaded), std::string::npos) << log;
}

TEST(DemoFrontEndTest, TheMainMenusRewardsEntryBeforeAnyPlayShowsTheAchievementsAndEscapeGoesBack) {
    cTempFolder home;
    // Any key on the title; down four times onto "Rewards" and Enter; Escape leaves it.
    home.Write("keys.txt", KeyTapLines(20, kEnter) + KeyTapLines(50, kDown) + KeyTapLines(60, kDown) +
                               KeyTapLines(70, kDown) + KeyTapLines(80, kDown) + KeyTapLines(90, kEnter) +
                               KeyTapLines(130, kEscape));
    const std::string input = home.Path() + "keys.txt";
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps skipLogos frames 170 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t menu = LogLineAfter(log, "GVMainMenu::interface 1", log.find("GGame::state 4\n"));
    ASSERT_NE(menu, std::string::npos) << log;
    // No mission was played, so there is no debriefing: the achievements page with its locks, and
    // no rewards page at all.
    const size_t shown = LogLineAfter(log, "GVMainMenu: rewards before any play: the achievements page", menu);
    ASSERT_NE(shown, std::string::npos) << log;
    EXPECT_EQ(log.find("GIRewards: page"), std::string::npos) << log;
    EXPECT_NE(LogLineAfter(log, "GVMainMenu::interface 1", shown), std::string::npos) << log;
}
