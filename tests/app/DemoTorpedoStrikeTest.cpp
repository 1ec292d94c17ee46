// The demo's torpedo bombers "strike", ordered by the scene onto the raider while it is under way:
// the leader flies the run-in, the squadron lines up low over the water, each plane drops its
// torpedo inside the release window, and a torpedo of the squadron strikes the raider. The
// application runs demo01 in this process with "fixfps" and "singlethread", its random streams
// seeded with fixed values, so the run goes the same way each time.
#include "ai/ship/ShipTargetSelector.h"
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/Ship.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DemoTorpedoStrikeTest : public cDemoGameFixture {};

bool LogHasPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

int32_t CountLines(const std::string& text) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    int32_t count = 0;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line == text || line == text + "\n") ++count;
    return count;
}

} // namespace

TEST_F(DemoTorpedoStrikeTest, TheTorpedoBombersDropLowAndHitTheMovingRaider) {
    InitRandomThreads();
    cDebugLogCapture log;
    cRandomThreadScope mainThread;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, "singlethread "));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    MShip* raider = MShip::FromEntity(FindEntity("raider"));
    ASSERT_NE(raider, nullptr);
    // The raider sails a steady course south, its beam to the bombers coming in from the west,
    // without choosing targets of its own, so its course is the same in every run.
    ASSERT_NE(raider->gameUnit, nullptr);
    auto* selector = dynamic_cast<ShipTargetSelector*>(raider->gameUnit->aiHelper.get());
    ASSERT_NE(selector, nullptr);
    selector->autoTargeting = false;
    raider->gameUnit->ClearCommands();
    raider->gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, -6000.0f}));
    const cVector3 start = raider->GetWorldPosition();
    bool struck = false;
    int32_t frames = 0;
    for (; frames < 3000 && !struck; ++frames) {
        Frame(50000);
        if (frames % 20 == 0) struck = LogHasPrefix("event hit raider - strike");
    }
    GetWorldClock().multiThreaded = true;
    for (const char* state : {"torpedo/attackrun", "torpedo/aim", "torpedo/goaway"})
        EXPECT_TRUE(LogHasPrefix(std::string("MPilotBot strike|.-1: ") + state)) << state;
    EXPECT_TRUE(struck) << "after " << frames << " frames";
    // No plane swings between lining up and turning away: each turns away a few times at most.
    for (const char* plane : {"strike|.-1", "strike|.-2", "strike|.-3"})
        EXPECT_LE(CountLines(std::string("MPilotBot ") + plane + ": torpedo/goaway"), 3) << plane;
    // The raider was under way: it is some way off where the scene put it.
    const cVector3 moved = raider->GetWorldPosition() - start;
    EXPECT_GT(moved.x * moved.x + moved.z * moved.z, 50.0f * 50.0f);
}
