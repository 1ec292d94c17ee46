// The terms of the flight step one by one, each worked by hand from the demo's plane tuning
// (data/scripts/datatables/planeglobals.lua), which the fixture loads: Water MaxCtrlAngle 0.2 and
// MinCtrlAngle 0.6 (kept as cosines), yaw control 10 / 4 / 2 and factor 1, DecelSpeed 3 (kept as
// 1/9), LiftDepthRatio 1.5, LiftMax 3, SideDragRatio 0.5, MaxSideDrag 5, MinDragSpd 5,
// LiftBeginDiveMul 1, LiftRotate 3 / 1 / 2; DeadMeat RollMul 2 over 3 s, SpinRollSpd 1.5;
// RotationFactors 0.5, 1, 0.3; Ceiling 3000 with force 0.05.
#include "PlaneFixture.h"

#include "units/air/PlaneFlightTerms.h"

#include <cmath>

using namespace PlaneFlightTerms;

// Pitch fades between the two heel angles' cosines; the rudder needs way on, more of it with the
// engine (up to MaxYawControl 2 between 0.8 x 4 and 1.25 x 4 m/s), and the factor scales it all.
TEST_F(PlaneTest, WaterControlAuthorityByHeelSpeedAndPower) {
    const sPlaneDynamicsTuning::sWater& water = PlaneDynamicsMirror().water;
    const float halfway = 0.5f * (std::cos(0.2f) + std::cos(0.6f));
    struct Case {
        const char* what;
        float upY, speed, power, pitch, yaw;
    };
    const Case cases[] = {
        // The control effect 0.5 passes whole while level, half at the middle heel, none past 0.6.
        {"level", 1.0f, 12.0f, 0.0f, 0.5f, 1.0f},
        {"half heeled", halfway, 12.0f, 0.0f, 0.25f, 1.0f},
        {"heeled over", 0.8f, 12.0f, 0.0f, 0.0f, 1.0f},
        // Above 4 m/s under power: LerpClamped(5, 2, 10, 1, 6) = 1.8; below 5 m/s the whole 2.
        {"under way", 1.0f, 6.0f, 1.0f, 0.5f, 1.8f},
        {"just above 4", 1.0f, 4.5f, 1.0f, 0.5f, 2.0f},
        // Slower under power: LerpClamped(0, 0, 3.2, 2, 1.6) = 1; adrift: LerpClamped(0, 0, 3.2, 1, 1.6).
        {"slow, power", 1.0f, 1.6f, 1.0f, 0.5f, 1.0f},
        {"slow, adrift", 1.0f, 1.6f, 0.0f, 0.5f, 0.5f},
        {"still", 1.0f, 0.0f, 1.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        const sAuthority a = WaterAuthority(water, c.upY, c.speed, c.power, 0.5f);
        EXPECT_NEAR(a.pitch, c.pitch, 1e-5f) << c.what;
        EXPECT_NEAR(a.yaw, c.yaw, 1e-5f) << c.what;
    }
    sPlaneDynamicsTuning::sWater halved = water;
    halved.yawControlFactor = 0.5f;
    EXPECT_NEAR(WaterAuthority(halved, 1.0f, 12.0f, 0.0f, 0.5f).yaw, 0.5f, 1e-6f);
    EXPECT_NEAR(WaterAuthority(halved, 1.0f, 6.0f, 1.0f, 0.5f).yaw, 0.9f, 1e-6f);
}

// RollSpd 2.2 x authority 0.5 x full stick = 1.1, weighted on the water by LerpClamped(0, 1, 6 deg,
// -0.1, |roll|), doubled over the first 3 s after a kill, and a spinning plane rolls towards its
// lost wing by max(0.35, RollSpd) x min(1, 4 t) x 1.5. On the wheels nothing rolls.
TEST_F(PlaneTest, RollTargetOnWaterDeadSpinningAndOnTheGround) {
    const sPlaneDynamicsTuning::sDeadMeat& deadMeat = PlaneDynamicsMirror().deadMeat;
    struct Case {
        const char* what;
        sRollInputs in;
        float expected;
    };
    auto inputs = [](float rollSpd, float control) {
        sRollInputs in;
        in.rollSpd = rollSpd;
        in.authority = 0.5f;
        in.control = control;
        return in;
    };
    sRollInputs onWater = inputs(2.2f, 1.0f);
    onWater.onWater = true;
    sRollInputs halfBanked = onWater;
    halfBanked.roll = -0.05235988f;
    sRollInputs overBanked = onWater;
    overBanked.roll = 0.2f;
    sRollInputs bankedInAir = inputs(2.2f, 1.0f);
    bankedInAir.roll = 0.2f;
    sRollInputs dead = inputs(2.2f, 1.0f);
    dead.dead = true;
    dead.deadTime = 1.5f;
    sRollInputs rightLost = dead;
    rightLost.spinning = rightLost.rightWingLost = true;
    rightLost.deadTime = 0.125f;
    sRollInputs leftLost = rightLost;
    leftLost.rightWingLost = false;
    sRollInputs slowRoller = inputs(0.2f, 0.0f);
    slowRoller.dead = slowRoller.spinning = slowRoller.rightWingLost = true;
    slowRoller.deadTime = 1.0f;
    sRollInputs onGround = rightLost;
    onGround.onGround = true;
    const Case cases[] = {
        {"in the air", inputs(2.2f, 1.0f), 1.1f},
        {"banked in the air", bankedInAir, 1.1f},
        {"extra roll", inputs(2.2f, -0.5f), -0.55f},
        {"level on the water", onWater, 1.1f},
        {"3 degrees on the water", halfBanked, 0.495f},
        {"past 6 degrees on the water", overBanked, -0.11f},
        {"dead 1.5 s", dead, 1.65f},
        // x 1.0416667, + 2.2 x 0.5 x 1.5 = 1.65.
        {"right wing lost", rightLost, 2.7958333f},
        {"left wing lost", leftLost, -0.5041667f},
        // A class rolling at 0.2 rad/s spins at the floor 0.35: 0.35 x 1.5.
        {"slow roller spinning", slowRoller, 0.525f},
        {"on the ground", onGround, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RollTarget(deadMeat, c.in), c.expected, 1e-5f) << c.what;
}

// The chase rate (0.5 e^2 + e + 0.3) x |axis acceleration| over dt 0.05, never past the target;
// at least 0.6 off the air; in the air a stalling pitch (1.5 |w|) or yaw (|w|) rate that runs
// against its error is stopped at least that fast.
TEST_F(PlaneTest, TurnRateChaseFloorsOnTheGroundAndInAStall) {
    const sPlaneDynamicsTuning::sRotationFactors& f = PlaneDynamicsMirror().rotationFactors;
    struct Case {
        const char* what;
        int axis;
        float target, omega, accel;
        bool inAir;
        float stall, expected;
    };
    const Case cases[] = {
        {"stick back", 0, 1.0f, 0.0f, 2.0f, true, 0.0f, 0.18f},
        {"reverse accel", 0, 1.0f, 0.0f, -2.0f, true, 0.0f, 0.18f},
        {"overshoot", 2, 0.1f, 0.0f, 100.0f, true, 0.0f, 0.1f},
        // 0.0405 is raised to 0.6: 0.03 in the step.
        {"ground floor", 1, 0.1f, 0.0f, 0.1f, false, 0.0f, 0.03f},
        {"ground, above the floor", 0, 1.0f, 0.0f, 2.0f, false, 0.0f, 0.18f},
        // e = -0.8 against w 0.8: 0.142 raised to 1.2 for pitch, 0.8 for yaw; roll keeps 0.142.
        {"stalled pitch", 0, 0.0f, 0.8f, 0.1f, true, 1.0f, 0.74f},
        {"stalled yaw", 1, 0.0f, 0.8f, 0.1f, true, 1.0f, 0.76f},
        {"stalled roll", 2, 0.0f, 0.8f, 0.1f, true, 1.0f, 0.7929f},
        {"half stalled pitch", 0, 0.0f, -0.8f, 0.1f, true, 0.5f, -0.77f},
        {"unstalled pitch", 0, 0.0f, 0.8f, 0.1f, true, 0.0f, 0.7929f},
        // Moving with its error: no floor, 0.0925 x 0.05.
        {"pitch on its way", 0, 1.0f, 0.5f, 0.1f, true, 1.0f, 0.504625f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ChaseTurnRate(f, c.axis, c.target, c.omega, c.accel, c.inAir, c.stall, 0.05f), c.expected, 1e-6f)
            << c.what;
}

// 100 m over the ceiling: -5 m/s^2, and LerpClamped(1.5, 1, 0.5, 0, r) of it as forward damping (none
// at half the stall speed, all of it from 1.5 times).
TEST_F(PlaneTest, CeilingPushAndBrakeBySpeed) {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    struct Case {
        float height, ratio, force, brake;
    };
    const Case cases[] = {
        {3100.0f, 1.0f, -5.0f, -2.5f}, {3100.0f, 1.5f, -5.0f, -5.0f},  {3100.0f, 2.0f, -5.0f, -5.0f},
        {3100.0f, 0.5f, -5.0f, 0.0f},  {3040.0f, 0.75f, -2.0f, -0.5f}, {2900.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const sCeilingPush push = CeilingPush(d.ceiling, d.ceilingForce, c.height, c.ratio);
        EXPECT_NEAR(push.force, c.force, 1e-4f) << c.height << " " << c.ratio;
        EXPECT_NEAR(push.brake, c.brake, 1e-4f) << c.height << " " << c.ratio;
    }
}

// Below the swim height the lift is (d + 1)^1.5 up to 3, above it the squared fade of a hull 0.5 m
// deep; the brake on a sinking hull is v^2 / 9 of it, stopping at 6; both fade with the water
// taken in (m = 1 - fill / 10) and after a kill (k = 1 - t / 2).
TEST_F(PlaneTest, WaterLiftAndSinkingBrake) {
    const sPlaneDynamicsTuning::sWater& water = PlaneDynamicsMirror().water;
    struct Case {
        const char* what;
        float depth, vy, fill, deadTime, buoyancy, brake;
    };
    const Case cases[] = {
        {"floating", 0.5f, 0.0f, 0.0f, 0.0f, 1.8371173f, 0.0f},
        {"rising", 0.5f, 2.0f, 0.0f, 0.0f, 1.8371173f, 0.0f},
        {"sinking at 6", 0.5f, -6.0f, 0.0f, 0.0f, 1.8371173f, 4.0f},
        {"sinking at 9", 0.5f, -9.0f, 0.0f, 0.0f, 1.8371173f, 6.0f},
        {"deep", 3.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f},
        {"just under", 0.01f, -3.0f, 0.0f, 0.0f, 1.0150375f, 1.0f},
        // t = -0.25 / 0.5 + 1 = 0.5: a quarter, and the brake 0.25 x 9 / 9.
        {"half out", -0.25f, -3.0f, 0.0f, 0.0f, 0.25f, 0.25f},
        {"clear", -0.6f, -3.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"half full, dead 1 s", 0.5f, -6.0f, 5.0f, 1.0f, 0.4592793f, 1.0f},
        {"full", 0.5f, -6.0f, 10.0f, 0.0f, 0.0f, 0.0f},
        {"dead 2 s", 0.5f, -6.0f, 0.0f, 2.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const sWaterLift lift = WaterLift(water, c.depth, 0.5f, c.vy, c.fill, c.deadTime);
        EXPECT_NEAR(lift.buoyancy, c.buoyancy, 1e-5f) << c.what;
        EXPECT_NEAR(lift.brake, c.brake, 1e-5f) << c.what;
    }
    // A hull of no depth floats whole at or below its swim height and not at all above it.
    EXPECT_FLOAT_EQ(WaterLift(water, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f).buoyancy, 1.0f);
    EXPECT_FLOAT_EQ(WaterLift(water, -0.1f, 0.0f, -3.0f, 0.0f, 0.0f).buoyancy, 0.0f);
}

// The depth factor n = Clamp((h + e) / h, 0, 1.8) with h the hull depth 0.5 raised to 2 once the
// hull is under (e > 0; a seaplane's e is half a metre more), shaped 1 - (1 - n)^2 below 1; the
// friction s^2 n WaterDecel 0.02 with s at least 5, and the side damping -sign(x) n x^2 x 0.5,
// within +-5.
TEST_F(PlaneTest, WaterDragByDepthSpeedAndSideSlip) {
    const sPlaneDynamicsTuning::sWater& water = PlaneDynamicsMirror().water;
    struct Case {
        const char* what;
        bool seaplane;
        float depth, speed, side, n, along, sideDrag;
    };
    const Case cases[] = {
        // (2 + 0.5) / 2.
        {"ditcher under", false, 0.5f, 10.0f, 2.0f, 1.25f, 2.5f, -2.5f},
        {"ditcher sliding left", false, 0.5f, 10.0f, -1.0f, 1.25f, 2.5f, 0.625f},
        // (2 + 1) / 2.
        {"seaplane under", true, 0.5f, 10.0f, 2.0f, 1.5f, 3.0f, -3.0f},
        // (0.5 - 0.25) / 0.5 = 0.5, shaped 0.75; the speed 2 counts as 5.
        {"ditcher half out", false, -0.25f, 2.0f, 0.0f, 0.75f, 0.375f, 0.0f},
        // A seaplane's floats at -0.6 m count at -0.1: 0.8, shaped 0.96.
        {"seaplane riding high", true, -0.6f, 10.0f, 0.0f, 0.96f, 1.92f, 0.0f},
        {"clear of the water", false, -1.0f, 10.0f, 2.0f, 0.0f, 0.0f, 0.0f},
        {"deep", false, 5.0f, 10.0f, -10.0f, 1.8f, 3.6f, 5.0f},
        {"deep, sliding right", false, 5.0f, 10.0f, 10.0f, 1.8f, 3.6f, -5.0f},
    };
    for (const Case& c : cases) {
        const sWaterDrag drag = WaterDrag(water, 0.02f, c.seaplane, c.depth, 0.5f, c.speed, c.side);
        EXPECT_NEAR(drag.depthFactor, c.n, 1e-5f) << c.what;
        EXPECT_NEAR(drag.along, c.along, 1e-5f) << c.what;
        EXPECT_NEAR(drag.side, c.sideDrag, 1e-5f) << c.what;
    }
    // A hull of no depth counts as 2 m deep once under, and is dry above.
    EXPECT_FLOAT_EQ(WaterDrag(water, 0.02f, false, 0.1f, 0.0f, 10.0f, 0.0f).depthFactor, 1.05f);
    EXPECT_FLOAT_EQ(WaterDrag(water, 0.02f, false, -0.1f, 0.0f, 10.0f, 0.0f).depthFactor, 0.0f);
}

// The righting strength (d + 1)^1 under the swim height (the squared fade of the 0.5 m hull above
// it) times (2 - attitude . normal)^2, at most 3.
TEST_F(PlaneTest, WaterRightingByDepthAndTilt) {
    const sPlaneDynamicsTuning::sWater& water = PlaneDynamicsMirror().water;
    struct Case {
        float depth, along, expected;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 1.5f},                           // at rest
        {0.5f, 0.8f, 2.16f},                          // 1.5 x 1.2^2
        {0.5f, 0.5f, 3.0f},                           // 3.375, capped
        {0.2f, 0.0f, 3.0f},                           // on its side: 4.8, capped
        {-0.25f, 1.0f, 0.25f},                        // half out: 0.5^2
        {-0.25f, 0.9f, 0.3025f}, {-1.0f, 0.5f, 0.0f}, // clear
    };
    for (const Case& c : cases)
        EXPECT_NEAR(WaterRighting(water, c.depth, 0.5f, c.along), c.expected, 1e-5f) << c.depth << " " << c.along;
}

// The falling push: in the air LerpClamped(0, 4, 250 km/h, 20, s) x max(0, 1 - |pitch|) x min(1,
// 0.8 |roll| + 0.6); on the water LerpClamped(0, 3, 300 km/h, 16, s) x the same pitch weight x
// min(1, 2 |roll|).
TEST_F(PlaneTest, FallingPushInTheAirAndOnTheWater) {
    struct Case {
        float speed, pitch, roll, air, water;
    };
    const Case cases[] = {
        // t 12 and 8.4166667 at 34.72 m/s.
        {34.72222f, 0.5f, 0.0f, 3.6f, 0.0f},
        {34.72222f, -0.5f, 0.25f, 4.8f, 2.1041667f},
        {34.72222f, 0.5f, -1.0f, 6.0f, 4.2083333f},
        // t 13.6 and 9.5 at 41.67 m/s.
        {41.666667f, 0.0f, 0.25f, 10.88f, 4.75f},
        {100.0f, 0.0f, 0.5f, 20.0f, 16.0f},
        {100.0f, 1.2f, 0.5f, 0.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, 2.4f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AirFallingPush(c.speed, c.pitch, c.roll), c.air, 1e-4f) << c.speed << " " << c.roll;
        EXPECT_NEAR(WaterFallingPush(c.speed, c.pitch, c.roll), c.water, 1e-4f) << c.speed << " " << c.roll;
    }
}

// Below the stall speed 40 each component loses dt x (1 - q^2) of itself, never past zero.
TEST_F(PlaneTest, SlowWaterDampingOfTheTurnRates) {
    struct Case {
        const char* what;
        float forward, dt;
        cVector3 expected;
    };
    const Case cases[] = {
        // q 0.5: 0.1 x 0.75.
        {"half the stall speed", 20.0f, 0.1f, {0.925f, -1.85f, 0.4625f}},
        {"at rest", 0.0f, 0.1f, {0.9f, -1.8f, 0.45f}},
        {"backwards", -10.0f, 0.1f, {0.9f, -1.8f, 0.45f}},
        {"at the stall speed", 40.0f, 0.1f, {1.0f, -2.0f, 0.5f}},
        {"a long step", 0.0f, 2.0f, {0.0f, 0.0f, 0.0f}},
        {"no time", 0.0f, 0.0f, {1.0f, -2.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        const cVector3 om = SlowWaterDamping({1.0f, -2.0f, 0.5f}, c.forward, 40.0f, c.dt);
        EXPECT_NEAR(om.x, c.expected.x, 1e-6f) << c.what;
        EXPECT_NEAR(om.y, c.expected.y, 1e-6f) << c.what;
        EXPECT_NEAR(om.z, c.expected.z, 1e-6f) << c.what;
    }
}
