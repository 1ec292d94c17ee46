// The depth-charge and water-mine classes read from "Bullets" through the game's real Lua state,
// with the motion and trigger rules the entities step by: the sinking drag, the break on the
// water, the submarine box, the mine's float, its arming and its triggers.
#include "units/weapons/DepthChargeClass.h"

#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "app/ClassTableSteps.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/WaterMineClass.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

const char* const kBullets =
    "Bullets = {\n"
    "  [1] = {Type = 'DepthCharge', Name = 'Charge', V0 = 12, V0RandomFactor = 0.1, DiveSpeed = 3,\n"
    "         DiveMinDepth = 30, DiveMaxDepth = 60, MaxWaterHitVel = 40, MaxFall = 20,\n"
    "         Blast = {BlastRange = 30, BlastDamageMin = 200, BlastDamageMax = 300}},\n"
    "  [2] = {Type = 'depthcharge', Name = 'Bare', DiveSpeed = 2},\n"
    "  [3] = {Type = 'DepthCharge', Name = 'Stone'},\n"
    "  [4] = {Type = 'DepthCharge', Name = 'Anchor', DiveSpeed = 0},\n"
    "  [5] = {Type = 'WaterMine', Name = 'Mine', DiveSpeed = 2, FloatingDepth = -4, TriggerRadius = 6,\n"
    "         V0RandomFactor = 0.2},\n"
    "  [6] = {Type = 'WaterMine', Name = 'Bare mine', DiveSpeed = 1},\n"
    "  [7] = {Type = 'WaterMine', Name = 'Sinker', DiveSpeed = -1},\n"
    "  [8] = {Type = 'DepthCharge', Name = 'Feather', DiveSpeed = 1e-40},\n"
    "}\n";

class DepthChargeClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ASSERT_TRUE(script.Run(kBullets));
    }
    void TearDown() override { ClearClassRegistries(); }

    cGameScript script;
};

} // namespace

TEST_F(DepthChargeClassTest, TheKindsReadTheirKeysAndTheirDefaults) {
    auto* charge = dynamic_cast<MDepthCharge*>(GetPreparedBulletClass(1));
    ASSERT_NE(charge, nullptr);
    EXPECT_STREQ(charge->GetClassName(), "MDepthCharge");
    EXPECT_TRUE(charge->IsKindOf(42));
    EXPECT_TRUE(charge->IsKindOf(44));
    EXPECT_FLOAT_EQ(charge->v0RandomFactor, 0.1f);
    EXPECT_FLOAT_EQ(charge->diveSpeed, 3.0f);
    EXPECT_FLOAT_EQ(charge->diveMinDepth, 30.0f);
    EXPECT_FLOAT_EQ(charge->diveMaxDepth, 60.0f);
    EXPECT_FLOAT_EQ(charge->maxWaterHitVel, 40.0f);
    // sqrt(2 x 9.81 x 20) = 19.81.
    EXPECT_NEAR(charge->maxFallSpeed, 19.8091f, 1e-3f);
    EXPECT_FLOAT_EQ(charge->maxRange, 240.0f);

    auto* bare = dynamic_cast<MDepthCharge*>(GetPreparedBulletClass(2));
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->v0RandomFactor, 0.0f);
    EXPECT_EQ(bare->diveMinDepth, FLT_MAX);
    EXPECT_EQ(bare->diveMaxDepth, FLT_MAX);
    EXPECT_EQ(bare->waterSplashEffect, nullptr);
    EXPECT_FLOAT_EQ(bare->maxFallSpeed, 0.0f);

    auto* mine = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(5));
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->GetClassName(), "MWaterMine");
    EXPECT_TRUE(mine->IsKindOf(52));
    EXPECT_FLOAT_EQ(mine->floatingDepth, -4.0f);
    EXPECT_FLOAT_EQ(mine->triggerRadius, 6.0f);
    EXPECT_FLOAT_EQ(mine->v0RandomFactor, 0.2f);
    auto* bareMine = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(6));
    ASSERT_NE(bareMine, nullptr);
    EXPECT_FLOAT_EQ(bareMine->floatingDepth, -3.0f);
    EXPECT_FLOAT_EQ(bareMine->triggerRadius, 5.0f);
}

