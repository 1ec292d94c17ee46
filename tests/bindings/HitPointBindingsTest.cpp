// Hit points set, overridden and restored through real Lua, heard as damage and repair; the
// game-wide weapon rule and scenario hack the scripts switch; a unit's mount by its platform.
#include "bindings/BindingGame.h"
#include "units/Ship.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "world/WarningManager.h"

#include <gtest/gtest.h>

TEST(HitPointBindingsTest, SetAndOverrideChangeThePointsAndAreHeardAsRepairOrDamage) {
    cBindingGame script;
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ship->maxHP = 1200.0f;
    ship->SetHP(1100.0f);
    WarningManager* warnings = WarningManager::Instance();
    ASSERT_NE(warnings, nullptr);
    const int32_t heard = warnings->HpEventCount();
    ASSERT_TRUE(script.Run("SetHP(Ship, 1200)")) << script.lastError;
    EXPECT_FLOAT_EQ(ship->hp, 1200.0f);
    ASSERT_EQ(warnings->HpEventCount(), heard + 1);
    EXPECT_STREQ(warnings->LastHpEvent().kind.CStr(), "repair");
    EXPECT_NEAR(warnings->LastHpEvent().oldFraction, 1100.0f / 1200.0f, 1e-6f);
    EXPECT_FLOAT_EQ(warnings->LastHpEvent().newFraction, 1.0f);
    // The same value again changes nothing and is not heard; above the maximum it is clamped.
    ASSERT_TRUE(script.Run("SetHP(Ship, 1200) SetHP(Ship, 5000)"));
    EXPECT_EQ(warnings->HpEventCount(), heard + 1);
    EXPECT_FLOAT_EQ(ship->hp, 1200.0f);
    ASSERT_TRUE(script.Run("SetHP(Ship, 300)"));
    EXPECT_STREQ(warnings->LastHpEvent().kind.CStr(), "damage");
    EXPECT_FLOAT_EQ(warnings->LastHpEvent().newFraction, 0.25f);
    // The maximum goes first, so a raised value is not clamped to the old one.
    ASSERT_TRUE(script.Run("OverrideHP(Ship, 500)"));
    EXPECT_FLOAT_EQ(ship->maxHP, 500.0f);
    EXPECT_FLOAT_EQ(ship->hp, 500.0f);
    ASSERT_TRUE(script.Run("OverrideHP(Ship, 2000)"));
    EXPECT_FLOAT_EQ(ship->hp, 2000.0f);
    EXPECT_EQ(script.Text("GetHpPercentage(Ship)"), "1");
}

TEST(HitPointBindingsTest, TheCheatsRepairAndDrainAShip) {
    cBindingGame script;
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ship->maxHP = 800.0f;
    ship->SetHP(200.0f);
    ship->thrustMod = 0.0f;
    ship->steeringJam = true;
    ship->damageControl.SetFire(4.0f);
    ship->leakManager.count = 6;
    ship->leakManager.water[2] = 3.0f;
    ship->leakManager.leak[2] = 1.0f;
    ASSERT_TRUE(script.Run("CheatRemoveWater(Ship)")) << script.lastError;
    EXPECT_FLOAT_EQ(ship->leakManager.water[2], 0.0f);
    EXPECT_FLOAT_EQ(ship->leakManager.leak[2], 0.0f);
    EXPECT_FLOAT_EQ(ship->hp, 200.0f);
    ASSERT_TRUE(script.Run("CheatMaxRepair(Ship)"));
    EXPECT_FLOAT_EQ(ship->hp, 800.0f);
    EXPECT_FLOAT_EQ(ship->thrustMod, 1.0f);
    EXPECT_FALSE(ship->steeringJam);
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 0.0f);
}

TEST(HitPointBindingsTest, GameWideSwitchesAndTheMountOfAPlatform) {
    cBindingGame script;
    ASSERT_TRUE(script.Run("SetDeviceReloadEnabled(false) Hack_DisableBoatFormations(true)")) << script.lastError;
    EXPECT_FALSE(MVehicle::deviceReloadEnabled);
    EXPECT_TRUE(script.game.world.disableBoatFormations);
    ASSERT_TRUE(script.Run("SetDeviceReloadEnabled(true) Hack_DisableBoatFormations(false)"));
    EXPECT_TRUE(MVehicle::deviceReloadEnabled);
    EXPECT_FALSE(script.game.world.disableBoatFormations);

    MVehicle* truck = script.Adopt(new MVehicle(), "Truck", EntityType::kGameEntity, {});
    for (int32_t platform : {0, 2}) {
        auto* device = new MDevice();
        device->platformIndex = platform;
        device->SetName(platform == 0 ? "Bow" : "Stern");
        device->AddToScene(truck, script.game.world.worldObjects.get(), cMatrix4{});
        SEntity::InitOne(device, false);
        script.Run(std::string(device->GetName()) + " = thisTable['" + device->Key().CStr() + "']");
    }
    EXPECT_EQ(script.Text("GetDevice(Truck, 2) == Stern"), "true");
    EXPECT_EQ(script.Text("GetDevice(Truck, 0) == Bow"), "true");
    EXPECT_EQ(script.Text("GetDevice(Truck, 1)"), "nil");
}
