// The demo's landing ship "lander" (party 0), attack-moving on the island's headquarters: once the
// raider has taken the headquarters for party 1, the ship closes in, reserves the beach's landing
// point, is ordered to land there, runs aground, opens its ramp and lands its troops; lying open it
// wears the headquarters down until nobody holds it and then takes it back for party 0, with the
// airfield the headquarters owns. The application runs demo01 headless in this process with
// "fixfps" (one 50 ms world step a frame); the random streams start from a fixed seed.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/buildings/CommandBuilding.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/LandingTroops.h"
#include "units/traffic/TrafficManager.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

class DemoLandingShipTest : public cDemoGameFixture {};

// The line was logged, with or without its line end.
bool Logged(const std::string& text) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line == text || line == text + "\n") return true;
    return false;
}

} // namespace

TEST_F(DemoLandingShipTest, TheLandingShipRunsOntoTheBeachOpensAndRetakesTheHeadquarters) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    // The escort sails its loop outside the headquarters' capture range by the mission's order.
    ASSERT_NO_FATAL_FAILURE(SailEscortOnItsLoop());
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    auto* lander = dynamic_cast<MLandingShip*>(FindEntity("lander"));
    ASSERT_NE(lander, nullptr);
    auto* headquarters = dynamic_cast<MCommandBuilding*>(FindEntity("cb_island"));
    ASSERT_NE(headquarters, nullptr);
    auto* landing = dynamic_cast<LandingPoint*>(FindEntity("landing"));
    ASSERT_NE(landing, nullptr);
    SEntity* airfield = FindEntity("airfield_island");
    ASSERT_NE(airfield, nullptr);
    EXPECT_EQ(lander->party, 0);

    // The raider takes the headquarters first; the landing ship is still far out.
    for (int32_t frame = 0; frame < 1200 && headquarters->party != 1; ++frame)
        Frame(50000);
    ASSERT_EQ(headquarters->party, 1);
    EXPECT_EQ(lander->GetLandingPoint(), nullptr);
    EXPECT_EQ(airfield->party, 1);

    // The ship leaves once its side holds the building again, so it is looked up each frame; what
    // it was last seen doing is kept.
    int32_t frames = 0;
    bool open = false;
    cVector3 at{};
    // The most attackers and defenders seen at once on the beach's lane.
    size_t attackers = 0;
    size_t defenders = 0;
    for (; frames < 12000 && headquarters->party != 0; ++frames) {
        Frame(50000);
        if (TrafficManager* traffic = GetTrafficManager())
            if (const LandingTroops* troops = traffic->FindLanding(TrafficManager::LaneKey(landing->landingPaths[0]))) {
                attackers = std::max(attackers, troops->Members(LandingTroopType::kAttackers).size());
                defenders = std::max(defenders, troops->Members(LandingTroopType::kDefenders).size());
            }
        lander = dynamic_cast<MLandingShip*>(FindEntity("lander"));
        if (!lander || !lander->CheckStateFlags()) break;
        open = lander->IsOpen();
        at = lander->GetWorldPosition();
        if (frames % 400 == 0) std::printf("lander %5d: %.0f %.0f\n", frames, at.x, at.z);
    }
    std::printf("lander after %d more frames at %.0f %.0f\n", frames, at.x, at.z);
    {
        std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.find("lander") != std::string::npos || line.find("cb_island: owner") != std::string::npos)
                std::printf("%s\n", line.c_str());
    }
    EXPECT_TRUE(Logged("MNavigatorBot lander: command attackmove"));
    EXPECT_TRUE(Logged("MLandingShip lander: landing at landing of cb_island"));
    EXPECT_TRUE(Logged("MNavigatorBot lander: command land"));
    EXPECT_TRUE(Logged("MLandingShip lander: aground, ramp open"));
    EXPECT_TRUE(Logged("event shipLanded lander"));
    // The troops waiting on its deck walk off over the ramp onto the beach.
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("LandingShipTrafficGroup lander: troops walk onto the beach"));
    // On the beach its troops fight: a wave of attackers leaves the deck, defenders run down.
    EXPECT_TRUE(Logged("TrafficManager::OnLandingShipArrived landing: landing troops of class 1"));
    EXPECT_GT(attackers, 0u);
    EXPECT_GT(defenders, 0u);
    // Worn down to nobody's, then taken by the ship's landed power.
    EXPECT_TRUE(Logged("MCommandBuilding cb_island: owner party 1 -> 2"));
    EXPECT_TRUE(Logged("MCommandBuilding cb_island: owner party 1 -> 0"));
    EXPECT_EQ(headquarters->party, 0);
    EXPECT_EQ(airfield->party, 0);
    // It lay open on the beach, not far from the landing point.
    EXPECT_TRUE(open);
    const cVector3 point = landing->GetWorldPosition();
    EXPECT_LT(std::hypot(at.x - point.x, at.z - point.z), 400.0f);
}
