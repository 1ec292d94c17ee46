// A formation follower holding its station: the turn towards the station line, the speed ratio
// and the heading and ratio of a frame, ahead, astern and turning round.
#include "ai/ship/StationKeeping.h"

#include "ai/ship/NavigatorHelm.h"
#include "ai/ship/NavigatorSteering.h"
#include "core/math/Scalar.h"

#include <gtest/gtest.h>

namespace {

TEST(StationKeepingTest, TheTurnTowardsTheLineGrowsWithTheCrossErrorAndStopsTenDegreesPastTheStation) {
    // Beam 12, turning reference 400: a third of a beam (4) is no error; beyond it the error less
    // min(2.5 beams, 0.8 of it) is the run r, and the turn acos((400 - r) / 400).
    struct Case {
        float cross, along, turn;
    } cases[] = {
        {4.0f, 0.0f, 0.0f},
        // x = 0.5, r = 0.1 (the 0.8 share): acos(399.9 / 400).
        {4.5f, 0.0f, 0.0223611f},
        // x = 96, r = 66 (the 2.5 beams): acos(0.835); the station within 1 along: no cap.
        {100.0f, 0.5f, 0.5826635f},
        {-100.0f, 200.0f, 0.5826635f},
        // 400 along: atan(100 / 400) + 10 degrees.
        {100.0f, 400.0f, 0.4195116f},
        // r = 466 beyond the reference: 80 degrees.
        {500.0f, 0.0f, 1.3962634f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StationKeeping::TurnAngle(c.cross, c.along, 12.0f, 400.0f), c.turn, 2e-6f)
            << c.cross << " " << c.along;
}

TEST(StationKeepingTest, TheSpeedRatioIsTheLeadersBeyondItsDeadBandPlusTheAlongErrorBeyondItsZone) {
    // Reference speed 15; the stopping run b = 75 (15^2 / (2 x 1.5)).
    struct Case {
        float leaderSpeed, along, length, ratio;
    } cases[] = {
        // 8/15 = 0.5333 -> (0.5333 - 0.1) / 0.9 = 0.4815; 80 along, zone 50: + 30/75.
        {8.0f, 80.0f, 120.0f, 0.8814815f},
        // Astern: -0.4 -> -0.3333; zone a third of 300 = 100, 100 beyond it behind: -100/75.
        {-6.0f, -200.0f, 300.0f, -1.6666667f},
        // Faster than the reference: 1.
        {30.0f, 0.0f, 120.0f, 1.0f},
        // Within the dead band, 3 behind the zone: -0.04, below 0.05: none.
        {1.0f, -53.0f, 120.0f, 0.0f},
        // Deep in the band (0.05) the leader's speed is none at all, not 0.05 short of the band.
        {0.75f, 0.0f, 120.0f, 0.0f},
        // Just beyond the band: 0.16 -> 0.0667 counts, 0.1067 -> 0.0074 does not.
        {2.4f, 0.0f, 120.0f, 0.0666667f},
        {1.6f, 0.0f, 120.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StationKeeping::SpeedRatio(c.leaderSpeed, 15.0f, c.along, c.length, 75.0f), c.ratio, 2e-6f)
            << c.leaderSpeed << " " << c.along;
}

// A follower at the origin on a leader's course due north (+z).
StationKeeping::Input Follower(const cVector2& station, float leaderSpeed, bool ahead, float heading = 0.0f) {
    StationKeeping::Input in;
    in.station = station;
    in.leaderHeading = 0.0f;
    in.leaderDirection = {0.0f, 1.0f};
    in.leaderSpeed = leaderSpeed;
    in.ahead = ahead;
    in.heading = heading;
    in.length = 120.0f;
    in.beam = 12.0f;
    in.turnSpeed = 400.0f;
    in.referenceSpeed = 15.0f;
    in.retardation = 1.5f;
    return in;
}

TEST(StationKeepingTest, TheFollowerTurnsTowardsTheStationLineOnTheSideItLiesAheadAndAstern) {
    StationKeeping keeping;
    // The station 100 to starboard: the heading turns up by acos(0.835), the ratio 0.4815 grows by
    // what the turn takes off the way along the course (/ 0.835).
    StationKeeping::Output out = keeping.Step(Follower({100.0f, 0.5f}, 8.0f, true));
    EXPECT_EQ(out.travelMode, StationKeeping::kAhead);
    EXPECT_NEAR(out.crossError, 100.0f, 1e-4f);
    EXPECT_NEAR(out.alongError, 0.5f, 1e-4f);
    EXPECT_NEAR(AngleDiff(out.desiredHeading, 0.5826635f), 0.0f, 2e-6f);
    EXPECT_NEAR(out.ratio, 0.5766245f, 2e-6f);
    // To port: the heading turns down.
    StationKeeping port;
    out = port.Step(Follower({-100.0f, 0.5f}, 8.0f, true));
    EXPECT_NEAR(AngleDiff(out.desiredHeading, -0.5826635f), 0.0f, 2e-6f);
    // Astern the ship travels south: the station to the east is reached by a travel heading east
    // of south (pi - acos(0.835)); the ratio -0.3333 stays within [-0.625, -0.25].
    StationKeeping astern;
    out = astern.Step(Follower({100.0f, -0.5f}, -6.0f, false));
    EXPECT_EQ(out.travelMode, StationKeeping::kAstern);
    EXPECT_NEAR(AngleDiff(out.desiredHeading, 2.5589291f), 0.0f, 2e-6f);
    EXPECT_NEAR(out.ratio, -0.3333333f, 2e-6f);
    // A stopped leader: ahead the follower still makes a quarter, astern at least a quarter back.
    StationKeeping slow;
    EXPECT_FLOAT_EQ(slow.Step(Follower({0.0f, 0.0f}, 0.0f, true)).ratio, 0.25f);
    EXPECT_FLOAT_EQ(slow.Step(Follower({0.0f, 0.0f}, 0.0f, false)).ratio, -0.25f);
    EXPECT_FLOAT_EQ(slow.Step(Follower({0.0f, 0.0f}, -20.0f, false)).ratio, -0.625f);
}

TEST(StationKeepingTest, ATurnOfMoreThanTenDegreesSpeedsTheShipUpUntilItsHeadingIsWithinFifteen) {
    // 10 to starboard: x = 6, r = 1.2, a turn of acos(398.8 / 400) = 4.4 degrees; too small to count
    // as a turn, so the ratio is the leader's 0.4815 as it is.
    constexpr float kSmall = 0.0774790f;
    StationKeeping keeping;
    StationKeeping::Output out = keeping.Step(Follower({10.0f, 0.0f}, 8.0f, true));
    EXPECT_NEAR(out.desiredHeading, kSmall, 2e-6f);
    EXPECT_NEAR(out.ratio, 0.4814815f, 2e-6f);
    EXPECT_FALSE(keeping.turning);
    // Started by a large error, the turn goes on while the ship is 17 degrees off the course: the
    // ratio makes up for the angle (/ 0.997)...
    keeping.Step(Follower({100.0f, 0.0f}, 8.0f, true));
    EXPECT_TRUE(keeping.turning);
    out = keeping.Step(Follower({10.0f, 0.0f}, 8.0f, true, 0.3f));
    EXPECT_NEAR(AngleDiff(out.desiredHeading, kSmall), 0.0f, 2e-6f);
    EXPECT_NEAR(out.ratio, 0.4829303f, 2e-6f);
    EXPECT_TRUE(keeping.turning);
    // ...and ends once it is within 15.
    EXPECT_NEAR(keeping.Step(Follower({10.0f, 0.0f}, 8.0f, true, 0.25f)).ratio, 0.4814815f, 2e-6f);
    EXPECT_FALSE(keeping.turning);
}

TEST(StationKeepingTest, AFollowerFacingTheOtherWayTurnsRoundAtHalfSpeedUntilWithinFifteenDegrees) {
    StationKeeping keeping;
    StationKeeping::Output out = keeping.Step(Follower({100.0f, 0.0f}, 8.0f, true, 3.0f));
    EXPECT_TRUE(keeping.turningOver);
    EXPECT_FLOAT_EQ(out.desiredHeading, 0.0f);
    EXPECT_FLOAT_EQ(out.ratio, 0.5f);
    // Past 90 degrees the state holds: 17 degrees off it still turns round.
    out = keeping.Step(Follower({100.0f, 0.0f}, 8.0f, true, 0.3f));
    EXPECT_FLOAT_EQ(out.ratio, 0.5f);
    out = keeping.Step(Follower({100.0f, 0.0f}, 8.0f, true, 0.25f));
    EXPECT_FALSE(keeping.turningOver);
    EXPECT_NEAR(AngleDiff(out.desiredHeading, 0.5826635f), 0.0f, 2e-6f);
    // Astern the stern is brought round with half speed back.
    StationKeeping astern;
    out = astern.Step(Follower({100.0f, 0.0f}, -6.0f, false, 3.0f));
    EXPECT_NEAR(AngleDiff(out.desiredHeading, kPi), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(out.ratio, -0.5f);
}

TEST(StationKeepingTest, TheHelmTakesTheFormationsTravelModeOnceTheHoldHasRunOutAndRuns1500) {
    NavigatorSteering steering;
    NavigatorHelm helm{steering, nullptr};
    EXPECT_TRUE(helm.KeepStation(0.5f, Follower({100.0f, 0.5f}, 8.0f, true)));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_FLOAT_EQ(helm.distanceToRun, 1500.0f);
    EXPECT_NEAR(helm.stationRatio, 0.5766245f, 2e-6f);
    EXPECT_NEAR(AngleDiff(helm.desiredHeading, 0.5826635f), 0.0f, 2e-6f);
    // The formation goes astern: the change waits for the hold of 1 s.
    EXPECT_FALSE(helm.KeepStation(0.5f, Follower({100.0f, -0.5f}, -6.0f, false)));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    EXPECT_FALSE(helm.KeepStation(0.4f, Follower({100.0f, -0.5f}, -6.0f, false)));
    EXPECT_TRUE(helm.KeepStation(0.2f, Follower({100.0f, -0.5f}, -6.0f, false)));
    EXPECT_EQ(helm.travelMode, NavigatorHelm::kAstern);
}

} // namespace
