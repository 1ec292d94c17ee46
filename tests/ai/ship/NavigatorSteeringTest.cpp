#include "ai/ship/NavigatorSteering.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "world/OrderTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// Our 100 m ship at the origin heading north at 10 m/s (top speed 20).
NavigatorSteering::Correction Moving(float speed = 10.0f) {
    NavigatorSteering::Correction in;
    in.position = {0, 0};
    in.bow = {0, 50};
    in.heading = 0;
    in.forwardSpeed = speed;
    in.maxSpeed = 20;
    in.length = 100;
    return in;
}

void AddShip(NavigatorSteering& steering, cVector2 at, bool alive = true) {
    auto record = std::make_unique<NearbyShip>(nullptr, &steering, 1.0f);
    record->box1.centre = at;
    record->otherLength = 100;
    record->otherAlive = alive;
    steering.nearbyShips.push_back(std::move(record));
}

TEST(NavigatorSteeringTest, CloseShipsPushTheHeadingAway) {
    NavigatorSteering steering;
    // A ship at (30, 40): seen from (0, 25), half way to the bow, it lies 33.5 m off, within 0.4 of
    // K = 133.3: a full push of 100 away from it, folded to -1.107 rad, a seventh of it to port.
    AddShip(steering, {30, 40});
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Moving()), -0.15816f, 1e-4f);
    // At 1 m/s or less nothing is corrected.
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, Moving(0.9f)), 0.0f);
    // Side restriction 2 keeps a push to port from passing the requested heading.
    NavigatorSteering::Correction restricted = Moving();
    restricted.sideRestriction = 2;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, restricted), 0.0f);
    // The push is at most 1.8 turn steps.
    steering.turnStep = 0.05f;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Moving()), -0.09f, 1e-5f);
}

TEST(NavigatorSteeringTest, CloseShipsWeighByTheirDistance) {
    NavigatorSteering steering;
    // Seen from (0, 25): one ship 40 m to starboard (0.3 K, the full 100) and one 80 m astern
    // (0.6 K, 66.7): the sum (-100, 66.7) turns a seventh of -0.983 rad.
    AddShip(steering, {40, 25});
    AddShip(steering, {0, -55});
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Moving()), -0.1403991f, 1e-4f);
}

TEST(NavigatorSteeringTest, TheSeparationPushFollowsTheSpeedFoldsAsternAndKeepsItsSide) {
    // One ship; the look point P lies F = v / 20 (at most 0.5) of the way to the bow (0, 50).
    struct Case {
        const char* what;
        float speed;
        int32_t travelMode;
        int32_t sideRestriction;
        cVector2 other;
        float expected;
    };
    const Case cases[] = {
        // At full speed F is held at 0.5: P = (0, 25), the ship 33.5 m off: -1.107 / 7.
        {"share held at a half", 20.0f, 1, 0, {30, 40}, -0.1581641f},
        // Half a metre from P: ignored (not a push of -pi/2 / 7).
        {"closer than a metre", 10.0f, 1, 0, {0.5f, 25}, 0.0f},
        // Away to starboard-astern at 2.034 rad: folded to pi - 2.034 = 1.107, a seventh of it.
        {"folded to starboard", 10.0f, 1, 0, {-30, 40}, 0.1581641f},
        // The same push to starboard may not pass the heading asked for.
        {"restricted to port", 10.0f, 1, 1, {-30, 40}, 0.0f},
        // Ordered ahead but running astern at 5 m/s: P = (0, -12.5), the push (-1.176 / 7) reversed.
        {"moving against the mode", -5.0f, 1, 0, {30, 0}, 0.1680007f},
    };
    for (const Case& c : cases) {
        NavigatorSteering steering;
        AddShip(steering, c.other);
        NavigatorSteering::Correction in = Moving(c.speed);
        in.travelMode = c.travelMode;
        in.sideRestriction = c.sideRestriction;
        EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, in), c.expected, 1e-5f) << c.what;
    }
}

