// The pilot's controls: forbidden control ranges, the ramps that move each control at a limited
// rate, and the channels that turn a heading, bank, climb or speed wish into stick targets. The
// plane is a hand-made view (a fighter-like class banked and pitched by hand), the tuning the
// demo's "General" values.
#include "units/air/bot/PilotControls.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Intervals = std::vector<std::pair<float, float>>;

ControlLimitSet SetOf(const Intervals& intervals) {
    ControlLimitSet set;
    for (const auto& [lo, hi] : intervals)
        set.Add(lo, hi);
    return set;
}

TEST(ControlLimitSet, MergesInStorageOrderMovesTheLastIntoFreedPlacesAndKeepsAtMost24) {
    const struct {
        Intervals added;
        Intervals stored;
    } cases[] = {
        // The merged interval keeps the place of the first it met.
        {{{0.2f, 0.4f}, {-0.3f, -0.1f}, {0.3f, 0.6f}}, {{0.2f, 0.6f}, {-0.3f, -0.1f}}},
        // One holding the new low end gives its low end; one starting inside gives its high end.
        {{{0.2f, 0.6f}, {-0.3f, -0.1f}, {-0.2f, 0.25f}}, {{-0.3f, 0.6f}}},
        // The second and third merge into the second; the last takes the third's place.
        {{{0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.45f}, {0.6f, 0.7f}, {0.8f, 0.85f}, {0.25f, 0.42f}},
         {{0.0f, 0.1f}, {0.2f, 0.45f}, {0.8f, 0.85f}, {0.6f, 0.7f}}},
        // Ends at full deflection cover everything beyond.
        {{{0.5f, 1.0f}, {-1.0f, -0.9f}}, {{0.5f, 5.0f}, {-5.0f, -0.9f}}},
        {{{0.1f, 0.3f}, {0.3f, 0.2f}}, {{0.1f, 0.3f}}},
    };
    for (const auto& c : cases) {
        const ControlLimitSet set = SetOf(c.added);
        ASSERT_EQ(set.Intervals().size(), c.stored.size());
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_FLOAT_EQ(set.Intervals()[i].first, c.stored[i].first) << i;
            EXPECT_FLOAT_EQ(set.Intervals()[i].second, c.stored[i].second) << i;
        }
    }

    ControlLimitSet full;
    for (int i = 0; i < ControlLimitSet::kMaxIntervals; ++i)
        full.Add(-0.96f + 0.08f * static_cast<float>(i), -0.94f + 0.08f * static_cast<float>(i));
    ASSERT_EQ(full.Count(), 24);
    full.Add(0.99f, 0.995f); // overlaps none: no room
    EXPECT_EQ(full.Count(), 24);
    EXPECT_FALSE(full.Blocks(0.992f));
    full.Add(-0.95f, -0.85f); // joins the first two
    EXPECT_EQ(full.Count(), 23);
    EXPECT_FLOAT_EQ(full.Intervals()[0].first, -0.96f);
    EXPECT_FLOAT_EQ(full.Intervals()[0].second, -0.85f);
    // The last interval moved into the second's place.
    EXPECT_FLOAT_EQ(full.Intervals()[1].first, -0.96f + 0.08f * 23.0f);
}

TEST(ControlLimitSet, SnapMovesAValueInsideToTheNearerEndAndFailsOnlyWhenTheWholeRangeIsForbidden) {
    const ControlLimitSet set = SetOf({{-0.5f, 0.5f}, {0.7f, 0.9f}});
    const struct {
        float value;
        float snapped;
    } cases[] = {
        {0.1f, 0.5f}, {-0.1f, -0.5f}, {0.0f, -0.5f}, // a tie goes low
        {0.5f, 0.5f}, {0.6f, 0.6f},   {0.85f, 0.9f}, {-0.8f, -0.8f},
    };
    for (const auto& c : cases) {
        float v = c.value;
        EXPECT_TRUE(set.Snap(v));
        EXPECT_FLOAT_EQ(v, c.snapped) << c.value;
    }
    float v = 0.3f;
    EXPECT_FALSE(SetOf({{-1.0f, 1.0f}}).Snap(v));
    EXPECT_FLOAT_EQ(v, 0.3f);
    // Forbidden to one side only: the snap goes to the open end.
    v = 0.3f;
    EXPECT_TRUE(SetOf({{0.0f, 1.0f}}).Snap(v));
    EXPECT_FLOAT_EQ(v, 0.0f);
}

