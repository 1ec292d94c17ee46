// The manoeuvre commands one decision at a time, against a fighter placed and turned by hand: what
// each figure asks of the controls at each stage and when it ends.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/PlaneGlobals.h"
#include "units/air/bot/BarrelRollCmd.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/GainAltitudeCmd.h"
#include "units/air/bot/ImmelmannCmd.h"
#include "units/air/bot/SplitSCmd.h"
#include "units/air/bot/TightTurnCmd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kDegrees = 0.017453292f;

// A condition that is never met: the figure's own end is under test.
std::unique_ptr<BotCondition> Never() {
    return std::make_unique<SimpleTimedCondition>(1e9f);
}

} // namespace

using ManoeuvreCmdTest = PilotBotTest;

TEST_F(ManoeuvreCmdTest, ATightTurnTurnsAtOnceToItsSide) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    for (bool left : {true, false}) {
        TightTurnCmd turn(&bot, Never(), left);
        EXPECT_TRUE(turn.Started());
        EXPECT_TRUE(turn.IsManoeuvre());
        EXPECT_EQ(turn.GetKind(), 10);
        turn.Update(0.1f);
        EXPECT_EQ(turn.controls.lateralMode, 1);
        EXPECT_NEAR(turn.controls.desiredBank, left ? 1.5707964f : -1.5707964f, 1e-6f);
        // Level wings are 90 degrees from the bank: no pull yet.
        EXPECT_FLOAT_EQ(turn.controls.pitch.target, 0.0f);
        EXPECT_FLOAT_EQ(turn.controls.power.target, 1.0f);
        EXPECT_EQ(turn.avoidFlags & PilotBotCmd::kAvoidGun, 0);
        // Banked within 10 degrees of it: full pull.
        Turn(plane, 0.0f, 0.0f, (left ? 85.0f : -85.0f) * kDegrees);
        turn.Update(0.1f);
        EXPECT_FLOAT_EQ(turn.controls.pitch.target, 1.0f);
        Turn(plane, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(ManoeuvreCmdTest, ABarrelRollPullsUpWithLevelWingsBeforeItRolls) {
    // High and fast: the safe pitch is level flight, which the plane holds, so it pulls up first.
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    BarrelRollCmd roll(&bot, Never());
    EXPECT_FALSE(roll.Started());
    EXPECT_FLOAT_EQ(roll.SafePitch(), 0.0f);
    EXPECT_GE(roll.RollSpeed(), 0.5f);
    EXPECT_LE(roll.RollSpeed(), 1.0f);
    Turn(plane, 0.0f, 5.0f * kDegrees, 30.0f * kDegrees);
    roll.Update(0.1f);
    EXPECT_FALSE(roll.Started());
    EXPECT_EQ(roll.controls.lateralMode, 1);
    EXPECT_FLOAT_EQ(roll.controls.desiredBank, 0.0f);
    // The pull: (60 - 30) / 50 degrees of stick.
    EXPECT_NEAR(roll.controls.pitch.target, 0.6f, 1e-5f);
    // Nose above the reference with less than 20 degrees of bank: the roll starts.
    Turn(plane, 0.0f, 5.0f * kDegrees, 10.0f * kDegrees);
    roll.Update(0.1f);
    EXPECT_TRUE(roll.Started());
    EXPECT_EQ(roll.controls.lateralMode, 0);
    EXPECT_FLOAT_EQ(roll.controls.roll.target, roll.RollSpeed());
    // Low and slow the plane may not dive: the safe pitch is the climb angle.
    MPlane* low = AddFighter({0.0f, 200.0f, 0.0f});
    BarrelRollCmd lowRoll(low->PilotBot(), Never());
    EXPECT_FLOAT_EQ(lowRoll.SafePitch(), cls->reducedClimbAngle);
}

TEST_F(ManoeuvreCmdTest, AWeaveChangesSideEveryTwoToThreeSeconds) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    FlikFlakCmd weave(plane->PilotBot(), Never());
    bool side = weave.Left();
    int32_t changes = 0;
    float sinceChange = 0.0f, shortest = 1e9f, longest = 0.0f;
    for (int32_t decision = 0; decision < 300; ++decision) {
        weave.Update(0.1f);
        sinceChange += 0.1f;
        EXPECT_EQ(weave.controls.lateralMode, 1);
        EXPECT_FLOAT_EQ(weave.controls.desiredBank, weave.Left() ? cls->turnRoll : -cls->turnRoll);
        EXPECT_EQ(weave.controls.verticalMode, 2);
        if (weave.Left() == side) continue;
        side = weave.Left();
        if (++changes > 1) {
            shortest = std::min(shortest, sinceChange);
            longest = std::max(longest, sinceChange);
        }
        sinceChange = 0.0f;
    }
    EXPECT_GE(changes, 10);
    EXPECT_LE(changes, 15);
    EXPECT_GE(shortest, 1.95f);
    EXPECT_LE(longest, 3.05f);
}

TEST_F(ManoeuvreCmdTest, ASplitSRollsInvertedAndPullsThroughUntilLevel) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    bool seen[2] = {false, false};
    for (int32_t tries = 0; tries < 64 && !(seen[0] && seen[1]); ++tries) {
        SplitSCmd split(&bot);
        EXPECT_FLOAT_EQ(split.Speed(), cls->travelSpeed);
        split.Update(0.1f);
        // Stage 0 rolls towards its side with the stick alone.
        EXPECT_EQ(split.Stage(), 0);
        EXPECT_FLOAT_EQ(split.controls.roll.target, split.Sign());
        EXPECT_EQ(split.controls.speedMode, 1);
        seen[split.Sign() < 0.0f] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both sides are chosen";

    SplitSCmd split(&bot);
    Turn(plane, 0.0f, 0.0f, 175.0f * kDegrees);
    split.Update(0.1f);
    EXPECT_EQ(split.Stage(), 1);
    // Stage 1 ends only below 60 degrees nose down.
    for (float pitch : {-30.0f, -59.0f}) {
        Turn(plane, 0.0f, pitch * kDegrees, 180.0f * kDegrees);
        split.Update(0.1f);
        EXPECT_EQ(split.Stage(), 1) << pitch;
        EXPECT_FLOAT_EQ(split.controls.pitch.target, 1.0f);
    }
    Turn(plane, 0.0f, -61.0f * kDegrees, 180.0f * kDegrees);
    split.Update(0.1f);
    EXPECT_EQ(split.Stage(), 2);
}

TEST_F(ManoeuvreCmdTest, AnImmelmannLevelsTheWingsThenPullsOverTheTop) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    auto owned = std::make_unique<ImmelmannCmd>(&bot);
    ImmelmannCmd& loop = *owned;
    bot.PushCommand(std::move(owned));
    // Banked more than 30 degrees it waits with the stick centred.
    Turn(plane, 0.0f, 0.0f, 31.0f * kDegrees);
    loop.Update(0.1f);
    EXPECT_EQ(loop.Stage(), 0);
    EXPECT_FLOAT_EQ(loop.controls.pitch.target, 0.0f);
    Turn(plane, 0.0f, 0.0f, 29.0f * kDegrees);
    loop.Update(0.1f);
    EXPECT_EQ(loop.Stage(), 1);
    EXPECT_FLOAT_EQ(loop.controls.pitch.target, 1.0f);
    // The pull goes on up to 40 degrees nose up; above it the figure goes over the top.
    Turn(plane, 0.0f, 39.0f * kDegrees, 0.0f);
    loop.Update(0.1f);
    EXPECT_EQ(loop.Stage(), 1);
    Turn(plane, 0.0f, 41.0f * kDegrees, 0.0f);
    loop.Update(0.1f);
    EXPECT_EQ(loop.Stage(), 2);
    EXPECT_EQ(bot.CommandCount(), 1);
    Turn(plane, kPi, 11.0f * kDegrees, kPi);
    loop.Update(0.1f);
    EXPECT_EQ(bot.CommandCount(), 1);
    // Over the top the nose comes down below 10 degrees: the figure is over.
    Turn(plane, kPi, 9.0f * kDegrees, kPi);
    loop.Update(0.1f);
    EXPECT_EQ(bot.CommandCount(), 0);
}

