// The flight model on a plain flight record: the forces of the air, ground and water steps, the
// integrator's rules, the transform step, and the hostile classes and steps.
#include "PlaneFixture.h"

#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneFlightTerms.h"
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

namespace {

void ExpectVector(const cVector3& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

} // namespace

// One step of 0.1 s worked by hand. The plane heads along world +x (rows right (0, 0, -1), up
// (0, 1, 0), forward (1, 0, 0)); the world inputs reach it in its own axes:
//   forward: 50 + 0.1 x 4 (world force (4, 0, 0)) = 50.4, slowed by the damping 0.1 x -10 and the
//            friction 0.1 x 20: 47.4;
//   side:    3, the world damping (0, 0, -2) is +2 along the right axis and may not speed it up,
//            the world friction (0, 0, -5) is 5 along it: 3 - 0.5 = 2.5;
//   up:      -1, pulled towards 0 by the friction 5 x 0.1: -0.5.
// World velocity 2.5 x right - 0.5 x up + 47.4 x forward = (47.4, -0.5, -2.5); acceleration
// (-5, 5, -26) in the plane's axes, (-26, 5, 5) in the world's.
TEST_F(PlaneTest, MotionIntegratorWorkedSteps) {
    cMatrix4 east;
    east.SetAxis(0, {0.0f, 0.0f, -1.0f});
    east.SetAxis(1, {0.0f, 1.0f, 0.0f});
    east.SetAxis(2, {1.0f, 0.0f, 0.0f});
    MPlaneMotion motion;
    motion.Begin({}, {3.0f, -1.0f, 50.0f});
    motion.forceInput = {4.0f, 0.0f, 0.0f};
    motion.damping.z = -10.0f;
    motion.friction.z = 20.0f;
    motion.dampingInput = {0.0f, 0.0f, -2.0f};
    motion.frictionInput = {0.0f, 0.0f, -5.0f};
    motion.friction.y = 5.0f;
    motion.Integrate(0.1f, east);
    ExpectVector(motion.velocity, 2.5f, -0.5f, 47.4f, "local velocity");
    ExpectVector(motion.worldVelocity, 47.4f, -0.5f, -2.5f, "world velocity");
    ExpectVector(motion.acceleration, -5.0f, 5.0f, -26.0f, "local acceleration");
    ExpectVector(motion.worldAcceleration, -26.0f, 5.0f, 5.0f, "world acceleration");

    const cMatrix4 level;
    // Half a blend: the velocity turns half way towards world +x, its length kept, and the blend
    // time runs down by the step.
    MPlaneMotion blend;
    blend.Begin({}, {0.0f, 0.0f, 50.0f});
    blend.SetBlend({1.0f, 0.0f, 0.0f}, 0.5f);
    blend.Integrate(0.1f, level);
    ExpectVector(blend.velocity, 35.35534f, 0.0f, 35.35534f, "half blend");
    EXPECT_NEAR(blend.blendTime, 0.4f, 1e-6f);

    // Landed at 20 m/s: 2 m/s down, rescaled to 20: 20 x (0, -2, 20) / sqrt(404).
    MPlaneMotion landed;
    landed.landed = true;
    landed.Begin({}, {0.0f, 0.0f, 20.0f});
    landed.Integrate(0.1f, level);
    ExpectVector(landed.velocity, 0.0f, -1.990074f, 19.900743f, "pressed down");
    // Slower than 3 m/s it is not pressed.
    landed.Begin({}, {0.0f, 0.0f, 2.5f});
    landed.Integrate(0.1f, level);
    ExpectVector(landed.velocity, 0.0f, 0.0f, 2.5f, "slow landed");

    // On the deck the sink into it goes and the contact with it; without contact the sink stays.
    MPlaneMotion deck;
    deck.Begin({}, {0.0f, -2.0f, 30.0f});
    deck.TouchDeck();
    deck.Integrate(0.1f, level);
    ExpectVector(deck.velocity, 0.0f, 0.0f, 30.0f, "on the deck");
    EXPECT_FALSE(deck.contact);
    deck.Begin({}, {0.0f, -2.0f, 30.0f});
    deck.Integrate(0.1f, level);
    ExpectVector(deck.velocity, 0.0f, -2.0f, 30.0f, "off the deck");
    // Standing on the ground (wheels below it) with no forward speed: no vertical speed either.
    deck.Begin({}, {0.0f, 3.0f, 0.0f});
    deck.groundDepth = 0.2f;
    deck.Integrate(0.1f, level);
    ExpectVector(deck.velocity, 0.0f, 0.0f, 0.0f, "standing");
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

namespace {

// A flyer level at 500 m at the heading, pitch and bank (radians) with the forward speed.
struct Attitude {
    float pitch = 0.0f;
    float bank = 0.0f;
};

void Orient(Flyer& f, const Attitude& a, float speed) {
    f.state.matrix = PlaneMatrixFromAngles({0.0f, a.pitch, a.bank}, {0.0f, 500.0f, 0.0f});
    f.state.previousMatrix = f.state.matrix;
    f.dynamics.SetForwardSpeed(speed);
}

// A sea whose height rises along x by the slope; its normal leans against the slope.
class SlopedSea final : public MPlaneWaterQuery {
public:
    SlopedSea(float base, float slope) : base(base), slope(slope) {}
    float Height(float x, float) const override { return base + slope * x; }
    cVector3 Normal(float, float) const override { return PlaneNormalized({-slope, 1.0f, 0.0f}); }

private:
    float base;
    float slope;
};

} // namespace

// One air step of 0.05 s at 120 m/s (full control authority: planeflown 3600 and speed ratio 3),
// from no rotation. Each rate chases its target at (0.5 e^2 + e + 0.3) x axis acceleration, the
// accelerations being twice the class rates after validation: pitch 2, yaw 1, roll 4.4.
TEST_F(PlaneTest, TurnRatesChaseTheirTargets) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* what;
        Attitude attitude;
        float yawF, pitchF, rollF;
        cVector3 rates; // pitch, yaw, roll
    };
    const Case cases[] = {
        // Banked right (bank -0.5, right wing down): W = -sin(-0.5) x SlideRatio 0.1 x YawSpd 0.5 =
        // 0.0239713; the yaw target -W, e = -0.0239713, rate 0.3242586, step 0.0162129. A negative
        // yaw rate swings the nose from +z towards +x: into the turn.
        {"right bank", {0.0f, -0.5f}, 0.0f, 0.0f, 0.0f, {0.0f, -0.0162129f, 0.0f}},
        {"left bank", {0.0f, 0.5f}, 0.0f, 0.0f, 0.0f, {0.0f, 0.0162129f, 0.0f}},
        // Full right rudder: W = 0.5, e = -0.5, rate (0.125 + 0.5 + 0.3) x 1 = 0.925, step 0.04625;
        // the rudder rolls: R = YawSpd 0.5 x YawRollRatio 0.3 = 0.15, rate (0.01125 + 0.15 + 0.3) x
        // 4.4 = 2.0295, step 0.101475.
        {"rudder", {}, 1.0f, 0.0f, 0.0f, {0.0f, -0.04625f, 0.101475f}},
        // Stick forward: Q = PitchSpd 1 x -1 x NegativePitchRatio 0.7 = -0.7, rate (0.245 + 0.7 +
        // 0.3) x 2 = 2.49, step 0.1245.
        {"stick forward", {}, 0.0f, -1.0f, 0.0f, {-0.1245f, 0.0f, 0.0f}},
        // Stick back: Q = 1, rate (0.5 + 1 + 0.3) x 2 = 3.6, step 0.18.
        {"stick back", {}, 0.0f, 1.0f, 0.0f, {0.18f, 0.0f, 0.0f}},
        // Full roll: R = RollSpd 2.2, rate (2.42 + 2.2 + 0.3) x 4.4 = 21.648, step 1.0824.
        {"roll", {}, 0.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0824f}},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        Orient(f, c.attitude, cls->travelSpeed);
        f.state.yawF = c.yawF;
        f.state.pitchF = c.pitchF;
        f.state.rollF = c.rollF;
        f.dynamics.AirStep(0.05f);
        const cVector3& w = f.dynamics.localAngularVelocity;
        EXPECT_NEAR(w.x, c.rates.x, 1e-5f) << c.what;
        EXPECT_NEAR(w.y, c.rates.y, 1e-5f) << c.what;
        EXPECT_NEAR(w.z, c.rates.z, 1e-5f) << c.what;
    }
    // Held in a right bank, the slip keeps turning the nose right, on top of the bank turn.
    Flyer banked(cls.Get(), 500.0f, 0.0f);
    Orient(banked, {0.0f, -0.5f}, cls->travelSpeed);
    for (int i = 0; i < 20; ++i) {
        banked.dynamics.AirStep(0.05f);
        EXPECT_LT(banked.dynamics.localAngularVelocity.y, 0.0f);
        banked.state.previousMatrix = banked.state.matrix;
        banked.dynamics.IntegrateTransform(0.05f);
    }
    EXPECT_GT(banked.state.matrix.Axis(2).x, 0.0f);
}

