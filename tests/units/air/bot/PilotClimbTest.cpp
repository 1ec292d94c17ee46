// The pilot's steering helper: the gain of the approach, the altitude holds (towards a height, and
// towards one that rises with the distance still to fly), turning to a point, the climb angle to a
// point, circling a point and the flight-level request.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/PlaneGlobals.h"
#include "units/air/bot/AltitudeSeparation.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotControls.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/bot/PilotSteeringHelper.h"

#include <gtest/gtest.h>

#include <cmath>

class PilotClimbTest : public PilotBotTest {
protected:
    // A helper bound to a bare command of the plane.
    struct Bound {
        Bound(MPlane* plane) : command(99, plane, nullptr, nullptr), steer(plane, 100.0f) { steer.Bind(command); }
        PilotBotCmd command;
        PilotSteeringHelper steer;
        PilotControls& s() { return command.controls; }
    };
};

TEST_F(PilotClimbTest, TheApproachGainIsStrongLowAndNearAndWeakHighAndFar) {
    const struct {
        float height;
        float distance;
        float gain;
    } cases[] = {
        {1000.0f, 1500.0f, 1.6f},  // c 400 over e 500
        {1350.0f, 3000.0f, 0.35f}, // c 50 over e 2000
        {950.0f, 3000.0f, 0.975f}, // c 450 over e 2000: half way
        {3000.0f, 0.0f, 1.6f},     // high above, on top of it: c 50 over e 50
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ApproachClimbGain(c.height, c.distance), c.gain, 1e-4f) << c.height << " at " << c.distance;
}

TEST_F(PilotClimbTest, TheFlightPathClimbsAndSinksByTheClassAnglesAndHoldsLevelOnTheHeight) {
    const sPilotTuning::sGeneral& general = GetPlaneGlobals()->pilot.general;
    ASSERT_EQ(general.climbDist, 400.0f);
    ASSERT_EQ(general.dropDist, 300.0f);
    ASSERT_EQ(GetPlaneGlobals()->dynamics.ceiling, 3000.0f);
    const float climb = cls->reducedClimbAngle;
    const float drop = cls->dropAngle;
    ASSERT_GT(climb, 0.0f);
    ASSERT_GT(drop, 0.0f);
    const struct {
        float height;
        float target;
        float rate;
        float angle;
    } cases[] = {
        {500.0f, 500.0f, 1.0f, 0.0f},
        // 10 m to climb at rate 1: e 10 over "ClimbDist" 400.
        {500.0f, 510.0f, 1.0f, 0.025f * climb},
        // Rate 0 asks for nothing either way.
        {500.0f, 5000.0f, 0.0f, 0.0f},
        {500.0f, -5000.0f, 0.0f, 0.0f},
        {500.0f, 5000.0f, 1.0f, climb},
        // Rate 0.5: e = 0.75 x 2450, the share clamped to the rate.
        {500.0f, 5000.0f, 0.5f, 0.5f * climb},
        // 200 m down at rate 1: 200 over "DropDist" 300.
        {500.0f, 300.0f, 1.0f, -2.0f / 3.0f * drop},
        {500.0f, -5000.0f, 1.0f, -drop},
        // Above the ceiling less 50 m the plane comes down to it: 40 m over 300.
        {2990.0f, 1e7f, 1.0f, -40.0f / 300.0f * drop},
    };
    for (const auto& c : cases) {
        MPlane* plane = AddFighter({0.0f, c.height, 0.0f});
        Bound b(plane);
        b.steer.HoldAltitude(c.target, c.rate);
        EXPECT_EQ(b.s().verticalMode, 2);
        EXPECT_NEAR(b.s().desiredPitch, c.angle, 1e-4f) << c.height << " to " << c.target << " at rate " << c.rate;
    }
    // A height that is not a number levels the plane rather than steering it anywhere.
    Bound b(AddFighter({0.0f, 500.0f, 0.0f}));
    b.steer.HoldAltitude(NAN, 1.0f);
    EXPECT_EQ(b.s().desiredPitch, 0.0f);
}

