// The demo's airfield fighters in the real program: after the island's capture the new owner's slot
// 1 sends three fighters up from the ground; they fly their path and, ordered to land, join the
// field's landing pattern and come down the approach. The run is long (30,000 fixed steps, 1,500
// s): the capture ends 120 to 200 s in, the landing order comes 150 s after the launch, and the
// first approach follows a few circles later; how soon the launch comes varies from run to run
// with the battle around the island (once past 16,000 steps with the strategic AI in play, and
// with the landing troops on the beach the park once came after 20,000). The landing ship may take
// the headquarters back meanwhile.
#include "TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace program_run;

namespace {

const std::string kDataFolder = VARDECK_SOURCE_DIR "/data";

} // namespace

TEST(VardeckProcessTest, TheAirfieldsFightersTakeOffAndComeBackDownTheApproach) {
    const sRunResult run = RunProgram({{"VARDECK_HEADLESS", "1"},
                                       {"VARDECK_LOG", "1"},
                                       {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                                       {"VARDECK_CMDLINE", "fixfps demo01.scn frames 30000 term frames 10 quit"}},
                                      kDataFolder);
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    // The leader's states, in order: out of the hangar, the run, the path, then home: the pattern's
    // holding circle, the turn onto the approach, the final descent and, down on the strip, the
    // roll-out to its spot.
    size_t at = 0;
    for (const char* state : {"takeoff/prepare", "takeoff/Takeoff", "moveto (land)", "land/standby", "land/begin",
                              "land/final", "land/park"}) {
        const std::string line = std::string("MPilotBot Fighter|.-1: ") + state + "\n";
        const size_t next = run.errors.find(line, at);
        EXPECT_NE(next, std::string::npos) << line;
        if (next == std::string::npos) break;
        at = next;
    }
    // The slot follows its squadron: out, then back to the field. When the landing ship retakes the
    // headquarters while the fighters are out, the field's slots are emptied (back in the hangar)
    // but keep their squadron, so the slot still comes home with it, from the hangar state.
    const size_t sent = run.errors.find("MAirBase airfield_island: slot 1 queued -> sent\n");
    EXPECT_NE(sent, std::string::npos);
    const size_t from = sent == std::string::npos ? 0 : sent;
    EXPECT_TRUE(run.errors.find("MAirBase airfield_island: slot 1 sent -> returning\n", from) != std::string::npos ||
                run.errors.find("MAirBase airfield_island: slot 1 in_hangar -> returning\n", from) !=
                    std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(kDataFolder + "/crash.log"));
}