// The pilot's heading-rate estimate: sin(roll) x (pitchInput x PitchSpd + TurnRollSpd cos|pitch| +
// YawSpd x SlideRatio x cos|pitch| x cos(roll)) + YawSpd x cos(roll) x yawInput.
TEST_F(PlaneTest, HeadingRatePrediction) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        float bank, pitchInput, yawInput, expected;
    };
    const Case cases[] = {
        // sin(-0.5) x (0.6 + 0.05 cos 0.5) = -0.4794255 x 0.6438791.
        {-0.5f, 0.0f, 0.0f, -0.3086921f},
        // The rudder adds 0.5 x cos 0.5 = 0.4387913.
        {-0.5f, 0.0f, 1.0f, 0.1300992f},
        // Level: the rudder alone, 0.5.
        {0.0f, 1.0f, 1.0f, 0.5f},
        // Pulling in a 90 degree bank: 1 x (1 + 0.6 + 0) = 1.6.
        {1.5707964f, 1.0f, 0.0f, 1.6f},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        Orient(f, {0.0f, c.bank}, 100.0f);
        f.state.pitchInput = c.pitchInput;
        f.state.yawInput = c.yawInput;
        EXPECT_NEAR(f.dynamics.PredictHeadingRate(), c.expected, 1e-5f) << c.bank << " " << c.yawInput;
    }
}

// The class drag: k = Accel / MaxSpd^2 = 15 / 25600; the speed is raised to at least MaxSpd x 0.2
// level and MaxSpd x 0.6 at MaxDragPitch 0.9; GlideRate 0.6 multiplies in with the closed throttle
// squared, DragPitchRatio 0.05 with the pitch control and AirBrakeDrag 1.5 with the air brake.
TEST_F(PlaneTest, DragOfTheClass) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        float speed, power, pitch, airBrake, pitchControl, expected;
    };
    const Case cases[] = {
        {100.0f, 1.0f, 0.0f, 0.0f, 0.0f, -5.859375f}, // 10000 k
        {160.0f, 1.0f, 0.0f, 0.0f, 0.0f, -15.0f},     // full thrust balances it at MaxSpd
        {100.0f, 0.0f, 0.0f, 0.0f, 0.0f, -9.375f},    // x (1 + 0.6)
        {100.0f, 0.5f, 0.0f, 0.0f, 0.0f, -6.738281f}, // x (1 + 0.6 x 0.25)
        {100.0f, 1.5f, 0.0f, 0.0f, 0.0f, -5.859375f}, // more than full power: no glide term
        {10.0f, 1.0f, 0.0f, 0.0f, 0.0f, -0.6f},       // raised to 32 m/s: 1024 k
        {50.0f, 1.0f, 0.9f, 0.0f, 0.0f, -5.4f},       // raised to 96 m/s: 9216 k
        {50.0f, 1.0f, 0.45f, 0.0f, 0.0f, -2.4f},      // half way: 64 m/s, 4096 k
        {100.0f, 1.0f, 0.0f, 1.0f, 1.0f, -15.380859f} // x 1.05 x 2.5
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cls->DragForce(c.speed, c.power, c.pitch, c.airBrake, c.pitchControl), c.expected, 1e-4f)
            << c.speed << " " << c.power << " " << c.pitch;
}

