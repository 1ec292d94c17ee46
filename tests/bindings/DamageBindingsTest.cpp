// The damage, failure and unit-state functions through real Lua on live units: health fractions,
// invincibility, fire and water damage through the ship's damage control, failures by kind, the
// control factors and the fire-power table.
#include "bindings/BindingGame.h"
#include "units/air/Plane.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DamageBindingsTest : public ::testing::Test {
protected:
    cBindingGame script;
};

} // namespace

TEST_F(DamageBindingsTest, HealthIsAFractionAndInvincibilityHoldsTheGivenShare) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ship->maxHP = 1000.0f;
    ship->SetHP(500.0f);
    EXPECT_EQ(script.Text("GetHpPercentage(Ship)"), "0.5");
    // Only the entity: the missing value reads as the number 0, which switches invincibility off.
    ship->invincible = 1.0f;
    ASSERT_TRUE(script.Run("SetInvincible(Ship)")) << script.lastError;
    EXPECT_EQ(script.Text("IsInvincible(Ship)"), "false");
    ASSERT_TRUE(script.Run("SetInvincible(Ship, 0.25)"));
    EXPECT_EQ(script.Text("IsInvincible(Ship)"), "true");
    ship->AddDamage(900.0f);
    EXPECT_FLOAT_EQ(ship->hp, 250.0f);
    EXPECT_EQ(script.Text("GetHpPercentage(Ship)"), "0.25");
    ship->deadMeat = true;
    EXPECT_EQ(script.Text("GetHpPercentage(Ship)"), "0");
}

TEST_F(DamageBindingsTest, FireAndWaterDamageAddWithTheFlagSetAndAThirdArgumentTrueSetsTheLevel) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ASSERT_TRUE(script.Run("SetFireDamage(Ship, 5) SetFireDamage(Ship, 7)")) << script.lastError;
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 12.0f);
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), 0.0f);
    ASSERT_TRUE(script.Run("SetFireDamage(Ship, 3, true)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 3.0f);
    // The flag is negated only for exactly three arguments: a fourth leaves it set.
    ASSERT_TRUE(script.Run("SetFireDamage(Ship, 2, true, 1)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 5.0f);
    ASSERT_TRUE(script.Run("SetWaterDamage(Ship, 4) SetWaterDamage(Ship, 6)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), 10.0f);
    ASSERT_TRUE(script.Run("SetWaterDamage(Ship, 1, true)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), 1.0f);
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 5.0f);
    ASSERT_TRUE(script.Run("ClearAllShipFailure(Ship)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), 0.0f);
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 0.0f);
}

TEST_F(DamageBindingsTest, FailuresAreAnsweredByTheKindThatKnowsTheirNameInAnyCase) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    MVehicle* truck = script.Adopt(new MVehicle(), "Truck", EntityType::kGameEntity, {});
    const struct {
        const char* call;
        bool steeringJam;
        bool engineJam;
        bool shipInferior;
        bool truckInferior;
    } rows[] = {
        {"SetFailure(Ship, 'steeringjam')", true, false, false, false},
        {"SetFailure(Ship, 'EngineJam')", true, true, false, false},
        {"SetFailure(Ship, 'inferiorfailure')", true, true, true, false},
        {"SetFailure(Truck, 'InferiorFailure')", true, true, true, true},
        // The truck is no ship, and the ship no air base: their names change nothing.
        {"SetFailure(Truck, 'SteeringJam') SetFailure(Ship, 'RunwayFailure')", true, true, true, true},
        {"ClearFailure(Ship, 'STEERINGJAM')", false, true, true, true},
        {"ClearFailure(Truck, 'InferiorFailure')", false, true, true, false},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run(row.call)) << script.lastError;
        EXPECT_EQ(ship->steeringJam, row.steeringJam) << row.call;
        EXPECT_EQ(ship->engineJam, row.engineJam) << row.call;
        EXPECT_EQ(ship->inferiorFailure, row.shipInferior) << row.call;
        EXPECT_EQ(truck->inferiorFailure, row.truckInferior) << row.call;
    }
    EXPECT_EQ(script.Text("GetFailure(Ship, 'enginejam')"), "true");
    EXPECT_EQ(script.Text("GetFailure(Ship, 'SteeringJam')"), "false");
    EXPECT_EQ(script.Text("GetFailure(Ship, 'RunwayFailure')"), "false");
    EXPECT_EQ(script.Text("GetFailure(Truck, 'EngineJam')"), "false");
    EXPECT_EQ(script.Text("InferiorIsDisabled(Ship)"), "true");
    EXPECT_EQ(script.Text("InferiorIsDisabled(Truck)"), "false");
    // A plane's failure goes through the plane: one standing still explodes at once.
    MPlane* plane = script.Adopt(new MPlane(), "Plane", EntityType::kPlane, {});
    ASSERT_FLOAT_EQ(plane->explosionDelay, 9999.0f);
    ASSERT_TRUE(script.Run("SetFailure(Plane, 'PowerLost')"));
    EXPECT_FLOAT_EQ(plane->explosionDelay, -1.0f);
    EXPECT_EQ(script.Text("GetFailure(Plane, 'spinning')"), "false");
}

TEST_F(DamageBindingsTest, ControlFactorsTakeTheirIndexByArgumentCountAndFeedTheFirePowerTable) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ASSERT_TRUE(script.Run("SetControlFactor(Ship, 'steering', 0.5)")) << script.lastError;
    EXPECT_FLOAT_EQ(ship->turnEfficiency, 0.5f);
    // Four arguments: the third is the index (ships ignore it), the fourth the value.
    ASSERT_TRUE(script.Run("SetControlFactor(Ship, 'ENGINE', 3, 0.75)"));
    EXPECT_FLOAT_EQ(ship->thrustMod, 0.75f);
    EXPECT_EQ(script.Text("GetControlFactor(Ship, 'steering')"), "0.5");
    EXPECT_EQ(script.Text("GetControlFactor(Ship, 'engine', 1)"), "0.75");
    EXPECT_EQ(script.Text("GetControlFactor(Ship, 'rudder')"), "0");
    EXPECT_EQ(script.Text("GetFirepower(Ship).Manoeuvrability"), "0.5");
    EXPECT_EQ(script.Text("GetFirepower(Ship).ArtilleryFirePowerRatio"), "0");
    ASSERT_TRUE(script.Run("SetControlFactor(Ship, 'engine', 0)"));
    EXPECT_EQ(script.Text("GetFirepower(Ship).Manoeuvrability"), "0");
    ASSERT_TRUE(script.Run("SetControlFactor(Ship, 'engine', 1) SetFailure(Ship, 'EngineJam')"));
    EXPECT_EQ(script.Text("GetFirepower(Ship).Manoeuvrability"), "0");
}

TEST_F(DamageBindingsTest, DamagedLooksAndNamesReadBack) {
    MVehicle* truck = script.Adopt(new MVehicle(), "Truck", EntityType::kGameEntity, {});
    ASSERT_TRUE(script.Run("SetDamagedGFXLevel(Truck, 2)")) << script.lastError;
    EXPECT_EQ(truck->damagedGFXLevel, 2);
    EXPECT_EQ(script.Text("GetDamagedGFXLevel(Truck)"), "2");
    truck->SetGuiName(cString("Old Faithful"), 0);
    EXPECT_EQ(script.Text("GetGuiName(Truck)"), "Old Faithful");
}
