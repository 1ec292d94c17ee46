// The demo's ambient traffic in the real program, headless: the scene's traffic items become
// groups after the load (the fishing boat's item names no template and makes none), the escort
// gets its deck procession and idle crew as it enters the scene, and the soldier column on the
// island path north of the summit shows its figures once the free camera sees it.
#include "support/TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

struct sTrafficLines {
    int groups = -1;
    size_t groupsAt = std::string::npos;
    bool escort = false;
    int columnFigures = 0;
    size_t columnAt = std::string::npos;
    bool boatSkipped = false;
};

sTrafficLines TrafficLines(const std::string& log) {
    sTrafficLines out;
    std::istringstream lines(log);
    std::string line;
    size_t at = 0;
    while (std::getline(lines, line)) {
        int n = 0;
        if (out.groups < 0 && std::sscanf(line.c_str(), "TrafficManager::BuildSceneTraffic: %d groups", &n) == 1) {
            out.groups = n;
            out.groupsAt = at;
        }
        if (line == "TrafficManager::RegisterShip escort: 1 traffic, 1 idle") out.escort = true;
        if (line == "TrafficGroup fishing_boat: no template: no traffic") out.boatSkipped = true;
        if (out.columnFigures == 0 && std::sscanf(line.c_str(), "TrafficGroup island_column: %d figures", &n) == 1 &&
            n > 0) {
            out.columnFigures = n;
            out.columnAt = at;
        }
        at += line.size() + 1;
    }
    return out;
}

} // namespace

TEST(VardeckProcessTest, TheDemosTrafficIsBuiltAfterTheLoadAndTheIslandColumnShowsItsFigures) {
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 200 term frames 10 quit"}},
        VARDECK_SOURCE_PATH("/data"), false, VARDECK_BINARY, [](const std::string& log) {
            const sTrafficLines lines = TrafficLines(log);
            return lines.groups >= 0 && lines.escort && lines.columnFigures > 0;
        });
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    const sTrafficLines lines = TrafficLines(run.errors);
    // The column, the trucks and the outpost's guard; the boat's item is left out.
    EXPECT_EQ(lines.groups, 3);
    EXPECT_TRUE(lines.boatSkipped);
    EXPECT_TRUE(lines.escort);
    EXPECT_GT(lines.columnFigures, 0);
    EXPECT_LT(lines.groupsAt, lines.columnAt) << "the column shows after its group is built";
    for (const char* absent : {"Script error", "stack traceback", "AddressSanitizer"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}