TEST_F(PilotClimbTest, ThePitchForAnAltitudeIsTheClassAngleShareWithoutSteering) {
    const float climb = cls->reducedClimbAngle;
    const float drop = cls->dropAngle;
    MPlane* plane = AddFighter({0.0f, 500.0f, 0.0f});
    Bound b(plane);
    const int32_t mode = b.s().verticalMode;
    const float before = b.s().desiredPitch;
    EXPECT_NEAR(b.steer.PitchForAltitude(700.0f), 0.5f * climb, 1e-5f);
    EXPECT_NEAR(b.steer.PitchForAltitude(2000.0f), climb, 1e-5f);
    EXPECT_NEAR(b.steer.PitchForAltitude(350.0f), -0.5f * drop, 1e-5f);
    // Far below, the share stops at 1.5 drop angles.
    EXPECT_NEAR(b.steer.PitchForAltitude(-100.0f), -1.5f * drop, 1e-5f);
    EXPECT_EQ(b.s().verticalMode, mode);
    EXPECT_EQ(b.s().desiredPitch, before);
}

TEST_F(PilotClimbTest, FarFromTheTargetTheHeightRisesUpToTheSquadronsTravelAltitude) {
    MPlane* plane = AddFighter({0.0f, 500.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    squadron->travelAltitude = 2000.0f;
    Bound near(plane), far(plane), capped(plane);
    // Within the reference distance: the height itself.
    near.steer.HoldAltitudeAhead(500.0f, 1000.0f, 800.0f, 1.0f);
    EXPECT_NEAR(near.s().desiredPitch, 0.0f, 1e-6f);
    // 2 km beyond it the plane wants 2000 x tan("DropAngle") higher: enough to dive there at the
    // class's drop angle.
    // With a climb distance of 100 km the climb is that height's share of it.
    GetPlaneGlobals()->pilot.general.climbDist = 100000.0f;
    far.steer.HoldAltitudeAhead(500.0f, 1000.0f, 3000.0f, 1.0f);
    EXPECT_NEAR(far.s().desiredPitch, cls->reducedClimbAngle * 2000.0f * std::tan(cls->dropAngle) / 100000.0f, 1e-6f);
    // The squadron's travel altitude caps it: a squadron at 500 m stays level.
    squadron->travelAltitude = 500.0f;
    capped.steer.HoldAltitudeAhead(500.0f, 1000.0f, 3000.0f, 1.0f);
    EXPECT_NEAR(capped.s().desiredPitch, 0.0f, 1e-6f);
}

TEST_F(PilotClimbTest, ThePlaneTurnsToACompassHeadingAndClimbsAtMostAtTheClassAngle) {
    MPlane* plane = AddFighter({100.0f, 500.0f, 100.0f});
    const struct {
        float x;
        float z;
        float heading;
    } points[] = {
        {100.0f, 900.0f, 0.0f},
        {900.0f, 100.0f, 1.5707964f},
        {100.0f, -900.0f, 3.1415927f},
        // West is three quarters round, not a quarter back.
        {-900.0f, 100.0f, 4.712389f},
        {-900.0f, 1100.0f, 5.497787f},
    };
    for (const auto& p : points) {
        Bound b(plane);
        b.steer.TurnToPoint(p.x, p.z);
        EXPECT_EQ(b.s().lateralMode, 2);
        EXPECT_NEAR(b.s().desiredHeading, p.heading, 1e-5f) << p.x << ", " << p.z;
    }
    Bound down(plane), up(plane);
    // 100 m down over 1 km: about 0.0997 rad nose down, not limited.
    down.steer.SetClimbAngle(-100.0f, 1000.0f);
    EXPECT_NEAR(down.s().desiredPitch, -0.0996687f, 1e-5f);
    up.steer.SetClimbAngle(1000.0f, 10.0f);
    EXPECT_NEAR(up.s().desiredPitch, cls->climbAngleAtLevelFlight, 1e-5f);
    EXPECT_LT(cls->climbAngleAtLevelFlight, 1.56f);
}

TEST_F(PilotClimbTest, OnTheCircleThePlaneFliesAlongItOutsideItJoinsOnATangent) {
    constexpr float kPi = 3.1415927f;
    const float radius = 100000.0f;
    const cVector3 centre{0.0f, 500.0f, 0.0f};
    // On the circle, north of the centre: a point 0.2 rad ("MoveCircleMinAngle") round it ahead.
    MPlane* on = AddFighter({0.0f, 500.0f, radius}, -kPi / 2.0f);
    Bound left(on), right(on);
    EXPECT_NEAR(left.steer.FollowCircle(centre, radius, true), 0.0f, 0.05f);
    EXPECT_NEAR(left.s().desiredHeading, -kPi / 2.0f - 0.1f, 1e-4f);
    right.steer.FollowCircle(centre, radius, false);
    EXPECT_NEAR(right.s().desiredHeading, kPi / 2.0f + 0.1f, 1e-4f);

    // At 1.2 radii and beyond: along the tangent, which touches asin(1 / 1.2) off the centre.
    const float r = 2000.0f;
    MPlane* out = AddFighter({0.0f, 500.0f, 1.2f * r});
    Bound joinLeft(out), joinRight(out);
    cVector3 aim{0.0f, 77.0f, 0.0f};
    EXPECT_NEAR(joinLeft.steer.FollowCircle(centre, r, true, &aim), 0.2f * r, 0.05f);
    EXPECT_NEAR(joinLeft.s().desiredHeading, -kPi + std::asin(1.0f / 1.2f), 1e-4f);
    // The point steered for lies on the tangent, at the tangent's length.
    EXPECT_NEAR(std::hypot(aim.x, aim.z - 1.2f * r), r * std::sqrt(1.44f - 1.0f), 0.5f);
    EXPECT_EQ(aim.y, 77.0f);
    joinRight.steer.FollowCircle(centre, r, false);
    EXPECT_NEAR(joinRight.s().desiredHeading, kPi - std::asin(1.0f / 1.2f), 1e-4f);

    // On the centre nothing is asked.
    MPlane* middle = AddFighter({0.0f, 500.0f, 0.0f});
    Bound none(middle);
    const int32_t mode = none.s().lateralMode;
    EXPECT_EQ(none.steer.FollowCircle(centre, r, true), r);
    EXPECT_EQ(none.s().lateralMode, mode);
}

TEST_F(PilotClimbTest, WithinThreeKilometresThePlaneAsksForAFlightLevelWeightedByTheDistance) {
    MPlane* plane = AddFighter({0.0f, 500.0f, 0.0f});
    Bound b(plane);
    const cVector3 point{0.0f, 500.0f, 2100.0f};
    const size_t before = AltitudeSeparation::Get().Size();
    b.steer.SetFlightLevelRequest(2100.0f, point);
    EXPECT_NEAR(b.steer.flightLevelWeight, 0.5f, 1e-6f);
    EXPECT_EQ(AltitudeSeparation::Get().Size(), before + 1);
    b.steer.SetFlightLevelRequest(1000.0f, point);
    EXPECT_EQ(b.steer.flightLevelWeight, 1.0f);
    b.steer.SetFlightLevelRequest(3000.0f, point);
    EXPECT_EQ(b.steer.flightLevelWeight, -1.0f);
    EXPECT_EQ(AltitudeSeparation::Get().Size(), before);
    b.steer.SetFlightLevelRequest(-1.0f, point);
    EXPECT_EQ(b.steer.flightLevelWeight, -1.0f);
    // Alone, the plane keeps the height it wants.
    b.steer.SetFlightLevelRequest(500.0f, point);
    EXPECT_NEAR(b.steer.FlightLevelHeight(point), 500.0f, 1e-3f);
    b.steer.SetFlightLevelRequest(5000.0f, point);
}
