#include "units/weapons/AAGunnerBot.h"

#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/OneGunUnit.h"
#include "units/BotClass.h"
#include "units/FragileClass.h"
#include "units/naval/ShipGlobals.h"
#include "units/weapons/GunnerAim.h"

#include <cmath>

namespace {

// An allied unit at the origin with one anti-aircraft machine gun (800 m/s, range 2,000, damage
// 10) served by a gunner without a class (no error).
class AAGunnerBotTest : public OneGunUnitTest<MAAGunnerBot> {
protected:
    void SetUp() override {
        shell.v0 = 800.0f;
        shell.maxRange = 2000.0f;
        shell.kind = 1;
        shell.damageMax = 10.0f;
        MakeGun("Type = 'Rapid_Turning_Gun', Function = 'AAMACHINEGUN', HorzRotSpeed = 2, VertRotSpeed = 2,"
                " Bullet = {{ReloadTime = 0.1}}");
    }
};

TEST(AAGunnerBotScaleTest, ErrorDrawsComeSoonerWithSkill) {
    const struct {
        int32_t level;
        float scale;
    } cases[] = {{0, 1.0f}, {3, 0.6f}, {5, 1.0f / 3.0f}, {6, 0.2f}, {9, 0.2f}, {-2, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(MAAGunnerBot::ErrorTimerScale(c.level), c.scale, 1e-6f) << c.level;
}

TEST_F(AAGunnerBotTest, ArmourAtTheBulletsDamageIsRefused) {
    struct cArmoured : MFragileClass {
        const char* GetClassName() const override { return "Armoured"; }
        void Set(float value) { armour = value; }
    } armoured;
    MovingTarget plane(0.0f, 200.0f, 800.0f);
    plane.InitFromClass(armoured);
    armoured.Set(9.9f);
    EXPECT_TRUE(bot.CanTarget(&plane));
    armoured.Set(10.0f);
    EXPECT_FALSE(bot.CanTarget(&plane));
    // The blast counts when it hurts more.
    shell.blastDamageMax = 12.0f;
    EXPECT_TRUE(bot.CanTarget(&plane));
}

TEST_F(AAGunnerBotTest, BurstsWithinFiveDegreesUnlessTheUnitHoldsItsAirDefence) {
    MovingTarget plane(0.0f, 200.0f, 800.0f);
    bot.SetTargetEntity(&plane);
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire) << "the turret still points ahead";
    Settle();
    gun->horizontalAngle = AngleSum(gun->horizontalAngle, 0.08f);
    bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire) << "0.08 rad off is inside the window";
    gun->horizontalAngle = AngleSum(gun->targetHorz, 0.09f);
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire) << "0.09 rad is outside";
    Settle();
    unit.weaponHoldMask = MVehicle::kHoldAirDefence;
    const float before = gun->targetHorz;
    plane.SetPosition({100.0f, 200.0f, 800.0f});
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire);
    EXPECT_NE(gun->targetHorz, before) << "tracking goes on while held";
    unit.weaponHoldMask = MVehicle::kHoldArtillery;
    Settle();
    bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire);
    // Beyond 0.9 of the range: no burst.
    plane.SetPosition({0.0f, 200.0f, 1790.0f});
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_FALSE(gun->continuousFire);
    plane.SetPosition({0.0f, 200.0f, 1700.0f});
    bot.Update(0.05f);
    Settle();
    bot.Update(0.05f);
    EXPECT_TRUE(gun->continuousFire);
    // Dropping the target stops the burst at once.
    bot.ClearTarget();
    EXPECT_FALSE(gun->continuousFire);
}

