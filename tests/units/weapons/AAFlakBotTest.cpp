#include "units/weapons/AAFlakBot.h"

#include "core/math/Scalar.h"
#include "script/ScriptContext.h"
#include "support/OneGunUnit.h"
#include "units/BotClass.h"
#include "units/devices/BulletGenParam.h"
#include "world/update/WorldClock.h"

#include <cmath>

namespace {

// An allied unit at the origin with one light artillery flak gun (both fire modes shoot the flak
// shell: 700 m/s, MinRange 500, range 6,000), and the AAFlakBot kind with good shots of exactly 2
// degrees and 10 to 20 m, bad ones of 2 to 5 degrees and 20 to 50 m.
class AAFlakBotTest : public OneGunUnitTest<MAAFlakBot> {
protected:
    void SetUp() override {
        shell.v0 = 700.0f;
        shell.maxRange = 6000.0f;
        shell.minRange = 500.0f;
        shell.kind = ProjectileType::kFlak;
        MakeGun("Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERYFLAK', HorzRotSpeed = 1, VertRotSpeed = 1,"
                " Bullet = {{ReloadTime = 1}, {ReloadTime = 1}}");
        deviceClass->fireModes.At(1)->bulletClass = &shell;
        ReleaseBotClasses();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        ReleaseBotClasses();
        GetWorldClock().worldTime = 0.0f;
        OneGunUnitTest<MAAFlakBot>::TearDown();
    }
    const MBotClass* LoadKind(float goodRatio, float angleErrMin = 2.0f) {
        ReleaseBotClasses();
        const std::string text = "Robots = {AAFlakBot = {SPNormal = {GoodRatio = " + std::to_string(goodRatio) +
                                 ", AngleErrMin = " + std::to_string(angleErrMin) +
                                 ", AngleErrMax = 2, AngleErrBad = 5, DistErrMin = 10,"
                                 " DistErrMax = 20, DistErrBad = 50, BulletThrowMul = 1}}}";
        EXPECT_EQ(context.DoString(text.c_str()), 0);
        LoadRobotsFrom(context.Globals().Field("Robots"));
        return FindBotClass("AAFlakBot");
    }

