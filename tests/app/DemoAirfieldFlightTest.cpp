// The island airfield's first slot, launched on the ground by the demo mission: its leader
// prepares and takes off from the runway, flies the loop round the island once, is called home,
// lands and parks, and the slot is back in the hangar. Run headless with the log on, the pilot
// names each state it enters and the air base each change of the slot.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace program_run;

TEST(DemoAirfieldFlightTest, TheAirfieldsFightersTakeOffFlyTheLoopOnceAndLandAgain) {
    const std::string data = VARDECK_SOURCE_DIR "/data";
    // 8,000 fixed steps: 400 s of game time.
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 8000 term frames 10 quit"}},
        data);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The squadron is named after its class; its leader is its first plane.
    size_t at = 0;
    for (const char* line :
         {"MAirBase airfield_island: slot 1 in_hangar -> queued\n", "MPilotBot Fighter|.-1: takeoff/prepare\n",
          "MPilotBot Fighter|.-1: takeoff/Takeoff\n", "MPilotBot Fighter|.-1: moveto (land)\n",
          "MPilotBot Fighter|.-1: land/final\n", "MPilotBot Fighter|.-1: land/park\n",
          "MAirBase airfield_island: slot 1 sent -> in_hangar\n"}) {
        const size_t next = run.errors.find(line, at);
        EXPECT_NE(next, std::string::npos) << line << run.errors;
        if (next != std::string::npos) at = next;
    }
    EXPECT_FALSE(std::filesystem::exists(data + "/crash.log"));
}
