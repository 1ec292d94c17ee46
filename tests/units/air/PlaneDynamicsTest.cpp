// The flight model on a plain flight record: the forces of the air, ground and water steps, the
// integrator's rules, the transform step, and the hostile classes and steps.
#include "PlaneFixture.h"

#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneMotion.h"

#include <cmath>

namespace {

constexpr float kG = 9.81f;

// A flight record level at the height with the dynamics of the class flying at the speed.
struct Flyer {
    Flyer(const MPlaneClass* cls, float height, float speed) : dynamics(&state, cls) {
        state.matrix.SetTranslation({0.0f, height, 0.0f});
        state.previousMatrix = state.matrix;
        dynamics.Reset();
        dynamics.SetForwardSpeed(speed);
    }
    void Air(float dt) {
        state.previousMatrix = state.matrix;
        dynamics.AirStep(dt);
        dynamics.IntegrateTransform(dt);
    }
    MPlaneFlightState state;
    MPlaneDynamics dynamics;
};

} // namespace

TEST_F(PlaneTest, AirStepForces) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    // At the level-flight speed, level, lift equals gravity: no vertical acceleration.
    {
        Flyer f(cls.Get(), 500.0f, cls->GetStallSpeed());
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->force.y, 0.0f, 1e-3f);
    }
    // Below it the lift falls with the square of the speed ratio.
    {
        Flyer f(cls.Get(), 500.0f, 0.5f * cls->GetStallSpeed());
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->force.y, 0.25f * kG - kG, 1e-3f);
    }
    // A steep descent through the air: the lift factor stops at 2.
    {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        f.dynamics.localVelocity = {0.0f, -150.0f, 70.0f};
        f.dynamics.RefreshWorldValues();
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->force.y, 2.0f * kG - kG, 1e-3f);
    }
    // Thrust stops at 100 whatever the class's acceleration; at rest no drag acts.
    {
        cRefPtr<MPlaneClass> rocket;
        rocket.Attach(MakeClass(std::string(kFighterKeys) + ", Accel = 500"));
        Flyer f(rocket.Get(), 500.0f, 0.0f);
        f.state.pwrF = 1.0f;
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.localVelocity.z, 5.0f, 1e-3f);
    }
    // Above the ceiling the plane is pushed down in proportion to the excess; below it nothing.
    {
        const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
        Flyer high(cls.Get(), d.ceiling + 100.0f, cls->GetStallSpeed());
        high.dynamics.AirStep(0.05f);
        EXPECT_NEAR(high.dynamics.motion->forceInput.y, -kG - 100.0f * d.ceilingForce, 1e-3f);
        Flyer low(cls.Get(), d.ceiling - 100.0f, cls->GetStallSpeed());
        low.dynamics.AirStep(0.05f);
        EXPECT_NEAR(low.dynamics.motion->forceInput.y, -kG, 1e-3f);
    }
}

TEST_F(PlaneTest, StallPushDropsTheNoseAfterTheFirstSecond) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const float slow = 0.9f * cls->GetStallLimitSpeed();
    for (const float flown : {0.5f, 3600.0f}) {
        Flyer f(cls.Get(), 500.0f, slow);
        f.state.planeflown = flown;
        f.dynamics.AirStep(0.05f);
        // A nose-down turn is a negative rate about the plane's x axis.
        if (flown < 1.0f) {
            EXPECT_FLOAT_EQ(f.dynamics.localAngularVelocity.x, 0.0f);
        } else {
            EXPECT_LT(f.dynamics.localAngularVelocity.x, 0.0f);
            EXPECT_GT(f.dynamics.stallFactor, 0.0f);
        }
    }
}