TEST_F(DepthChargeClassTest, ADiveSpeedThatIsNotPositiveRefusesTheClassWithALogLine) {
    cDebugLogCapture log;
    struct Case {
        int32_t index;
        const char* line;
    };
    for (const Case& c : {Case{3, "Projectile class Stone refused: a depth charge needs a positive DiveSpeed"},
                          Case{4, "Projectile class Anchor refused: a depth charge needs a positive DiveSpeed"},
                          Case{7, "Projectile class Sinker refused: a water mine needs a positive DiveSpeed"},
                          // So small that 9.81 / DiveSpeed overflows.
                          Case{8, "Projectile class Feather refused: a depth charge needs a positive DiveSpeed"}}) {
        EXPECT_EQ(GetPreparedBulletClass(c.index), nullptr) << c.index;
        EXPECT_TRUE(log.Has(std::string(c.line) + "\n")) << c.line;
        // The class exists (its slot is taken) but is never handed out prepared.
        ASSERT_NE(GetBulletClass(c.index), nullptr);
        EXPECT_TRUE(GetBulletClass(c.index)->Refused());
    }
    EXPECT_NE(GetPreparedBulletClass(2), nullptr);
}

TEST_F(DepthChargeClassTest, UnderWaterAChargeSinksAtItsDiveSpeed) {
    // dragvert 9.81 / 3: from 10 m/s down and 4 m/s across the charge settles at 3 m/s down.
    const float drag = DiveDrag(3.0f);
    EXPECT_FLOAT_EQ(drag, 3.27f);
    cVector3 v{4.0f, -10.0f, 0.0f};
    // One step by hand: a = -3.27 v - 9.81 up; v += a x 0.05.
    const cVector3 first = MDepthCharge::SinkVelocity(v, drag, 0.05f);
    EXPECT_NEAR(first.x, 4.0f - 3.27f * 4.0f * 0.05f, 1e-5f);
    EXPECT_NEAR(first.y, -10.0f + (3.27f * 10.0f - 9.81f) * 0.05f, 1e-5f);
    for (int32_t step = 0; step < 400; ++step)
        v = MDepthCharge::SinkVelocity(v, drag, 0.05f);
    EXPECT_NEAR(v.y, -3.0f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
}

TEST_F(DepthChargeClassTest, AChargeBreaksOnTheWaterTooFastOrFromTooHigh) {
    auto* charge = dynamic_cast<MDepthCharge*>(GetPreparedBulletClass(1));
    ASSERT_NE(charge, nullptr);
    struct Case {
        cVector3 velocity;
        bool breaks;
    };
    // MaxWaterHitVel 40; MaxFall 20 gives 19.81 m/s down.
    for (const Case& c : {Case{{0.0f, -19.7f, 0.0f}, false}, Case{{0.0f, -19.9f, 0.0f}, true},
                          Case{{39.0f, -5.0f, 0.0f}, false}, Case{{41.0f, 0.0f, 0.0f}, true},
                          Case{{30.0f, 25.0f, 10.0f}, true}, Case{{0.0f, 0.0f, 0.0f}, false}})
        EXPECT_EQ(charge->BreaksOnWater(c.velocity), c.breaks) << c.velocity.x << " " << c.velocity.y;
}

TEST_F(DepthChargeClassTest, ASubmarineWithinTenMetresOfItsBoxIsInReach) {
    struct Case {
        cVector3 local;
        bool reach;
    };
    // Width 10, Height 8, Length 100: within 5 + 10 across, 4 + 10 up, 50 + 10 along.
    for (const Case& c : {Case{{14.9f, 0.0f, 0.0f}, true}, Case{{-15.1f, 0.0f, 0.0f}, false},
                          Case{{0.0f, -13.9f, 0.0f}, true}, Case{{0.0f, 14.1f, 0.0f}, false},
                          Case{{0.0f, 0.0f, 59.9f}, true}, Case{{0.0f, 0.0f, -60.1f}, false},
                          Case{{14.0f, 13.0f, 55.0f}, true}})
        EXPECT_EQ(MDepthCharge::WithinReach(c.local, 10.0f, 8.0f, 100.0f), c.reach)
            << c.local.x << " " << c.local.y << " " << c.local.z;
}

TEST_F(DepthChargeClassTest, AMineSettlesAtItsFloatingDepthFollowingAQuarterOfTheWaves) {
    auto* mine = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(6));
    ASSERT_NE(mine, nullptr);
    // One step by hand: y -1, at rest, calm: a = -0.25 (-1 + 3) = -0.5.
    const cVector3 first = mine->SettleVelocity({0.0f, 0.0f, 0.0f}, -1.0f, 0.0f, 0.05f);
    EXPECT_NEAR(first.y, -0.025f, 1e-6f);
    // Damping 9.81 / DiveSpeed 1 on the horizontal speed.
    EXPECT_NEAR(mine->SettleVelocity({1.0f, 0.0f, 0.0f}, -3.0f, 0.0f, 0.05f).x, 1.0f - 9.81f * 0.05f, 1e-6f);
    for (float wave : {0.0f, 2.0f}) {
        float y = 0.0f;
        cVector3 v;
        for (int32_t step = 0; step < 8000; ++step) {
            v = mine->SettleVelocity(v, y, wave, 0.05f);
            y += v.y * 0.05f;
        }
        // FloatingDepth -3 plus a quarter of the water height.
        EXPECT_NEAR(y, -3.0f + 0.25f * wave, 1e-3f) << wave;
    }
}

