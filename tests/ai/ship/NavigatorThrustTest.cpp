// Auto-thrust, the frame's thrust and rudder and its formation caps: the values are worked from the shipped
// "AutoThrust" tuning (slow: full thrust to 10 degrees, 0.3 at 90; fast: full to 5 degrees, 0.5 at 60; danger
// multiplies the error by up to 1.5).
#include "ai/ship/NavigatorThrust.h"
#include "ai/ship/NavigatorSpeed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kThrustDeg = 0.017453292f;

AutoThrustTuning Shipped() {
    return AutoThrustTuning::FromValues({0.2f, 1.0f, 10.0f, 90.0f, 0.3f, 0.1f, 0.8f, 5.0f, 60.0f, 0.5f, 1.5f});
}

TEST(NavigatorThrustTest, AutoThrustKeepsThePresentThrustBetweenTheLeastAndTheMostTheErrorAllows) {
    struct Case {
        float errorDeg, danger, limit, current;
        bool astern;
        float speedLimit, expected;
    };
    // 50 degrees: slow share (90-50)/80 = 0.5 gives the least 0.3 + 0.5 x 0.7 = 0.65; fast share
    // (60-50)/55 gives the most 0.5 + 0.5 x 10/55 = 0.590909. 20 degrees with full danger counts as
    // 30: least 0.3 + 0.75 x 0.7 = 0.825 (without danger 0.3 + 0.875 x 0.7 = 0.9125).
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, false, -1.0f, 1.0f},
        {50.0f, 0.0f, 1.0f, 0.0f, false, -1.0f, 0.65f},
        {50.0f, 0.0f, 1.0f, 0.9f, false, -1.0f, 0.590909f},
        {-50.0f, 0.0f, 1.0f, 0.0f, false, -1.0f, 0.65f},
        {20.0f, 1.0f, 1.0f, 0.0f, false, -1.0f, 0.825f},
        {20.0f, 0.0f, 1.0f, 0.0f, false, -1.0f, 0.9125f},
        {0.0f, 0.0f, 0.8f, 0.0f, false, -1.0f, 0.8f},
        // Astern: minus the thrust, never below -0.625.
        {0.0f, 0.0f, 1.0f, 0.0f, true, -1.0f, -0.625f},
        {80.0f, 0.0f, 1.0f, 0.0f, true, -1.0f, -0.3875f},
        // A speed limit of half the reference speed.
        {0.0f, 0.0f, 1.0f, 0.0f, false, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NavigatorThrust::AutoThrust(Shipped(), c.errorDeg * kThrustDeg, c.danger, c.limit, c.current,
                                                c.astern, c.speedLimit),
                    c.expected, 1e-4f)
            << c.errorDeg << " deg, danger " << c.danger << ", current " << c.current;
}

NavigatorThrust::Input Ahead() {
    NavigatorThrust::Input in;
    in.travelMode = NavigatorThrust::kAhead;
    in.goalActive = true;
    in.forwardSpeed = 5.0f;
    return in;
}

TEST(NavigatorThrustTest, ThrustAndRudderChangeByAtMostOneAndAHalfPerSecond) {
    NavigatorThrust thrust;
    NavigatorThrust::Input in = Ahead();
    in.headingError = 10.0f * kThrustDeg;
    int32_t frames = 0;
    while (in.currentThrust < 1.0f && frames < 100) {
        const NavigatorThrust::Output out = thrust.Update(0.05f, in, Shipped(), nullptr);
        if (frames == 0) {
            EXPECT_NEAR(out.thrust, 0.075f, 1e-6f);
            // The rudder curve asks for -10/20 (full over at 0.35 rad); one frame gives 0.075 of it.
            EXPECT_NEAR(out.rudder, -0.075f, 1e-6f);
        }
        in.currentThrust = out.thrust;
        in.currentRudder = out.rudder;
        ++frames;
    }
    // 0 to 1 at 1.5 per second: 14 frames of 0.05 s (13 reach only 0.975).
    EXPECT_EQ(frames, 14);
    EXPECT_NEAR(in.currentRudder, -10.0f * kThrustDeg / 0.35f, 1e-5f);
}

