#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The tool's output lines and its exit status.
std::vector<std::string> RunDemo(const std::string& arguments, int& status) {
    std::vector<std::string> lines;
    FILE* pipe = ::popen((std::string(VARDECK_PHYSICS_DEMO) + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return lines;
    char line[256];
    while (std::fgets(line, sizeof(line), pipe))
        lines.emplace_back(line);
    status = ::pclose(pipe);
    return lines;
}

} // namespace

TEST(PhysicsDemo, FallPrintsTheDroppedBodysPositionEveryStep) {
    int status = -1;
    const std::vector<std::string> lines = RunDemo("fall 3", status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> expected = {
        "step 0 body 0: 0.0000 20.0000 0.0000\n", "step 1 body 0: 0.0000 19.9750 0.0000\n",
        "step 2 body 0: 0.0000 19.9250 0.0000\n", "step 3 body 0: 0.0000 19.8500 0.0000\n"};
    EXPECT_EQ(lines, expected);
    RunDemo("rise", status);
    EXPECT_NE(status, 0);
}

TEST(PhysicsDemo, HullsSettleOnTheTerrainTile) {
    int status = -1;
    const std::vector<std::string> lines = RunDemo("hulls 300", status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 8u);
    // The last line: seven bodies and the fastest of them.
    float fastest = -1.0f, deepest = -1.0f;
    unsigned bodies = 0, manifolds = 0;
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "bodies %u manifolds %u fastest crate %f m/s deepest contact %f m",
                          &bodies, &manifolds, &fastest, &deepest),
              4)
        << lines.back();
    EXPECT_EQ(bodies, 7u);
    EXPECT_LT(fastest, 0.05f);
    EXPECT_LT(deepest, 0.05f);
}

// The report of the last step under the scene's real stepping: "Simulate" is the whole (one call
// since the reset), the radix kind's counters sit under its sweep and count every proxy: the 40
// crates and balls of the crates scene and its ground. The sorted arrays open no section of their
// own; a kind the tool does not know is refused.
TEST(PhysicsDemo, TheProfileOfTheLastStepShowsTheChosenBroadPhase) {
    int status = -1;
    std::vector<std::string> lines = RunDemo("crates 2 --kind=radix --profile", status);
    EXPECT_EQ(status, 0);
    auto find = [&lines](const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return line;
        return std::string();
    };
    EXPECT_EQ(find("Root:"), "Root: Calls:0 Time:0 Perc:0.00%\n");
    const std::string simulate = find("  Simulate: Calls:1 ");
    EXPECT_NE(simulate.find(" Perc:100.00%\n"), std::string::npos) << simulate;
    EXPECT_NE(find("      BroadPhaseUpdate: Calls:1 "), "");
    EXPECT_NE(find("        SAPSort: Calls:1 "), "");
    EXPECT_NE(find("          SAPObjectNum: Calls:41 "), "");

    lines = RunDemo("crates 2 --kind=arrays --profile", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(find("      BroadPhaseUpdate: Calls:1 "), "");
    EXPECT_EQ(find("        SAPSort:"), "");
    RunDemo("crates 2 --kind=octree", status);
    EXPECT_NE(status, 0);
}