// One level air step of 0.05 s: forward speed after thrust and drag, vertical speed after lift and
// gravity. Lift = min(1, (r / LevelFlight 1.5)^2) x g with r = speed / StallSpd 40, so it equals
// gravity from 60 m/s up.
TEST_F(PlaneTest, LevelStepSpeedsFollowThrustDragAndLift) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    EXPECT_FLOAT_EQ(cls->GetStallSpeed(), 60.0f);
    struct Case {
        float speed, power, forward, vertical;
    };
    const Case cases[] = {
        // Gliding, throttle closed: drag 9.375, 100 - 0.46875.
        {100.0f, 0.0f, 99.53125f, 0.0f},
        // Full power: + 0.75 thrust - 0.2929688 drag.
        {100.0f, 1.0f, 100.4570313f, 0.0f},
        // Half power: + 0.375 - 0.05 x 6.738281.
        {100.0f, 0.5f, 100.0380859f, 0.0f},
        // At the stall speed 60 exactly the lift carries the plane.
        {60.0f, 1.0f, 60.0f + 0.75f - 0.05f * 3600.0f * 15.0f / 25600.0f, 0.0f},
        // 45 m/s: (1.125 / 1.5)^2 = 0.5625 of g, so -0.4375 x 9.81 x 0.05 downwards.
        {45.0f, 1.0f, 45.0f + 0.75f - 0.05f * 2025.0f * 15.0f / 25600.0f, -0.2145938f},
        // 30 m/s: 0.25 of g; the drag speed is raised to 32.
        {30.0f, 1.0f, 30.0f + 0.75f - 0.05f * 1024.0f * 15.0f / 25600.0f, -0.367875f},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, c.speed);
        f.state.pwrF = f.state.pwrInput = c.power;
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.localVelocity.z, c.forward, 1e-4f) << c.speed << " " << c.power;
        EXPECT_NEAR(f.dynamics.localVelocity.y, c.vertical, 1e-4f) << c.speed << " " << c.power;
    }
}

// The thrust of one air step, read as the forward force: Accel 15 x pwrF, x TurboMultiplier 1.3
// with the turbo button, x TurboStrength while engaged, x the engine RPM and the power-up, more when
// diving, clamped to 100. Pitched, gravity adds g sin(-pitch) along the nose.
TEST_F(PlaneTest, ThrustFollowsThrottleTurboAndDive) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", TurboTime = 5, TurboStrength = 2"));
    struct Case {
        const char* what;
        float power;
        bool turboInput, turboEngaged;
        float rpm, powerup, pitch, expected;
    };
    const Case cases[] = {
        {"full", 1.0f, false, false, 1.0f, 1.0f, 0.0f, 15.0f},
        {"half", 0.5f, false, false, 1.0f, 1.0f, 0.0f, 7.5f},
        {"idle", 0.008f, false, false, 1.0f, 1.0f, 0.0f, 0.0f},
        {"turbo button", 1.0f, true, false, 1.0f, 1.0f, 0.0f, 19.5f},
        {"turbo engaged", 1.0f, false, true, 1.0f, 1.0f, 0.0f, 30.0f},
        {"both", 1.0f, true, true, 1.0f, 1.0f, 0.0f, 39.0f},
        {"engine rpm", 1.0f, false, false, 0.4f, 1.0f, 0.0f, 6.0f},
        {"power-up", 1.0f, false, false, 1.0f, 2.0f, 0.0f, 30.0f},
        // Diving 0.55: sin(LerpClamped(0.1, 0, 1, pi/2, 0.55)) = sin(pi/4), x (1 + 0.4 x 0.7071068)
        // = 19.2426; gravity 9.81 sin 0.55 = 5.1275.
        {"dive", 1.0f, false, false, 1.0f, 1.0f, -0.55f, 24.3702f},
        // Past the end of the range the full AccelCheatFallMul 1.4: 21, + 9.81 sin 1.2.
        {"steep dive", 1.0f, false, false, 1.0f, 1.0f, -1.2f, 30.1433f},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        Orient(f, {c.pitch, 0.0f}, 100.0f);
        f.state.pwrF = c.power;
        f.state.turboInput = c.turboInput;
        f.state.turboEngaged = c.turboEngaged;
        f.state.engineRpm = c.rpm;
        f.state.thrustPowerupMul = c.powerup;
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->force.z, c.expected, 1e-3f) << c.what;
    }
}

// The stall factor h = LerpClamped(StallRangeMin 0.9, 1, StallRangeMax 1.1, 0, speed / StallSpd),
// read after a step of no time so the speed stays as set; and the nose-down push of one 0.05 s step
// at 34 m/s (h = 1): Om.x += -0.05 x StallRotAccel 1.2 x p, with p = LerpClamped(StallOnPitch 0.3,
// 1, StallOffPitch -0.5, 0, pitch).
TEST_F(PlaneTest, StallFactorAndNoseDropByTheStallSpeed) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const std::pair<float, float> factors[] = {{34.0f, 1.0f},  {36.0f, 1.0f},  {40.0f, 0.5f},
                                               {42.0f, 0.25f}, {43.6f, 0.05f}, {60.0f, 0.0f}};
    for (const auto& [speed, expected] : factors) {
        Flyer f(cls.Get(), 500.0f, speed);
        f.dynamics.AirStep(0.0f);
        EXPECT_NEAR(f.dynamics.stallFactor, expected, 1e-4f) << speed;
    }
    const std::pair<float, float> pushes[] = {
        {0.0f, -0.0375f}, // p = 0.625
        {0.3f, -0.06f},   // p = 1
        {-0.5f, 0.0f},    // p = 0
    };
    for (const auto& [pitch, expected] : pushes) {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        Orient(f, {pitch, 0.0f}, 34.0f);
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.localAngularVelocity.x, expected, 1e-5f) << pitch;
    }
}

namespace {

// A flyer rolling level on a runway strip at the wheel height, heading along +z.
struct Roller : Flyer {
    Roller(const MPlaneClass* cls, float speed) : Flyer(cls, cls->wheelHeight, speed) {
        state.planestate = PlaneState::kRunway;
        state.planeflown = 0.0f;
        state.onRunway = true;
        state.hasRunway = true;
        state.runwayLength = 1000.0f;
        state.heightAboveSurface = cls->wheelHeight;
    }
    bool Ground(float dt) { return dynamics.GroundOrAirStep(dt, false); }
};

} // namespace