TEST(NavigatorThrustTest, TravelModeStopGivesNoThrustAndAStoppedShipNoRudder) {
    NavigatorThrust thrust;
    NavigatorThrust::Input in = Ahead();
    in.travelMode = NavigatorThrust::kStop;
    in.headingError = 2.0f;
    in.goalThrottle = 0.8f;
    in.currentThrust = 0.6f;
    in.currentRudder = -0.3f;
    in.forwardSpeed = 0.5f;
    const NavigatorThrust::Output out = thrust.Update(0.05f, in, Shipped(), nullptr);
    EXPECT_NEAR(out.thrust, 0.525f, 1e-6f);
    // Under 0.05 of thrust wanted and 1 m/s of way the rudder goes to 0 (not hard over for the
    // heading error).
    EXPECT_NEAR(out.rudder, -0.225f, 1e-6f);
    // The direct rudder of a rudder goal is kept.
    in.travelMode = NavigatorThrust::kAhead;
    in.goalActive = false;
    in.goalThrottle = 0.5f;
    in.directRudder = true;
    in.goalRudder = 0.3f;
    in.currentThrust = 0.5f;
    in.currentRudder = 0.3f;
    EXPECT_NEAR(thrust.Update(0.05f, in, Shipped(), nullptr).rudder, 0.3f, 1e-6f);
}

TEST(NavigatorThrustTest, TheStuckTimerHoldsTheHelmAndABlockedTurnBacksTheShipOff) {
    NavigatorThrust thrust;
    thrust.stuckTimer = 0.12f;
    thrust.stuckAccumulator = 4.0f;
    NavigatorThrust::Input in = Ahead();
    EXPECT_EQ(thrust.Update(0.05f, in, Shipped(), nullptr).hold, 3);
    thrust.Update(0.05f, in, Shipped(), nullptr);
    EXPECT_EQ(thrust.Update(0.05f, in, Shipped(), nullptr).hold, 3);
    EXPECT_EQ(thrust.stuckTimer, -1.0f);
    EXPECT_EQ(thrust.stuckAccumulator, 0.0f);
    EXPECT_EQ(thrust.Update(0.05f, in, Shipped(), nullptr).hold, 0);

    // A turn the way-clear check reports blocked: the ship, still under 0.4 m/s astern, starts
    // backing off, and the flip holds for 1 s.
    in.blockedLevel = 1;
    in.forwardSpeed = 0.0f;
    const NavigatorThrust::Output out = thrust.Update(0.05f, in, Shipped(), nullptr);
    EXPECT_TRUE(thrust.reversing);
    EXPECT_TRUE(out.flipped);
    EXPECT_GE(out.evasion1, 0.5f);
    EXPECT_GE(out.evasion2, 0.5f);
    EXPECT_NEAR(thrust.reversingHold, 1.0f, 1e-6f);
    // Backing off, no forward thrust is given, and the back-off is not started again.
    in.currentThrust = 0.0f;
    const NavigatorThrust::Output backing = thrust.Update(0.05f, in, Shipped(), nullptr);
    EXPECT_LE(backing.thrust, 0.0f);
    EXPECT_FALSE(backing.flipped);
}

TEST(NavigatorThrustTest, DangerRisesAfterHalfASecondAndRaisesTheFirstEvasionValue) {
    NavigatorThrust thrust;
    NavigatorThrust::Input in = Ahead();
    // A clearance of one beam is full danger.
    in.clearance = 10.0f;
    in.beam = 10.0f;
    for (int32_t i = 0; i < 9; ++i)
        thrust.Update(0.05f, in, Shipped(), nullptr);
    EXPECT_EQ(thrust.dangerLevel, 0.0f);
    thrust.Update(0.05f, in, Shipped(), nullptr);
    const NavigatorThrust::Output out = thrust.Update(0.05f, in, Shipped(), nullptr);
    // The rise timer reached 1 in the tenth frame; from then the level climbs 2 per second.
    EXPECT_NEAR(thrust.dangerLevel, 0.2f, 1e-5f);
    EXPECT_NEAR(out.evasion1, 0.4f, 1e-5f);
}

TEST(NavigatorThrustTest, DangerFallsOnlyAfterASecondClearAndThenAtOnePerSecond) {
    NavigatorThrust thrust;
    NavigatorThrust::Input in = Ahead();
    in.beam = 10.0f;
    in.clearance = 10.0f;
    // Quarter-second frames: the rise timer is full in the second, the level at 1 by the third.
    for (int32_t i = 0; i < 4; ++i)
        thrust.Update(0.25f, in, Shipped(), nullptr);
    ASSERT_FLOAT_EQ(thrust.dangerLevel, 1.0f);
    // Ten beams clear: no danger. The level holds for three frames while the fall timer fills, then
    // falls 0.25 a frame.
    in.clearance = 100.0f;
    const float expected[] = {1.0f, 1.0f, 1.0f, 0.75f, 0.5f};
    for (const float level : expected) {
        thrust.Update(0.25f, in, Shipped(), nullptr);
        EXPECT_FLOAT_EQ(thrust.dangerLevel, level);
    }
}

} // namespace