sPilotTuning DemoTuning() {
    sPilotTuning t;
    auto& g = t.general;
    g.waggleLimit = 0.2f;
    g.softHdgLimit = 0.3f;
    g.softHdgZone = 0.01f;
    g.softHdgMul = 1.0f;
    g.softRollCtrl = 0.5f;
    g.softRollMul = 0.5f;
    g.turnRollLimitSmall = 1.2f;
    g.turnRollLimitLarge = 0.6f;
    g.hdgDiffCalcLimit = {0.1f, 0.5f};
    g.hdgDiffCalcMinPitch = 0.1f;
    g.hdgDiffCalcMinRoll = 0.1f;
    g.yawTurnRollRange = {0.2f, 0.8f};
    g.turnRollPitchLimitPitch = {0.3f, 0.8f};
    g.turnRollPitchLimitRoll = {0.3f, 1.0f};
    g.pitchTurnMaxPitch = 0.6f;
    g.pitchTurnHdgRange = {0.1f, 0.6f};
    g.yawCtrlSetTimeMul = 1.0f;
    g.pitchCtrlSetTimeMul = 1.0f;
    g.trgSpeedCorrMinPitch = 0.1f;
    g.trgSpeedCorrSpeedMul = 1.5f;
    g.trgSpeedCorrMulDecay = 0.5f;
    return t;
}

class PilotControlsTest : public testing::Test {
protected:
    void SetUp() override {
        tuning = DemoTuning();
        controls.tuning = &tuning;
        PilotFlightView& v = controls.view;
        v.hasPlane = true;
        v.speed = v.airspeed = 100.0f;
        v.powerInput = 0.7f;
        v.rollSpd = 2.0f;
        v.rollAccel = 4.0f;
        v.turnRoll = 1.0f;
        v.turnRollLeader = 0.8f;
        v.turnRollSpd = 0.5f;
        v.pitchSpd = 1.0f;
        v.slideRatio = 0.5f;
        v.yawSpd = 0.4f;
        v.negativePitchRatio = 0.5f;
        v.travelSpeed = v.newTravelSpeed = 100.0f;
        v.minApproachSpeed = 40.0f;
    }

    sPilotTuning tuning;
    PilotControls controls;
};

TEST_F(PilotControlsTest, NoWishFliesWingsLevelOnALevelPathAtTheNewTravelSpeed) {
    controls.Reset();
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.desiredSpeed, 100.0f);
    EXPECT_FLOAT_EQ(controls.roll.target, 0.0f);
    EXPECT_FLOAT_EQ(controls.pitch.target, 0.0f);
    EXPECT_FLOAT_EQ(controls.yaw.target, 0.0f);
    // On speed: the throttle stays where it is.
    EXPECT_FLOAT_EQ(controls.power.target, 0.7f);
    EXPECT_FLOAT_EQ(controls.airBrake.target, 0.0f);
    EXPECT_FLOAT_EQ(controls.stepTime, 0.12f);
}