// The wheel friction of one ground step: brake b = WheelBrake 4 x max(airBrakeF, 0.6 - 26 pwrF);
// rolling friction fw x n with fw = LerpClamped(StallSpd 40 x 0.1, 1.5, 40 x 0.8, 0, speed) and n
// the previous step's forward acceleration clamped to [-3, 3], n scaled on a moving carrier deck by
// its forward speed p: LerpClamped(-5.5556, 0.35, 0, 1, p) backwards, LerpClamped(1.3889, 1,
// 6.9444, 1.3, p) forwards. The wheels do not slide: side friction |2 x side speed|.
TEST_F(PlaneTest, GroundStepWheelFrictionAndBrakes) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* what;
        float speed, side, power, airBrake, accel, parentForward, friction, sideFriction;
    };
    const Case cases[] = {
        {"closed throttle", 50.0f, 0.0f, 0.0f, 0.0f, -2.0f, 0.0f, 2.4f, 0.0f},
        {"air brake", 50.0f, 0.0f, 0.0f, 1.0f, -2.0f, 0.0f, 4.0f, 0.0f},
        {"open throttle", 50.0f, 0.0f, 0.5f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f},
        {"a little throttle", 50.0f, 0.0f, 0.02f, 0.0f, -2.0f, 0.0f, 0.32f, 0.0f},
        // fw = 0.75; n = -3 (clamped from -5): -2.25 + 2.4.
        {"mid speed", 18.0f, 0.0f, 0.0f, 0.0f, -5.0f, 0.0f, 0.15f, 0.0f},
        // fw = 1.5, n = 1.
        {"slow", 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 3.9f, 0.0f},
        {"deck forward", 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 10.0f, 1.5f * 1.3f + 2.4f, 0.0f},
        {"deck backward", 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, -2.7778f, 1.5f * 0.675f + 2.4f, 0.0f},
        {"sliding", 50.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.4f, 6.0f},
    };
    for (const Case& c : cases) {
        Roller f(cls.Get(), 0.0f);
        f.dynamics.localVelocity = {c.side, 0.0f, c.speed};
        f.dynamics.RefreshWorldValues();
        f.dynamics.forwardAcceleration = c.accel;
        f.state.pwrF = c.power;
        f.state.airBrakeF = c.airBrake;
        f.state.hasParent = c.parentForward != 0.0f;
        f.state.parentVelocity = {0.0f, 0.0f, c.parentForward};
        ASSERT_TRUE(f.Ground(0.05f)) << c.what;
        EXPECT_EQ(f.dynamics.mode, MPlaneDynamics::kModeGround);
        EXPECT_NEAR(f.dynamics.motion->friction.z, c.friction, 1e-4f) << c.what;
        EXPECT_NEAR(f.dynamics.motion->friction.x, c.sideFriction, 1e-4f) << c.what;
    }
    // A carried plane (no forces) gets none of it.
    Roller carried(cls.Get(), 20.0f);
    EXPECT_TRUE(carried.dynamics.GroundOrAirStep(0.05f, true));
    EXPECT_FLOAT_EQ(carried.dynamics.motion->friction.z, 0.0f);
}

// The arresting wire of one landed ground step at 20 m/s, dt 0.05, from a pull of 5: + 20 x 0.05 x
// WireRope 0.4 = 5.4, at most MaxWireRope 12, then x LerpClamped(160, 1.4, 250, 1, runway length).
// The plane heads along +z (heading 0); the runway heading must be within 60 degrees of it. The
// pull slows the plane as damping: -0.96 drag (1024 k x 1.6 at the 32 m/s floor) - pull.
TEST_F(PlaneTest, ArrestingWirePullsAlongTheRunway) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    constexpr float kDeg = 3.14159265f / 180.0f;
    struct Case {
        const char* what;
        bool landed, hasRunway;
        float pull, runwayHeading, length, speed, expected;
    };
    const Case cases[] = {
        {"long runway", true, true, 5.0f, 0.0f, 250.0f, 20.0f, 5.4f},
        {"short deck", true, true, 5.0f, 0.0f, 160.0f, 20.0f, 7.56f},
        {"mid deck", true, true, 5.0f, 0.0f, 205.0f, 20.0f, 6.48f},
        {"50 degrees off", true, true, 5.0f, 50.0f * kDeg, 250.0f, 20.0f, 5.4f},
        {"70 degrees off", true, true, 5.0f, 70.0f * kDeg, 250.0f, 20.0f, 0.0f},
        {"across north", true, true, 5.0f, 350.0f * kDeg, 250.0f, 20.0f, 5.4f},
        {"too slow", true, true, 5.0f, 0.0f, 250.0f, 5.0f, 0.0f},
        {"not landed", false, true, 5.0f, 0.0f, 250.0f, 20.0f, 0.0f},
        {"no wire", true, true, 0.05f, 0.0f, 250.0f, 20.0f, 0.05f},
        {"no runway", true, false, 5.0f, 90.0f * kDeg, 160.0f, 20.0f, 5.4f},
        {"at the limit", true, true, 11.9f, 0.0f, 160.0f, 20.0f, 16.8f},
    };
    for (const Case& c : cases) {
        Roller f(cls.Get(), c.speed);
        f.state.planelanded = c.landed;
        f.state.hasRunway = c.hasRunway;
        if (!c.hasRunway) {
            f.state.onRunway = false;
            f.state.planestate = PlaneState::kRunwayOnPath;
        }
        f.state.runwayHeading = c.runwayHeading;
        f.state.runwayLength = c.length;
        f.dynamics.wirePull = c.pull;
        ASSERT_TRUE(f.Ground(0.05f)) << c.what;
        EXPECT_NEAR(f.dynamics.wirePull, c.expected, 1e-4f) << c.what;
        if (c.speed > 10.0f) {
            EXPECT_NEAR(f.dynamics.motion->damping.z, -0.96f - c.expected, 1e-4f) << c.what;
        }
    }
}