TEST_F(AAGunnerBotTest, TheLeadStartsAtTheGunTheAnglesAtTheTurretNode) {
    // The turret node stands 10 up and 10 aside: seen from it the plane is dead ahead and level;
    // seen from the gun it would be 1.4 degrees aside and 1.4 degrees up.
    PlaceTurretNode({10.0f, 10.0f, 0.0f});
    MovingTarget plane(10.0f, 10.0f, 400.0f);
    bot.SetTargetEntity(&plane);
    bot.Update(0.05f);
    EXPECT_NEAR(bot.aimHeading, 0.0f, 1e-5f);
    EXPECT_NEAR(bot.aimPitch, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(gun->targetHorz, bot.aimHeading);
}

TEST_F(AAGunnerBotTest, AnglesAreTheTurretsOwnAndAimsBelowTheHorizonAreHalved) {
    // heading = -atan2(x, z), pitch = asin(y / |d|), from the turret at the origin.
    const struct {
        cVector3 at;
        float heading, pitch;
    } cases[] = {{{300.0f, 0.0f, 400.0f}, -0.6435011f, 0.0f},
                 {{-300.0f, 0.0f, 400.0f}, 0.6435011f, 0.0f},
                 {{0.0f, 300.0f, 400.0f}, 0.0f, 0.6435011f},
                 {{0.0f, -300.0f, 400.0f}, 0.0f, -0.3217506f}};
    for (const auto& c : cases) {
        MovingTarget plane(c.at.x, c.at.y, c.at.z);
        bot.SetTargetEntity(&plane);
        bot.Update(0.05f);
        EXPECT_NEAR(bot.aimHeading, c.heading, 1e-5f) << c.at.x << " " << c.at.y;
        EXPECT_NEAR(bot.aimPitch, c.pitch, 1e-5f) << c.at.x << " " << c.at.y;
        bot.SetTargetEntity(nullptr);
    }
}

TEST_F(AAGunnerBotTest, TheBarrelPointsAtThePlaneWhicheverWayTheUnitFaces) {
    PlaceTurretNode({0.0f, 5.0f, 0.0f});
    const float yaws[] = {0.0f, 1.5707964f, -0.7f, 2.5f};
    for (const float yaw : yaws) {
        cMatrix4 facing;
        MatrixRotationY(facing, yaw);
        unit.SetWorldMatrix(facing);
        MovingTarget plane(-200.0f, 205.0f, 400.0f);
        bot.SetTargetEntity(&plane);
        bot.Update(0.05f);
        Settle();
        const cVector3 barrel = gun->AimMatrix().Axis(2);
        const cVector3 d = plane.GetWorldPosition() - TurretPosition(gun);
        const float length = d.Length();
        EXPECT_NEAR(barrel.x, d.x / length, 1e-4f) << yaw;
        EXPECT_NEAR(barrel.y, d.y / length, 1e-4f) << yaw;
        EXPECT_NEAR(barrel.z, d.z / length, 1e-4f) << yaw;
        bot.SetTargetEntity(nullptr);
    }
}

TEST_F(AAGunnerBotTest, TheErrorIsClampedToTwentyFiveUnitsAtTheTarget) {
    MovingTarget plane(0.0f, 0.0f, 1000.0f);
    bot.SetTargetEntity(&plane);
    bot.errorTimer = 5.0f;
    bot.angleErrorRate[0] = 1.0f;
    bot.angleErrorRate[1] = -0.01f;
    bot.Update(0.05f);
    // 0.05 rad gathered, clamped to 25 / 1,000; both errors then halve back over a second.
    EXPECT_NEAR(bot.angleError[0], 0.025f, 1e-5f);
    EXPECT_NEAR(bot.angleError[1], -0.0005f, 1e-6f);
    EXPECT_FLOAT_EQ(bot.errorTimer, 1.0f);
    EXPECT_NEAR(bot.angleErrorRate[0], -0.0125f, 1e-6f);
    EXPECT_NEAR(bot.angleErrorRate[1], 0.00025f, 1e-7f);
}

TEST_F(AAGunnerBotTest, TheBotSectionKeepsTheWanderingError) {
    MovingTarget plane(0.0f, 200.0f, 800.0f);
    bot.SetTargetEntity(&plane);
    bot.calcTick = 0.5f;
    bot.errorTimer = 3.25f;
    bot.angleError[0] = 0.004f;
    bot.angleError[1] = -0.002f;
    bot.angleErrorRate[0] = -0.001f;
    bot.angleErrorRate[1] = 0.0005f;
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        bot.Save(writer);
    }
    MAAGunnerBot copy(nullptr);
    copy.AttachToHost(gun);
    cScriptTableReader reader(script.Context().Globals().Field("saved"));
    copy.Load(reader);
    EXPECT_EQ(copy.gun, gun);
    EXPECT_EQ(copy.GetTargetEntity(), &plane);
    EXPECT_FLOAT_EQ(copy.calcTick, 0.5f);
    EXPECT_FLOAT_EQ(copy.errorTimer, 3.25f);
    EXPECT_FLOAT_EQ(copy.angleError[0], 0.004f);
    EXPECT_FLOAT_EQ(copy.angleError[1], -0.002f);
    EXPECT_FLOAT_EQ(copy.angleErrorRate[0], -0.001f);
    EXPECT_FLOAT_EQ(copy.angleErrorRate[1], 0.0005f);
}

TEST_F(AAGunnerBotTest, TheSpreadIsDividedVersusAComputersShipAndAPlayersShip) {
    // A level whose whole spread is its constant part (up to 2 degrees).
    ReleaseBotClasses();
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    ASSERT_EQ(context.DoString("Robots = {AAGunnerBot = {SPNormal = {AngleDiffErrorRatio = 0,"
                               " Dist2AngleErrRatio = 0, ConstAngleError = 2, BulletThrowMul = 1}}}"),
              0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    MAAGunnerBot gunner(FindBotClass("AAGunnerBot"));
    gunner.AttachToGun(gun);
    auto& modifier = GetShipGlobals()->aaGunnerErrorModifier;
    const auto saved = modifier;
    modifier.versusAI = 2.0f;
    modifier.versusPlayer = 1.25f;
    struct ShipTarget : MovingTarget {
        using MovingTarget::MovingTarget;
        bool IsType(int32_t code) const override { return code == EntityType::kShip || MovingTarget::IsType(code); }
    };
    MovingTarget plane(0.0f, 200.0f, 800.0f);
    ShipTarget ship(0.0f, 0.0f, 800.0f, {});
    // The same draws for each target: the spread differs only by its divisor.
    auto spreadAt = [&](SEntity& target) {
        gunner.SetTargetEntity(&target);
        gunner.errorTimer = -1.0f;
        SeedRandom(1, 99u);
        gunner.Update(0.0f);
        return gunner.lastSpread;
    };
    const float free = spreadAt(plane);
    EXPECT_GT(free, 0.0f);
    EXPECT_LE(free, 2.0f * kPi / 180.0f);
    EXPECT_FLOAT_EQ(spreadAt(ship), free / 2.0f);
    ship.SetRoleOwner(0, 0);
    EXPECT_FLOAT_EQ(spreadAt(ship), free / 1.25f);
    gunner.SetTargetEntity(nullptr);
    modifier = saved;
    ReleaseBotClasses();
}

} // namespace
