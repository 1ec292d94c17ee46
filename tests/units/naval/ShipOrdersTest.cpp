// The ship's command part and orders: cruise values, the order evaluation, the navigator's
// steering, the order names a ship takes and the torpedo threat test.
#include "ShipFixture.h"

#include "ai/NavigatorBot.h"
#include "core/math/Scalar.h"
#include "world/WarningManager.h"
#include "units/UnitOrderType.h"

#include <cmath>

namespace {

using ShipOrdersTest = ShipFixture;

} // namespace

TEST_F(ShipOrdersTest, CruiseHoldsARudderOrderOrAHeading) {
    Launch();
    MShipGameUnit& command = *ship->gameUnit;
    struct Case {
        float steer, heading, thrust;
        bool isHeading;
        float held;
    } cases[] = {
        {0.005f, 1.2f, 0.5f, true, 1.2f}, {-0.3f, 1.2f, 0.7f, false, -0.3f}, {0.01f, 2.0f, 1.0f, false, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steer);
        EXPECT_EQ(command.SetCruise(c.steer, c.heading, c.thrust), c.isHeading);
        EXPECT_EQ(command.CruiseIsHeading(), c.isHeading);
        EXPECT_FLOAT_EQ(command.CruiseSteerOrHeading(), c.held);
        EXPECT_FLOAT_EQ(command.CruiseThrust(), c.thrust);
    }
}

TEST_F(ShipOrdersTest, AnIdleShipStopsAndAQueuedMoveEndsTheStop) {
    Launch();
    MShipGameUnit& command = *ship->gameUnit;
    Run(0.1f);
    ASSERT_EQ(command.GetCurrentOrder(), &g_orderKinds.stop);
    EXPECT_EQ(command.GetOrderCount(), 1);
    command.SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 800.0f}));
    Run(0.1f);
    EXPECT_EQ(command.GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(command.GetOrderCount(), 1);
}

TEST_F(ShipOrdersTest, TheNavigatorSteersForAMovetoPointOnEitherSide) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        Launch();
        ship->gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{side * 600.0f, 0.0f, 600.0f}));
        Run(90.0f);
        const cVector3 p = Position();
        // Turned toward the point's side and closed on it.
        EXPECT_GT(p.x * side, 200.0f);
        const float dx = p.x - side * 600.0f;
        const float dz = p.z - 600.0f;
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 300.0f);
        EXPECT_LE(ship->GetForwardSpeed(), shipClass->maxSpeed * 1.001f);
    }
}

TEST_F(ShipOrdersTest, RudderForTurnsTheHeadingTowardTheBearing) {
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, -1.0f), 1.0f);
    EXPECT_NEAR(MNavigatorBot::RudderFor(3.0f, -3.0f), -(2.0f * kPi - 6.0f) / MNavigatorBot::kFullRudderError, 1e-4f);
}

TEST_F(ShipOrdersTest, ShipsOfferTheOrdersTheirMountsAllow) {
    Launch();
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"settarget", true},  {"clearorders", true},  {"stop", true},       {"moveto", true},
                 {"attackmove", true}, {"retreat", true},      {"repair", true},     {"ZigZag", true},
                 {"zigzag", false},    {"cleartarget", false}, {"artillery", false}, {"torpedo", false},
                 {"land", false},      {"dogfight", false},    {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(ship->AcceptsOrderName(c.name), c.accepted);
    }
    // With no target an order that needs one is refused.
    EXPECT_TRUE(ship->AcceptsOrderOn("stop", nullptr));
    EXPECT_FALSE(ship->AcceptsOrderOn("moveto", nullptr));
}

TEST_F(ShipOrdersTest, TorpedoThreatToleranceNarrowsWithTheRunTime) {
    shipClass->avoidZoneGeneral = 5;
    Launch({0.0f, 0.0f, 0.0f});
    // A torpedo at 40 m/s: 320 m is 8 s away (45 degrees), 40 m is 1 s away (80 degrees). The
    // torpedo lies south of the ship; its bearing to the ship is north (0).
    struct Case {
        float distance, offDegrees;
        bool threat;
    } cases[] = {{320.0f, 40.0f, true},  {320.0f, 50.0f, false},
                 {320.0f, -44.0f, true}, {40.0f, 170.0f, false /* within half the length */},
                 {200.0f, 79.0f, false}, {80.0f, 79.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.offDegrees);
        TorpedoTrack torpedo;
        torpedo.alive = true;
        torpedo.runTime = 3.0f;
        torpedo.position = {0.0f, -2.0f, -c.distance};
        torpedo.heading = c.offDegrees * kPi / 180.0f;
        torpedo.waterTravelSpeed = 40.0f;
        const bool expected = c.threat || c.distance < shipClass->length / 2.0f;
        EXPECT_EQ(ship->IsTorpedoThreat(torpedo), expected);
    }
    // Deeper than the navigation depth: no threat to a surface ship.
    TorpedoTrack deep;
    deep.alive = true;
    deep.runTime = 3.0f;
    deep.position = {0.0f, -6.0f, -320.0f};
    deep.waterTravelSpeed = 40.0f;
    EXPECT_FALSE(ship->IsTorpedoThreat(deep));
    TorpedoTrack dead;
    dead.position = {0.0f, -2.0f, -100.0f};
    dead.waterTravelSpeed = 40.0f;
    EXPECT_FALSE(ship->IsTorpedoThreat(dead));
}
