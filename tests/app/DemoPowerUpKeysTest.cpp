// The demo mission's power-up by the keyboard alone: the mission gives the player "Full steam",
// F3 opens the power-up display and a quick Return fires the selected power-up. Headless, the log
// shows the display and the use it sent to the power-up manager.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoPowerUpKeysTest, FThreeOpensTheDisplayAndReturnFiresTheMissionsPowerUp) {
    const std::string input = VARDECK_SOURCE_PATH("/tests/data/input/powerups_keys.txt");
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", input.c_str()},
                                       {"VARDECK_CMDLINE", "fixfps demo01.scn frames 320 term frames 10 quit"}},
                                      VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors;
    size_t at = 0;
    for (const char* line : {"GInterface::Show 79\n", "GIPowerUps use pup_full_steam 1\n"}) {
        at = run.errors.find(line, at);
        EXPECT_NE(at, std::string::npos) << line
                                         << run.errors.substr(run.errors.size() > 6000 ? run.errors.size() - 6000 : 0);
        if (at == std::string::npos) break;
    }
    for (const char* absent : {"AddressSanitizer", "runtime error"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}
