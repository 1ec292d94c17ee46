#include "units/weapons/AAGunnerBot.h"

#include "core/math/Scalar.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/FragileClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/TurningGun.h"
#include "world/SpatialGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class AirTarget : public MVehicle {
public:
    AirTarget(float x, float y, float z) {
        party = Party::kAxis;
        active = true;
        SetPosition({x, y, z});
    }
};

// An allied unit at the origin with one anti-aircraft machine gun (800 m/s, range 2,000, damage
// 10) served by a gunner without a class (no error).
class AAGunnerBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Turning_Gun', Function = 'AAMACHINEGUN',"
                               "  HorzRotSpeed = 2, VertRotSpeed = 2, Bullet = {{ReloadTime = 0.1}}}}"));
        bullet.v0 = 800.0f;
        bullet.maxRange = 2000.0f;
        bullet.kind = 1;
        bullet.damageMax = 10.0f;
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
        deviceClass->fireModes.At(0)->bulletClass = &bullet;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        gun = dynamic_cast<MTurningGun*>(made.get());
        ASSERT_NE(gun, nullptr);
        made.release()->SetParent(&unit);
        gun->party = Party::kAllied;
        unit.party = Party::kAllied;
        unit.active = true;
        bot.AttachToGun(gun);
    }
    void TearDown() override {
        deviceClass->Release();
        ClearDeviceClasses();
    }
    void Settle() {
        gun->horizontalAngle = gun->targetHorz;
        gun->verticalAngle = gun->targetVert;
    }

    // The aimer's line test asks the grid (empty: every line is clear).
    cSpatialGrid grid;
    cScriptErrorCapture errors;
    cGameScript script;
    MVehicle unit;
    MBulletClass bullet{1, "Bullet 12.7mm"};
    MDeviceClass* deviceClass = nullptr;
    MTurningGun* gun = nullptr;
    MAAGunnerBot bot{nullptr};
};

TEST(AAGunnerBotScaleTest, ErrorDrawsComeSoonerWithSkill) {
    const struct {
        int32_t level;
        float scale;
    } cases[] = {{0, 1.0f}, {3, 0.6f}, {5, 1.0f / 3.0f}, {6, 0.2f}, {9, 0.2f}, {-2, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(MAAGunnerBot::ErrorTimerScale(c.level), c.scale, 1e-6f) << c.level;
}

TEST_F(AAGunnerBotTest, ArmourAtTheBulletsDamageIsRefused) {
    struct cArmoured : MFragileClass {
        const char* GetClassName() const override { return "Armoured"; }
        void Set(float value) { armour = value; }
    } armoured;
    AirTarget plane(0.0f, 200.0f, 800.0f);
    plane.InitFromClass(armoured);
    armoured.Set(9.9f);
    EXPECT_TRUE(bot.CanTarget(&plane));
    armoured.Set(10.0f);
    EXPECT_FALSE(bot.CanTarget(&plane));
    // The blast counts when it hurts more.
    bullet.blastDamageMax = 12.0f;
    EXPECT_TRUE(bot.CanTarget(&plane));
}

TEST_F(AAGunnerBotTest, BurstsWithinFiveDegreesUnlessTheUnitHoldsItsAirDefence) {
    AirTarget plane(0.0f, 200.0f, 800.0f);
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

TEST_F(AAGunnerBotTest, TheErrorIsClampedToTwentyFiveUnitsAtTheTarget) {
    AirTarget plane(0.0f, 0.0f, 1000.0f);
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

} // namespace