// The lift cap: rolling in state 4 more than 80 m along the runway (40 m on a ship) it becomes 3;
// otherwise below 3 it grows by dt, from 3 to 6 by 3 dt, and stays from 6 up.
TEST_F(PlaneTest, LiftCapOnTheRollOut) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* what;
        int32_t state;
        bool hasRunway, ship;
        float along, cap, expected;
    };
    const Case cases[] = {
        {"past 80 m", PlaneState::kRunway, true, false, 100.0f, 99.0f, 3.0f},
        {"before 80 m", PlaneState::kRunway, true, false, 60.0f, 99.0f, 99.0f},
        {"past 40 m on a ship", PlaneState::kRunway, true, true, 60.0f, 99.0f, 3.0f},
        {"before 40 m on a ship", PlaneState::kRunway, true, true, 30.0f, 99.0f, 99.0f},
        {"on a path", PlaneState::kRunwayOnPath, true, false, 100.0f, 99.0f, 99.0f},
        {"no runway", PlaneState::kRunway, false, false, 100.0f, 99.0f, 99.0f},
        {"low", PlaneState::kRunway, true, false, 0.0f, 2.0f, 2.05f},
        {"at 3", PlaneState::kRunway, true, false, 0.0f, 3.0f, 3.15f},
        {"near 6", PlaneState::kRunway, true, false, 0.0f, 5.9f, 6.05f},
        {"past 6", PlaneState::kRunway, true, false, 0.0f, 6.05f, 6.05f},
    };
    for (const Case& c : cases) {
        Roller f(cls.Get(), 30.0f);
        f.state.planestate = c.state;
        f.state.hasRunway = c.hasRunway;
        f.state.runwayOnShip = c.ship;
        f.state.runwayAlong = c.along;
        f.dynamics.liftCap = c.cap;
        ASSERT_TRUE(f.Ground(0.05f)) << c.what;
        EXPECT_NEAR(f.dynamics.liftCap, c.expected, 1e-5f) << c.what;
    }
    // The cap bounds the lift: at 100 m/s the factor is 1; a cap of 0.5 grows to 0.55 and leaves
    // (0.55 - 1) x 9.81 of the weight.
    Flyer capped(cls.Get(), 500.0f, 100.0f);
    capped.dynamics.liftCap = 0.5f;
    capped.dynamics.AirStep(0.05f);
    EXPECT_NEAR(capped.dynamics.motion->force.y, -0.45f * kG, 1e-4f);
}

// One water step at rest: buoyancy B = Clamp((d + 1)^LiftDepthRatio 1.5, 1, LiftMax 3) along the
// water normal, on top of gravity. A seaplane samples the sea under its origin only; a plane that can
// only ditch also 8 m to either side, and a wing over the rising slope takes the slope's pull out of
// the normal.
TEST_F(PlaneTest, WaterStepTakesTheSeasHeightAndNormal) {
    cRefPtr<MPlaneClass> seaplaneClass;
    seaplaneClass.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10"));
    cRefPtr<MPlaneClass> ditcherClass;
    ditcherClass.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* what;
        const MPlaneClass* cls;
        float base, slope, height, depth;
        cVector3 force;
    };
    const Case cases[] = {
        // Sea at 2 + 0.1 x, plane at 2.1: d = 2 + 0.6 - 2.1 = 0.5, B = 1.5^1.5 = 1.8371173; the
        // normal (-0.1, 1, 0) / 1.0049876.
        {"seaplane on a slope", seaplaneClass.Get(), 2.0f, 0.1f, 2.1f, 0.5f, {-1.7932680f, 8.1226804f, 0.0f}},
        // The left wing's point (x = -8) rides 0.8 m higher above the sea than the origin: k = 1,
        // the whole horizontal part of the normal goes, buoyancy straight up.
        {"ditcher on a slope", ditcherClass.Get(), 2.0f, 0.1f, 2.1f, 0.5f, {0.0f, 8.2121208f, 0.0f}},
        // A crest at 3 m: d = 1.5, B = min(2.5^1.5, 3) = 3.
        {"crest", seaplaneClass.Get(), 3.0f, 0.0f, 2.1f, 1.5f, {0.0f, 2.0f * kG, 0.0f}},
        // Above its swim height over a trough at -2 nothing floats it (a hull of no depth).
        {"trough", seaplaneClass.Get(), -2.0f, 0.0f, 0.0f, -1.4f, {0.0f, -kG, 0.0f}},
    };
    for (const Case& c : cases) {
        const SlopedSea sea(c.base, c.slope);
        Flyer f(c.cls, c.height, 0.0f);
        f.state.planestate = PlaneState::kWater;
        f.state.water = &sea;
        EXPECT_NEAR(f.dynamics.WaterStep(0.05f, 0.0f), c.depth, 1e-5f) << c.what;
        const cVector3& force = f.dynamics.motion->forceInput;
        EXPECT_NEAR(force.x, c.force.x, 1e-4f) << c.what;
        EXPECT_NEAR(force.y, c.force.y, 1e-4f) << c.what;
        EXPECT_NEAR(force.z, c.force.z, 1e-4f) << c.what;
    }
    // Dropped from 10 m onto a crest at 3 m or a trough at -2 m, a seaplane settles at the sea's
    // height plus its swim height 0.6.
    for (const float sea : {3.0f, -2.0f}) {
        const SlopedSea flat(sea, 0.0f);
        Flyer f(seaplaneClass.Get(), 10.0f, 0.0f);
        f.state.planestate = PlaneState::kWater;
        f.state.water = &flat;
        for (int i = 0; i < 600; ++i) {
            f.state.previousMatrix = f.state.matrix;
            f.dynamics.WaterStep(0.05f, 0.0f);
            f.dynamics.IntegrateTransform(0.05f);
        }
        EXPECT_NEAR(f.state.matrix.Translation().y, sea + 0.6f, 0.3f) << sea;
    }
}

