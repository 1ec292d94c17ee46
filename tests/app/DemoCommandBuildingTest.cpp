// The demo island's command building in play: it owns the fort, the airfield and the western spawn
// point, starts neutral, and the raider lying within its capture range takes it for party 1. The application runs
// demo01 headless in this process with "fixfps" (one 50 ms world step a frame); the random streams start from a fixed
// seed.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/buildings/CommandBuilding.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

class DemoCommandBuildingTest : public cDemoGameFixture {};

// The capture fractions the log reported, in order.
std::vector<float> CaptureLines() {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    std::vector<float> fractions;
    for (const std::string& line : cDebugLogCapture::Lines()) {
        float fraction = 0.0f;
        if (std::sscanf(line.c_str(), "MCommandBuilding cb_island: capture %f", &fraction) == 1)
            fractions.push_back(fraction);
    }
    return fractions;
}

} // namespace

TEST_F(DemoCommandBuildingTest, TheRaiderTakesTheNeutralHeadquarters) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    // The escort sails its loop (in range of the building for part of it) by the mission's order.
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    auto* building = dynamic_cast<MCommandBuilding*>(FindEntity("cb_island"));
    ASSERT_NE(building, nullptr);
    // Its installations: the fort, the airfield (and the airfield's hangars), and the spawn point
    // and landing point of the island.
    bool fort = false;
    bool airfield = false;
    for (const MInferiorRecord& record : building->Inferiors()) {
        fort = fort || record.Entity() == FindEntity("fort_south");
        airfield = airfield || record.Entity() == FindEntity("airfield_island");
    }
    EXPECT_TRUE(fort);
    EXPECT_TRUE(airfield);
    ASSERT_EQ(building->SpawnPoints().size(), 1u);
    EXPECT_EQ(static_cast<SEntity*>(building->SpawnPoints()[0]), FindEntity("spawn_west"));
    ASSERT_EQ(building->LandingPoints().size(), 1u);
    EXPECT_EQ(static_cast<SEntity*>(building->LandingPoints()[0]), FindEntity("landing"));
    // It starts neutral; the raider keeps afloat while it takes it.
    EXPECT_EQ(building->party, 2);
    EXPECT_EQ(FindEntity("raider")->invincible, 0.5f);

    // A minute of play: the raider's capture power (10 a second) against a capture value of 400.
    for (int32_t frame = 0; frame < 1200 && building->party == 2; ++frame)
        Frame(50000);
    EXPECT_EQ(building->party, 1);
    EXPECT_TRUE(log.Has("MCommandBuilding cb_island: owner party 2 -> 1"));
    EXPECT_EQ(building->level, 0);
    // The progress runs towards party 1 (negative), one line per tenth of the way.
    const std::vector<float> fractions = CaptureLines();
    ASSERT_GE(fractions.size(), 5u);
    for (size_t i = 1; i < fractions.size(); ++i)
        EXPECT_LT(fractions[i], fractions[i - 1]) << i;
    // The installations changed hands with it.
    EXPECT_EQ(FindEntity("fort_south")->party, 1);
    EXPECT_EQ(FindEntity("airfield_island")->party, 1);
    // The mission's think lets the raider be sunk again once the capture is over. The bombers and
    // the fort may sink it within those frames: a raider gone from the world was sinkable too.
    SEntity* raider = FindEntity("raider");
    for (int32_t frame = 0; frame < 80 && raider && raider->invincible != 0.0f; ++frame) {
        Frame(50000);
        raider = FindEntity("raider");
    }
    if (raider) { EXPECT_EQ(raider->invincible, 0.0f); }
}