TEST_F(PilotControlsTest, AHeadingErrorBanksAgainstItsSignAndTheYawAndPitchCoordinate) {
    // Banked 0.2 rad, the heading wanted 0.51 rad to the positive side.
    controls.view.roll = 0.2f;
    controls.Reset();
    controls.SetHeading(0.51f);
    controls.Output(0.1f);
    // e2 = 0.5; BankHeadingChange(0.3) = -0.305956; q = (0.5 - 0.0917868) / -0.305956 -> -1.
    EXPECT_NEAR(controls.BankHeadingChange(0.3f), -0.305956f, 1e-5f);
    EXPECT_FLOAT_EQ(controls.desiredBank, -1.0f);
    // d = -1.2, d2 = -0.95, W = 2^2 / (4 x 0.2) = 5.
    EXPECT_NEAR(controls.roll.target, 0.19f, 1e-5f);
    // The turn term sin^2(0.2) x 0.5 x 0.4 over the gain cos(0.2).
    EXPECT_NEAR(controls.pitch.target, 0.0080543f, 1e-6f);
    // Full yaw share at this bank: 0.5 / (0.4 cos 0.2) clamped.
    EXPECT_FLOAT_EQ(controls.yaw.target, 1.0f);
    EXPECT_EQ(controls.lateralMode, 0);

    // A small error: q = 0.7 x 0.1 / -0.305956; the bank error -0.42879 is halved (SoftRollMul);
    // the yaw 0.1 / (0.4 cos 0.2) is not clamped.
    controls.Reset();
    controls.SetHeading(0.11f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.desiredBank, -0.228790f, 1e-5f);
    EXPECT_NEAR(controls.roll.target, 0.042879f, 1e-5f);
    EXPECT_NEAR(controls.yaw.target, 0.255084f, 1e-5f);

    // The same error to the other side, banked the other way.
    controls.view.roll = -0.2f;
    controls.Reset();
    controls.SetHeading(-0.51f);
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.desiredBank, 1.0f);
    EXPECT_NEAR(controls.roll.target, -0.19f, 1e-5f);
    EXPECT_FLOAT_EQ(controls.yaw.target, -1.0f);
}

TEST_F(PilotControlsTest, TheBankWishDividesByTheHeadingChangeOrItsFloorsNearLevelWings) {
    const struct {
        float roll;
        float heading;
        float bank;
    } cases[] = {
        // Inside the dead zone: no bank wish.
        {0.0f, 0.005f, 0.0f},
        // Level wings: r = 0.01; q = (0.04 - 0.003) / 0.01 -> 1; the cap is 1.
        {0.0f, 0.05f, 1.0f},
        // A bank of 0.004: r = -0.006 becomes -0.1; q = 0.7 x 0.04 / -0.1 = -0.28.
        {0.004f, 0.05f, -0.28f},
        {-0.004f, 0.05f, -0.28f},
    };
    for (const auto& c : cases) {
        controls.view.roll = c.roll;
        controls.Reset();
        controls.SetHeading(c.heading);
        controls.Output(0.1f);
        EXPECT_NEAR(controls.desiredBank, c.bank, 1e-5f) << c.roll << " " << c.heading;
    }
}

TEST_F(PilotControlsTest, TheBankModeSoftensSmallErrorsAndTheLimitCapsTheWish) {
    const struct {
        float roll;
        float bank;
        float limit;
        float target;
    } cases[] = {
        {0.1f, 0.3f, 20.0f, -0.02f},      // d 0.2 below SoftRollCtrl: d2 = 0.1
        {0.0f, 1.0f, 20.0f, -0.15f},      // d 1.0: d2 = 1.0 - 0.25
        {0.0f, 1.0f, 0.4f, -0.04f},       // clamped to 0.4 first
        {0.0f, -3.0f, 20.0f, 0.55f},      // d -3.0: d2 = -2.75
        {0.0f, 10.0f, 20.0f, 0.4632741f}, // 10 wraps to 10 - 4 pi = -2.566; d2 = -2.316
    };
    for (const auto& c : cases) {
        controls.view.roll = c.roll;
        controls.Reset();
        controls.SetBank(c.bank);
        controls.bankLimit = c.limit;
        controls.Output(0.1f);
        EXPECT_NEAR(controls.roll.target, c.target, 1e-5f) << c.bank;
    }
}