// The control effect of the table's values (ControlRange 0.5 .. 1, the first seconds' floor 0 .. 0.25
// over 3 .. 6 s, the bomb load's 0.8 at 80 %) and the airspeed over a carrier (a following carrier
// counts a tenth of its speed, a head-on one eight tenths), worked by hand for a class stalling at 40.
TEST_F(PlaneTest, ControlEffectByAirspeedBlendLoadAndTurbo) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", TurboControlLimit = 0.5"));
    struct Case {
        const char* what;
        float speed, flown, blend, bombLoad;
        bool turbo;
        cVector3 parent;
        bool hasParent;
        float airspeed, effect;
    };
    const Case cases[] = {
        // ratio 0.75 -> e 0.5, squared.
        {"ratio 0.75", 30.0f, 3600.0f, 0.0f, 0.0f, false, {}, false, 30.0f, 0.25f},
        // The blend adds 0.6 x 0.5: 0.8 squared.
        {"blend", 30.0f, 3600.0f, 0.5f, 0.0f, false, {}, false, 30.0f, 0.64f},
        // Half the bomb load: 1 - 0.2 x 0.4 / 0.8 = 0.9 of it.
        {"bombs", 30.0f, 3600.0f, 0.0f, 0.4f, false, {}, false, 30.0f, 0.225f},
        {"turbo", 30.0f, 3600.0f, 0.0f, 0.0f, true, {}, false, 30.0f, 0.125f},
        // Too slow for any control: the floor of 4.5 s after take-off, 0.125 squared.
        {"floor", 10.0f, 4.5f, 0.0f, 0.0f, false, {}, false, 10.0f, 0.015625f},
        // A carrier steaming on at 20: 30 + 2 -> ratio 0.8, e 0.6.
        {"carrier ahead", 30.0f, 3600.0f, 0.0f, 0.0f, false, {0.0f, 0.0f, 20.0f}, true, 32.0f, 0.36f},
        // Against 5: 30 - 4 -> ratio 0.65, e 0.3.
        {"carrier against", 30.0f, 3600.0f, 0.0f, 0.0f, false, {0.0f, 0.0f, -5.0f}, true, 26.0f, 0.09f},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, c.speed);
        f.state.planeflown = c.flown;
        f.state.bombLoad = c.bombLoad;
        f.state.turboEngaged = c.turbo;
        f.state.hasParent = c.hasParent;
        f.state.parentVelocity = c.parent;
        f.dynamics.motion->blendTime = c.blend;
        EXPECT_NEAR(f.dynamics.GetAirspeed(), c.airspeed, 1e-4f) << c.what;
        EXPECT_NEAR(f.dynamics.GetControlEffect(), c.effect, 1e-5f) << c.what;
    }
}

// Turning an axis towards a direction: the push is about target x axis, added only while the rate
// stays short of strength x limit, and about the lateral axis when the axis already points there.
TEST_F(PlaneTest, PushRotationTurnsTowardsTheTargetUpToTheLimit) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* what;
        cVector3 target;
        float omX, expected;
    };
    const Case cases[] = {
        // Nose down: (0,-1,0) x (0,0,1) = (-1,0,0), k -2, push -0.2.
        {"down from rest", {0.0f, -1.0f, 0.0f}, 0.0f, -0.2f},
        {"down short of the limit", {0.0f, -1.0f, 0.0f}, -2.9f, -3.1f},
        {"down at the limit", {0.0f, -1.0f, 0.0f}, -3.0f, -3.0f},
        // Nose up: k +2 while the rate is below 3.
        {"up below the limit", {0.0f, 1.0f, 0.0f}, 2.5f, 2.7f},
        {"up past the limit", {0.0f, 1.0f, 0.0f}, 3.5f, 3.5f},
        // Already forward: about the lateral axis (1,0,0).
        {"along the axis", {0.0f, 0.0f, 1.0f}, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        Flyer f(cls.Get(), 500.0f, 30.0f);
        f.dynamics.Om = {c.omX, 0.0f, 0.0f};
        f.dynamics.PushRotation({0.0f, 0.0f, 1.0f}, c.target, 2.0f, 0.1f, 1.5f);
        EXPECT_NEAR(f.dynamics.Om.x, c.expected, 1e-5f) << c.what;
        EXPECT_NEAR(f.dynamics.Om.y, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(f.dynamics.Om.z, 0.0f, 1e-6f) << c.what;
    }
    // The wire pull is capped at MaxWireRope (12).
    Flyer f(cls.Get(), 500.0f, 30.0f);
    f.dynamics.SetWirePull(5.0f);
    EXPECT_FLOAT_EQ(f.dynamics.wirePull, 5.0f);
    f.dynamics.SetWirePull(40.0f);
    EXPECT_FLOAT_EQ(f.dynamics.wirePull, 12.0f);
}

// A shot-down plane 1.75 s after the hit, level at 500 m and 30 m/s: gravity grows towards 1.5 g over
// LostDragTime 6 s (1.1458 g), falling adds 1.5 g (0 .. 3 over 1 .. 2.5 s), the drag of the class
// (-0.96 at its floor speed 32) fades to 0.92708 at level pitch, and the fall brake takes 0.75 of the
// airspeed off forward. Flying backwards, drag counts five times.
TEST_F(PlaneTest, AShotDownPlanesGravityDragAndFallBrake) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    {
        Flyer f(cls.Get(), 500.0f, 30.0f);
        f.state.dead = true;
        f.state.deadTime = 1.75f;
        f.dynamics.StartFalling(true);
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->forceInput.y, -kG * (1.0f + 0.5f * 1.75f / 6.0f) - 1.5f * kG, 1e-3f);
        const float fade = (1.0f - 1.75f / 6.0f) + (1.75f / 6.0f) * 0.75f;
        EXPECT_NEAR(f.dynamics.motion->dampingInput.z, -0.96f * fade, 1e-4f);
        // The integrator adds the world drag, seen from the level plane, to the local damping.
        EXPECT_NEAR(f.dynamics.motion->damping.z, -0.75f * 30.0f - 0.96f * fade, 1e-3f);
    }
    {
        Flyer f(cls.Get(), 500.0f, -30.0f);
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->forceInput.y, -kG, 1e-3f);
        EXPECT_NEAR(f.dynamics.motion->dampingInput.z, 5.0f * 0.96f, 1e-4f);
    }
}

// The smoothed velocity follows over a quarter of a second (a 0.05 s step weighs the new velocity
// 0.2), and the forward acceleration is the step's change of forward speed per second.
TEST_F(PlaneTest, SmoothedVelocityAndForwardAcceleration) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    Flyer f(cls.Get(), 500.0f, 30.0f);
    f.state.pwrF = 1.0f;
    f.dynamics.AirStep(0.05f);
    const cVector3 v = f.dynamics.V;
    ASSERT_GT(std::fabs(v.z - 30.0f), 0.01f);
    EXPECT_NEAR(f.dynamics.smoothedVelocity.z, 0.2f * v.z + 0.8f * 30.0f, 1e-4f);
    EXPECT_NEAR(f.dynamics.smoothedVelocity.y, 0.2f * v.y, 1e-4f);
    EXPECT_NEAR(f.dynamics.forwardAcceleration, (f.dynamics.localVelocity.z - 30.0f) / 0.05f, 1e-2f);
}