TEST_F(PlaneTest, ClimbAndTurnFollowTheClassValues) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    // Full back stick at speed: the pitch rate reaches PitchSpd and the plane climbs.
    Flyer climb(cls.Get(), 500.0f, cls->travelSpeed);
    climb.state.pwrF = climb.state.pwrInput = 1.0f;
    climb.state.pitchF = 1.0f;
    for (int i = 0; i < 20; ++i)
        climb.Air(0.05f);
    EXPECT_NEAR(climb.dynamics.localAngularVelocity.x, cls->pitchSpd, 0.05f);
    EXPECT_GT(climb.dynamics.V.y, 5.0f);
    // Full right roll: the roll rate reaches RollSpd and the right wing goes down.
    Flyer turn(cls.Get(), 500.0f, cls->travelSpeed);
    turn.state.rollF = 1.0f;
    for (int i = 0; i < 10; ++i)
        turn.Air(0.05f);
    EXPECT_NEAR(turn.dynamics.localAngularVelocity.z, cls->rollSpd, 0.1f);
    EXPECT_LT(PlaneRoll(turn.state.matrix), -0.3f);
    // Banked right and held there, the heading swings right (from +z towards +x).
    turn.state.rollF = 0.0f;
    for (int i = 0; i < 40; ++i)
        turn.Air(0.05f);
    EXPECT_GT(turn.state.matrix.Axis(2).x, 0.1f);
    // The class's climb angles: drag grows with speed, so the slower level-flight speed climbs
    // more steeply than the travel speed.
    EXPECT_GT(cls->climbAngleAtTravelSpeed, 0.0f);
    EXPECT_GT(cls->climbAngleAtLevelFlight, cls->climbAngleAtTravelSpeed);
    EXPECT_FLOAT_EQ(cls->reducedClimbAngle, 0.6f * cls->climbAngleAtLevelFlight);
    EXPECT_GT(cls->turnRadius, 0.0f);
    EXPECT_GE(cls->turnCircleRadius, GetPlaneGlobals()->pilot.general.minTurnCircle);
}

TEST_F(PlaneTest, WaterStepBuoyancyAndWaterFill) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    struct Case {
        float depth, fill, expectedLift;
    };
    const float deep = std::clamp(std::pow(2.0f, d.water.liftDepthRatio), 1.0f, d.water.liftMax);
    for (const Case& c : {Case{1.0f, 0.0f, deep}, Case{1.0f, 5.0f, 0.5f * deep}, Case{1.0f, 10.0f, 0.0f}}) {
        Flyer f(cls.Get(), 0.0f, 0.0f);
        f.state.planestate = PlaneState::kWater;
        f.state.matrix.SetTranslation({0.0f, cls->swimHeight - c.depth, 0.0f});
        EXPECT_NEAR(f.dynamics.WaterStep(0.05f, c.fill), c.depth, 1e-4f);
        EXPECT_NEAR(f.dynamics.motion->forceInput.y, -kG + c.expectedLift * kG, 1e-3f) << c.fill;
    }
}

TEST_F(PlaneTest, GroundStepBrakesWithAClosedThrottle) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    for (const float power : {0.0f, 0.5f}) {
        Flyer f(cls.Get(), cls->wheelHeight, 5.0f);
        f.state.planestate = PlaneState::kRunway;
        f.state.heightAboveSurface = cls->wheelHeight;
        f.state.pwrF = power;
        f.state.onRunway = true;
        EXPECT_TRUE(f.dynamics.GroundOrAirStep(0.05f, false));
        // The closed throttle brakes with 0.6 x WheelBrake (plus rolling friction); open, only the
        // rolling friction is left.
        const float friction = f.dynamics.motion->friction.z;
        if (power == 0.0f) {
            EXPECT_GE(friction, 0.6f * cls->wheelBrake - 1e-3f);
        } else {
            EXPECT_LT(friction, 0.6f * cls->wheelBrake);
        }
    }
    // Off a runway the ground step is the air step.
    Flyer off(cls.Get(), 100.0f, 50.0f);
    off.state.planestate = PlaneState::kRunway;
    EXPECT_FALSE(off.dynamics.GroundOrAirStep(0.05f, false));
    EXPECT_EQ(off.dynamics.mode, MPlaneDynamics::kModeAir);
}