// The climb angle grows from nothing at the class's lowest approach speed (StallSpd x the tuning's
// safe-speed share: 40 x 1.5 = 60) to 45 degrees at its travel speed. Flying 120 against a travel
// speed of 150 the plane is two thirds of the way: 30 degrees.
TEST_F(ManoeuvreCmdTest, GainAltitudeClimbsByItsSpeedAboveTheLowestApproachSpeed) {
    auto& spd = GetPlaneGlobals()->dynamics.spd;
    const auto saved = spd;
    spd.levelFlight = 1.0f;
    spd.safeSpeedMul = 1.5f;
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    ASSERT_FLOAT_EQ(cls->travelSpeed, 120.0f);
    cls->travelSpeed = 150.0f;
    GainAltitudeCmd climb(plane->PilotBot(), nullptr, 5000.0f);
    climb.Update(0.1f);
    EXPECT_NEAR(climb.controls.desiredPitch, 30.0f * kDegrees, 1e-4f);
    EXPECT_EQ(climb.controls.verticalMode, 2);
    cls->travelSpeed = 120.0f;
    spd = saved;
}

TEST_F(ManoeuvreCmdTest, GainAltitudeEndsAtItsHeightAboveTheTargetOrTheSea) {
    struct Case {
        const char* what;
        float planeHeight;
        bool withTarget;
        float targetHeight, alt;
        bool over;
    };
    const Case cases[] = {
        {"without a target: the absolute height", 1500.0f, false, 0.0f, 1400.0f, true},
        {"without a target, below it", 1500.0f, false, 0.0f, 1600.0f, false},
        {"above the target by less", 1500.0f, true, 1000.0f, 600.0f, false},
        {"above the target by more", 1500.0f, true, 800.0f, 600.0f, true},
    };
    for (const Case& c : cases) {
        MPlane* plane = AddFighter({0.0f, c.planeHeight, 0.0f});
        MPlane* target = AddFighter({0.0f, c.targetHeight, 500.0f});
        MPilotBot& bot = *plane->PilotBot();
        auto owned = std::make_unique<GainAltitudeCmd>(&bot, c.withTarget ? target : nullptr, c.alt);
        GainAltitudeCmd& climb = *owned;
        bot.PushCommand(std::move(owned));
        climb.Update(0.1f);
        EXPECT_EQ(bot.CommandCount() == 0, c.over) << c.what;
        EXPECT_EQ(climb.controls.verticalMode, 2) << c.what;
        EXPECT_GT(climb.controls.desiredPitch, 0.0f) << c.what;
    }
}
