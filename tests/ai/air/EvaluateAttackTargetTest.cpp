#include "ai/air/EvaluateAttackTarget.h"

#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "world/entity/Entity.h"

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

} // namespace
