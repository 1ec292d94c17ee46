// The demo's airfield fighters in the real program: after the island's capture the new owner's slot
// 1 sends three fighters up from the ground; they fly their path and, ordered to land, join the
// field's landing pattern and come down the approach. The run is long and ends once the fighters
// are home (at most 45,000 fixed steps and 1,800 s): the capture ends 120 to 200 s in, the landing
// order comes 150 s after the launch, and the first approach follows a few circles later. How soon
// all this comes varies from run to run with the battle around the island: the park has come
// anywhere from 5,000 to past 20,000 steps, and when the raider takes the headquarters while the
// fighters are out they have no field to come down on until the island is taken back, which has
// taken another 12,000 steps.
#include "TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using namespace program_run;

namespace {

const std::string kDataFolder = VARDECK_SOURCE_DIR "/data";

// The leader's states, in order: out of the hangar, the run, the path, then home: the pattern's
// holding circle, the turn onto the approach, the final descent and, down on the strip, the
// roll-out to its spot.
constexpr const char* kLeaderStates[] = {"takeoff/prepare", "takeoff/Takeoff", "moveto (land)", "land/standby",
                                         "land/begin",      "land/final",      "land/park"};

// Where each of the leader's states first shows after the one before (npos from the first missing).
std::vector<size_t> FindLeaderStates(const std::string& log) {
    std::vector<size_t> found;
    size_t at = 0;
    for (const char* state : kLeaderStates) {
        at = at == std::string::npos ? at : log.find(std::string("MPilotBot Fighter|.-1: ") + state + "\n", at);
        found.push_back(at);
    }
    return found;
}

// The slot follows its squadron: out, then back to the field. When the landing ship retakes the
// headquarters while the fighters are out, the field's slots are emptied (back in the hangar) but
// keep their squadron, so the slot still comes home with it, from the hangar state.
bool SlotWentOutAndCameBack(const std::string& log) {
    const size_t sent = log.find("MAirBase airfield_island: slot 1 queued -> sent\n");
    if (sent == std::string::npos) return false;
    return log.find("MAirBase airfield_island: slot 1 sent -> returning\n", sent) != std::string::npos ||
           log.find("MAirBase airfield_island: slot 1 in_hangar -> returning\n", sent) != std::string::npos;
}

// The lines that tell how the battle went for the field: its slot, its fighters' leader and the
// owners of the headquarters.
std::string Story(const std::string& log) {
    std::string story;
    size_t from = 0;
    while (from < log.size()) {
        size_t end = log.find('\n', from);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(from, end - from);
        if (line.rfind("MAirBase airfield_island:", 0) == 0 || line.rfind("MPilotBot Fighter|.-1:", 0) == 0 ||
            line.find(": owner party ") != std::string::npos)
            story += line + "\n";
        from = end + 1;
    }
    return story;
}

} // namespace

// Off until the run no longer hangs on the battle: in three of four runs of the merged demo the
// fighters never came home within 30,000 steps (shot down by the raider or the computer side's
// bought destroyer after the raider took the headquarters, or still on the approach), so the
// suite failed on it twice in a row. The run needs a battle that leaves the field to its side.
TEST(VardeckProcessTest, DISABLED_TheAirfieldsFightersTakeOffAndComeBackDownTheApproach) {
    // The run ends as soon as the leader is parked and the slot is home.
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
         {"VARDECK_CMDLINE", "fixfps demo01.scn frames 45000 term frames 10 quit"}},
        kDataFolder, false, VARDECK_BINARY,
        [](const std::string& log) {
            return FindLeaderStates(log).back() != std::string::npos && SlotWentOutAndCameBack(log);
        },
        std::chrono::seconds(1800));
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    const std::vector<size_t> found = FindLeaderStates(run.errors);
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NE(found[i], std::string::npos) << kLeaderStates[i] << "\n" << Story(run.errors);
    EXPECT_TRUE(SlotWentOutAndCameBack(run.errors));
    EXPECT_FALSE(std::filesystem::exists(kDataFolder + "/crash.log"));
}
