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

#include <algorithm>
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
    // How many landings were logged before the line count `settledLines`: those troopers have had
    // a whole step on the ground to join.
    size_t settledLandings = 0;
    int32_t captures = 0;
    std::vector<float> fractions;
};

size_t LogLineCount() {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    return cDebugLogCapture::Lines().size();
}

sTrooperLines TrooperLines(size_t settledLines = 0) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    sTrooperLines out;
    const std::vector<std::string>& all = cDebugLogCapture::Lines();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& line = all[i];
        sLanding landing{};
        float fraction = 0.0f;
        if (line.find(": dropped, aiming at ") != std::string::npos) ++out.drops;
        if (std::sscanf(line.c_str(), "Paratrooper %u: landed at %f %f", &landing.id, &landing.x, &landing.z) == 3) {
            out.landings.push_back(landing);
            if (i < settledLines) out.settledLandings = out.landings.size();
        }
        if (line.find(": takes part in the capture of cb_north") != std::string::npos) ++out.captures;
        if (std::sscanf(line.c_str(), "MCommandBuilding cb_north: capture %f", &fraction) == 1)
            out.fractions.push_back(fraction);
    }
    return out;
}

} // namespace

TEST_F(DemoParatroopersTest, TheTransportsDropTheirSticksAndTheTroopersTakeTheOutpost) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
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

    // The log's length two frames before the outpost falls: a trooper that landed by then has had a
    // step on the ground before the last one.
    size_t linesBefore[2] = {LogLineCount(), LogLineCount()};
    for (int32_t frame = 0; frame < 2400 && outpost->party == 2; ++frame) {
        linesBefore[frame % 2] = LogLineCount();
        Frame(50000);
    }
    EXPECT_EQ(outpost->party, 0);
    EXPECT_TRUE(log.Has("MCommandBuilding cb_north: owner party 2 -> 0"));
    const sTrooperLines lines = TrooperLines(std::min(linesBefore[0], linesBefore[1]));
    // The release lets each transport's whole stick of six go, one trooper a repeat time.
    EXPECT_EQ(lines.drops, 12);
    // Those that joined the capture landed within the outpost's 400 m (it stands at 230, 150); the
    // outpost falls before the last of the stick are down.
    ASSERT_GE(lines.landings.size(), 2u);
    int32_t near = 0;
    int32_t nearSettled = 0;
    for (size_t i = 0; i < lines.landings.size(); ++i) {
        const sLanding& landing = lines.landings[i];
        if (std::hypot(landing.x - 230.0f, landing.z - 150.0f) > 400.0f) continue;
        ++near;
        if (i < lines.settledLandings) ++nearSettled;
    }
    // A trooper joins in the step after it is down: those that landed in the last two frames (with
    // the workers, several can come down in one) may not have yet; every one before them has.
    EXPECT_GE(lines.captures, 2);
    EXPECT_LE(lines.captures, near);
    EXPECT_GE(lines.captures, nearSettled);
    // The progress runs towards party 0 (positive), one line per tenth of the way.
    ASSERT_GE(lines.fractions.size(), 5u);
    for (size_t i = 1; i < lines.fractions.size(); ++i)
        EXPECT_GT(lines.fractions[i], lines.fractions[i - 1]) << i;
    // The headquarters off the south shore is not theirs to take: the raider's capture goes on.
    auto* headquarters = dynamic_cast<MCommandBuilding*>(FindEntity("cb_island"));
    ASSERT_NE(headquarters, nullptr);
    EXPECT_NE(headquarters->party, 0);
}
