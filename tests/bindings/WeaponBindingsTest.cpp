#include "bindings/BindingGame.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A unit "boat" with a torpedo tube "tube" (DeviceClass 1) and a flak gun "flak" (DeviceClass 2,
// Throw 0.1, firing "AA 25mm"), both reloading for 5 s.
class WeaponBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ClearBulletClasses();
        ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Bullet', Name = 'AA 25mm', V0 = 900, Range = 2500}}\n"
                               "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO',"
                               "  Bullet = {{ReloadTime = 5}}},"
                               "  [2] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK',"
                               "  Bullet = {{Bullet = 3, ReloadTime = 5, Throw = 0.1}}}}"));
        unit = script.Adopt(new MVehicle(), "boat", EntityType::kVehicle, {0, 10, 0});
        tube = AddGun(1, "tube");
        flak = AddGun(2, "flak");
        ASSERT_TRUE(tube && flak);
        for (MGun* gun : {tube, flak})
            gun->SetReloadTime(0, 5.0f, true);
    }
    void TearDown() override {
        ClearDeviceClasses();
        ClearBulletClasses();
    }

    MGun* AddGun(int32_t classIndex, const char* name) {
        MDeviceClass* deviceClass = GetDeviceClass(classIndex, false);
        if (!deviceClass) return nullptr;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* gun = dynamic_cast<MGun*>(made.get());
        if (!gun) return nullptr;
        made.release();
        gun->SetName(name);
        gun->AddToScene(unit, script.game.world.worldObjects.get(), cMatrix4::Identity());
        SEntity::InitOne(gun, false);
        script.Run(std::string(name) + " = thisTable['" + gun->Key().CStr() + "']");
        return gun;
    }

    cBindingGame script;
    MVehicle* unit = nullptr;
    MGun* tube = nullptr;
    MGun* flak = nullptr;
};

} // namespace

TEST_F(WeaponBindingsTest, ReloadTorpedoesLoadsOnlyTheTorpedoMounts) {
    ASSERT_TRUE(script.Run("ReloadTorpedoes(boat)"));
    EXPECT_FLOAT_EQ(tube->reloadTime[0], 0.0f);
    EXPECT_FLOAT_EQ(flak->reloadTime[0], 5.0f);
}

TEST_F(WeaponBindingsTest, ForcedShotsRepeatTheLastOrTakeTheGivenDispersion) {
    flak->throwAzimuth = 1.0f;
    flak->throwRadius = 0.05f;
    // Loaded first, so the reloading barrel fires; the last dispersion is kept.
    ASSERT_TRUE(script.Run("GunForceFire(flak)"));
    EXPECT_EQ(flak->projectilesCreated, 1);
    EXPECT_FLOAT_EQ(flak->throwAzimuth, 1.0f);
    EXPECT_FLOAT_EQ(flak->throwRadius, 0.05f);
    EXPECT_FLOAT_EQ(flak->reloadTime[0], 5.0f);
    // Fired as it is (still reloading), with the given dispersion.
    ASSERT_TRUE(script.Run("GunForceFireWithAngle(flak, 2, 0.3)"));
    EXPECT_EQ(flak->projectilesCreated, 2);
    EXPECT_FLOAT_EQ(flak->throwAzimuth, 2.0f);
    EXPECT_FLOAT_EQ(flak->throwRadius, 0.3f);
    // A unit that is no mount, and a device class without projectiles, do nothing.
    ASSERT_TRUE(script.Run("GunForceFire(boat); HitTarget(boat, 9, boat, {x = 0, y = 0, z = 0},"
                           " {x = 0, y = 0, z = 10}, 100, false)"));
    EXPECT_EQ(flak->projectilesCreated, 2);
}