TEST(NavigatorSteeringTest, FarOrDeadShipsDoNotPushButATorpedoEscapeTurns) {
    NavigatorSteering steering;
    AddShip(steering, {200, 0});
    AddShip(steering, {20, 20}, false);
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, Moving()), 0.3f);
    // An escape vector east sets the heading while the evasion timer has run out.
    steering.escapeVector = {1, 0};
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.3f, Moving()), 1.5707964f, 1e-5f);
    NavigatorSteering::Correction off = Moving();
    off.evasionAllowed = false;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, off), 0.3f);
    // Going astern the stern leads: an escape east points the bow west.
    NavigatorSteering::Correction astern = Moving(-5.0f);
    astern.travelMode = 2;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.3f, astern), -1.5707964f, 1e-5f);
    steering.evasionTimer = 1.0f;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.3f, Moving()), 0.3f);
}

} // namespace

namespace {

// A blocked route point 1.2 rad to starboard of a desired heading of 0.2 (our heading 0): every
// weight full (distance limit five lengths, the point a turning radius off).
NavigatorSteering::Correction Pulled(float desired) {
    NavigatorSteering::Correction in = Moving();
    in.pathPointBlocked = true;
    in.pathPointDir = {std::sin(desired + 1.0f), std::cos(desired + 1.0f)};
    in.pathPointDist = 400;
    in.turnRadius = 400;
    in.distanceLimit = 500;
    in.distanceToRun = 1000;
    return in;
}

TEST(NavigatorSteeringTest, ABlockedRoutePointPullsTheHeadingByItsWeights) {
    struct Case {
        const char* what;
        float desired;
        float distanceLimit;
        float pointDist;
        float forwardSpeed;
        int32_t travelMode;
        float expected;
        float urgency;
    };
    const Case cases[] = {
        // Within 45 degrees: the full 30 degree step.
        {"full", 0.2f, 500, 400, 10, 1, 0.2f + 0.5235988f, 1.5f},
        // Half way from 45 to 80 degrees of error: half of it.
        {"half error", 1.0908308f, 500, 400, 10, 1, 1.0908308f + 0.2617994f, 0.75f},
        // From 80 degrees: none.
        {"no pull", 1.4f, 500, 400, 10, 1, 1.4f, 0.0f},
        // A distance limit of four lengths halves it; a point under the bow leaves 0.15.
        {"weights", 0.2f, 400, 0, 10, 1, 0.2f + 0.5235988f * 0.075f, 1.5f * 0.075f},
        // Going astern under an ahead order the pull is reversed.
        {"against mode", 0.2f, 500, 400, -10, 1, 0.2f - 0.5235988f, 1.5f},
    };
    for (const Case& c : cases) {
        NavigatorSteering steering;
        NavigatorSteering::Correction in = Pulled(c.desired);
        in.distanceLimit = c.distanceLimit;
        in.pathPointDist = c.pointDist;
        in.forwardSpeed = c.forwardSpeed;
        in.travelMode = c.travelMode;
        EXPECT_NEAR(steering.CorrectDesiredHeading(c.desired, in), c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(steering.turnUrgency, c.urgency, 1e-4f) << c.what;
    }
    // While it pulls, a torpedo escape is held off for 3 s.
    NavigatorSteering steering;
    steering.escapeVector = {1, 0};
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.2f, Pulled(0.2f)), 0.2f + 0.5235988f, 1e-4f);
    EXPECT_FLOAT_EQ(steering.evasionTimer, 3.0f);
}

} // namespace