    cScriptContext context;
};

TEST(AAFlakBotAimTest, NeverBelowTheHorizonAtPlanesAndHalfBelowAtShips) {
    const struct {
        float pitch;
        bool plane;
        float aim;
    } cases[] = {{-0.1f, true, 0.0f},     {0.2f, true, 0.2f},      {-0.1f, false, -0.06f},
                 {-0.01f, false, -0.01f}, {-0.02f, false, -0.02f}, {0.3f, false, 0.3f}};
    for (const auto& c : cases)
        EXPECT_NEAR(MAAFlakBot::LowAim(c.pitch, c.plane), c.aim, 1e-6f) << c.pitch;
}

TEST_F(AAFlakBotTest, GoodShotsStayWithinTheMinimumAndMaximumBadOnesBeyond) {
    MAAFlakBot good(LoadKind(1.0f));
    good.AttachToGun(gun);
    const float twoDegrees = 2.0f * kPi / 180.0f;
    // Seen signs of the heading, pitch and distance errors: [component][negative, positive].
    bool saw[3][2] = {};
    for (int i = 0; i < 40; ++i) {
        good.DrawShotErrors();
        ASSERT_TRUE(good.lastGood);
        EXPECT_NEAR(std::fabs(good.horzAngleError), twoDegrees, 1e-6f);
        EXPECT_NEAR(std::fabs(good.vertAngleError), twoDegrees, 1e-6f);
        EXPECT_GE(std::fabs(good.distError), 10.0f);
        EXPECT_LE(std::fabs(good.distError), 20.0f);
        saw[0][good.horzAngleError > 0.0f] = true;
        saw[1][good.vertAngleError > 0.0f] = true;
        saw[2][good.distError > 0.0f] = true;
        // The distance error rides on the gun's flak parameter.
        const auto* param = dynamic_cast<const MFlakGenParam*>(gun->genParam.get());
        ASSERT_NE(param, nullptr);
        EXPECT_FLOAT_EQ(param->distErr, good.distError);
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(saw[c][0] && saw[c][1]) << "each error takes a random sign of its own: " << c;
    // A bad shot starts where a good one ends (2 degrees), whatever the good ones' minimum.
    MAAFlakBot bad(LoadKind(0.0f, 0.5f));
    bad.AttachToGun(gun);
    for (int i = 0; i < 40; ++i) {
        bad.DrawShotErrors();
        ASSERT_FALSE(bad.lastGood);
        EXPECT_GE(std::fabs(bad.horzAngleError), twoDegrees - 1e-6f);
        EXPECT_LE(std::fabs(bad.horzAngleError), 5.0f * kPi / 180.0f + 1e-6f);
        EXPECT_GE(std::fabs(bad.vertAngleError), twoDegrees - 1e-6f);
        EXPECT_GE(std::fabs(bad.distError), 20.0f);
        EXPECT_LE(std::fabs(bad.distError), 50.0f);
    }
}

TEST_F(AAFlakBotTest, FiresBeyondMinRangeWithinOneDegreeUnlessHeld) {
    MovingTarget plane(0.0f, 300.0f, 300.0f);
    bot.SetTargetEntity(&plane);
    EXPECT_EQ(gun->FireModeIndex(), 1) << "the computer switches light artillery flak to its flak mode";
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_FALSE(bot.firing) << "424 m is inside MinRange";
    EXPECT_NE(gun->targetVert, 0.0f) << "but the turret tracks";
    plane.SetPosition({0.0f, 300.0f, 1000.0f});
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_TRUE(bot.firing);
    EXPECT_TRUE(gun->continuousFire);
    gun->horizontalAngle = AngleSum(gun->targetHorz, 0.0176f);
    bot.Update(0.05f);
    EXPECT_FALSE(bot.firing) << "just over a degree off";
    gun->horizontalAngle = AngleSum(gun->targetHorz, 0.017f);
    bot.Update(0.05f);
    EXPECT_TRUE(bot.firing);
    // The pitch has its own degree.
    gun->verticalAngle = AngleSum(gun->targetVert, 0.0176f);
    bot.Update(0.05f);
    EXPECT_FALSE(bot.firing) << "the barrel just over a degree off";
    gun->verticalAngle = gun->targetVert;
    bot.Update(0.05f);
    EXPECT_TRUE(bot.firing);
    // Beyond the shell's 6,000 m range: tracked, not fired at.
    plane.SetPosition({0.0f, 300.0f, 6100.0f});
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_FALSE(bot.firing) << "6,107 m is beyond the range";
    plane.SetPosition({0.0f, 300.0f, 1000.0f});
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_TRUE(bot.firing);
    unit.weaponHoldMask = MVehicle::kHoldAirDefence;
    bot.Update(0.05f);
    EXPECT_FALSE(bot.firing);
    EXPECT_FALSE(gun->continuousFire);
}

TEST_F(AAFlakBotTest, ErrorsAreRedrawnOnlyAfterAShot) {
    MAAFlakBot classed(LoadKind(0.5f));
    classed.AttachToGun(gun);
    MovingTarget plane(0.0f, 300.0f, 1000.0f);
    classed.SetTargetEntity(&plane);
    GetWorldClock().worldTime = 5.0f;
    const float drawn = classed.distError;
    classed.Update(0.05f);
    EXPECT_FLOAT_EQ(classed.distError, drawn) << "time alone draws nothing";
    EXPECT_FLOAT_EQ(classed.lastDrawTime, 0.0f);
    gun->lastShotTime = 4.0f;
    classed.Update(0.05f);
    EXPECT_FLOAT_EQ(classed.lastDrawTime, 5.0f);
}

} // namespace
