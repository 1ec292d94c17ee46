#include "units/weapons/GunBot.h"

#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "support/OneGunUnit.h"
#include "units/BotClass.h"
#include "units/weapons/FireDirection.h"
#include "world/update/WorldClock.h"

#include <cmath>

namespace {

// An allied unit at the origin with one single turning gun whose shell leaves at 790 m/s, served
// by an artillery gunner without a class (no angular error).
class GunBotTest : public OneGunUnitTest<MGunBot> {
protected:
    void SetUp() override {
        shell.v0 = 790.0f;
        shell.maxRange = 15000.0f;
        shell.kind = 5;
        MakeGun("Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY', HorzRotSpeed = 0.35,"
                " VertRotSpeed = 0.25, Bullet = {{ReloadTime = 4}}");
    }
};

TEST_F(GunBotTest, LeadsByTheShellsFlightTimeAndTheOffsetFollowsAtThirtyPerSecond) {
    MovingTarget target(2000.0f, 0.0f, 0.0f, {0.0f, 0.0f, 10.0f});
    bot.SetTargetEntity(&target);
    bot.ErrorOffset = {60.0f, 0.0f, 0.0f};
    bot.Update(0.05f);
    // The first step's offset (1.5) is part of the distance: flight time at 2,001.5 m is
    // 2,001.5 / (790 cos(asin(2,001.5 x 9.81 / 790^2) / 2)) = 2.53386 s.
    // (A shell that left flat, without the cosine, would take 2.53354 s: 0.003 shorter.)
    EXPECT_NEAR(bot.lastAim.z, 25.3386f, 0.0005f);
    EXPECT_FLOAT_EQ(bot.smoothedOffset.x, 1.5f);
    EXPECT_NEAR(bot.lastAim.x, 2001.5f, 0.01f);
    EXPECT_FLOAT_EQ(bot.lastAim.y, 0.0f) << "no vertical lead";
    // Crossing the other way, 2,000 m north at 10 m/s east: the lead is along x, 2.53196 s of it.
    MovingTarget crossing(0.0f, 0.0f, 2000.0f, {10.0f, 0.0f, 0.0f});
    bot.SetTargetEntity(&crossing);
    bot.ErrorOffset = {};
    bot.smoothedOffset = {};
    bot.Update(0.05f);
    EXPECT_NEAR(bot.lastAim.x, 25.3196f, 0.0005f);
    EXPECT_NEAR(bot.lastAim.z, 2000.0f, 0.01f);
    // A point target is aimed at as it is.
    bot.SetTargetPosition(1500.0f, 0.0f, 300.0f);
    bot.Update(0.05f);
    EXPECT_FLOAT_EQ(bot.lastAim.x, 1500.0f);
    EXPECT_FLOAT_EQ(bot.lastAim.z, 300.0f);
    EXPECT_FLOAT_EQ(bot.smoothedOffset.x, 0.0f);
}

TEST_F(GunBotTest, AShotWaitsForTheSettledTurretAndTheHoldMask) {
    MovingTarget target(3000.0f, 0.0f, 1000.0f);
    bot.SetTargetEntity(&target);
    bot.Update(0.05f);
    ASSERT_FALSE(bot.delayedFire) << "the turret has not turned yet";
    ASSERT_NE(gun->targetHorz, 0.0f);
    // Settled within 0.1 degree: the shot is pending for 0 to 0.1 s.
    Settle();
    gun->horizontalAngle += 0.0017f;
    bot.Update(0.0f);
    ASSERT_TRUE(bot.delayedFire);
    EXPECT_GE(bot.fireDelayTime, 0.0f);
    EXPECT_LE(bot.fireDelayTime, 0.1f);
    // Held by the artillery bit: the delay keeps; the depth-charge bit does not hold a shell.
    const float delay = bot.fireDelayTime;
    unit.weaponHoldMask = MVehicle::kHoldArtillery;
    bot.Update(0.2f);
    EXPECT_TRUE(bot.delayedFire);
    EXPECT_FLOAT_EQ(bot.fireDelayTime, delay);
    unit.weaponHoldMask = MVehicle::kHoldDepthCharges | MVehicle::kHoldTorpedoes;
    bot.Update(0.2f);
    EXPECT_FALSE(bot.delayedFire);
    // Off by more than 0.1 degree: nothing is pending.
    gun->horizontalAngle = gun->targetHorz + 0.0018f;
    bot.Update(0.0f);
    EXPECT_FALSE(bot.delayedFire);
}

TEST_F(GunBotTest, ATargetBeyondTheShellsReachIsNotAimedAt) {
    shell.v0 = 90.0f; // reach 90^2 / 9.81 = 825.7 m
    MovingTarget near(800.0f, 0.0f, 0.0f), far(830.0f, 0.0f, 0.0f);
    EXPECT_TRUE(bot.CanTarget(&near));
    EXPECT_FALSE(bot.CanTarget(&far));
    bot.SetTargetEntity(&far);
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_FALSE(bot.delayedFire);
    EXPECT_FLOAT_EQ(gun->targetHorz, 0.0f);
    EXPECT_FLOAT_EQ(gun->control.aimPoint.x, 0.0f) << "no aim point handed to the gun";
}

TEST_F(GunBotTest, TheGunSavesAndLoadsItsGunnersSection) {
    gun->CreateBots();
    auto* gunner = dynamic_cast<MGunBot*>(gun->gunners[2].get());
    ASSERT_NE(gunner, nullptr);
    gunner->error[0] = 0.01f;
    gunner->error[1] = -0.02f;
    gunner->calcErrTick = 2.5f;
    gunner->delayedFire = true;
    gunner->fireDelayTime = 0.07f;
    gunner->ErrorOffset = {12.0f, 0.0f, -7.0f};
    gunner->level = 4;
    gunner->SetTargetPosition(1500.0f, 0.0f, 300.0f);
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        gun->Save(writer);
    }
    auto loadInto = [&](const char* table) {
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* copy = dynamic_cast<MGun*>(made.get());
        made.release()->SetParent(&unit);
        copy->LoadSavedGun(script.Context().Globals().Field(table));
        return dynamic_cast<MGunBot*>(copy->gunners[2].get());
    };
    const MGunBot* loaded = loadInto("saved");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->gun, loaded->Host());
    EXPECT_FLOAT_EQ(loaded->error[0], 0.01f);
    EXPECT_FLOAT_EQ(loaded->error[1], -0.02f);
    // The glide ends at the saved error.
    EXPECT_FLOAT_EQ(loaded->prevError[1], -0.02f);
    EXPECT_FLOAT_EQ(loaded->nextError[0], 0.01f);
    EXPECT_FLOAT_EQ(loaded->calcErrTick, 2.5f);
    EXPECT_TRUE(loaded->delayedFire);
    EXPECT_FLOAT_EQ(loaded->fireDelayTime, 0.07f);
    EXPECT_FLOAT_EQ(loaded->ErrorOffset.x, 12.0f);
    EXPECT_FLOAT_EQ(loaded->ErrorOffset.z, -7.0f);
    EXPECT_EQ(loaded->level, 4);
    EXPECT_FLOAT_EQ(loaded->Target().point.x, 1500.0f);

    // A hostile section: wrong shapes, a level with no record, an offset and an error that are not
    // numbers. Nothing of it is taken.
    ASSERT_TRUE(script.Run("hostile = {_gun = {gunners = {[2] = {_bot = {level = 99, Error = {[0] = 0/0},"
                           " ErrorOffset = {0/0, 1, 2}}}, [7] = {_bot = {}}, [0] = 5}}}"));
    const MGunBot* hostile = loadInto("hostile");
    ASSERT_NE(hostile, nullptr);
    EXPECT_NE(hostile->level, 99);
    EXPECT_FLOAT_EQ(hostile->error[0], 0.0f);
    EXPECT_FLOAT_EQ(hostile->ErrorOffset.x, 0.0f);
}