TEST_F(DepthChargeClassTest, AMineArmsBelowFloatingDepthPlusOneWhenSlowerThanAQuarterMetreASecond) {
    auto* mine = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(6));
    ASSERT_NE(mine, nullptr);
    struct Case {
        float y;
        cVector3 velocity;
        bool arms;
    };
    for (const Case& c : {Case{-2.1f, {0.0f, -0.2f, 0.0f}, true}, Case{-1.9f, {0.0f, 0.0f, 0.0f}, false},
                          Case{-2.5f, {0.0f, -0.3f, 0.0f}, false}, Case{-2.5f, {0.0f, 0.25f, 0.0f}, false},
                          Case{-2.5f, {0.15f, 0.15f, 0.15f}, false}, Case{-2.5f, {0.14f, 0.14f, 0.14f}, true}})
        EXPECT_EQ(mine->ReadyToArm(c.y, c.velocity), c.arms) << c.y << " " << c.velocity.y;
}

TEST_F(DepthChargeClassTest, AShipWithinTheTriggerRadiusOfItsBoxOrACloseChargeSetsAMineOff) {
    auto* mine = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(6));
    ASSERT_NE(mine, nullptr);
    struct Case {
        cVector3 local;
        bool triggers;
    };
    // TriggerRadius 5; Width 10, Height 9, Length 100: the box edge at 5, 4.5 and 50.
    for (const Case& c : {Case{{9.9f, 0.0f, 0.0f}, true}, Case{{-10.0f, 0.0f, 0.0f}, false},
                          Case{{0.0f, -9.4f, 0.0f}, true}, Case{{0.0f, 9.5f, 0.0f}, false},
                          Case{{0.0f, 0.0f, 54.9f}, true}, Case{{0.0f, 0.0f, 55.0f}, false}})
        EXPECT_EQ(mine->ShipWithin(c.local, 10.0f, 9.0f, 100.0f), c.triggers) << c.local.x << c.local.y << c.local.z;
    EXPECT_TRUE(mine->ChargeWithin(16.0f));
    EXPECT_FALSE(mine->ChargeWithin(25.0f));
}
