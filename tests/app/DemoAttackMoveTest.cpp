// The demo's enemy destroyer carries its scene order "attackmove" on the escort: its navigator
// takes the attack-move command and picks an inner state for the escort it fights.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoAttackMoveTest, TheRaiderAttackMovesOnTheEscort) {
    const std::string data = VARDECK_SOURCE_DIR "/data";
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 1200 term frames 10 quit"}},
        data);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t command = log.find("MNavigatorBot raider: command attackmove\n");
    ASSERT_NE(command, std::string::npos) << log;
    const size_t state = log.find("AttackMoveCommand raider: ", command);
    ASSERT_NE(state, std::string::npos) << log;
    const std::string name = log.substr(state + 26, log.find('\n', state) - state - 26);
    EXPECT_TRUE(name == " move" || name == " kamikaze" || name == " submerged" || name == " wandering") << name;
    // The escort is a destroyer on the surface: the first choice manoeuvres against it.
    EXPECT_EQ(name, " move");
}
