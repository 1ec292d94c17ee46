// The game's start-up loads the strategic AI's parameters from the shipped data file once: seven
// blocks and the seven planes-against-headquarters rules (one a mode table), no table missing. The
// automation's "aidump compose" then reports an attack group's trial composition to the log.
#include "support/TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(VardeckProcessTest, TheStartUpLoadsTheStrategicParametersOnceAndCompletely) {
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 10 aidump compose 3;12;500 term frames 10 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string loaded = "HighLvlAIGlobalsStore: 7 parameter blocks, 7 target-weight rules\n";
    const size_t at = run.errors.find(loaded);
    ASSERT_NE(at, std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(loaded, at + 1), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("HighLvlAIGlobals: "), std::string::npos) << run.errors;
    // The destroyer class against the submarine class, within 500 points.
    EXPECT_NE(run.errors.find("aidump compose: 3: units.destroyer cost: 450\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("aidump compose: 12-0: units.submarine cost: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("aidump compose: + RESULT: attackerClasses:\n"), std::string::npos) << run.errors;
}
