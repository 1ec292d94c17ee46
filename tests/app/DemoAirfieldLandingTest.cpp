// The demo's airfield fighters in the real program: after the island's capture the new owner's slot
// 1 sends three fighters up from the ground; they fly their path and, ordered to land, join the
// field's landing pattern and come down the approach. The raider takes the neutral headquarters
// 120 to 200 s in (the airfield is one of its installations), the landing order comes 150 s after
// the launch and the park a few circles later. The battle must leave the field to the fighters'
// side: in the demo the landing ship comes in once the raider holds the island and wears the
// headquarters down, and when it wins that race the field changes hands under the fighters, so the
// run removes it half a minute in (after the opening cut-scene, which starts the scene over). The
// run ends once the fighters are home.
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace program_run;

namespace {

const std::string kDataFolder = VARDECK_SOURCE_PATH("/data");

// The leader's states, in order: out of the hangar, the run, then home: the pattern's turn onto the
// approach, the final descent and, down on the strip, the roll-out to its spot. On its way home the
// leader first flies to the field ("moveto (land)") unless the field stands it by at its first look
// (it is already near when the order comes), and then circles the holding point: one of the two
// comes between the run and the approach.
constexpr const char* kLeaderStates[] = {"takeoff/prepare", "takeoff/Takeoff", "land/begin", "land/final", "land/park"};
constexpr const char* kLeaderOnTheWayHome[] = {"moveto (land)", "land/standby"};

std::string LeaderLine(const char* state) {
    return std::string("MPilotBot Fighter|.-1: ") + state + "\n";
}

// Where each of the leader's states first shows after the one before (npos from the first missing).
std::vector<size_t> FindLeaderStates(const std::string& log) {
    std::vector<size_t> found;
    size_t at = 0;
    for (const char* state : kLeaderStates) {
        at = at == std::string::npos ? at : log.find(LeaderLine(state), at);
        found.push_back(at);
    }
    return found;
}

// Whether the leader went to the field or its holding point between its take-off run and the
// approach.
bool LeaderCameHomeThroughThePattern(const std::string& log, const std::vector<size_t>& found) {
    if (found[1] == std::string::npos || found[2] == std::string::npos) return false;
    for (const char* state : kLeaderOnTheWayHome) {
        const size_t at = log.find(LeaderLine(state), found[1]);
        if (at < found[2]) return true;
    }
    return false;
}

// The slot follows its squadron: sent out once the headquarters has changed hands (not while the
// island is still nobody's), called back by the landing order, and home in the hangar again.
bool SlotWentOutAndCameBack(const std::string& log) {
    const size_t captured = log.find("MCommandBuilding cb_island: owner party 2 -> 1\n");
    const size_t sent = log.find("MAirBase airfield_island: slot 1 queued -> sent\n");
    if (captured == std::string::npos || sent == std::string::npos || sent < captured) return false;
    const size_t returning = log.find("MAirBase airfield_island: slot 1 sent -> returning\n", sent);
    if (returning == std::string::npos) return false;
    return log.find("MAirBase airfield_island: slot 1 returning -> in_hangar\n", returning) != std::string::npos;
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

TEST(VardeckProcessTest, TheAirfieldsFightersTakeOffAndComeBackDownTheApproach) {
    // The run ends as soon as the leader is parked and the slot is home. The battle before it is the
    // live demo's, and it varies with the worker threads' timing: now and then the raider's capture
    // is pushed back until it comes too late for the fighters' round before the mission's deadline,
    // or the escort is sunk and the mission ends first (about one battle in three under load). The
    // fighters' part is checked in a battle that leaves them the time: up to three are fought, and
    // a fault of the fighters' own fails all three.
    const auto cycleDone = [](const std::string& log) {
        return FindLeaderStates(log).back() != std::string::npos && SlotWentOutAndCameBack(log);
    };
    sRunResult run;
    for (int32_t battle = 0; battle < 3; ++battle) {
        run = RunProgram({{"VARDECK_HEADLESS", "1"},
                          {"VARDECK_LOG", "1"},
                          {"VARDECK_INPUT_SCRIPT", StartKeyScript()},
                          {"VARDECK_CMDLINE",
                           "fixfps drawevery:20 demo01.scn frames 600 kill lander frames 14000 term frames 10 quit"}},
                         kDataFolder, false, VARDECK_BINARY, cycleDone);
        if (cycleDone(run.errors)) break;
    }
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    EXPECT_NE(run.errors.find("GGame: kill lander id "), std::string::npos);
    const std::vector<size_t> found = FindLeaderStates(run.errors);
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NE(found[i], std::string::npos) << kLeaderStates[i] << "\n" << Story(run.errors);
    EXPECT_TRUE(LeaderCameHomeThroughThePattern(run.errors, found)) << Story(run.errors);
    EXPECT_TRUE(SlotWentOutAndCameBack(run.errors)) << Story(run.errors);
    EXPECT_FALSE(std::filesystem::exists(kDataFolder + "/crash.log"));
}
