// The island's headquarters in the real program, headless, under the load test: each play of the
// mission (the test restarts it after some ten seconds) starts with the building neutral, and the
// raider lying within its capture range pushes the capture towards its party a tenth at a time. The
// capture value of 400 takes some forty seconds, longer than a play: the owner change itself is
// checked in process (DemoCommandBuildingTest).
#include "support/TestPaths.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(VardeckProcessTest, EachPlayOfTheLoadTestShowsTheRaidersCaptureOfTheHeadquartersGrowing) {
    const program_run::sRunResult run = program_run::RunProgram(
        {{"VARDECK_HEADLESS", "1"},
         {"VARDECK_LOG", "1"},
         {"VARDECK_CMDLINE", "fixfps drawevery:20 auto test LoadWaitQuit:training,1 demo01.scn frames 1600 term frames 10 quit"}},
        VARDECK_SOURCE_PATH("/data"));
    EXPECT_EQ(run.status, 0) << run.errors.substr(run.errors.size() > 4000 ? run.errors.size() - 4000 : 0);
    // The capture lines of each play, a play starting where the building is made.
    std::istringstream lines(run.errors);
    std::string line;
    std::vector<std::vector<float>> plays;
    while (std::getline(lines, line)) {
        float fraction = 0.0f;
        if (line.rfind("event generate cb_island ", 0) == 0) plays.emplace_back();
        if (!plays.empty() && std::sscanf(line.c_str(), "MCommandBuilding cb_island: capture %f", &fraction) == 1)
            plays.back().push_back(fraction);
    }
    // Towards party 1 (negative) from 0, a tenth a line, never back.
    size_t longest = 0;
    for (const std::vector<float>& fractions : plays) {
        longest = std::max(longest, fractions.size());
        for (size_t i = 0; i < fractions.size(); ++i)
            EXPECT_NEAR(fractions[i], -0.1f * static_cast<float>(i + 1), 0.026f) << i;
    }
    EXPECT_GE(longest, 2u);
    for (const char* absent : {"Script error", "stack traceback", "AddressSanitizer"})
        EXPECT_EQ(run.errors.find(absent), std::string::npos) << absent;
}