TEST_F(PilotControlsTest, ThePathModeLowersAWishTooFarAboveThePathAndTheNoseModeHoldsTheNose) {
    // The nose 0.5 above a level path at travel speed: the largest angle of attack is 20 degrees.
    controls.view.pitch = 0.5f;
    controls.Reset();
    controls.SetClimbAngle(0.4f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.desiredPitch, 0.3490659f, 1e-6f);
    EXPECT_NEAR(controls.pitch.target, -0.1509341f, 1e-6f);
    // At 70 m/s the angle is 5 + 15 x 30/60 degrees.
    controls.view.speed = 70.0f;
    controls.Reset();
    controls.SetClimbAngle(0.4f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.desiredPitch, 0.2181662f, 1e-6f);
    // The nose mode ignores the path.
    controls.view.speed = 100.0f;
    controls.view.pathClimb = -0.3f;
    controls.Reset();
    controls.SetNosePitch(0.6f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.pitch.target, 0.1f, 1e-6f);
    // Below 2.78 m/s the path mode falls back to the nose.
    controls.view.speed = 2.0f;
    controls.Reset();
    controls.SetClimbAngle(0.3f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.pitch.target, -0.2f, 1e-6f);
    // Inverted the gain shrinks by NegativePitchRatio and turns over: E / (0.5 x 1 x cos R).
    controls.view.speed = 100.0f;
    controls.view.pathClimb = 0.0f;
    controls.view.pitch = 0.0f;
    controls.view.roll = 3.0f;
    controls.Reset();
    controls.SetNosePitch(0.1f);
    controls.Output(0.1f);
    const float turn = std::sin(3.0f) * std::sin(3.0f) * 0.5f * 0.4f;
    EXPECT_NEAR(controls.pitch.target, (0.1f + turn) / (0.5f * std::cos(3.0f)), 1e-5f);
}

TEST_F(PilotControlsTest, TheSpeedChannelMovesTheThrottleOnlyWhenFarOffAndBrakesPastZero) {
    const struct {
        float wanted;
        bool exact;
        float airspeed;
        float change;
        float pitch;
        float powerIn;
        float power;
        float brake;
    } cases[] = {
        {120.0f, false, 100.0f, 0.5f, 0.0f, 0.7f, 0.9f, 0.0f},     // e = 19: +2 x 0.1
        {100.5f, false, 100.0f, 0.0f, 0.0f, 0.7f, 0.7f, 0.0f},     // within 0.83: kept
        {101.5f, false, 100.0f, 0.2f, 0.0f, 0.7f, 0.73168f, 0.0f}, // e = 1.5 - 20 x 0.2 x 0.1 = 1.1
        {103.0f, false, 100.0f, 0.0f, 0.0f, 0.7f, 0.7864f, 0.0f},  // e = 3: c = 0.864
        {80.0f, false, 100.0f, 0.0f, 0.0f, 0.1f, 0.001f, 0.02f},   // -2 x 0.6 x 0.1 past 0
        {100.0f, false, 150.0f, 0.0f, -0.2f, 0.7f, 0.7f, 0.0f},    // a dive: 150 / 1.5 is on speed
        {100.0f, true, 150.0f, 0.0f, -0.2f, 0.7f, 0.58f, 0.0f},    // exact: slows down
        {0.0005f, false, 100.0f, 0.0f, 0.0f, 0.7f, 0.001f, 1.0f},  // stop
    };
    for (const auto& c : cases) {
        controls.view.airspeed = c.airspeed;
        controls.view.speedChange = c.change;
        controls.view.pitch = c.pitch;
        controls.view.pathClimb = c.pitch;
        controls.view.powerInput = c.powerIn;
        controls.climbMul = 1.0f;
        controls.Reset();
        controls.SetSpeed(c.wanted, c.exact);
        controls.Output(0.1f);
        EXPECT_NEAR(controls.power.target, c.power, 1e-5f) << c.wanted << " at " << c.airspeed;
        EXPECT_NEAR(controls.airBrake.target, c.brake, 1e-5f) << c.wanted << " at " << c.airspeed;
    }
    // The throttle is power less air brake: a plane already braking brakes harder while still too
    // fast (0.001 - 0.5 - 1.2 x 0.1), and too slow it eases the brake before it opens the throttle
    // (0.001 - 0.5 + 2 x 0.1).
    const struct {
        float airspeed;
        float brake;
    } braking[] = {{80.0f, 0.619f}, {20.0f, 0.299f}};
    for (const auto& c : braking) {
        controls.view.airspeed = c.airspeed;
        controls.view.speedChange = 0.0f;
        controls.view.pitch = controls.view.pathClimb = 0.0f;
        controls.view.powerInput = 0.001f;
        controls.view.airBrakeInput = 0.5f;
        controls.climbMul = 1.0f;
        controls.Reset();
        controls.SetSpeed(30.0f, true);
        controls.Output(0.1f);
        EXPECT_NEAR(controls.power.target, 0.001f, 1e-5f) << c.airspeed;
        EXPECT_NEAR(controls.airBrake.target, c.brake, 1e-5f) << c.airspeed;
    }
    controls.view.airBrakeInput = 0.0f;
    // The dive correction decays by TrgSpeedCorrMulDecay x dt once level again.
    controls.view.pitch = controls.view.pathClimb = 0.0f;
    controls.climbMul = 1.5f;
    controls.Reset();
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.climbMul, 1.45f);
}

