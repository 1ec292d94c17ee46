#include "ai/air/EvaluateAttackTarget.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "units/Vehicle.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A plane stand-in: a position and a velocity.
class MovingEntity : public SEntity {
public:
    MovingEntity(const cVector3& position, const cVector3& velocity) : velocity(velocity) {
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(position);
        SetWorldMatrix(m);
    }
    void GetVelocity(cVector3& out) override { out = velocity; }

private:
    cVector3 velocity;
};

TEST(EvaluateAttackTargetTest, HeadingAwayTurnsBackOnTheSideAsTheFlightGoesOn) {
    struct Case {
        const char* what;
        cVector3 position;
        cVector3 velocity;
        float distance;
        int32_t side;
        float expected;
    };
    // Target at the origin, go-away distance 1000. The plane is north-east of the target at
    // (300, 0, 100) and flies north-east at 100 m/s each way: in 3 s it is at (600, 0, 400), whose away heading is
    // pi/2 - atan2(400, 600) = 0.98279.
    const float away = kHalfPi - std::atan2(400.0f, 600.0f);
    const Case cases[] = {
        // b - a = -300: no turn, unit away direction.
        {"well inside the go-away distance", {300, 0, 100}, {100, 0, 100}, 700.0f, 1, away},
        // b - a = -200 exactly: the goal term is still off.
        {"at the edge of the turn band", {300, 0, 100}, {100, 0, 100}, 800.0f, 1, away},
        // v = 50: turn = pi * 250 / 500 = pi/2 to the given side.
        {"half turn to the right", {300, 0, 100}, {100, 0, 100}, 1050.0f, 1, away + kHalfPi},
        {"half turn to the left", {300, 0, 100}, {100, 0, 100}, 1050.0f, -1, away - kHalfPi + kTwoPi},
        // v >= 300: the heading points back across the target.
        {"far out turns right round", {300, 0, 100}, {100, 0, 100}, 1400.0f, 1, away + kPi},
        {"far beyond is clamped", {300, 0, 100}, {100, 0, 100}, 5000.0f, -1, away + kPi},
        // Due south of the target, flying south: heading pi straight away.
        {"south of the target", {0, 0, -500}, {0, 0, -50}, 0.0f, 1, kPi},
    };
    for (const Case& c : cases) {
        MovingEntity plane(c.position, c.velocity);
        PilotThreatList threats;
        int32_t side = c.side;
        const float heading = EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, c.distance, 1.0f);
        EXPECT_NEAR(heading, c.expected, 1e-4f) << c.what;
        EXPECT_GE(heading, 0.0f) << c.what;
        EXPECT_LT(heading, kTwoPi) << c.what;
    }
}

TEST(EvaluateAttackTargetTest, ScaleStretchesHowFarBeyondThePlaneCounts) {
    // b - a = 100, scale 0.5: v = 50, turn = pi * (50 + 200) / 500.
    MovingEntity plane({0, 0, 1000}, {0, 0, 0});
    PilotThreatList threats;
    int32_t side = 1;
    const float heading = EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 1100.0f, 0.5f);
    EXPECT_NEAR(heading, kHalfPi, 1e-4f);
}

TEST(EvaluateAttackTargetTest, OnTheTargetPointGivesTheDefinedHeading) {
    // A zero away direction: without the turn band the sum is zero, and pi/2 - atan2(0, 0) = pi/2.
    MovingEntity plane({0, 0, 0}, {0, 0, 0});
    PilotThreatList threats;
    int32_t side = 1;
    EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 0.0f, 1.0f), kHalfPi, 1e-5f);
}

// A hostile gun unit of party 1 with a reach of 900 m (so it threatens out to 1000 m) and the
// strength 30, listed among the world's vehicles.
class ThreatWorld {
public:
    ThreatWorld() {
        world.worldObjects = std::make_unique<WorldOperator>();
        threat.party = 1;
        threat.gunRange[0] = 400.0f;
        threat.gunRange[3] = 900.0f;
        threat.gunStrength[0] = 10.0f;
        threat.gunStrength[3] = 20.0f;
        world.worldObjects->JoinTypeList(EntityType::kVehicle, &threat);
    }
    ~ThreatWorld() { world.worldObjects->LeaveTypeList(EntityType::kVehicle, &threat); }
    void Place(const cVector3& at) {
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        threat.SetWorldMatrix(m);
    }

    GameWorld world;
    MVehicle threat;
};

