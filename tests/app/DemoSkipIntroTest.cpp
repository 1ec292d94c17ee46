// Escape during the demo mission's opening cut-scene skips it without pausing: the cut-scene's
// letterbox layout goes and the pause menu (screen 60) never shows.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoSkipIntroTest, EscapeSkipsTheCutSceneAndOpensNoPauseMenu) {
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/skip_intro.txt");
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo01.scn frames 160 term frames 10 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    const size_t on = run.errors.find("event gui GUI_movie true\n");
    ASSERT_NE(on, std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("event gui GUI_movie false\n", on), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("GInterface::Show 60\n"), std::string::npos) << "the pause menu opened";
}