// The formation caps of a frame, worked by hand.
TEST(NavigatorSpeedTest, ALeaderKeepsToItsSlowestShipAndItsRudderToWhatTheOthersCanTurnWith) {
    struct Case {
        float multiplier, formationSpeed, slowest, maxSpeed, ownTurn, otherTurn;
        float expectedMultiplier, expectedCap;
    };
    const Case cases[] = {
        // The slowest member's 8 of 16 halves it; 300 over 1.2 x 200 is beyond 1.
        {1.0f, 12.0f, 8.0f, 16.0f, 300.0f, 200.0f, 0.5f, 1.0f},
        // The formation's own 6 is lower still; 216 / 240.
        {1.0f, 6.0f, 8.0f, 16.0f, 216.0f, 200.0f, 0.375f, 0.9f},
        // A lower command factor stays; 150 / 240 is held at 0.75.
        {0.3f, 12.0f, 8.0f, 16.0f, 150.0f, 200.0f, 0.3f, 0.75f},
        // Other members below 100 count as 100: 96 / 120.
        {1.0f, 20.0f, 20.0f, 16.0f, 96.0f, 50.0f, 1.0f, 0.8f},
    };
    for (const Case& c : cases) {
        const NavigatorSpeed::Caps caps =
            NavigatorSpeed::LeaderCaps(c.multiplier, c.formationSpeed, c.slowest, c.maxSpeed, c.ownTurn, c.otherTurn);
        EXPECT_NEAR(caps.multiplier, c.expectedMultiplier, 1e-5f) << c.formationSpeed << " " << c.ownTurn;
        EXPECT_NEAR(caps.cap, c.expectedCap, 1e-5f) << c.formationSpeed << " " << c.ownTurn;
    }
}

TEST(NavigatorSpeedTest, AFollowerMayRunAQuarterBeyondItsTopSpeedAndTurnHarderThanFull) {
    struct Case {
        float multiplier, formationSpeed, maxSpeed, ownTurn, largestTurn;
        float expectedMultiplier, expectedCap;
    };
    const Case cases[] = {
        // (10 + 6.7042103) / 10 is held at 1.25; own 300 of the largest 300: min(1.25, 1.5).
        {2.0f, 10.0f, 10.0f, 300.0f, 300.0f, 1.25f, 1.25f},
        // (5 + 6.7042103) / 10; own 220: min(1.25 x 300 / 220, 1.1).
        {2.0f, 5.0f, 10.0f, 220.0f, 300.0f, 1.17042103f, 1.1f},
        // (2 + 6.7042103) / 10 is raised to 1, below the frame's own 1.1; a small turn gives 1.
        {1.1f, 2.0f, 10.0f, 150.0f, 300.0f, 1.0f, 1.0f},
        // The command's slower wish stays.
        {0.4f, 10.0f, 10.0f, 300.0f, 300.0f, 0.4f, 1.25f},
    };
    for (const Case& c : cases) {
        const NavigatorSpeed::Caps caps =
            NavigatorSpeed::FollowerCaps(c.multiplier, c.formationSpeed, c.maxSpeed, c.ownTurn, c.largestTurn);
        EXPECT_NEAR(caps.multiplier, c.expectedMultiplier, 1e-5f) << c.formationSpeed << " " << c.ownTurn;
        EXPECT_NEAR(caps.cap, c.expectedCap, 1e-5f) << c.formationSpeed << " " << c.ownTurn;
    }
}