// The plane is 2000 m north of the target at rest (party 0) and heads straight away (north). At
// b - a = -200 there is no turn: the threat's push (length at most 3) is added to the unit away
// vector. At 80 % of the reach the push is two thirds: 2/3 x 30 = 20, scaled by 3 / max(20, 30).
TEST(EvaluateAttackTargetTest, HostileGunsPushThePlaneAway) {
    const struct {
        const char* what;
        float threatX;
        float expected;
    } cases[] = {
        // sum (-2, 1): pi/2 - atan2(1, -2) + 2 pi.
        {"80 % of the reach", 800.0f, kHalfPi - std::atan2(1.0f, -2.0f) + kTwoPi},
        // Full push: (-3, 1).
        {"70 % of the reach", 700.0f, kHalfPi - std::atan2(1.0f, -3.0f) + kTwoPi},
        {"west at 75 %", -750.0f, kHalfPi - std::atan2(1.0f, 2.5f)},
        {"at the edge of the reach", 1000.0f, 0.0f},
    };
    for (const auto& c : cases) {
        ThreatWorld w;
        w.Place({c.threatX, 0, 2000});
        MovingEntity plane({0, 0, 2000}, {0, 0, 0});
        plane.party = 0;
        PilotThreatList threats;
        int32_t side = 1;
        EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 800.0f, 1.0f), c.expected, 1e-4f)
            << c.what;
        EXPECT_EQ(side, 1) << c.what;
    }
}

// In the turn band the plane turns back on the side away from the threat: v = 50 turns pi/2 with
// the goal weight 2.5; the push (length 2) is added along the same line.
TEST(EvaluateAttackTargetTest, TheSideFlipsAwayFromTheThreat) {
    const struct {
        const char* what;
        float threatX;
        int32_t side;
        int32_t sideAfter;
        float expected;
    } cases[] = {
        {"threat east, turning right", 800.0f, 1, -1, 3.0f * kHalfPi},
        {"threat east, turning left", 800.0f, -1, -1, 3.0f * kHalfPi},
        {"threat west, turning left", -800.0f, -1, 1, kHalfPi},
        {"threat west, turning right", -800.0f, 1, 1, kHalfPi},
    };
    // Far out (v = 400) the goal points back south with the weight 4, across the push: (-2, -4).
    {
        ThreatWorld w;
        w.Place({800, 0, 2000});
        MovingEntity plane({0, 0, 2000}, {0, 0, 0});
        plane.party = 0;
        PilotThreatList threats;
        int32_t side = 1;
        EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 1400.0f, 1.0f),
                    kHalfPi - std::atan2(-4.0f, -2.0f), 1e-4f);
    }
    for (const auto& c : cases) {
        ThreatWorld w;
        w.Place({c.threatX, 0, 2000});
        MovingEntity plane({0, 0, 2000}, {0, 0, 0});
        plane.party = 0;
        PilotThreatList threats;
        int32_t side = c.side;
        EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 1050.0f, 1.0f), c.expected, 1e-4f)
            << c.what;
        EXPECT_EQ(side, c.sideAfter) << c.what;
    }
}

// The list is refilled on the first call and then every 21st: a unit that comes into reach later
// pushes only after the next refill.
TEST(EvaluateAttackTargetTest, TheThreatListIsRefilledEveryTwentyFirstCall) {
    ThreatWorld w;
    w.Place({5000, 0, 2000});
    MovingEntity plane({0, 0, 2000}, {0, 0, 0});
    plane.party = 0;
    PilotThreatList threats;
    int32_t side = 1;
    EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 800.0f, 1.0f), 0.0f, 1e-5f);
    w.Place({700, 0, 2000});
    for (int32_t call = 2; call <= 21; ++call)
        EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 800.0f, 1.0f), 0.0f, 1e-5f) << call;
    EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 800.0f, 1.0f),
                kHalfPi - std::atan2(1.0f, -3.0f) + kTwoPi, 1e-4f);
    // Units of the plane's own party never threaten.
    w.threat.party = 0;
    threats.countdown = 0;
    EXPECT_NEAR(EvaluateAttackTarget(threats, {0, 0, 0}, plane, 1000.0f, side, 800.0f, 1.0f), 0.0f, 1e-5f);
}

// A 10 km square playing area: a plane 600 m beyond its east edge is pulled towards the centre by
// (600 + 500) / 60 = 18.3, which outweighs the unit away vector (north).
TEST(EvaluateAttackTargetTest, TheBorderPullsThePlaneBackInside) {
    GameWorld world;
    world.playfield.Setup(kGameModeSingle, {}, 10000.0f, 10000.0f);
    const struct {
        const char* what;
        cVector3 at;
        float expected;
    } cases[] = {
        {"600 m outside", {5600, 0, 0}, kHalfPi - std::atan2(1.0f, -1100.0f / 60.0f) + kTwoPi},
        {"300 m inside", {4700, 0, 0}, kHalfPi - std::atan2(1.0f, -200.0f / 60.0f) + kTwoPi},
        {"beyond the band", {4400, 0, 0}, 0.0f},
    };
    for (const auto& c : cases) {
        MovingEntity plane(c.at, {0, 0, 0});
        PilotThreatList threats;
        int32_t side = 1;
        const cVector3 target{c.at.x, 0, c.at.z - 1000.0f};
        EXPECT_NEAR(EvaluateAttackTarget(threats, target, plane, 1000.0f, side, 0.0f, 1.0f), c.expected, 1e-4f)
            << c.what;
    }
}

} // namespace
