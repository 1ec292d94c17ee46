// The demo's second squadron, "patrol", ordered by its scene command to fly to the cape beyond the
// island: the program runs the demo headless with its log on, and the pilots of the three planes
// name each state they enter.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace program_run;

TEST(DemoPatrolFlightTest, ThePatrolFliesToTheCapeInFormationAndCirclesThere) {
    const std::string data = VARDECK_SOURCE_DIR "/data";
    // 1,600 fixed steps: 80 s of game time, enough for the 3.3 km to the cape.
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 1600 term frames 10 quit"}},
        data);
    EXPECT_EQ(run.status, 0) << run.errors;
    // Each plane names a state once as it enters it: the leader flies to the point, the wingmen
    // follow it, and once there the leader circles.
    const auto count = [&run](const std::string& line) {
        int n = 0;
        for (size_t at = run.errors.find(line); at != std::string::npos; at = run.errors.find(line, at + 1))
            ++n;
        return n;
    };
    for (const char* line : {"MPilotBot patrol|: moveto (moveto)\n", "MPilotBot patrol|.-2: follow (moveto)\n",
                             "MPilotBot patrol|.-3: follow (moveto)\n", "MPilotBot patrol|: circle (moveto)\n"})
        EXPECT_EQ(count(line), 1) << line << run.errors;
    EXPECT_LT(run.errors.find("MPilotBot patrol|: moveto (moveto)\n"),
              run.errors.find("MPilotBot patrol|: circle (moveto)\n"));
    EXPECT_FALSE(std::filesystem::exists(data + "/crash.log"));
}