TEST(GunBotHoldTest, EachProjectileTypeHasItsHoldBit) {
    EXPECT_EQ(HoldBitForProjectile(11), MVehicle::kHoldDepthCharges);
    EXPECT_EQ(HoldBitForProjectile(10), MVehicle::kHoldTorpedoes);
    EXPECT_EQ(HoldBitForProjectile(5), MVehicle::kHoldArtillery);
    EXPECT_EQ(HoldBitForProjectile(16), MVehicle::kHoldArtillery);
}

// The fire direction of a unit at the origin (reference range 4,000) on a target 2,000 away, with
// MaxErrorRadius 150, ErrorRangeMul 0.05, MinErrorMul 0.5, approach 0.3 to 0.6, growth after 10 s
// over 30 s.
class FireDirectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseBotClasses();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
        ASSERT_EQ(context.DoString("Robots = {ArtillerySubDirectorBot = {SPNormal = {MaxErrorRadius = 150,"
                                   " ErrorRangeMul = 0.05, MinErrorMul = 0.5, ApproachMulMin = 0.3,"
                                   " ApproachMulMax = 0.6, DeviationMul = 1, AngleChange = 0.5,"
                                   " ErrorDistIncStartTime = 10, ErrorDistIncFullTime = 30}}}"),
                  0);
        LoadRobotsFrom(context.Globals().Field("Robots"));
        unit.artilleryRange = 4000.0f;
        unit.SetSkillLevel(1);
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        ReleaseBotClasses();
        GetWorldClock().worldTime = 0.0f;
    }

    cScriptContext context;
    MVehicle unit;
    MovingTarget target{0.0f, 0.0f, 2000.0f};
};

