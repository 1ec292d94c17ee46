#include "ai/ship/NearbyShip.h"

#include "units/naval/Ship.h"
#include "world/SpatialGrid.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kEast = 1.5707964f;

// A 100 m ship of 10 m beam at (0, 500), running east at 5 m/s (top speed 10).
NearbyShipView Crosser(float turnRate = 0.0f) {
    NearbyShipView view;
    view.present = true;
    view.position = {0, 500};
    view.heading = kEast;
    view.forwardSpeed = 5;
    view.maxSpeed = 10;
    view.length = 100;
    view.beam = 10;
    view.turnAngle = turnRate;
    return view;
}

TEST(NearbyShipTest, PredictLeadsByTheSpeedUpToAQuarterLength) {
    NearbyShip record(nullptr, nullptr, 1.0f);
    const NearbyShipTuning tuning;
    NearbyShipView view = Crosser();
    record.Predict(view, tuning);
    EXPECT_NEAR(record.predictedCentre.x, 10.0f, 1e-3f);
    EXPECT_NEAR(record.predictedCentre.y, 500.0f, 1e-3f);
    EXPECT_NEAR(record.radius, 65.0f, 1e-3f);
    EXPECT_NEAR(record.halfWidth, 6.0f, 1e-3f);
    // 30 m/s would lead 60 m: a quarter of the length, 25, at most.
    view.forwardSpeed = 30;
    record.Predict(view, tuning);
    EXPECT_NEAR(record.predictedCentre.x, 25.0f, 1e-3f);
    EXPECT_NEAR(record.radius, 80.0f, 1e-3f);
    // Box 1 lies along the other ship's course.
    EXPECT_TRUE(record.ContainsInBox1({25 + 79, 500}));
    EXPECT_FALSE(record.ContainsInBox1({25, 500 + 8}));
}

TEST(NearbyShipTest, SolveMeetsTheCrosserAheadOfItsPosition) {
    const NearbyShipTuning tuning;
    // We run north at 10 m/s from the origin, half length 55. Hand-worked: d = 380.1, closing speed
    // 12.898, time margin 26.47, shift 99.26 along its course, shrink 0.389 of its radius.
    NearbyShip straight(nullptr, nullptr, 1.0f);
    straight.Predict(Crosser(), tuning);
    straight.Solve(Crosser(), tuning, {0, 0}, {0, 10}, 55, 50, -10, true);
    EXPECT_FALSE(straight.done);
    EXPECT_FALSE(straight.notBlocking);
    EXPECT_NEAR(straight.passPoint.x, 109.26f, 0.05f);
    EXPECT_NEAR(straight.passPoint.y, 500.0f, 0.05f);
    EXPECT_NEAR(straight.size1, 0.3892f, 1e-3f);
    EXPECT_FLOAT_EQ(straight.size2, 1.0f);
    EXPECT_NEAR(straight.box2.halfB, 25.30f, 0.05f);
    EXPECT_NEAR(straight.box2.halfA, 6.0f, 1e-3f);

    // Turning at 0.01 rad/s it is met on an arc turned by -0.2647 rad.
    NearbyShip turning(nullptr, nullptr, 1.0f);
    turning.Predict(Crosser(0.01f), tuning);
    turning.Solve(Crosser(0.01f), tuning, {0, 0}, {0, 10}, 55, 50, -10, false);
    EXPECT_TRUE(turning.notBlocking);
    EXPECT_NEAR(turning.passPoint.x, 108.11f, 0.05f);
    EXPECT_NEAR(turning.passPoint.y, 513.06f, 0.05f);
    EXPECT_NEAR(turning.passHeading, 1.3061f, 1e-3f);

    // Close by (within a quarter of our half length of its radius) it is passed where it is.
    NearbyShip close(nullptr, nullptr, 1.0f);
    NearbyShipView near = Crosser();
    near.position = {0, 125};
    close.Predict(near, tuning);
    close.Solve(near, tuning, {0, 0}, {0, 10}, 55, 50, -10, true);
    EXPECT_NEAR(close.passPoint.x, 10.0f, 1e-3f);
    EXPECT_NEAR(close.passPoint.y, 125.0f, 1e-3f);
}

TEST(NearbyShipTest, SolveClearsAShipAtAnotherHeight) {
    const NearbyShipTuning tuning;
    NearbyShip record(nullptr, nullptr, 1.0f);
    NearbyShipView deep = Crosser();
    deep.hasHeights = true;
    deep.top = -20;
    deep.bottom = -40;
    record.Predict(deep, tuning);
    record.Solve(deep, tuning, {0, 0}, {0, 10}, 55, 50, -10, true);
    EXPECT_TRUE(record.done);
    EXPECT_TRUE(record.disabled1);
    EXPECT_FALSE(record.ContainsInBox1(record.predictedCentre));
    EXPECT_FLOAT_EQ(record.top, -1000.0f);
    // Overlapping heights: a live record again.
    deep.top = 5;
    record.Solve(deep, tuning, {0, 0}, {0, 10}, 55, 50, -10, true);
    EXPECT_FALSE(record.done);
    EXPECT_FALSE(record.disabled1);
}