// A banked turn raises the pitch wish to PitchTurnMaxPitch - 2.5 (1 - a Qp), with a = |R| / TurnRoll
// (at most 1) and Qp the heading error's pitch share (0.1 to 0.6 of PitchTurnHdgRange); on the
// take-off run along a path (flight state 5) the power stops at 0.6.
TEST_F(PilotControlsTest, ABankedTurnRaisesThePitchWishAndTheTakeOffRunCapsThePower) {
    const struct {
        float roll;
        float heading;
        float pitch;
    } cases[] = {
        {0.5f, 1.0f, -0.65f},  // e2 0.99: Qp 1, a 0.5: 0.6 - 2.5 x 0.5
        {1.0f, 0.46f, -0.15f}, // e2 0.45: Qp 0.7, a 1: 0.6 - 2.5 x 0.3
        {1.0f, 2.0f, 0.6f},    // a Qp 1: the full raise
        {1.0f, -1.0f, 0.6f},   // either side
    };
    for (const auto& c : cases) {
        controls.view.roll = c.roll;
        controls.Reset();
        controls.SetHeading(c.heading);
        controls.SetClimbAngle(-0.8f);
        controls.Output(0.1f);
        EXPECT_NEAR(controls.desiredPitch, c.pitch, 1e-5f) << c.roll << " " << c.heading;
    }
    // Without the heading mode Qp is 0: 0.6 - 2.5 lies below the wish, which stays.
    controls.view.roll = 1.0f;
    controls.Reset();
    controls.SetBank(1.0f);
    controls.SetClimbAngle(-0.8f);
    controls.Output(0.1f);
    EXPECT_NEAR(controls.desiredPitch, -0.8f, 1e-6f);

    // 20 below the wanted speed the throttle opens by 0.2 from 0.7, capped on the path run only.
    controls.view.roll = 0.0f;
    for (const auto& [state, power] : {std::pair{4, 0.9f}, std::pair{5, 0.6f}, std::pair{7, 0.9f}}) {
        controls.view.flightState = state;
        controls.Reset();
        controls.SetSpeed(120.0f, true);
        controls.Output(0.1f);
        EXPECT_NEAR(controls.power.target, power, 1e-5f) << state;
    }
}

TEST_F(PilotControlsTest, ScriptsTakeOffAndAPlayersFormationOverrideTheWishes) {
    controls.view.scriptPower = -0.5f;
    controls.Reset();
    controls.SetSpeed(150.0f);
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.power.target, 0.0f);
    EXPECT_FLOAT_EQ(controls.airBrake.target, 0.5f);

    // The first seconds after take-off: no roll or yaw whatever the heading wish.
    controls.view.scriptPower = 0.0f;
    controls.view.flightStateTime = 3.0f;
    controls.Reset();
    controls.SetHeading(1.0f);
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.roll.target, 0.0f);
    EXPECT_FLOAT_EQ(controls.yaw.target, 0.0f);

    controls.view.flightStateTime = 100.0f;
    controls.view.playerFlown = controls.view.leaderPlayerFlown = true;
    controls.Reset();
    controls.drivingState = 2;
    controls.SetHeading(1.0f);
    controls.Output(0.1f);
    EXPECT_FLOAT_EQ(controls.power.target, 1.0f);
    EXPECT_FLOAT_EQ(controls.roll.target, 0.0f);
    EXPECT_EQ(controls.lateralMode, 0);
}

