// The demo mission played from its units: when the scene starts the selector makes the first unit
// of its list, the escort, the controlled one and the view shows the captain interface with the
// selector and warnings screens; the next-unit key steps to the submarine; the termination shows the
// please-wait box.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoUnitSelectionTest, TheSceneStartsOnTheEscortAndTheNextUnitKeyStepsToTheSubmarine) {
    const sRunResult run = RunDemoWithInput("next_unit.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t start = log.find("GGame::state 13\n");
    ASSERT_NE(start, std::string::npos) << log;
    // The selector and warnings screens come with the captain interface; nothing is switched before
    // the scene starts.
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    EXPECT_GT(escort, start);
    EXPECT_NE(log.find("GInterface::Show 68\n", start), std::string::npos) << log;
    EXPECT_NE(log.find("GInterface::Show 80\n", start), std::string::npos) << log;
    const size_t shadow = log.find("GVInGame::interface 40 shadow\n", escort);
    EXPECT_NE(shadow, std::string::npos) << log;
    // The scene's termination puts the please-wait box up while it deletes the scene's objects and
    // takes it down at its end.
    const size_t wait = log.find("GInterface::Show 83\n", start);
    ASSERT_NE(wait, std::string::npos) << log;
    EXPECT_GT(wait, shadow);
    EXPECT_LT(wait, log.find("After scene term", start));
    EXPECT_NE(log.find("GInterface::Hide 83\n", wait), std::string::npos) << log;
}

// The play inputs outlive the pause menu: closing it gives the game's action sets back, and the
// next-unit key still steps through the units afterwards.
TEST(DemoUnitSelectionTest, TheNextUnitKeyStillStepsAfterThePauseMenuWasOpenedAndClosed) {
    const sRunResult run = RunDemoWithInput("pause_next_unit.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t escort = log.find("GVInGame::interface 37 escort\n");
    ASSERT_NE(escort, std::string::npos) << log;
    const size_t resumed = log.find("GInterface::Hide 60\n", log.find("GInterface::Show 60\n", escort));
    ASSERT_NE(resumed, std::string::npos) << log;
    EXPECT_NE(log.find("GVInGame::interface 40 shadow\n", resumed), std::string::npos) << log;
}
