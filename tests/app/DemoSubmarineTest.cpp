// The demo's submarine commanded: its screen comes with the submarine interface, the view key at
// periscope depth takes the periscope, the dive key sends the boat down (the periscope view ends
// with the new depth) and the rise key brings it back up.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <string>

using namespace program_run;

TEST(DemoSubmarineTest, TheViewKeyTakesThePeriscopeAndTheDiveAndRiseKeysReachTheBoat) {
    const sRunResult run = RunDemoWithInput("submarine_periscope.txt");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string& log = run.errors;
    const size_t shadow = log.find("GVInGame::interface 40 shadow\n");
    ASSERT_NE(shadow, std::string::npos) << log;
    EXPECT_NE(log.find("GInterface::Show 71\n", shadow), std::string::npos) << log;
    const size_t periscope = log.find("GISubmarine::view 2\n", shadow);
    ASSERT_NE(periscope, std::string::npos) << log;
    const size_t dive = log.find("shadow dive\n", periscope);
    ASSERT_NE(dive, std::string::npos) << log;
    EXPECT_NE(log.find("GISubmarine::view 0\n", dive), std::string::npos) << log;
    EXPECT_NE(log.find("shadow rise\n", dive), std::string::npos) << log;
    // Below the surface the dive sounds no klaxon.
    EXPECT_EQ(log.find("shadow klaxon"), std::string::npos) << log;
}