TEST(NearbyShipTest, TheOtherShipsHeightsComeFromItsHullInTheGrid) {
    MShip boat;
    NearbyShip record(&boat, nullptr, 1.0f);
    // Without a hull in the grid: no heights, and the caller's defaults stay.
    float top = 50.0f;
    float bottom = -10.0f;
    EXPECT_FALSE(record.Observe().hasHeights);
    EXPECT_FALSE(ShipGridHeights(&boat, top, bottom));
    EXPECT_FLOAT_EQ(top, 50.0f);
    EXPECT_FLOAT_EQ(bottom, -10.0f);
    // A submarine's hull from 30 to 22 m down.
    auto model = std::make_unique<MEntityModel>();
    MEntityModel* hull = model.get();
    hull->SetLocalBox({-5.0f, -30.0f, -50.0f}, {5.0f, -22.0f, 50.0f});
    boat.SetEntityModel(std::move(model));
    cSpatialGrid grid;
    grid.Insert(hull, nullptr, false);
    const NearbyShipView seen = record.Observe();
    ASSERT_TRUE(seen.hasHeights);
    EXPECT_FLOAT_EQ(seen.top, -22.0f);
    EXPECT_FLOAT_EQ(seen.bottom, -30.0f);
    // It passes under a hull reaching 10 m down, not under one reaching 25 m down.
    const NearbyShipTuning tuning;
    NearbyShipView crosser = Crosser();
    crosser.hasHeights = true;
    crosser.top = seen.top;
    crosser.bottom = seen.bottom;
    for (const float keel : {-10.0f, -25.0f}) {
        NearbyShip meeting(nullptr, nullptr, 1.0f);
        meeting.Predict(crosser, tuning);
        meeting.Solve(crosser, tuning, {0, 0}, {0, 10}, 55, 50, keel, true);
        EXPECT_EQ(meeting.done, keel == -10.0f) << keel;
    }
    grid.Remove(hull);
}

// Ship 1 runs north from (0, y1), ship 2 west from (s2, 200): they cross at (0, 200), ship 1 being
// 200 - y1 and ship 2 s2 from there.
struct CrossingCase {
    const char* name;
    float y1;
    float s2;
    int32_t a;
    int32_t theirSide;
    int32_t yieldBefore;
    float limit1;
    float length1;
    bool parallel;
    bool dead;
    int32_t yieldAfter;
    int32_t sideAfter;
};

TEST(NearbyShipTest, CrossingResolutionAgreesOnTheSide) {
    const CrossingCase cases[] = {
        {"equal distances: keep our side", 0, 200, 1, 2, 0, 1000, 100, false, false, 1, 1},
        {"we arrive later: take theirs", -20, 200, 1, 2, 0, 1000, 100, false, false, 2, 2},
        {"hysteresis keeps yielding", 20, 200, 1, 2, 2, 1000, 100, false, false, 2, 2},
        {"without hysteresis keep ours", 20, 200, 1, 2, 0, 1000, 100, false, false, 1, 1},
        {"our distance limit is short", -20, 200, 1, 2, 0, 250, 100, false, false, 1, 1},
        {"both have passed", 300, -100, 1, 2, 1, 1000, 100, false, false, 0, 1},
        {"too far apart for a conflict", -60, 200, 1, 2, 1, 1000, 100, false, false, 0, 1},
        {"same side asked", 0, 200, 2, 2, 1, 1000, 100, false, false, 0, 2},
        {"no side asked", 0, 200, 0, 2, 1, 1000, 100, false, false, 0, 0},
        {"parallel courses keep the state", 0, 200, 1, 2, 2, 1000, 100, true, false, 2, 1},
        {"a dead ship never yields", -20, 200, 1, 2, 2, 1000, 100, false, true, 0, 1},
        // A short ship keeps 100 m in hand: 120 + 100 overruns its 200 m limit, 120 + 50 would not.
        {"a short ship's limit is short", 80, 100, 1, 2, 0, 200, 50, false, false, 1, 1},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        NearbyShip mine(nullptr, nullptr, 1.0f);
        NearbyShip theirs(nullptr, nullptr, 1.0f);
        theirs.box1.centre = {0, c.y1};
        theirs.side = c.theirSide;
        mine.box1.centre = {c.s2, 200};
        mine.yield = c.yieldBefore;
        CrossingShip one{0.0f, 10.0f, c.length1, 1000.0f, c.limit1, c.dead};
        CrossingShip two{c.parallel ? 0.0f : -kEast, 10.0f, 100.0f, 1000.0f, 1000.0f, false};
        mine.ResolveCrossing(c.a, &theirs, one, two);
        EXPECT_EQ(mine.yield, c.yieldAfter);
        EXPECT_EQ(mine.side, c.sideAfter);
        EXPECT_TRUE(mine.contact);
    }
    // Without the other ship's record: no yielding, the side taken as asked.
    NearbyShip alone(nullptr, nullptr, 1.0f);
    alone.yield = 2;
    alone.ResolveCrossing(2, nullptr, {}, {});
    EXPECT_EQ(alone.yield, 0);
    EXPECT_EQ(alone.side, 2);
}

TEST(NearbyShipTest, SendingSideZeroClearsAtOnce) {
    NearbyShip record(nullptr, nullptr, 1.0f);
    record.side = 2;
    record.contact = true;
    record.SendAvoidSide(nullptr, 0);
    EXPECT_EQ(record.side, 0);
    EXPECT_FALSE(record.contact);
    // A side for a ship that is gone posts nothing and changes nothing.
    record.SendAvoidSide(nullptr, 1);
    EXPECT_EQ(record.side, 0);
    // KeepAlive only raises.
    record.timeToLive = 3;
    record.KeepAlive(2);
    EXPECT_FLOAT_EQ(record.timeToLive, 3.0f);
    record.KeepAlive(4);
    EXPECT_FLOAT_EQ(record.timeToLive, 4.0f);
}

} // namespace