namespace {

class NavigatorSteeringProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetAiMap()->Reset();
        // Land 20 m to starboard from z = 100 to 300: a corridor of 50 each side pushes off it by
        // atan 0.3 to port.
        auto outline = std::make_unique<ZoneOutline>(1);
        outline->Build({{20, 100}, {200, 100}, {200, 300}, {20, 300}}, {-5000, -5000, 5000, 5000});
        GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
        // Depth 2 has no land here.
        GetAiMap()->GetOrCreateGroup(2);
    }
    void TearDown() override { GetAiMap()->Reset(); }

    // Heading north, 350 m to run (a leader looks 450 m ahead).
    static NavigatorSteering::Correction Course(int32_t role) {
        NavigatorSteering::Correction in = Moving();
        in.depth = 1;
        in.formationDepth = 1;
        in.distanceToRun = 350;
        in.formationRole = role;
        in.beam = 20;
        return in;
    }
};

TEST_F(NavigatorSteeringProbeTest, FormationsKeepTheirRoomClearOfTheLand) {
    NavigatorSteering steering;
    // Alone (or an unspaced follower) the course passes the land: unchanged.
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, Course(0)), 0.0f);
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, Course(2)), 0.0f);
    // A leader keeps its stations' room plus 50 m; a spaced follower 2.5 beams.
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, Course(1)), -std::atan(0.3f), 1e-4f);
    NavigatorSteering::Correction spaced = Course(2);
    spaced.followerSpacing = true;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, spaced), -std::atan(0.3f), 1e-4f);
    // A leader whose formation sails deeper probes at that depth, where there is no land here.
    NavigatorSteering::Correction deeper = Course(1);
    deeper.formationDepth = 2;
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, deeper), 0.0f);
    // A blocked route point switches the probe off.
    NavigatorSteering::Correction pulledLeader = Course(1);
    pulledLeader.pathPointBlocked = true;
    pulledLeader.pathPointDir = {0, 1};
    EXPECT_FLOAT_EQ(steering.CorrectDesiredHeading(0.0f, pulledLeader), 0.0f);
    // Land as near to port as to starboard: the leader's room on both sides balances the pushes.
    auto port = std::make_unique<ZoneOutline>(1);
    port->Build({{-200, 100}, {-20, 100}, {-20, 300}, {-200, 300}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(port));
    NavigatorSteering fresh;
    EXPECT_NEAR(fresh.CorrectDesiredHeading(0.0f, Course(1)), 0.0f, 1e-4f);
}

TEST_F(NavigatorSteeringProbeTest, ALeaderLooksAheadFarEnoughForItsRunAndSwapsItsRoomAstern) {
    // The formation's room 100 m to port and none to starboard: 150 and 50 m with the margins. The
    // land 20 m to starboard from z = 100 pushes off by (-20 + min(50, 100 / 1.25)) / 100 = 0.3;
    // astern the sides swap, and 150 m to starboard gives (-20 + min(150, 80)) / 100 = 0.6.
    NavigatorSteering steering;
    NavigatorSteering::Correction ahead = Course(1);
    ahead.formationLeft = 100;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, ahead), -std::atan(0.3f), 1e-4f);
    NavigatorSteering::Correction astern = ahead;
    astern.forwardSpeed = -5;
    astern.travelMode = 2;
    EXPECT_NEAR(steering.CorrectDesiredHeading(0.0f, astern), -std::atan(0.6f), 1e-4f);
    // The leader looks min(max(2.5 x 100, 8 x 100), 350 + 100) = 450 m ahead: land that starts at
    // 440 m turns it, land from 460 m does not.
    for (const float start : {440.0f, 460.0f}) {
        GetAiMap()->Reset();
        auto far = std::make_unique<ZoneOutline>(1);
        far->Build({{20, start}, {200, start}, {200, start + 200}, {20, start + 200}}, {-5000, -5000, 5000, 5000});
        GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(far));
        NavigatorSteering fresh;
        const float heading = fresh.CorrectDesiredHeading(0.0f, ahead);
        if (start < 450.0f)
            EXPECT_LT(heading, -0.01f);
        else
            EXPECT_FLOAT_EQ(heading, 0.0f);
    }
}

