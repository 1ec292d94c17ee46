// The demo's dive bombers "dive", ordered by the scene onto the raider while it is under way: the
// leader climbs in from the south, both planes fly over the raider, go down onto it, let their bombs
// go and climb away, and a bomb of the squadron strikes the raider. The application runs demo01 in
// this process with "fixfps" and "singlethread", its random streams seeded with fixed values, so
// the run goes the same way each time.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "support/SteadyRaider.h"
#include "units/naval/Ship.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DemoDiveBombTest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoDiveBombTest, TheDiveBombersGoDownOnTheMovingRaiderAndHitIt) {
    InitRandomThreads();
    cDebugLogCapture log;
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(kDrawOncePerSecond) + "singlethread "));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 1234u + static_cast<uint32_t>(stream));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    // The raider sails a steady course south, towards the bombers, its own target choice off.
    ASSERT_NO_FATAL_FAILURE(SailRaiderSteadilySouth(raider));
    bool struck = false;
    int32_t frames = 0;
    for (; frames < 3000 && !struck; ++frames) {
        Frame(50000);
        if (frames % 20 == 0) struck = cDebugLogCapture::HasPrefix("event hit raider - dive|");
    }
    GetWorldClock().multiThreaded = true;
    for (const char* plane : {"dive|.-1", "dive|.-2"}) {
        const std::string prefix = std::string("MPilotBot ") + plane + ": DiveBomb/";
        EXPECT_TRUE(cDebugLogCapture::HasPrefix(prefix + "flyabove")) << plane;
        EXPECT_TRUE(cDebugLogCapture::HasPrefix(prefix + "aimglide") || cDebugLogCapture::HasPrefix(prefix + "aimdive"))
            << plane;
    }
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("MPilotBot dive|.-1: moveto (DiveBomb)"));
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("MPilotBot dive|.-2: follow (DiveBomb)"));
    EXPECT_TRUE(struck) << "after " << frames << " frames";
}