namespace {

TEST(NavigatorThrustTest, TheRudderFallsIntoOneOfFiveSectorsCountedFromTheOtherSideGoingAstern) {
    struct Case {
        float rudder;
        bool ahead;
        int32_t sector;
    } cases[] = {{0.7f, true, 0},   {0.65f, true, 1},  {0.3f, true, 1},  {0.25f, true, 2}, {0.0f, true, 2},
                 {-0.25f, true, 3}, {-0.65f, true, 4}, {0.7f, false, 4}, {-0.3f, false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(NavigatorThrust::RudderSector(c.rudder, c.ahead), c.sector) << c.rudder << " " << c.ahead;
}

// A ship ahead at 5 m/s on course (rudder 0: sectors 2 and 3 of a row); frames of 1 s, so that the
// rate limit lets the wanted values through.
struct SectorFixture : ::testing::Test {
    NavigatorThrust::Input Frame() {
        NavigatorThrust::Input in = Ahead();
        in.sectors = &sectors;
        return in;
    }
    NavigatorThrust thrust;
    NavigatorThrust::SectorTable sectors{};
    const int ship1 = 0;
    const int ship2 = 0;
};

TEST_F(SectorFixture, ABlockedSectorTurnsForItsWayRoundAndASlowShipMetAfreshCountsAsStuck) {
    // The ahead row's sector 3 holds a ship of 0.5 m/s whose way round lies 0.2 rad to starboard.
    sectors[3] = {true, 0.2f, &ship1, 0.5f, false};
    NavigatorThrust::Output out = thrust.Update(1.0f, Frame(), Shipped(), nullptr);
    EXPECT_NEAR(out.rudder, -0.2f / 0.35f, 1e-6f);
    EXPECT_EQ(out.hold, 3);
    EXPECT_FLOAT_EQ(out.evasion1, 1.5f);
    EXPECT_FLOAT_EQ(out.evasion2, 1.5f);
    // Stuck for 1 s: no thrust ahead; the accumulator grows by 2 - 0.5.
    EXPECT_FLOAT_EQ(thrust.stuckTimer, 1.0f);
    EXPECT_FLOAT_EQ(thrust.stuckAccumulator, 1.5f);
    EXPECT_FLOAT_EQ(out.thrust, 0.0f);
    // The same ship in the same sector adds nothing; in the next sector it is met afresh.
    thrust.Update(0.05f, Frame(), Shipped(), nullptr);
    EXPECT_FLOAT_EQ(thrust.stuckAccumulator, 1.5f);
    sectors[3] = {};
    sectors[2] = {true, 0.2f, &ship1, 0.5f, false};
    thrust.Update(0.05f, Frame(), Shipped(), nullptr);
    EXPECT_FLOAT_EQ(thrust.stuckAccumulator, 3.0f);
    // A ship of 3 m/s sets the timer but adds nothing.
    sectors[2] = {true, 0.2f, &ship2, 3.0f, false};
    thrust.stuckTimer = 0.5f;
    thrust.Update(0.05f, Frame(), Shipped(), nullptr);
    EXPECT_FLOAT_EQ(thrust.stuckTimer, 1.0f);
    EXPECT_FLOAT_EQ(thrust.stuckAccumulator, 3.0f);
}

TEST_F(SectorFixture, LandInTheWayHoldsTheThrustToWhatTheTurnRoundItAllowsAndAShutWayBacksOff) {
    // Land in sector 2, its way round 50 degrees off: at full danger that counts as 75, whose least
    // thrust is 0.3 + 0.7 x 15/80 = 0.43125; the rudder hard over to starboard.
    sectors[2] = {true, 50.0f * kThrustDeg, nullptr, 0.0f, false};
    NavigatorThrust::Output out = thrust.Update(1.0f, Frame(), Shipped(), nullptr);
    EXPECT_NEAR(out.thrust, 0.43125f, 1e-5f);
    EXPECT_FLOAT_EQ(out.rudder, -1.0f);
    EXPECT_FLOAT_EQ(thrust.stuckTimer, -1.0f);
    EXPECT_FALSE(thrust.reversing);
    // The astern row is not the one of a ship moving ahead.
    NavigatorThrust open;
    sectors = {};
    sectors[8] = {true, 50.0f * kThrustDeg, nullptr, 0.0f, false};
    EXPECT_EQ(open.Update(1.0f, Frame(), Shipped(), nullptr).hold, 0);
    // Going astern at 3 m/s it is: sector 4 - 2 of the astern row, so feelers 8 and 9.
    NavigatorThrust::Input astern = Frame();
    astern.travelMode = NavigatorThrust::kAstern;
    astern.forwardSpeed = -3.0f;
    EXPECT_EQ(open.Update(1.0f, astern, Shipped(), nullptr).hold, 3);
    // So it is for a ship bound ahead that still makes way astern.
    NavigatorThrust drifting;
    NavigatorThrust::Input back = Frame();
    back.forwardSpeed = -3.0f;
    EXPECT_EQ(drifting.Update(1.0f, back, Shipped(), nullptr).hold, 3);
    // All four inner sectors ahead shut while the ship still runs at them: no thrust ahead, and it
    // starts backing off.
    NavigatorThrust shut;
    sectors = {};
    for (size_t i = 1; i <= 4; ++i)
        sectors[i] = {true, 0.0f, nullptr, 0.0f, false};
    out = shut.Update(1.0f, Frame(), Shipped(), nullptr);
    EXPECT_FLOAT_EQ(out.thrust, 0.0f);
    EXPECT_FLOAT_EQ(out.evasion2, 1.5f);
    EXPECT_TRUE(shut.reversing);
}

} // namespace
