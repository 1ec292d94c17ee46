// The short demo mission in the real program, headless: its messages screen and hint panel are
// shown with the scene, the mission opens dark and brightens, and the blackout's function runs once
// the picture is clear; it starts the relief's radio call, whose last line shows the pausing hint,
// which the automated run confirms; the scene is then ended from the command line and the program
// exits cleanly.
#include "support/TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

TEST(VardeckProcessTest, TheShortMissionOpensDarkAndItsBlackoutCallsBackOnceClear) {
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo02.scn frames 180 term frames 10 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line :
         {"GInterface::Show 51\n", "GInterface::Show 52\n", "GIMessages blackout 1\n", "GIMessages blackout 0\n",
          "GIMessages blackout callback\n", "GIMessages step demo02.relief_call\n",
          "GIHintSystem pausing hints.demo02_hold_desc\n", "GIHintSystem confirmed DEMO02_HOLD\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << run.errors;
        if (at == std::string::npos) break;
    }
    // One callback: the one of the fade that lifted the picture.
    const size_t first = run.errors.find("GIMessages blackout callback\n");
    EXPECT_EQ(run.errors.find("GIMessages blackout callback\n", first + 1), std::string::npos) << run.errors;
    for (const char* absent : {"script error", "stack traceback", "AddressSanitizer"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}