TEST(NavigatorSteeringTest, AnAgreedSideIsKeptPastTheOtherShipsBox) {
    // A box from x -10 to 30, z 120 to 180 dead ahead: side 1 passes it to port, 5 degrees outside
    // its corner (-10, 120), side 2 to starboard outside (30, 120).
    NavigatorSteering steering;
    auto record = std::make_unique<NearbyShip>(nullptr, &steering, 5.0f);
    record->box1.centre = record->box2.centre = {10, 150};
    // Axis A is the other ship's left normal: it heads north.
    record->box1.axisA = record->box2.axisA = {-1, 0};
    record->box1.halfA = record->box2.halfA = 20;
    record->box1.halfB = record->box2.halfB = 30;
    record->otherAlive = true;
    record->side = 1;
    NearbyShip& r = *record;
    steering.nearbyShips.push_back(std::move(record));
    EXPECT_NEAR(steering.PassOnAgreedSide({0, 0}, 0.0f, 300), std::atan2(-10.0f, 120.0f) - 0.0872665f, 1e-4f);
    // The ship ahead raises the horn flag of the step.
    EXPECT_TRUE(steering.shipAhead);
    // A heading already outside the aim is kept.
    EXPECT_FLOAT_EQ(steering.PassOnAgreedSide({0, 0}, -0.5f, 300), -0.5f);
    r.side = 2;
    EXPECT_NEAR(steering.PassOnAgreedSide({0, 0}, 0.0f, 300), std::atan2(30.0f, 120.0f) + 0.0872665f, 1e-4f);
    // No side agreed, or the box beyond range: unchanged, and no horn.
    steering.shipAhead = false;
    EXPECT_FLOAT_EQ(steering.PassOnAgreedSide({0, 0}, 0.0f, 100), 0.0f);
    r.side = 0;
    EXPECT_FLOAT_EQ(steering.PassOnAgreedSide({0, 0}, 0.0f, 300), 0.0f);
    EXPECT_FALSE(steering.shipAhead);
}

} // namespace

namespace {

TEST(NavigatorSteeringTest, MoveToAsksForANewRouteOnlyWhenThePointMovesFar) {
    NavigatorSteering steering;
    NavigatorSteering::ShipState state;
    state.length = 120;
    state.turnStep = 0.01f;
    steering.BeginStep(state);
    // The probe reaches 0.45 of the length; the turn step is never below 4 degrees.
    EXPECT_FLOAT_EQ(steering.probeLength, 54.0f);
    EXPECT_FLOAT_EQ(steering.turnStep, 0.06981317f);

    steering.MoveTo({0, 1000}, false, false);
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kPoint);
    EXPECT_TRUE(steering.goal.active);
    ASSERT_TRUE(steering.newRouteNeeded);
    EXPECT_FLOAT_EQ(steering.routeRequestDistance, 1000.0f);
    struct Case {
        float z;
        bool nearKept;
        bool newRoute;
    };
    // Moves of the point from the last one (near flags beyond 50 m) and from where the route was
    // asked for (a new route beyond 80 m).
    const Case cases[] = {{1049, true, false}, {990, false, false}, {1079, false, false}, {1081, true, true}};
    for (const Case& c : cases) {
        steering.newRouteNeeded = false;
        steering.goal.nearGoal = true;
        steering.clearance.countdowns[1] = 5.0f;
        steering.MoveTo({0, c.z}, false, false);
        EXPECT_EQ(steering.goal.nearGoal, c.nearKept) << c.z;
        EXPECT_EQ(steering.clearance.countdowns[1], c.nearKept ? 5.0f : 0.0f) << c.z;
        EXPECT_EQ(steering.newRouteNeeded, c.newRoute) << c.z;
    }
    EXPECT_FLOAT_EQ(steering.routeRequestPoint.y, 1081.0f);
    EXPECT_FLOAT_EQ(steering.routeRequestDistance, 1081.0f);
    // With a heading to arrive on: mode 3, the heading wrapped, the route kept.
    steering.newRouteNeeded = false;
    steering.MoveToWithHeading(7.0f, {0, 3000}, 4);
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kPointWithHeading);
    EXPECT_NEAR(steering.goal.heading, 7.0f - 6.2831853f, 1e-5f);
    EXPECT_EQ(steering.goal.arrivalValue, 4);
    EXPECT_FALSE(steering.newRouteNeeded);
}