// The vertical damping of the first seconds after take-off is held to 1 (0.5 s flown) and free later:
// k = ((0.75 - 0.5) / 0.7)^1.5 of the class's 1.5 on a sink of 20. Below the surface a dead plane's
// fall brake grows (5.5 times at -4.5 m against once in the air). A falling plane at 60 m/s, level,
// has its nose pushed down by 0.05 x (4 + 16 x 60 / 69.444) x 0.6 about -x.
TEST_F(PlaneTest, EarlyVerticalDampingFallBrakeBelowTheSurfaceAndTheFallingPush) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    auto sinking = [&](float flown) {
        Flyer f(cls.Get(), 500.0f, 0.0f);
        f.state.planeflown = flown;
        f.dynamics.localVelocity = {0.0f, -20.0f, 30.0f};
        f.dynamics.RefreshWorldValues();
        f.dynamics.AirStep(0.05f);
        return f.dynamics.motion->damping.y;
    };
    const float k = std::pow(0.25f / 0.7f, 1.5f);
    EXPECT_NEAR(sinking(3600.0f) - sinking(0.5f), k * 1.5f * 20.0f - 1.0f, 1e-3f);

    auto fallBrake = [&](float height) {
        Flyer f(cls.Get(), height, 30.0f);
        f.state.dead = true;
        f.state.deadTime = 1.75f;
        f.dynamics.StartFalling(true);
        f.dynamics.AirStep(0.05f);
        return f.dynamics.motion->damping.z;
    };
    EXPECT_NEAR(fallBrake(-4.5f) - fallBrake(500.0f), -0.75f * 30.0f * 4.5f, 1e-2f);

    Flyer f(cls.Get(), 500.0f, 60.0f);
    f.dynamics.StartFalling(true);
    f.dynamics.AirStep(0.05f);
    EXPECT_NEAR(f.dynamics.Om.x, -0.05f * (4.0f + 16.0f * 60.0f / 69.44444f) * 0.6f, 2e-3f);
    // (the step's drag takes a little of the 60 m/s first)
}

// The yaw authority of the runway roll below RunwayYawTurnSpdLimit (8 m/s: both ends of the range):
// f = max(YawSpd 0.5 x RunwayYawTurnSpdMul 0.6, 0.87266463 / 0.5) = 1.7453293, halved for a large
// plane that has landed; times LerpClamped(k1 / 3.6, 0, k2 / 3.6, 1, speed) with k1 =
// LerpClamped(0.001, 6, 0.1, 1, power), k2 = LerpClamped(0.01, 15, 0.1, 6, power). A one-second
// step reaches the yaw target YawSpd x y (the ground's rate floor 0.6 moves it 0.6 at least), so the
// yaw rate is -0.5 y.
TEST_F(PlaneTest, RunwayYawAuthorityByClassSpeedAndPower) {
    cRefPtr<MPlaneClass> fighter, bomber;
    fighter.Attach(MakeClass(kFighterKeys));
    bomber.Attach(MakeClass(kFighterKeys, VehicleKind::LevelBomber));
    struct Case {
        const char* what;
        const MPlaneClass* cls;
        bool landed;
        float speed, power, yawRate;
    };
    const Case cases[] = {
        // k1 = 1, k2 = 6: (1 - 0.27778) / (1.66667 - 0.27778) = 0.52, y = 0.9075712.
        {"full power", fighter.Get(), false, 1.0f, 1.0f, -0.4537856f},
        // k1 = 3.5252525, k2 = 11: (1 - 0.9792368) / (3.0555556 - 0.9792368) = 0.0100000, y = 0.0174533.
        {"little power", fighter.Get(), false, 1.0f, 0.05f, -0.0087266f},
        {"landed bomber", bomber.Get(), true, 1.0f, 1.0f, -0.2268928f},
        // Not landed yet: the whole factor.
        {"rolling bomber", bomber.Get(), false, 1.0f, 1.0f, -0.4537856f},
        {"above the limit", fighter.Get(), false, 10.0f, 1.0f, -0.5f},
    };
    for (const Case& c : cases) {
        Roller f(c.cls, c.speed);
        f.state.yawF = 1.0f;
        f.state.pwrInput = c.power;
        f.state.pwrF = c.power;
        f.state.planelanded = c.landed;
        ASSERT_TRUE(f.Ground(1.0f)) << c.what;
        ASSERT_EQ(f.dynamics.mode, MPlaneDynamics::kModeGround) << c.what;
        EXPECT_NEAR(f.dynamics.localAngularVelocity.y, c.yawRate, 1e-5f) << c.what;
    }
}

// A shot-down plane turns by its death spin once the kill's stall takes it (h = LerpClamped(0, 0,
// StallMulTime 3, StallMul 0.8, 1.5 s) = 0.4 at travel speed): Om gains dt x the spin on top of
// everything else the step does; a living plane stalling at the same speed does not spin.
TEST_F(PlaneTest, ADeadPlaneSpinsByItsDeathSpin) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    auto step = [&](bool dead, float speed, const cVector3& spin) {
        Flyer f(cls.Get(), 500.0f, speed);
        f.state.dead = dead;
        f.state.deadTime = dead ? 1.5f : 0.0f;
        f.dynamics.deathSpin = spin;
        f.dynamics.AirStep(0.05f);
        return f.dynamics.Om;
    };
    const cVector3 spin{1.0f, -2.0f, 3.0f};
    const cVector3 dead = step(true, cls->travelSpeed, spin) - step(true, cls->travelSpeed, {});
    ExpectVector(dead, 0.05f, -0.1f, 0.15f, "dead");
    const cVector3 alive = step(false, 34.0f, spin) - step(false, 34.0f, {});
    ExpectVector(alive, 0.0f, 0.0f, 0.0f, "alive");
}

