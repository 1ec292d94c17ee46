#include "units/weapons/DepthChargeBot.h"

#include "support/OneGunUnit.h"
#include "units/weapons/DepthChargeClass.h"

namespace {

// A ship at the origin with one rack and a depth-charge bot without a class: AttackDist 0 (the
// 100-unit floor holds), pauses of 0 to 0.5 s, ContinuousFireTime 0.5.
class DepthChargeBotTest : public OneGunUnitTest<MDepthChargeBot> {
protected:
    void SetUp() override {
        shell.kind = ProjectileType::kDepthCharge;
        MakeGun("Type = 'Single_Turning_Gun', Function = 'DEPTHCHARGE', HorzRotSpeed = 1, VertRotSpeed = 1,"
                " Bullet = {{ReloadTime = 1}}");
    }
};

TEST(DepthChargeBotRuleTest, SinkTimeAndRange) {
    EXPECT_FLOAT_EQ(MDepthChargeBot::SinkTime(5.0f, -10.0f, 4.0f), 0.0f) << "15 above the target is the rack";
    EXPECT_FLOAT_EQ(MDepthChargeBot::SinkTime(5.0f, -100.0f, 5.0f), 18.0f);
    EXPECT_FLOAT_EQ(MDepthChargeBot::SinkTime(5.0f, -100.0f, 0.0f), 0.0f) << "bad data sinks at once";
    const struct {
        float now, predicted, attackDist;
        bool in;
    } cases[] = {
        {90.0f, 90.0f, 60.0f, true},    {101.0f, 101.0f, 60.0f, false},  {300.0f, 240.0f, 250.0f, true},
        {240.0f, 300.0f, 250.0f, true}, {260.0f, 251.0f, 250.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MDepthChargeBot::InRange(c.now * c.now, c.predicted * c.predicted, c.attackDist), c.in)
            << c.now << " " << c.predicted << " " << c.attackDist;
}

TEST_F(DepthChargeBotTest, DropsAtTheFirstDecisionThenPausesAndNeverAtShallowTargets) {
    MovingTarget submarine(50.0f, -30.0f, 0.0f);
    bot.SetTargetEntity(&submarine);
    bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire);
    EXPECT_GE(bot.fireTimer, 0.0f);
    EXPECT_LE(bot.fireTimer, 0.5f);
    EXPECT_FLOAT_EQ(bot.thinkTimeLeft, 0.1f);
    // The pause holds fire at the next decision.
    bot.fireTimer = 0.3f;
    bot.Update(0.05f);
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire);
    EXPECT_NEAR(bot.fireTimer, 0.2f, 1e-5f);
    // Above -2: off at every decision.
    bot.fireTimer = -1.0f;
    submarine.SetPosition({50.0f, -1.5f, 0.0f});
    bot.Update(0.1f);
    EXPECT_FALSE(gun->continuousFire);
    // The hold bit keeps the rack silent however close the submarine is.
    submarine.SetPosition({10.0f, -30.0f, 0.0f});
    unit.weaponHoldMask = MVehicle::kHoldDepthCharges;
    bot.Update(0.1f);
    EXPECT_FALSE(gun->continuousFire);
    unit.weaponHoldMask = 0;
    bot.Update(0.1f);
    EXPECT_TRUE(gun->continuousFire);
}

// The rack drops where the submarine will be when its charges get down to it: 65 m deep, 15 above
// the rack's fuse, at 5 m/s that is 10 s. Heading in at 8 m/s from 150 m it will be 70 m out (within
// the 100 m floor); heading away it will be 230 m out.
TEST_F(DepthChargeBotTest, ItDropsWhereTheSubmarineWillBeOnceTheChargesAreDown) {
    MDepthCharge charge(2, "Charge");
    charge.diveSpeed = 5.0f;
    deviceClass->fireModes.At(0)->bulletClass = &charge;
    const struct {
        float velocityX;
        bool fire;
    } cases[] = {{-8.0f, true}, {8.0f, false}, {0.0f, false}};
    for (const auto& c : cases) {
        MovingTarget submarine(150.0f, -65.0f, 0.0f, {c.velocityX, 0.0f, 0.0f});
        bot.SetTargetEntity(&submarine);
        bot.fireTimer = 0.0f;
        bot.thinkTimeLeft = 0.0f;
        bot.Update(0.05f);
        EXPECT_EQ(gun->continuousFire, c.fire) << c.velocityX;
        bot.SetTargetEntity(nullptr);
    }
    deviceClass->fireModes.At(0)->bulletClass = &shell;
}

} // namespace
