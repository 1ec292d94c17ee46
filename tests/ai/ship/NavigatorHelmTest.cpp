// The helm's travel mode, its hold, the direction it takes for a point and its distances.
#include "ai/ship/NavigatorHelm.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/NavRouteNode.h"
#include "ai/ship/NavigatorSteering.h"
#include "core/math/Scalar.h"
#include "units/naval/ShipHelmOrder.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr float kDeg = 0.017453292f;

TEST(NavigatorHelmTest, APointIsApproachedAheadUnlessTheTurnIsTooLargeForTheRoomThereIs) {
    struct Case {
        float errorDeg, limit, turnSpeed;
        bool astern;
        int32_t expected;
    };
    // Ahead to 130 degrees of error (120 while astern), or with room to run round: 3 ship lengths
    // (300 m) or the turning reference if larger, 80 more while astern.
    const Case cases[] = {
        {129.0f, 0.0f, 0.0f, false, NavigatorHelm::kAhead},    {131.0f, 0.0f, 0.0f, false, NavigatorHelm::kAstern},
        {-131.0f, 0.0f, 0.0f, false, NavigatorHelm::kAstern},  {119.0f, 0.0f, 0.0f, true, NavigatorHelm::kAhead},
        {121.0f, 0.0f, 0.0f, true, NavigatorHelm::kAstern},    {131.0f, 300.0f, 0.0f, false, NavigatorHelm::kAhead},
        {131.0f, 299.0f, 0.0f, false, NavigatorHelm::kAstern}, {121.0f, 379.0f, 0.0f, true, NavigatorHelm::kAstern},
        {121.0f, 380.0f, 0.0f, true, NavigatorHelm::kAhead},   {131.0f, 400.0f, 500.0f, false, NavigatorHelm::kAstern},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NavigatorHelm::ChooseDirection(c.errorDeg * kDeg, c.limit, 100.0f, c.turnSpeed, c.astern), c.expected)
            << c.errorDeg << " deg, limit " << c.limit << (c.astern ? " astern" : " ahead");
}

