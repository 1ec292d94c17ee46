#include "ai/ship/SubFireTask.h"

#include <gtest/gtest.h>

namespace {

// A boat at the origin heading north (+z), its target straight ahead.
SubFireTask::View Ahead(float distance) {
    SubFireTask::View view;
    view.heading = 0.0f;
    view.maxSpeed = 10.0f;
    view.targetPosition = {0.0f, distance};
    view.slowestTorpedoSpeed = 20.0f;
    view.torpedoRange = 1000.0f;
    return view;
}

TEST(SubFireTaskTest, SternOnlyBoatSwitchesAftAfterFiveSeconds) {
    SubFireTask::View view = Ahead(600.0f);
    view.readyAft = 2;
    view.minReloadAft = 0.0f;
    SubFireTask task;
    task.Enter(view);
    EXPECT_TRUE(task.foreSide);
    for (int i = 0; i < 5; ++i)
        task.Update(1.0f, view);
    EXPECT_TRUE(task.foreSide) << "not before 5 s";
    task.Update(1.0f, view);
    EXPECT_FALSE(task.foreSide);
    EXPECT_FLOAT_EQ(task.sideTimer, 0.0f);
}

TEST(SubFireTaskTest, ARecentShotKeepsTheSide) {
    SubFireTask::View view = Ahead(600.0f);
    view.readyFore = 1;
    view.minReloadAft = 0.0f;
    SubFireTask task;
    task.Enter(view);
    for (int i = 0; i < 5; ++i)
        task.Update(1.0f, view);
    // The fore tube fires: no tube is ready now, and the shot is younger than 3 s.
    view.readyFore = 0;
    view.minReloadFore = 20.0f;
    task.Update(1.0f, view);
    EXPECT_FLOAT_EQ(task.sinceShot, 1.0f);
    EXPECT_TRUE(task.foreSide);
    task.Update(1.0f, view);
    task.Update(1.0f, view);
    EXPECT_TRUE(task.foreSide);
    task.Update(1.0f, view);
    EXPECT_FALSE(task.foreSide) << "aft reloads sooner once the shot is over 3 s old";
}

TEST(SubFireTaskTest, LeadIsAtMostTwelveSecondsAndNoneUnderFifty) {
    struct Case {
        float distance;
        float leadX;
    };
    // Target crossing at 10 m/s, torpedo at 20 m/s: (d - 50) / 20 s of lead.
    const Case cases[] = {{1050.0f, 120.0f}, {250.0f, 100.0f}, {40.0f, 0.0f}, {50.0f, 0.0f}};
    for (const Case& c : cases) {
        SubFireTask::View view = Ahead(c.distance);
        view.targetVelocity = {10.0f, 0.0f};
        const cVector2 aim = SubFireTask::AimPoint(view, c.distance);
        EXPECT_NEAR(aim.x, c.leadX, 1e-3f) << c.distance;
        EXPECT_FLOAT_EQ(aim.y, c.distance);
    }
    // Without a launcher the slowest speed is huge and there is no lead.
    SubFireTask::View none = Ahead(2000.0f);
    none.targetVelocity = {10.0f, 0.0f};
    none.slowestTorpedoSpeed = 3.4028235e38f;
    EXPECT_NEAR(SubFireTask::AimPoint(none, 2000.0f).x, 0.0f, 1e-3f);
}

TEST(SubFireTaskTest, RangeBandLiesInsideTheTorpedoRange) {
    SubFireTask task;
    for (int i = 0; i < 50; ++i) {
        task.PickRangeBand(1000.0f);
        EXPECT_GE(task.farEdge, 800.0f);
        EXPECT_LE(task.farEdge, 1000.0f);
        EXPECT_GE(task.nearEdge, 0.3f * task.farEdge - 1e-3f);
        EXPECT_LE(task.nearEdge, 0.5f * task.farEdge + 1e-3f);
    }
    EXPECT_TRUE(SubFireTask::InFiringRange(1149.0f, 1000.0f));
    EXPECT_FALSE(SubFireTask::InFiringRange(1150.0f, 1000.0f));
    EXPECT_FALSE(SubFireTask::OutOfRange(1400.0f, 1000.0f));
    EXPECT_TRUE(SubFireTask::OutOfRange(1401.0f, 1000.0f));
}

class SubFireRunTest : public ::testing::Test {
protected:
    void Start(float distance) {
        view = Ahead(distance);
        view.readyFore = 2;
        view.minReloadFore = 0.0f;
        task.Enter(view);
        task.nearEdge = 300.0f;
        task.farEdge = 800.0f;
    }
    SubFireTask::View view;
    SubFireTask task;
};

TEST_F(SubFireRunTest, ClosingSpeedFollowsTheBandAndTheTargetsRun) {
    Start(400.0f);
    // 0.25 + 2.75 x (400 - 300) / 500 = 0.8.
    SubFireTask::Order order = task.Update(0.5f, view);
    EXPECT_NEAR(order.throttle, 0.8f, 1e-4f);
    EXPECT_NEAR(order.heading, 0.0f, 1e-4f);
    EXPECT_TRUE(order.fire);
    // A target running away at half our speed takes 0.5 off.
    view.targetVelocity = {0.0f, 5.0f};
    order = task.Update(0.5f, view);
    EXPECT_NEAR(order.throttle, 0.3f, 1e-4f);
}

TEST(SubFireTaskTest, ThrottleFallsWithTheHeadingError) {
    // Closing at 400 in the band 300..800 asks 0.8; off the wanted heading the throttle is held to
    // full up to 25 degrees, half from 60 degrees, and between the two on a line.
    struct Case {
        float errorDegrees;
        float throttle;
    };
    const Case cases[] = {{20.0f, 0.8f}, {42.5f, 0.75f}, {60.0f, 0.5f}, {90.0f, 0.5f}};
    for (const Case& c : cases) {
        SubFireTask::View view = Ahead(400.0f);
        view.readyFore = 2;
        view.heading = c.errorDegrees * 0.017453292f;
        SubFireTask task;
        task.Enter(view);
        task.nearEdge = 300.0f;
        task.farEdge = 800.0f;
        EXPECT_NEAR(task.Update(0.5f, view).throttle, c.throttle, 1e-4f) << c.errorDegrees;
    }
}

TEST_F(SubFireRunTest, DebugLineWhileClosingOnTheForeSide) {
    Start(600.0f);
    task.Update(0.5f, view);
    EXPECT_EQ(task.DebugText("fire", 2, 0), "fire 2/0, fwdt:1, close:1, Yturn:0");
}

TEST_F(SubFireRunTest, OpeningWithTheTargetAheadBacksOffInAYTurn) {
    Start(550.0f);
    task.closing = false;
    // Opening: -1.625 clamps to -0.5 and turns the heading round, which starts the hold: back at
    // 0.5 (half the throttle allowed this far off heading) on the old heading.
    const SubFireTask::Order order = task.Update(0.5f, view);
    EXPECT_FLOAT_EQ(task.turnHold, 3.0f);
    EXPECT_NEAR(order.throttle, 0.5f, 1e-4f);
    EXPECT_NEAR(order.heading, 0.0f, 1e-4f);
    EXPECT_FALSE(order.fire) << "the bow is off the wanted heading";
    EXPECT_EQ(task.DebugText("fire", 2, 0), "fire 2/0, fwdt:1, close:0, Yturn:1");
}

TEST_F(SubFireRunTest, ASignChangeWaitsTwoDecisions) {
    Start(400.0f);
    task.Update(0.5f, view);
    EXPECT_EQ(task.signChanges, 3);
    // Opening with the target astern asks for a negative throttle.
    view.targetPosition = {0.0f, -400.0f};
    task.closing = false;
    task.bandTimer = 0.0f;
    float last = 0.0f;
    for (int i = 0; i < 2; ++i) {
        last = task.Update(0.5f, view).throttle;
        EXPECT_NEAR(last, 0.8f, 1e-4f) << "kept " << i;
    }
    last = task.Update(0.5f, view).throttle;
    EXPECT_LT(last, 0.0f);
}

TEST_F(SubFireRunTest, VeryCloseModeHasHysteresis) {
    Start(60.0f);
    task.Update(0.5f, view);
    EXPECT_FALSE(task.veryCloseMode);
    view.targetPosition = {0.0f, 45.0f};
    EXPECT_TRUE(task.Update(0.5f, view).veryClose);
    view.targetPosition = {0.0f, 75.0f};
    const SubFireTask::Order order = task.Update(0.5f, view);
    EXPECT_TRUE(order.veryClose) << "left only beyond 80";
    EXPECT_FALSE(order.fire);
    EXPECT_FLOAT_EQ(task.veryCloseTime, 1.0f);
    view.targetPosition = {0.0f, 81.0f};
    EXPECT_FALSE(task.Update(0.5f, view).veryClose);
}

} // namespace