// A multiplayer client's velocity blend is cleared at the start of its step (the host's sync sets
// it again); a host's runs down by the step. A speed hold runs down while Flying and is cancelled
// as soon as the plane is on its wheels.
TEST_F(PlaneTest, ClientBlendClearAndSpeedHoldCancel) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    for (const int32_t mode : {0, 1, 2}) {
        Flyer f(cls.Get(), 500.0f, cls->travelSpeed);
        f.state.sessionMode = mode;
        f.dynamics.motion->SetBlend({1.0f, 0.0f, 0.0f}, 0.5f);
        f.dynamics.AirStep(0.05f);
        EXPECT_NEAR(f.dynamics.motion->blendTime, mode == 2 ? 0.0f : 0.45f, 1e-6f) << mode;
    }
    Flyer flying(cls.Get(), 500.0f, cls->travelSpeed);
    flying.dynamics.StartSpeedHold();
    flying.dynamics.AirStep(0.05f);
    EXPECT_NEAR(flying.dynamics.motion->speedHoldTimer, 1.15f, 1e-6f);
    Roller rolling(cls.Get(), 20.0f);
    rolling.dynamics.StartSpeedHold();
    ASSERT_TRUE(rolling.Ground(0.05f));
    EXPECT_FLOAT_EQ(rolling.dynamics.motion->speedHoldTimer, -1.0f);
}

// A seaplane at rest on a flat sea, 0.5 m under its swim height and banked 0.3 rad to the left,
// is rolled back right: the righting strength 1.5 x (2 - cos 0.3)^2 x WaterRotAccel 1 for 0.05 s,
// then the slow-water damping of a hull at rest takes 0.05 of it: 0.0777567 rad/s about its nose.
TEST_F(PlaneTest, WaterStepRightsAHeeledSeaplaneAndDampsItAtRest) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10"));
    Flyer f(cls.Get(), 0.0f, 0.0f);
    f.state.planestate = PlaneState::kWater;
    f.state.matrix = PlaneMatrixFromAngles({0.0f, 0.0f, 0.3f}, {0.0f, 0.1f, 0.0f});
    f.state.previousMatrix = f.state.matrix;
    ASSERT_LT(f.state.matrix.Axis(1).x, 0.0f);
    EXPECT_NEAR(f.dynamics.WaterStep(0.05f, 0.0f), 0.5f, 1e-5f);
    ExpectVector(f.dynamics.Om, 0.0f, 0.0f, 0.0777567f, "righting");
    EXPECT_NEAR(f.dynamics.localAngularVelocity.z, 0.0777567f, 1e-5f);
}

// A yaw boost of 2 doubles the rudder's yaw target (W = 1, e = -1, rate 1.8, step 0.09) and its
// roll (R = 0.3, rate 0.645 x 4.4, step 0.1419) for the step it is read in, then runs back towards
// 1 by 0.5 a second.
TEST_F(PlaneTest, YawBoostDoublesTheRudderAndRunsBack) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    Flyer f(cls.Get(), 500.0f, cls->travelSpeed);
    f.state.yawF = 1.0f;
    f.state.yawBoost = 2.0f;
    f.dynamics.AirStep(0.05f);
    ExpectVector(f.dynamics.localAngularVelocity, 0.0f, -0.09f, 0.1419f, "boosted rudder");
    EXPECT_NEAR(f.state.yawBoost, 1.975f, 1e-6f);
    const std::pair<float, float> relaxed[] = {{2.0f, 1.75f}, {0.5f, 0.75f}, {1.1f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& [boost, expected] : relaxed)
        EXPECT_NEAR(PlaneFlightTerms::RelaxYawBoost(boost, 0.5f), expected, 1e-6f) << boost;
}

// The step hands the terms the plane's own values. Over the ceiling at the stall speed 40 (r = 1):
// forward damping -2.5 from the push plus the class drag -1.5 at 40 m/s with the throttle closed.
// Shot down 1.5 s before at travel speed, full stick: R = 2.2 x 1.5 = 3.3, chased at (0.5 x 3.3^2 +
// 3.3 + 0.3) x 4.4 for 0.05 s = 1.9899. On the water at rest (control effect 0.0625), banked 0.2 rad
// with full stick: the roll target 2.2 x 0.0625 x the water weight -0.1 = -0.01375 is reached (the
// 0.6 floor moves 0.03); the righting adds 0.05 x 1.5 x (2 - cos 0.2)^2 = 0.0780198 and the slow water
// takes 0.05 of the sum. Out of the Water state (the weight 1) the floor's 0.03 is taken towards 0.1375.
// (The demo fighter's WaterRotAccel is 1; a class with 2 shows that the step multiplies by it.)
TEST_F(PlaneTest, TheStepHandsTheTermsThePlanesValues) {
    cRefPtr<MPlaneClass> cls, seaplane, stiff;
    cls.Attach(MakeClass(kFighterKeys));
    seaplane.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10"));
    stiff.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10, WaterRotAccel = 2"));
    Flyer high(cls.Get(), 3100.0f, 40.0f);
    high.dynamics.AirStep(0.05f);
    EXPECT_NEAR(high.dynamics.motion->damping.z, -4.0f, 1e-4f);
    EXPECT_NEAR(high.dynamics.motion->forceInput.y, -kG - 5.0f, 1e-4f);

    Flyer dead(cls.Get(), 500.0f, cls->travelSpeed);
    dead.state.dead = true;
    dead.state.deadTime = 1.5f;
    dead.state.rollF = 1.0f;
    dead.dynamics.deathSpin = {};
    dead.dynamics.AirStep(0.05f);
    EXPECT_NEAR(dead.dynamics.localAngularVelocity.z, 1.9899f, 1e-4f);

    struct Case {
        const char* what;
        const MPlaneClass* cls;
        int32_t planestate;
        float rollF, expected;
    };
    const Case cases[] = {
        {"no stick", seaplane.Get(), PlaneState::kWater, 0.0f, 0.0741188f},
        {"stick into the bank", seaplane.Get(), PlaneState::kWater, 1.0f, 0.0610563f},
        {"out of the water state", seaplane.Get(), PlaneState::kFlying, 1.0f, 0.1026188f},
        // WaterRotAccel 2 doubles the righting.
        {"stiffer righting", stiff.Get(), PlaneState::kWater, 0.0f, 0.1482376f},
    };
    for (const Case& c : cases) {
        Flyer f(c.cls, 0.0f, 0.0f);
        f.state.planestate = c.planestate;
        f.state.rollF = c.rollF;
        f.state.matrix = PlaneMatrixFromAngles({0.0f, 0.0f, 0.2f}, {0.0f, 0.1f, 0.0f});
        f.state.previousMatrix = f.state.matrix;
        EXPECT_NEAR(f.dynamics.WaterStep(0.05f, 0.0f), 0.5f, 1e-5f) << c.what;
        EXPECT_NEAR(f.dynamics.localAngularVelocity.z, c.expected, 1e-5f) << c.what;
    }
}
