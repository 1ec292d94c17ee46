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