TEST_F(PilotControlsTest, ZeroDivisorsFromTheDataGiveOnlyFiniteControls) {
    PilotFlightView& v = controls.view;
    v.rollSpd = v.rollAccel = v.yawSpd = 0.0f;
    tuning.general.waggleLimit = 0.0f;
    for (float roll : {0.0f, 0.3f, -2.0f}) {
        for (float heading : {0.0f, 1.0f, std::numeric_limits<float>::infinity()}) {
            v.roll = roll;
            controls.Reset();
            controls.SetHeading(heading);
            controls.Output(0.1f);
            PlaneNetControlRecord record;
            controls.BuildRecord(record, PilotControls::kControlRate, 0.1f);
            controls.ApplyLimits(record);
            for (float x : {record.yaw, record.pitch, record.roll, record.power, record.airBrake})
                EXPECT_TRUE(std::isfinite(x)) << roll << " " << heading;
            // No roll law: the roll stays neutral.
            EXPECT_FLOAT_EQ(controls.roll.target, 0.0f);
        }
    }
}

TEST_F(PilotControlsTest, ControlsMoveAtTheRateAndTheLimitsSnapTheRecord) {
    // From -1 to 1 at 4.0 per second: 0.5 s of decisions.
    controls.view.rollInput = -1.0f;
    int decisions = 0;
    PlaneNetControlRecord record;
    while (decisions < 10) {
        controls.Reset();
        controls.SetRoll(1.0f);
        controls.Output(0.1f);
        controls.BuildRecord(record, PilotControls::kControlRate, 0.1f);
        ++decisions;
        controls.view.rollInput = record.roll;
        if (record.roll == 1.0f) break;
    }
    EXPECT_EQ(decisions, 5);

    const struct {
        float bank;
        Intervals yawLimits;
        float yawIn;
        float yawOut;
    } cases[] = {
        {0.3f, {{-5.0f, 5.0f}}, 0.2f, 1.0f}, // all forbidden: towards the bank
        {-0.3f, {{-5.0f, 5.0f}}, 0.2f, -1.0f},
        {0.3f, {{0.0f, 0.5f}}, 0.3f, 0.5f},
        {0.3f, {{0.0f, 0.5f}}, 0.6f, 0.6f},
    };
    for (const auto& c : cases) {
        controls.view.roll = c.bank;
        controls.yawLimits = SetOf(c.yawLimits);
        PlaneNetControlRecord r;
        r.yaw = c.yawIn;
        controls.ApplyLimits(r);
        EXPECT_FLOAT_EQ(r.yaw, c.yawOut) << c.bank;
    }
    controls.yawLimits.Clear();

    // Pitch all forbidden: a full pull, pushed when inverted; roll to the side it leans.
    controls.pitchLimits = SetOf({{-1.0f, 1.0f}});
    controls.rollLimits = SetOf({{-1.0f, 1.0f}});
    controls.powerLimit = -0.5f;
    PlaneNetControlRecord r;
    r.pitch = 0.3f;
    r.roll = -0.2f;
    r.power = 0.8f;
    r.airBrake = 0.1f;
    controls.view.roll = 2.0f;
    controls.ApplyLimits(r);
    EXPECT_FLOAT_EQ(r.pitch, -1.0f);
    EXPECT_FLOAT_EQ(r.roll, -1.0f);
    EXPECT_FLOAT_EQ(r.power, 0.01f);
    EXPECT_FLOAT_EQ(r.airBrake, 0.5f);
    controls.view.roll = 0.0f;
    controls.powerLimit = 0.4f;
    r.pitch = 0.3f;
    r.power = 0.8f;
    controls.ApplyLimits(r);
    EXPECT_FLOAT_EQ(r.pitch, 1.0f);
    EXPECT_FLOAT_EQ(r.power, 0.4f);
    // On the ground the pitch and roll are left alone.
    controls.view.flying = false;
    r.pitch = 0.3f;
    r.roll = 0.2f;
    controls.ApplyLimits(r);
    EXPECT_FLOAT_EQ(r.pitch, 0.3f);
    EXPECT_FLOAT_EQ(r.roll, 0.2f);
}

} // namespace
