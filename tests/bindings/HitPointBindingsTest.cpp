// Hit points set, overridden and restored through real Lua, heard as damage and repair; the
// game-wide weapon rule and scenario hack the scripts switch; a unit's mount by its platform.
#include "bindings/BindingGame.h"
#include "screens/hud/GunControl.h"
#include "screens/views/InGameView.h"
#include "units/BulletClass.h"
#include "units/Formation.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ground/LandConvoy.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "world/WarningManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>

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

    // A convoy's vehicles are repaired each; the convoy's own points are not the members'.
    auto* convoy = script.Adopt(new MLandConvoy(), "Convoy", MLandConvoy::kTypeCode, {});
    MVehicle* trucks[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        trucks[i] = script.Adopt(new MVehicle(), ("Truck" + std::to_string(i)).c_str(), 5, {});
        trucks[i]->maxHP = 300.0f;
        trucks[i]->hp = 40.0f * static_cast<float>(i + 1);
        convoy->AddMember(trucks[i]);
    }
    convoy->maxHP = 100.0f;
    convoy->hp = 10.0f;
    ASSERT_TRUE(script.Run("CheatMaxRepair(Convoy)"));
    EXPECT_FLOAT_EQ(trucks[0]->hp, 300.0f);
    EXPECT_FLOAT_EQ(trucks[1]->hp, 300.0f);
    EXPECT_FLOAT_EQ(convoy->hp, 10.0f);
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

// The stations of the layout in use, turned round (x and z negated, y 0), slot by slot; a unit
// without a formation lists none.
TEST(FormationPositionsBindingTest, TheStationsOfTheLayoutInUseTurnedRound) {
    cBindingGame script;
    MShip* lead = script.Adopt(new MShip(), "Lead", EntityType::kShip, {});
    MShip* wing = script.Adopt(new MShip(), "Wing", EntityType::kShip, {0, 0, -100});
    script.Adopt(new MShip(), "Alone", EntityType::kShip, {500, 0, 0});
    MFormation* formation = MFormation::Create(lead);
    ASSERT_TRUE(formation->AddUnit(wing));
    const float x[8] = {0, 0, 0, 0, 30, 60, -90, 12};
    const float z[8] = {0, 0, 0, 0, -40, 70, 25, -5};
    formation->SetSlotValues(2, x, z);
    formation->shape = 2;
    const char* table = "local p = GetFormationPositions(Wing)";
    EXPECT_EQ(script.Text(std::string("(function() ") + table + " return #p end)()"), "2");
    EXPECT_EQ(
        script.Text(std::string("(function() ") + table + " return p[2].x .. ' ' .. p[2].y .. ' ' .. p[2].z end)()"),
        "90 0 -25");
    EXPECT_EQ(
        script.Text(std::string("(function() ") + table + " return p[1].x == 0 and p[1].y == 0 and p[1].z == 0 end)()"),
        "true");
    EXPECT_EQ(script.Text("#GetFormationPositions(Alone)"), "0");
    formation->RemoveUnit(wing);
    formation->RemoveUnit(lead);
}

TEST(PlaneEquipmentBindingTest, ThePlaneOrTheSquadronsFirstPlaneAnswers) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
    MPlane* plane = script.Adopt(new MPlane(), "Plane", EntityType::kPlane, {0, 400, 0});
    script.Adopt(new MPlaneSquadron(), "Empty", MPlaneSquadron::kTypeCode, {0, 400, 0});
    plane->originalEquipmentIndex = 3;
    squadron->SetPlane(0, plane);
    EXPECT_EQ(script.Text("GetPlaneEquipment(Plane)"), "3");
    EXPECT_EQ(script.Text("GetPlaneEquipment(Wing)"), "3");
    EXPECT_EQ(script.Text("select('#', GetPlaneEquipment(Empty))"), "0");
}

// The name of the role the gun-control screen holds; outside a mission's view the player looks.
TEST(PlayerWeaponRoleBindingTest, TheGunControlsRoleByName) {
    cBindingGame script;
    EXPECT_EQ(script.Text("GetPlayerActWeapon()"), "look");
    g_InGameView = std::make_unique<GVInGame>();
    const struct {
        int32_t role;
        const char* name;
    } cases[] = {{GIGunControl::kAaRole, "aarole"},
                 {GIGunControl::kAaFlakRole, "aaflakrole"},
                 {GIGunControl::kArtilleryRole, "artilleryrole"},
                 {GIGunControl::kTorpedoRole, "torpedorole"},
                 {GIGunControl::kDepthChargeRole, "depthchargerole"},
                 {GIGunControl::kLookRole, "look"}};
    for (const auto& c : cases) {
        g_InGameView->gunControl->SetWeaponRole(c.role);
        EXPECT_EQ(script.Text("GetPlayerActWeapon()"), c.name) << c.role;
    }
    g_InGameView.reset();
}

// A sensitive unit's hits are spaced as the weapons that strike once: a second machine-gun hit
// a second later is heard too, on the other ship it is not.
TEST(SensitiveUnitBindingTest, EveryHitOnASensitiveUnitIsHeard) {
    cBindingGame script;
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    MShip* other = script.Adopt(new MShip(), "Other", EntityType::kShip, {300, 0, 0});
    SGameEntity* attacker = script.Add("Attacker");
    WarningManager* warnings = GetWarningManager();
    ASSERT_NE(warnings, nullptr);
    ASSERT_TRUE(script.Run(
        "heard = '' function Note(victim) heard = heard .. (victim == Ship and 'Ship' or (victim == Other and "
        "'Other' or '?')) .. ';' end "
        "AddListener('hit', 'n', {callback = 'Note'})"))
        << script.lastError;
    ASSERT_TRUE(script.Run("HackSensitiveUnit(Ship) HackSensitiveUnit(Attacker)")) << script.lastError;
    EXPECT_TRUE(warnings->IsSensitiveUnit(ship));
    EXPECT_FALSE(warnings->IsSensitiveUnit(other));
    EXPECT_FALSE(warnings->IsSensitiveUnit(attacker));
    for (float time : {10.0f, 11.0f}) {
        SetWorldTime(time);
        for (SEntity* victim : {static_cast<SEntity*>(ship), static_cast<SEntity*>(other)})
            warnings->OnHit({victim, nullptr, attacker, ProjectileType::kMachineGun, -1, 1.0f, 0.0f, 0.0f});
    }
    EXPECT_EQ(script.Text("heard"), "Ship;Other;Ship;");
}