TEST(NavigatorSteeringTest, GoalSettersClampDropTheRouteAndHold) {
    NavigatorSteering steering;
    NavigatorSteering::ShipState state;
    state.heading = 1.0f;
    steering.BeginStep(state);
    steering.MoveTo({0, 1000}, false, false);
    steering.goal.direction = 1;
    steering.goal.throttle = 0.8f;
    steering.routes.Current().state = NavRouteSearch::kReady;
    // Stopping on the present heading drops the route, the direction and the throttle.
    steering.HoldCurrentHeading();
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kHeading);
    EXPECT_FLOAT_EQ(steering.goal.heading, 1.0f);
    EXPECT_FLOAT_EQ(steering.goal.throttle, 0.0f);
    EXPECT_FALSE(steering.goal.active);
    EXPECT_EQ(steering.goal.direction, 0);
    EXPECT_EQ(steering.routes.Current().state, NavRouteSearch::kIdle);

    steering.SetRudder(1.7f);
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kRudder);
    EXPECT_FLOAT_EQ(steering.goal.rudder, 1.0f);
    steering.SetThrottle(-3.0f);
    EXPECT_FLOAT_EQ(steering.goal.throttle, -1.0f);
    // Keeping the mode, only the heading changes (wrapped).
    steering.goal.direction = 2;
    steering.SetHeading(7.0f, true);
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kRudder);
    EXPECT_NEAR(steering.goal.heading, 7.0f - 6.2831853f, 1e-5f);
    EXPECT_EQ(steering.goal.direction, 0);
    steering.SetHeading(-4.0f, false);
    EXPECT_EQ(steering.goal.mode, NavigatorGoal::kHeading);
    EXPECT_NEAR(steering.goal.heading, -4.0f + 6.2831853f, 1e-5f);
}

TEST(NavigatorSteeringTest, SettersThatLeaveTheGoalsModeClearTheRouteProgress) {
    // Each case starts in a mode with some progress and calls one setter.
    using Set = void (*)(NavigatorSteering&);
    const struct {
        const char* what;
        int32_t mode;
        Set set;
        bool cleared;
    } cases[] = {
        {"rudder from a heading", NavigatorGoal::kHeading, [](NavigatorSteering& s) { s.SetRudder(0.5f); }, true},
        {"rudder again", NavigatorGoal::kRudder, [](NavigatorSteering& s) { s.SetRudder(0.5f); }, false},
        {"heading from a point", NavigatorGoal::kPoint, [](NavigatorSteering& s) { s.SetHeading(1.0f, false); }, true},
        {"heading again", NavigatorGoal::kHeading, [](NavigatorSteering& s) { s.SetHeading(1.0f, false); }, false},
        {"heading kept on a point", NavigatorGoal::kPoint, [](NavigatorSteering& s) { s.SetHeading(1.0f, true); },
         true},
        {"heading kept on an arrival", NavigatorGoal::kPointWithHeading,
         [](NavigatorSteering& s) { s.SetHeading(1.0f, true); }, false},
        {"hold from a rudder", NavigatorGoal::kRudder, [](NavigatorSteering& s) { s.HoldHeading(1.0f); }, true},
        {"hold again", NavigatorGoal::kHeading, [](NavigatorSteering& s) { s.HoldHeading(1.0f); }, false},
        {"arrival from a point", NavigatorGoal::kPoint,
         [](NavigatorSteering& s) {
             s.MoveToWithHeading(1.0f, {0, 100}, 1);
         },
         true},
        {"arrival again", NavigatorGoal::kPointWithHeading,
         [](NavigatorSteering& s) {
             s.MoveToWithHeading(1.0f, {0, 100}, 1);
         },
         false},
        {"throttle", NavigatorGoal::kPoint, [](NavigatorSteering& s) { s.SetThrottle(0.5f); }, false},
    };
    for (const auto& c : cases) {
        NavigatorSteering steering;
        EXPECT_EQ(steering.routeProgress[0], -1) << "a new steering has none";
        steering.goal.mode = c.mode;
        steering.goal.point = {0, 100};
        steering.routeProgress = {3, 7};
        c.set(steering);
        const std::array<int32_t, 2> expected =
            c.cleared ? std::array<int32_t, 2>{-1, -1} : std::array<int32_t, 2>{3, 7};
        EXPECT_EQ(steering.routeProgress, expected) << c.what;
    }
}

