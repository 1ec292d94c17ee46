#include "units/weapons/TailGunnerBot.h"

#include "core/math/Scalar.h"
#include "support/OneGunUnit.h"

#include <cmath>

namespace {

// A unit at the origin with one turning machine gun and a tail gunner without a class: the kind's
// defaults (AngleError 1.5 degrees, re-aim every 0.2 to 0.5 s, ShootRange 800).
class TailGunnerBotTest : public OneGunUnitTest<MTailGunnerBot> {
protected:
    void SetUp() override {
        shell.v0 = 800.0f;
        shell.maxRange = 2000.0f;
        shell.kind = 1;
        MakeGun("Type = 'Rapid_Turning_Gun', Function = 'AAMACHINEGUN', HorzRotSpeed = 2, VertRotSpeed = 2,"
                " Bullet = {{ReloadTime = 0.1}}");
    }
};

TEST(TailGunnerBotRuleTest, StartsInsideRangeLessFortyAndSixDegreesStopsPastRangePlusTwentyOrNine) {
    const struct {
        bool firing;
        float dist, dev;
        bool want;
    } cases[] = {
        {false, 759.0f, 0.104f, true}, {false, 761.0f, 0.0f, false}, {false, 500.0f, 0.1048f, false},
        {true, 819.0f, 0.157f, true},  {true, 821.0f, 0.0f, false},  {true, 500.0f, 0.1571f, false},
        {true, 790.0f, 0.12f, true},   {false, 790.0f, 0.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MTailGunnerBot::WantsFire(c.firing, c.dist, c.dev, 800.0f), c.want)
            << c.firing << " " << c.dist << " " << c.dev;
}

TEST(TailGunnerBotRuleTest, StartTakesATenthStopThreeTenthsAndAFlipRestartsTheDelay) {
    MTailGunnerBot bot(nullptr);
    bot.StepFireState(true, 0.05f);
    EXPECT_FALSE(bot.actFireState);
    bot.StepFireState(true, 0.05f);
    EXPECT_FALSE(bot.actFireState) << "0.05 of 0.1 s";
    bot.StepFireState(true, 0.05f);
    EXPECT_TRUE(bot.actFireState);
    bot.StepFireState(false, 0.125f);
    bot.StepFireState(false, 0.125f);
    bot.StepFireState(true, 0.125f);
    bot.StepFireState(false, 0.125f);
    bot.StepFireState(false, 0.125f);
    bot.StepFireState(false, 0.125f);
    EXPECT_TRUE(bot.actFireState) << "the stop delay started again at the flip";
    bot.StepFireState(false, 0.125f);
    EXPECT_FALSE(bot.actFireState);
}

TEST_F(TailGunnerBotTest, ANewTargetIsAimedAtOnceWithAnErrorThatIsNeverNegative) {
    MovingTarget plane(300.0f, 100.0f, 400.0f);
    // Seen from the turret at the origin: heading -atan2(300, 400), pitch asin(100 / 509.9).
    const float heading = -0.6435011f, pitch = 0.1973956f;
    for (int i = 0; i < 20; ++i) {
        bot.SetTargetEntity(nullptr);
        bot.SetTargetEntity(&plane);
        EXPECT_FLOAT_EQ(bot.aimTime, -1.0f);
        bot.Update(0.05f);
        EXPECT_GE(bot.aimTime, 0.2f);
        EXPECT_LE(bot.aimTime, 0.5f);
        const float dh = bot.aimAngles[0] - heading, dp = bot.aimAngles[1] - pitch;
        EXPECT_GE(dh, -1e-6f);
        EXPECT_LE(dh, 1.5f * kPi / 180.0f + 1e-6f);
        EXPECT_GE(dp, -1e-6f);
        EXPECT_LE(dp, 1.5f * kPi / 180.0f + 1e-6f);
        EXPECT_FLOAT_EQ(gun->targetHorz, bot.aimAngles[0]);
    }
    // Between re-aims the turret holds its angles while the target moves.
    const float held = bot.aimAngles[0];
    plane.SetPosition({-300.0f, 100.0f, 400.0f});
    bot.Update(0.01f);
    EXPECT_FLOAT_EQ(bot.aimAngles[0], held);
}

TEST_F(TailGunnerBotTest, FiresAfterTheStartDelayOnceSettledInRange) {
    MovingTarget plane(0.0f, 0.0f, 500.0f);
    bot.SetTargetEntity(&plane);
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire) << "the start waits 0.1 s";
    bot.Update(0.05f);
    bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire);
    bot.ClearTarget();
    EXPECT_FALSE(gun->continuousFire);
}

TEST_F(TailGunnerBotTest, AimsAndRangesFromTheTurretNode) {
    // Level with the turret node 100 above the gun and 755 off: inside 800 - 40 from the turret,
    // 761.6 and 7.5 degrees low from the gun.
    PlaceTurretNode({0.0f, 100.0f, 0.0f});
    MovingTarget plane(0.0f, 100.0f, 755.0f);
    bot.SetTargetEntity(&plane);
    bot.Update(0.05f);
    EXPECT_GE(bot.aimAngles[1], -1e-6f);
    EXPECT_LE(bot.aimAngles[1], 1.5f * kPi / 180.0f + 1e-6f);
    Settle();
    for (int i = 0; i < 3; ++i)
        bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire);
}

} // namespace
