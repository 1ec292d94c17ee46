// The demo mission's movie-camera shot: its stage hook puts the hand-mode camera on the escort in
// targeted mode, and a script entity's think function hands the view back to the commanded escort
// ten seconds of world time later. Run headless with the log on, the camera names each mode it starts.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoMovieCameraTest, TheEscortIsWatchedInTargetedModeForTenSeconds) {
    const std::string data = VARDECK_SOURCE_PATH("/data");
    // 800 fixed steps of 0.05 s: 40 s of world time, room for the opening cut-scene and the shot.
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps drawevery:20 demo01.scn frames 800 term frames 10 quit"}},
                                      data);
    EXPECT_EQ(run.status, 0) << run.errors;
    const size_t on = run.errors.find("MovieCamera: mode 1 on escort\n");
    const size_t off = run.errors.find("MovieCamera: mode 0\n");
    ASSERT_NE(on, std::string::npos) << run.errors;
    ASSERT_NE(off, std::string::npos) << run.errors;
    EXPECT_LT(on, off);
    EXPECT_NE(run.errors.find("GVInGame::interface 43 escort\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("GVInGame::interface 37 escort\n", off), std::string::npos) << run.errors;
}