TEST(NavigatorSteeringTest, WithoutARouteTheHeadingLeadsToTheOrderTarget) {
    NavigatorSteering steering;
    bool right = true;
    bool left = true;
    // No route and no order target: no heading.
    EXPECT_FLOAT_EQ(steering.RouteHeading({0, 0}, right, left), 0.0f);
    EXPECT_FALSE(right);
    EXPECT_FALSE(left);
    // A target 100 m east and 100 m north lies at 45 degrees; under the bow it gives none.
    OrderTarget target(cVector3{100.0f, 0.0f, 100.0f});
    steering.SetOrderTarget(&target);
    EXPECT_NEAR(steering.RouteHeading({0, 0}, right, left), 0.7853982f, 1e-5f);
    EXPECT_NEAR(steering.RouteHeading({0, 200}, right, left), 2.3561945f, 1e-5f);
    EXPECT_FLOAT_EQ(steering.RouteHeading({100.1f, 100.1f}, right, left), 0.0f);
    steering.SetOrderTarget(nullptr);
    EXPECT_FLOAT_EQ(steering.RouteHeading({0, 0}, right, left), 0.0f);
}

TEST_F(NavigatorSteeringProbeTest, ARouteRoundLandGivesItsSteeringPointAndTheSideOfItsCorner) {
    // The land of depth 1 lies across the way north (x 20..200, z 100..300): the route from the
    // origin to (100, 600) rounds one of its west corners, keeping the land on the right.
    NavigatorSteering steering;
    NavigatorSteering::ShipState state;
    state.length = 50.0f;
    state.classDepth = 1;
    state.lowestDepth = 1;
    steering.BeginStep(state);
    steering.MoveTo({100.0f, 600.0f}, false, false);
    for (int32_t step = 0; step < 400 && !(steering.routePointValid && !steering.routeFinalPoint); ++step) {
        steering.BeginStep(state);
        steering.Step(0.05f);
    }
    ASSERT_TRUE(steering.routePointValid);
    EXPECT_FALSE(steering.routeFinalPoint);
    EXPECT_EQ(steering.routeSide, 1);
    // The steering point stands off the corner (20, 100) or (20, 300), west of the land.
    EXPECT_LT(steering.routePoint.x, 20.0f);
    EXPECT_GT(steering.routePoint.y, 50.0f);
    // The route keeps the largest distance to its steering point: halfway there it stays.
    const float first = std::sqrt(LengthSq2(steering.routePoint));
    EXPECT_GE(steering.routeCornerDistance, first - 1e-3f);
    const float kept = steering.routeCornerDistance;
    state.position = Scale2(steering.routePoint, 0.5f);
    steering.BeginStep(state);
    steering.Step(0.05f);
    ASSERT_TRUE(steering.routePointValid);
    EXPECT_LT(std::sqrt(LengthSq2(Sub2(steering.routePoint, state.position))), kept);
    EXPECT_FLOAT_EQ(steering.routeCornerDistance, kept);
    // Under a heading goal the steering follows no route this step, and the route is gone.
    steering.HoldHeading(0.0f);
    steering.Step(0.05f);
    EXPECT_FALSE(steering.routePointValid);
    EXPECT_EQ(steering.routeSide, 0);
    EXPECT_EQ(steering.routeCornerDistance, 0.0f);
}

} // namespace