TEST(NavigatorHelmTest, ACrowdedGoalIsWalkedBackOutOfEveryShipsCircle) {
    using Ship = NavigatorHelm::CrowdingShip;
    struct Case {
        const char* what;
        std::vector<Ship> ships;
        float swing, limit, expected;
    };
    // The goal at the origin, approached from the south (the walk goes back along -z); our ship is
    // 100 long, so two 100 m ships keep 100 apart.
    const Case cases[] = {
        {"open water", {{{500.0f, 0.0f}, 100.0f}}, 0.0f, 3000.0f, 0.0f},
        {"a ship on the goal: its radius and 20", {{{0.0f, 0.0f}, 100.0f}}, 0.0f, 3000.0f, 120.0f},
        // Radius 80; foot of the centre at -50, then sqrt(80^2 - 60^2) = 52.915 and 20 back.
        {"a ship beside the line", {{{60.0f, -50.0f}, 60.0f}}, 0.0f, 3000.0f, 122.915f},
        // Out of the first at -120, which lies in the second: its foot at -200, 100 and 20 back.
        {"two in a row", {{{0.0f, 0.0f}, 100.0f}, {{0.0f, -200.0f}, 100.0f}}, 0.0f, 3000.0f, 320.0f},
        {"the limit ends the walk", {{{0.0f, 0.0f}, 100.0f}, {{0.0f, -200.0f}, 100.0f}}, 0.0f, 100.0f, 120.0f},
        // The turn widens the first circle by 50; walked 170, it no longer does.
        {"the swing widens the circle", {{{0.0f, 0.0f}, 100.0f}}, 50.0f, 3000.0f, 170.0f},
        // Widened by 200, the first circle sends the walk to -320; the second, 350 back, is
        // widened by nothing any more: its foot at -350, 100 and 20 back.
        {"the swing shrinks as the walk goes on",
         {{{0.0f, 0.0f}, 100.0f}, {{0.0f, -350.0f}, 100.0f}},
         200.0f,
         3000.0f,
         470.0f},
        {"small ships keep 60: just outside", {{{0.0f, 61.0f}, 10.0f}}, 0.0f, 3000.0f, 0.0f},
        {"small ships keep 60, inside", {{{0.0f, 59.0f}, 10.0f}}, 0.0f, 3000.0f, 20.0f - 59.0f + 60.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NavigatorHelm::CrowdedGoalExtra({0.0f, 0.0f}, {0.0f, 1.0f}, c.swing, c.limit, 100.0f, c.ships),
                    c.expected, 1e-3f)
            << c.what;
}

TEST(NavigatorHelmTest, AStoppedShipNeedsItsLengthPlusItsStoppingRun) {
    EXPECT_FLOAT_EQ(NavigatorHelm::StoppingDistance(0.0f, 2.0f, 100.0f), 100.0f);
    // 10 m/s at 2 m/s^2: 100 / 4 = 25 m.
    EXPECT_FLOAT_EQ(NavigatorHelm::StoppingDistance(10.0f, 2.0f, 100.0f), 125.0f);
    EXPECT_FLOAT_EQ(NavigatorHelm::StoppingDistance(-10.0f, 2.0f, 100.0f), 125.0f);
}

TEST(NavigatorHelmTest, TheLookAheadIsTheCircleTouchingTheCourseThroughThePoint) {
    struct Case {
        float distance, errorDeg, expected;
    };
    // The cap 400: a point twice that away or more gives the cap; nearer, distance / (2 sin e).
    const Case cases[] = {
        {800.0f, 90.0f, 400.0f},  {600.0f, 90.0f, 300.0f},  {600.0f, 30.0f, 400.0f}, {200.0f, 30.0f, 200.0f},
        {200.0f, -30.0f, 200.0f}, {200.0f, 150.0f, 200.0f}, {200.0f, 0.0f, 400.0f},  {100.0f, 90.0f, 50.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NavigatorHelm::LookAhead(c.distance, c.errorDeg * kDeg, 400.0f), c.expected, 1e-2f)
            << c.distance << " m at " << c.errorDeg << " deg";
}

class HelmFixture : public ::testing::Test {
protected:
    void SetUp() override {
        NavigatorSteering::ShipState state;
        state.length = 100.0f;
        steering.BeginStep(state);
        helm.retardation = 2.0f;
    }
    // One frame with a heading goal and the throttle.
    bool Frame(float throttle) {
        steering.HoldHeading(0.3f);
        steering.SetThrottle(throttle);
        return helm.Compute(kFrame, NavigatorSteering::Output{});
    }
    // A frame time that counts the hold down exactly.
    static constexpr float kFrame = 0.0625f;

    NavigatorSteering steering;
    NavigatorHelm helm{steering, nullptr};
};

TEST_F(HelmFixture, AThrottleOfAtMostFiveHundredthsStopsAndANewStartWaitsForTheHold) {
    EXPECT_TRUE(Frame(0.06f));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_FLOAT_EQ(helm.desiredHeading, 0.3f);
    // A heading has no point: the ship may run the goal distance of 1 km, its limit 2 km beyond.
    EXPECT_FLOAT_EQ(helm.distanceToRun, 1000.0f);
    EXPECT_FLOAT_EQ(helm.distanceLimit, 3000.0f);
    // Stop at once, the throttle taken as 0; at rest the ship needs only its length.
    EXPECT_TRUE(Frame(0.04f));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kStop);
    EXPECT_EQ(steering.goal.throttle, 0.0f);
    EXPECT_FLOAT_EQ(helm.distanceToRun, 100.0f);
    EXPECT_FLOAT_EQ(helm.distanceLimit, 100.0f);
    // Ahead again only once the hold of 1 s from the first start has run out: 16 frames of 1/16 s
    // after the start bring it to 0, the 17th below.
    int32_t calls = 0;
    do {
        ++calls;
    } while (!Frame(0.06f) && calls < 40);
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_EQ(calls, 16);
    // Astern is a change too: it waits for the new hold.
    EXPECT_FALSE(Frame(-0.5f));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
}

TEST(NavigatorHelmTest, OnTheLastLegTheSpeedFollowsTheDistanceLimitOverTheStoppingRun) {
    // From 20 m/s at 1 m/s^2 the ship needs 200 m to stop.
    EXPECT_FLOAT_EQ(NavigatorHelm::ArrivalSpeedMultiplier(100.0f, 20.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(NavigatorHelm::ArrivalSpeedMultiplier(10.0f, 20.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(NavigatorHelm::ArrivalSpeedMultiplier(500.0f, 20.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(NavigatorHelm::ArrivalSpeedMultiplier(100.0f, 20.0f, 0.0f), 1.0f);
}

TEST_F(HelmFixture, AKeptPointWithoutARouteSlowsTheShipWithinItsStoppingRun) {
    // At rest 20 m from the point, the distance limit is 20; from the reference speed 10 at 2 m/s^2
    // the ship needs 25 m: 0.8. A point the ship need not keep leaves the multiplier at 1.
    steering.MoveTo({0.0f, 20.0f}, false, true);
    helm.Compute(kFrame, NavigatorSteering::Output{});
    EXPECT_FLOAT_EQ(helm.distanceLimit, 20.0f);
    EXPECT_FLOAT_EQ(helm.speedMultiplier, 0.8f);
    steering.MoveTo({0.0f, 20.0f}, false, false);
    helm.Compute(kFrame, NavigatorSteering::Output{});
    EXPECT_FLOAT_EQ(helm.speedMultiplier, 1.0f);
    // Stopped, the ship may not run past even a goal it need not keep.
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kStop);
    EXPECT_FLOAT_EQ(helm.distanceLimit, 20.0f);
}

TEST_F(HelmFixture, TheHelmHoldAsksForADecisionEveryFrame) {
    Frame(0.0f);
    steering.helmHold = true;
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(helm.Compute(kFrame, NavigatorSteering::Output{}));
    EXPECT_GE(steering.evasionTimer, 1.0f);
}

TEST_F(HelmFixture, TheHeadingCorrectionTakesTheHelmsModeDistancesRouteSideAndPull) {
    struct Case {
        const char* what;
        bool point, routePoint, finalLeg;
        int32_t side;
        // Expected: the side restriction and whether the route point pulls.
        int32_t restriction;
        bool pulled;
    };
    // The goal 2 km north; the route's steering point lies at (300, 400), 500 m off.
    const Case cases[] = {
        {"a leg round land passing its corner to the left", true, true, false, 2, 2, true},
        {"the same kept to the right", true, true, false, 1, 1, true},
        // Right after a point goal with a side: the side does not stay with the helm.
        {"a heading goal has no route side", false, true, false, 2, 0, false},
        {"the route's last leg: the straight line is clear", true, true, true, 1, 1, false},
        {"no route: nothing to pull towards", true, false, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        if (c.point) {
            steering.MoveTo({0.0f, 2000.0f}, false, false);
        } else {
            steering.HoldHeading(0.3f);
            steering.SetThrottle(0.5f);
        }
        steering.routePointValid = c.routePoint;
        steering.routePoint = {300.0f, 400.0f};
        steering.routeFinalPoint = c.finalLeg;
        steering.routeSide = c.side;
        helm.Compute(kFrame, NavigatorSteering::Output{});
        NavigatorSteering::Correction correction;
        correction.travelMode = 7;
        helm.FillCorrection(correction, 200.0f);
        EXPECT_EQ(correction.travelMode, helm.travelMode) << c.what;
        EXPECT_EQ(correction.sideRestriction, c.restriction) << c.what;
        EXPECT_FLOAT_EQ(correction.distanceToRun, helm.distanceToRun) << c.what;
        EXPECT_FLOAT_EQ(correction.distanceLimit, helm.distanceLimit) << c.what;
        EXPECT_EQ(correction.pathPointBlocked, c.pulled) << c.what;
        if (!c.pulled) continue;
        // The unit vector to the point; its 500 m held to the turning radius.
        EXPECT_FLOAT_EQ(correction.pathPointDir.x, 0.6f) << c.what;
        EXPECT_FLOAT_EQ(correction.pathPointDir.y, 0.8f) << c.what;
        EXPECT_FLOAT_EQ(correction.pathPointDist, 200.0f) << c.what;
    }
    // A point 0.5 m off counts as 1 m.
    steering.MoveTo({0.0f, 2000.0f}, false, false);
    steering.routePointValid = true;
    steering.routeFinalPoint = false;
    steering.routePoint = {0.5f, 0.0f};
    helm.Compute(kFrame, NavigatorSteering::Output{});
    NavigatorSteering::Correction near;
    helm.FillCorrection(near, 200.0f);
    EXPECT_FLOAT_EQ(near.pathPointDist, 1.0f);
    EXPECT_FLOAT_EQ(near.pathPointDir.x, 1.0f);
}

TEST_F(HelmFixture, APointRoundLandIsRunToItsSteeringPointAndAKeptGoalIsWhereTheShipMustHaveStopped) {
    struct Case {
        const char* what;
        bool route, finalLeg, keep;
        float run, limit, multiplier;
    };
    // A fast ship (60 m/s, 2 m/s^2: 900 m to stop) under way, the goal 450 m north; on a leg
    // round land the route's steering point lies at (300, 400), 500 m off.
    const Case cases[] = {
        {"a leg round land", true, false, true, 500.0f, 2450.0f, 1.0f},
        // 450 of the 900 m it needs to stop: half speed.
        {"the last leg to a kept goal", true, true, true, 450.0f, 450.0f, 0.5f},
        {"the last leg to a goal passed through", true, true, false, 450.0f, 2450.0f, 1.0f},
        {"open water, a kept goal", false, true, true, 450.0f, 450.0f, 0.5f},
    };
    NavigatorSteering::ShipState state;
    state.length = 100.0f;
    state.maxSpeed = 60.0f;
    steering.BeginStep(state);
    for (const Case& c : cases) {
        steering.MoveTo({0.0f, 450.0f}, false, c.keep);
        steering.routePointValid = c.route;
        steering.routeFinalPoint = c.finalLeg;
        steering.routePoint = c.finalLeg ? cVector2{0.0f, 450.0f} : cVector2{300.0f, 400.0f};
        helm.travelMode = NavigatorHelm::kAhead;
        helm.holdTimer = -1.0f;
        helm.Compute(kFrame, NavigatorSteering::Output{});
        EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead) << c.what;
        EXPECT_FLOAT_EQ(helm.goalDistance, 450.0f) << c.what;
        EXPECT_FLOAT_EQ(helm.distanceToRun, c.run) << c.what;
        EXPECT_FLOAT_EQ(helm.distanceLimit, c.limit) << c.what;
        EXPECT_FLOAT_EQ(helm.speedMultiplier, c.multiplier) << c.what;
    }
}

TEST_F(HelmFixture, OnTheLastLegAPointTheShipCanNoLongerTurnOntoStopsIt) {
    struct Case {
        const char* what;
        cVector2 point;
        bool finalLeg;
        float cornerDistance;
        int32_t expected;
    };
    // Heading north from the origin, the look-ahead cap 800: the ship stops when the circle
    // through the point is below min(0.1 x the corner distance, 200).
    const Case cases[] = {
        // 300 m abeam: 300 / 2 = 150.
        {"abeam", {300.0f, 0.0f}, true, 3000.0f, NavigatorHelm::kStop},
        // 424 m at 45 degrees: 424.26 / (2 x 0.7071) = 300.
        {"ahead to port", {300.0f, 300.0f}, true, 3000.0f, NavigatorHelm::kAhead},
        // The corner distance 1200 makes the bound 120.
        {"abeam, a short route", {300.0f, 0.0f}, true, 1200.0f, NavigatorHelm::kAhead},
        {"abeam, no corner distance yet", {300.0f, 0.0f}, true, 0.0f, NavigatorHelm::kAhead},
        {"abeam, a corner still to come", {300.0f, 0.0f}, false, 3000.0f, NavigatorHelm::kAhead},
    };
    helm.lookAheadCap = 800.0f;
    for (const Case& c : cases) {
        steering.MoveTo(c.point, false, false);
        steering.routePointValid = true;
        steering.routeFinalPoint = c.finalLeg;
        steering.routePoint = c.point;
        steering.routeCornerDistance = c.cornerDistance;
        helm.travelMode = NavigatorHelm::kAhead;
        helm.holdTimer = -1.0f;
        NavigatorSteering::Output out;
        out.heading = c.point.Heading();
        helm.Compute(kFrame, out);
        EXPECT_EQ(helm.travelMode, c.expected) << c.what;
    }
}

TEST_F(HelmFixture, WhileTheHoldCounterRunsTheHeadingErrorTakesNoNewDirection) {
    // A kept goal 200 m astern without a route: too close to turn round (3 lengths), so astern.
    const auto frame = [this]() {
        steering.MoveTo({0.0f, -200.0f}, false, true);
        NavigatorSteering::Output out;
        out.heading = kPi;
        return helm.Compute(kFrame, out);
    };
    helm.travelMode = NavigatorHelm::kAhead;
    EXPECT_TRUE(frame());
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAstern);
    // Held for three frames, the third counting it out.
    helm.travelMode = NavigatorHelm::kAhead;
    helm.holdTimer = -1.0f;
    helm.holdCounter = NavigatorHelm::kObstacleHold;
    EXPECT_FALSE(frame());
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_FALSE(frame());
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_TRUE(frame());
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAstern);
    // A goal's own direction is taken at once.
    helm.travelMode = NavigatorHelm::kAhead;
    helm.holdTimer = -1.0f;
    helm.holdCounter = NavigatorHelm::kObstacleHold;
    steering.MoveTo({0.0f, -200.0f}, false, true);
    steering.goal.direction = NavigatorHelm::kAstern;
    NavigatorSteering::Output out;
    out.heading = kPi;
    EXPECT_TRUE(helm.Compute(kFrame, out));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAstern);
}

TEST(NavigatorHelmTest, TheDockingRangeIsTheDefaultOffsetOrOnTheRightTheRoutesLimit) {
    struct Case {
        int32_t side;
        float limit, range;
    } cases[] = {{0, 80, 30}, {1, 80, 80}, {1, 20, 20}, {2, 80, 30}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(NavigatorHelm::DockingRange(c.side, c.limit), c.range) << c.side << " " << c.limit;
}

TEST(NavigatorHelmTest, TheCornerARouteRoundsBecomesTheHelmRecordsDockingSlot) {
    // Land of depth 1 across the way north (x 20..200, z 100..300): the route from the origin to
    // (100, 600) keeps it on the right (side 1) round a west corner, rounded on 1.5 x the corner
    // clearance of 20. The slot takes the corner's vertex, the side, the route's limit of 20 (no
    // formation) and 1.75 x 30; the route's corner point then stands 20 off the vertex along its
    // outward normal instead of 30.
    GetAiMap()->Reset();
    auto outline = std::make_unique<ZoneOutline>(1);
    outline->Build({{20, 100}, {200, 100}, {200, 300}, {20, 300}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
    ShipHelmOrder record;
    NavigatorSteering steering;
    NavigatorSteering::ShipState state;
    state.length = 50.0f;
    state.classDepth = 1;
    state.lowestDepth = 1;
    state.helmOrder = &record;
    steering.BeginStep(state);
    steering.MoveTo({100.0f, 600.0f}, false, false);
    for (int32_t step = 0; step < 400 && !(steering.routePointValid && !steering.routeFinalPoint); ++step) {
        steering.BeginStep(state);
        steering.Step(0.05f);
    }
    ASSERT_TRUE(steering.routePointValid);
    ASSERT_NE(steering.routeAnchor, nullptr);
    EXPECT_EQ(steering.routeSide, 1);
    const cVector2 vertex = steering.routeAnchor->Position();
    const cVector2 normal = steering.routeAnchor->Normal();
    // The corner point the route steers round, asked again from where the ship is.
    const auto cornerPoint = [&] {
        NavRouteQuery query;
        query.position = state.position;
        steering.routes.Current().NextSteeringPoint(query);
        return query.cornerPoint;
    };
    const cVector2 before = cornerPoint();
    EXPECT_NEAR(before.x, vertex.x + 30.0f * normal.x, 1e-3f);
    EXPECT_NEAR(before.y, vertex.y + 30.0f * normal.y, 1e-3f);

    NavigatorHelm::HandOverDockingSlot(steering, record);
    const DockingSlot& slot = record.Written().slot;
    ASSERT_TRUE(slot.set);
    EXPECT_FLOAT_EQ(slot.position.x, vertex.x);
    EXPECT_FLOAT_EQ(slot.position.y, vertex.y);
    EXPECT_EQ(slot.mode, 1);
    EXPECT_FLOAT_EQ(slot.rangeLow, 20.0f);
    EXPECT_FLOAT_EQ(slot.rangeHigh, 52.5f);
    const cVector2 after = cornerPoint();
    EXPECT_NEAR(after.x, vertex.x + 20.0f * normal.x, 1e-3f);
    EXPECT_NEAR(after.y, vertex.y + 20.0f * normal.y, 1e-3f);

    // Without a corner ahead (a heading goal follows no route) nothing is handed over.
    ShipHelmOrder untouched;
    steering.HoldHeading(0.0f);
    steering.Step(0.05f);
    EXPECT_EQ(steering.routeAnchor, nullptr);
    NavigatorHelm::HandOverDockingSlot(steering, untouched);
    EXPECT_FALSE(untouched.Written().slot.set);
    GetAiMap()->Reset();
}

} // namespace
