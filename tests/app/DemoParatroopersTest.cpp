// The demo's transports drop their paratroopers on the island's northern outpost: the mission
// forces a release of both as the transports pass over it, the troopers land on the island near it
// and, standing there, take the neutral outpost for party 0. The application runs demo01 headless
// in this process with "fixfps" (one 50 ms world step a frame); the random streams start from a
// fixed seed.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/buildings/CommandBuilding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

class DemoParatroopersTest : public cDemoGameFixture {};

struct sLanding {
    unsigned id;
    float x;
    float z;
};

// The troopers' lines of the log: the drops, the landings (where), and those that joined the capture.
struct sTrooperLines {
    int32_t drops = 0;
    std::vector<sLanding> landings;
    int32_t captures = 0;
    std::vector<float> fractions;
};

sTrooperLines TrooperLines() {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    sTrooperLines out;
    for (const std::string& line : cDebugLogCapture::Lines()) {
        sLanding landing{};
        float fraction = 0.0f;
        if (line.find(": dropped, aiming at ") != std::string::npos) ++out.drops;
        if (std::sscanf(line.c_str(), "Paratrooper %u: landed at %f %f", &landing.id, &landing.x, &landing.z) == 3)
            out.landings.push_back(landing);
        if (line.find(": takes part in the capture of cb_north") != std::string::npos) ++out.captures;
        if (std::sscanf(line.c_str(), "MCommandBuilding cb_north: capture %f", &fraction) == 1)
            out.fractions.push_back(fraction);
    }
    return out;
}

} // namespace

TEST_F(DemoParatroopersTest, TheTransportsDropTheirSticksAndTheTroopersTakeTheOutpost) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    auto* outpost = dynamic_cast<MCommandBuilding*>(FindEntity("cb_north"));
    ASSERT_NE(outpost, nullptr);
    ASSERT_NE(FindEntity("transport"), nullptr);
    EXPECT_EQ(outpost->party, 2);
    // Nothing is dropped before the transports reach the outpost.
    for (int32_t frame = 0; frame < 200; ++frame)
        Frame(50000);
    EXPECT_EQ(TrooperLines().drops, 0);

    for (int32_t frame = 0; frame < 2400 && outpost->party == 2; ++frame)
        Frame(50000);
    EXPECT_EQ(outpost->party, 0);
    EXPECT_TRUE(log.Has("MCommandBuilding cb_north: owner party 2 -> 0"));
    const sTrooperLines lines = TrooperLines();
    // The release lets each transport's whole stick of six go, one trooper a repeat time.
    EXPECT_EQ(lines.drops, 12);
    // Those that joined the capture landed within the outpost's 400 m (it stands at 230, 150); the
    // outpost falls before the last of the stick are down.
    ASSERT_GE(lines.landings.size(), 2u);
    int32_t near = 0;
    for (const sLanding& landing : lines.landings)
        if (std::hypot(landing.x - 230.0f, landing.z - 150.0f) <= 400.0f) ++near;
    // A trooper joins the capture of the building it was dropped for, in the step after it is down;
    // one that lands near the outpost may have been dropped for the headquarters, whose range
    // reaches this far too, so not every trooper near the outpost joins its capture.
    EXPECT_GE(lines.captures, 2);
    EXPECT_LE(lines.captures, near);
    // The progress runs towards party 0 (positive), one line per tenth of the way.
    ASSERT_GE(lines.fractions.size(), 5u);
    for (size_t i = 1; i < lines.fractions.size(); ++i)
        EXPECT_GT(lines.fractions[i], lines.fractions[i - 1]) << i;
    // The headquarters off the south shore is not theirs to take: the raider's capture goes on.
    auto* headquarters = dynamic_cast<MCommandBuilding*>(FindEntity("cb_island"));
    ASSERT_NE(headquarters, nullptr);
    EXPECT_NE(headquarters->party, 0);
}