TEST_F(FireDirectionTest, StartsWithinTheLimitAndLevel) {
    for (int i = 0; i < 50; ++i) {
        FireDirection direction(&unit, &target);
        ASSERT_GE(direction.radius, 50.0f);
        ASSERT_LE(direction.radius, 100.0f);
        EXPECT_FLOAT_EQ(direction.offset.y, 0.0f);
        EXPECT_NEAR(direction.offset.Length(), direction.radius, 1e-3f);
    }
}

TEST_F(FireDirectionTest, ShotsShrinkTheRadiusAndQuietGrowsItAfterTheDelay) {
    FireDirection direction(&unit, &target);
    const float start = direction.radius;
    // A shot at a target standing still (miss 0): approach 0.3 + 0.3 x 0.5 = 0.45.
    direction.shotObserved = true;
    direction.Update();
    EXPECT_NEAR(direction.radius, start * 0.45f, 1e-3f);
    EXPECT_FALSE(direction.shotObserved);
    // Quiet for 5 s (within the 10 s delay): unchanged.
    const float corrected = direction.radius;
    GetWorldClock().worldTime = 5.0f;
    direction.Update();
    EXPECT_FLOAT_EQ(direction.radius, corrected);
    // At 20 s: 150 x 0.5 x (20 - 5) / 30 = 37.5 more, at most the limit of 100.
    GetWorldClock().worldTime = 20.0f;
    direction.Update();
    EXPECT_NEAR(direction.radius, std::min(corrected + 37.5f, 100.0f), 1e-3f);
    GetWorldClock().worldTime = 200.0f;
    direction.Update();
    EXPECT_FLOAT_EQ(direction.radius, 100.0f);
    EXPECT_NEAR(direction.offset.Length(), 100.0f, 1e-3f);
    // Nearer, at 1,000 (ratio 0.25), a shot narrows more: approach 0.3 + 0.3 x 0.25 = 0.375.
    MovingTarget near(0.0f, 0.0f, 1000.0f);
    FireDirection nearer(&unit, &near);
    const float nearStart = nearer.radius;
    nearer.shotObserved = true;
    nearer.Update();
    EXPECT_NEAR(nearer.radius, nearStart * 0.375f, 1e-3f);
}

// The target is expected to repeat its last move in its own frame: 30 m east, then, turned to
// head east, 30 m along its new heading. A shot that misses the expected point by m widens the
// circle by m x ratio^2 x DeviationMul (ratio 0.5 at 2,000 of 4,000: a quarter of the miss).
TEST_F(FireDirectionTest, TheMissOfThePredictedPointWidensTheCircleAfterAShot) {
    FireDirection direction(&unit, &target);
    const float start = direction.radius;
    // Expected where it stands (no think time in this world); it moved 30 m: a miss of 30.
    target.SetPosition({30.0f, 0.0f, 2000.0f});
    target.InvalidateWorldMatrix();
    direction.shotObserved = true;
    direction.Update();
    // (The target is now 2,000.2 away: the ratio moves by 0.0001.)
    EXPECT_NEAR(direction.radius, start * 0.45f + 30.0f * 0.25f, 0.02f);
    // It will move 30 m east again.
    EXPECT_NEAR(direction.predicted.x, 60.0f, 1e-3f);
    EXPECT_NEAR(direction.predicted.z, 2000.0f, 1e-3f);
    // It went there, turned to head south: the next 30 m of its own "east" lead south (-z).
    cMatrix4 south;
    south.SetAxis(0, {0.0f, 0.0f, -1.0f});
    south.SetAxis(1, {0.0f, 1.0f, 0.0f});
    south.SetAxis(2, {1.0f, 0.0f, 0.0f});
    south.SetTranslation({60.0f, 0.0f, 2000.0f});
    target.SetLocalMatrix(south);
    target.InvalidateWorldMatrix();
    GetWorldClock().worldTime = 1.0f;
    direction.Update();
    EXPECT_NEAR(direction.predicted.x, 60.0f, 1e-3f);
    EXPECT_NEAR(direction.predicted.z, 1970.0f, 1e-3f);
}

TEST_F(FireDirectionTest, AReferenceRangeOfZeroCountsAsTheFullRatio) {
    struct sCase {
        float distance, range, ratio;
    };
    const sCase cases[] = {{1000.0f, 4000.0f, 0.25f},
                           {5000.0f, 4000.0f, 1.0f},
                           {1000.0f, 0.0f, 1.0f},
                           {1000.0f, -5.0f, 1.0f},
                           {0.0f, 0.0f, 1.0f}};
    for (const sCase& c : cases)
        EXPECT_FLOAT_EQ(FireDirection::RangeRatio(c.distance, c.range), c.ratio) << c.distance << " " << c.range;
    unit.artilleryRange = 0.0f;
    FireDirection direction(&unit, &target);
    GetWorldClock().worldTime = 16.0f;
    direction.Update();
    // Ratio 1: 150 x 16 / 30 = 80 more, capped at 100; never NaN.
    EXPECT_TRUE(std::isfinite(direction.radius));
    EXPECT_FLOAT_EQ(direction.radius, 100.0f);
}

} // namespace