TEST_F(PlaneTest, MotionIntegratorRules) {
    cMatrix4 level;
    // Damping never reverses a velocity: a sideways roll stops at 0.
    MPlaneMotion motion;
    motion.Begin({}, {0.5f, 0.0f, 0.0f});
    motion.damping.x = -1000.0f;
    motion.friction.x = 1000.0f;
    motion.Integrate(0.05f, level);
    EXPECT_FLOAT_EQ(motion.velocity.x, 0.0f);
    // The speed hold raises the forward speed to the hold speed.
    motion.speedHoldTimer = 1.0f;
    motion.holdSpeed = 60.0f;
    motion.Begin({}, {0.0f, 0.0f, 40.0f});
    motion.Integrate(0.05f, level);
    EXPECT_FLOAT_EQ(motion.velocity.z, 60.0f);
    motion.speedHoldTimer = 0.0f;
    // A blend of 1 turns the velocity fully into the direction and keeps its length.
    motion.Begin({}, {0.0f, 0.0f, 50.0f});
    motion.SetBlend({1.0f, 0.0f, 0.0f}, 1.0f);
    motion.Integrate(0.05f, level);
    EXPECT_NEAR(motion.velocity.x, 50.0f, 1e-3f);
    EXPECT_NEAR(motion.velocity.z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(motion.blendTime, 0.95f);
    // Landed and not sinking: pressed down by a tenth of the speed, the length kept.
    MPlaneMotion landed;
    landed.landed = true;
    landed.Begin({}, {0.0f, 0.0f, 20.0f});
    landed.Integrate(0.05f, level);
    EXPECT_LT(landed.velocity.y, 0.0f);
    EXPECT_NEAR(landed.velocity.Length(), 20.0f, 1e-3f);
}

TEST_F(PlaneTest, TransformStepStaysOrthonormalAndDtZeroKeepsThePreviousMatrix) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    Flyer f(cls.Get(), 500.0f, 100.0f);
    for (int i = 0; i < 100000; ++i) {
        const float t = 0.001f * static_cast<float>(i);
        f.dynamics.Om = {0.7f * std::sin(t), 0.9f * std::cos(1.3f * t), 1.1f * std::sin(0.7f * t + 1.0f)};
        f.state.previousMatrix = f.state.matrix;
        f.dynamics.IntegrateTransform(0.05f);
    }
    const cMatrix4& m = f.state.matrix;
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(m.Axis(a).Length(), 1.0f, 1e-5f);
        for (int b = a + 1; b < 3; ++b)
            EXPECT_NEAR(cVector3::Dot(m.Axis(a), m.Axis(b)), 0.0f, 1e-5f);
    }
    // Right-handed rows as built: right = up x forward.
    EXPECT_NEAR(cVector3::Dot(PlaneCross(m.Axis(1), m.Axis(2)), m.Axis(0)), 1.0f, 1e-5f);
    const cMatrix4 before = f.state.matrix;
    f.state.previousMatrix = before;
    f.dynamics.IntegrateTransform(0.0f);
    EXPECT_EQ(f.state.matrix, before);
    f.dynamics.IntegratePosition(0.0f);
    EXPECT_EQ(f.state.matrix, before);
}

TEST_F(PlaneTest, HostileClassesAndSteps) {
    // A stall speed of 0 and a negative maximum speed fail validation with a report, and a flight
    // step on such a class divides by neither.
    for (const char* extra : {", StallSpd = 0", ", MaxSpd = -1"}) {
        cRefPtr<MPlaneClass> cls;
        cls.Attach(MakeClass(std::string(kFighterKeys) + extra, VehicleKind::Fighter, false));
        EXPECT_FALSE(cls->Validate()) << extra;
        Flyer f(cls.Get(), 500.0f, 80.0f);
        f.state.pwrF = 1.0f;
        for (int i = 0; i < 40; ++i)
            f.Air(0.05f);
        EXPECT_TRUE(std::isfinite(f.dynamics.V.x) && std::isfinite(f.dynamics.V.y) && std::isfinite(f.dynamics.V.z));
        EXPECT_TRUE(std::isfinite(f.state.matrix.Translation().y));
    }
    // dt 0 right after a reset: nothing is divided by it.
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    Flyer f(cls.Get(), 500.0f, 100.0f);
    f.dynamics.AirStep(0.0f);
    EXPECT_FLOAT_EQ(f.dynamics.forwardAcceleration, 0.0f);
    EXPECT_TRUE(std::isfinite(f.dynamics.V.z));
    // At rest the side and climb ratios are 0.
    Flyer still(cls.Get(), 500.0f, 0.0f);
    still.dynamics.RefreshLocalValues();
    EXPECT_FLOAT_EQ(still.dynamics.sideRatio, 0.0f);
    EXPECT_FLOAT_EQ(still.dynamics.climbRatio, 0.0f);
}
