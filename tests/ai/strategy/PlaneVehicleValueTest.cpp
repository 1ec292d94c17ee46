// The vehicle value table for planes, on a small class set whose numbers are worked by hand:
// T = 60 s, K = 2. A machine gun (10-20 damage, 0.5 s a shot) on the pilot's platform; a torpedo
// rack (one torpedo, 300-500); a kamikaze charge (blast 300-500). Accuracy of the machine gun 0.5
// against planes and 0.2 against ships, of the torpedo 0.4 against ships, of the charge 0.8
// against ships.
#include "ai/strategy/VehicleVsTable.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "support/VehicleValueFixture.h"
#include "units/BulletClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/naval/ShipGlobals.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/RocketClass.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kPlaneValueParams =
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
    "  AttackerVSTarget = { DamageCalcTime = 60, MaxTargetKillRatio = 2, DogfightEquipmentPenalty = 0.5,\n"
    "    DogfightParams = {20, 2, 4}, StrafeParams = {30, 2, 4}, TorpedoParams = {60, 2},\n"
    "    LevelbombParams = {50, 4} },\n"
    "  BulletTypeAccuracy = { MachineGun = {0.5, 0.3, 0.2, 0.1}, Torpedo = {0.4, 0.6},\n"
    "    Kamikaze = {0.1, 0.7, 0.8, 0.9} } } }";

constexpr const char* kClasses =
    "Bullets = { [1] = {Type = 'Kamikaze', Name = 'Charge', Blast = {BlastRange = 30, BlastDamageMin = 300,\n"
    "    BlastDamageMax = 500}},\n"
    "  [2] = {Type = 'Bullet', Name = 'MG', DamageMin = 10, DamageMax = 20},\n"
    "  [10] = {Type = 'Torpedo', Name = 'Torpedo', DamageMin = 300, DamageMax = 500} }\n"
    "DeviceClass = { [80] = {Type = 'Rapid_Fixed_Slave_Gun', Name = 'Guns', Bullet = {{Bullet = 2, ReloadTime = "
    "0.5}}},\n"
    "  [81] = {Type = 'BombPlatform', Name = 'Rack', Bullet = {{Bullet = 10, ReloadTime = 60}}} }\n"
    "local guns = { [0] = {PilotFires = true, Gun = {80}} }\n"
    "VehicleClass = {\n"
    "  [1] = {Type = 'Fighter', Name = 'Fighter', HP = 200, Platforms = guns},\n"
    "  [2] = {Type = 'TorpedoBomber', Name = 'Torpedo bomber', HP = 200,\n"
    "    Platforms = { [0] = {PilotFires = true, Gun = {80}}, [1] = {Gun = {81}} },\n"
    "    Equipments = { { [0] = {Platform = 80, Ammo = 300, ReloadTime = 10}, [1] = {Platform = 81, Ammo = 1} } } },\n"
    "  [3] = {Type = 'ReconPlane', Name = 'Recon', HP = 100, Platforms = guns},\n"
    "  [4] = {Type = 'Kamikaze', Name = 'Kamikaze', HP = 100, KamikazeBulletClass = 1},\n"
    "  [5] = {Type = 'Destroyer', Name = 'Destroyer', HP = 1000, Armour = 5},\n"
    "  [6] = {Type = 'Submarine', Name = 'Submarine', HP = 500},\n"
    "  [7] = {Type = 'CommandBuilding', Name = 'HQ', HP = 1000} }";

class PlaneVehicleValueTest : public cVehicleValueFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Load(kPlaneValueParams, kClasses)); }
};

} // namespace

TEST_F(PlaneVehicleValueTest, PlanesAreRatedByTheirOptionsTimesThree) {
    const struct {
        const char* what;
        int32_t attacker;
        int32_t equipment;
        int32_t target;
        int32_t neutral;
        float value;
    } cases[] = {
        // Strafe: 60 / 30 x 2 / 0.5 = 8 shots x 0.2 x (15 - 5) = 16, x 3 over 1000.
        {"fighter strafes a ship", 1, 0, 5, 0, 0.048f},
        // Dogfight: 60 / 20 x 2 / 0.5 = 12 shots x 0.5 x 15 = 90, x 3 over 200.
        {"fighter against a fighter", 1, 0, 1, 0, 1.35f},
        // Without its equipment the torpedo bomber has its guns only.
        {"torpedo bomber without equipment", 2, 0, 5, 0, 0.048f},
        // One torpedo: min(1 / (30 + 30), 2 / 60) x 60 = 1 shot x 0.4 x 400 = 160, x 3; no guns.
        {"torpedo bomber with its torpedo", 2, 1, 5, 0, 0.48f},
        // A torpedo cannot reach a plane: the guns, at the equipment penalty 0.5.
        {"torpedo bomber against a fighter", 2, 1, 1, 0, 0.675f},
        // The torpedo counts against surface ships only: against a submarine the guns strafe, at
        // the penalty: 8 x 0.2 x 15 x 0.5 = 12, x 3 over 500.
        {"torpedo bomber against a submarine", 2, 1, 6, 0, 0.072f},
        {"reconnaissance plane", 3, 0, 5, 0, 0.0f},
        // One dive with shots 1: 0.8 x (400 - 5) = 316, x 3 over 1000.
        {"kamikaze into a ship", 4, 0, 5, 0, 0.948f},
        {"kamikaze against a plane", 4, 0, 1, 0, 0.0f},
        {"kamikaze against a submarine", 4, 0, 6, 0, 0.0f},
        // A neutral building is captured, not shot at: no gun pass.
        {"fighter against a neutral building", 1, 0, 7, 1, 0.0f},
        {"fighter against an enemy building", 1, 0, 7, 0, 3.0f * 8.0f * 0.1f * 15.0f / 1000.0f},
    };
    for (const auto& c : cases) {
        const MVehicleClass* attacker = GetVehicleClass(c.attacker, false);
        const MVehicleClass* target = GetVehicleClass(c.target, false);
        ASSERT_NE(attacker, nullptr) << c.what;
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_NEAR(BuildVehicleVsTable(attacker, c.equipment, target, c.neutral), c.value, 1e-5f) << c.what;
    }
}

// Every class in the scene against every other, with each of its equipments, and a command
// building also as a neutral target: 8 attacker rows (the torpedo bomber twice) x 8 targets.
TEST_F(PlaneVehicleValueTest, TheFillRatesEveryPairOfTheScenesClasses) {
    for (int32_t index = 1; index <= 7; ++index)
        ASSERT_NE(GetVehicleClass(index, false), nullptr) << index;
    ClearVehicleVsTable();
    FillVehicleVsTable();
    EXPECT_EQ(GetVehicleVsTable().size(), 64u);
    const VehicleVsKey key{GetVehicleClass(2, false), 1, GetVehicleClass(5, false), 0};
    ASSERT_EQ(GetVehicleVsTable().count(key), 1u);
    EXPECT_NEAR(GetVehicleVsTable().at(key), 0.48f, 1e-5f);
    EXPECT_EQ(GetVehicleVsTable().count(VehicleVsKey{GetVehicleClass(1, false), 0, GetVehicleClass(7, false), 1}), 1u);
}

// Carried ordnance with a rating of its own. Troops: 4 aboard, 5 s apart: 4 + 4 / (25 + 5) x
// (60 - 25) = 8.667 drops x accuracy 0.5 x 20 s on the ground x capture power 3 (neutral) or
// damage 2 (enemy) = 260 or 173.3, x 3 over 1000. A decoy carrier (one decoy, 30 s) launches the
// kamikaze plane, whose charge strikes: min(1 / 30, 1 / 50) x 60 = 1.2 strikes x 0.8 x (400 - 5)
// = 379.2, x 3 over 1000; the carrier has no charge of its own.
TEST_F(PlaneVehicleValueTest, TroopsCountTheirStayAndADecoyStrikesWithItsPlanesCharge) {
    ASSERT_TRUE(script.Run(
        "Bullets[6] = {Type = 'Paratrooper', Name = 'Troops', Damage = 2, CapturePower = 3, CaptureDuration = 20}\n"
        "Bullets[8] = {Type = 'DummyKamikazePlane', Name = 'Decoy', KamikazePlaneClass = 4}\n"
        "DeviceClass[82] = {Type = 'BombPlatform', Name = 'Doors', Bullet = {{Bullet = 6, ReloadTime = 5}}}\n"
        "DeviceClass[83] = {Type = 'BombPlatform', Name = 'Cradle', Bullet = {{Bullet = 8, ReloadTime = 30}}}\n"
        "VehicleClass[8] = {Type = 'LevelBomber', Name = 'Transport', HP = 300,\n"
        "  Equipments = { { [0] = {Platform = 82, Ammo = 4, ReloadTime = 5} } } }\n"
        "VehicleClass[9] = {Type = 'LevelBomber', Name = 'Mother', HP = 300,\n"
        "  Equipments = { { [0] = {Platform = 83, Ammo = 1, ReloadTime = 30} } } }"));
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
                 "  AttackerVSTarget = { DamageCalcTime = 60, MaxTargetKillRatio = 2, LevelbombParams = {50, 4} },\n"
                 "  BulletTypeAccuracy = { Paratroopers = 0.5, Kamikaze = {0.1, 0.7, 0.8, 0.9} } } }");
    ReloadHighLvlAIGlobals();
    const MVehicleClass* transport = GetVehicleClass(8, false);
    const MVehicleClass* mother = GetVehicleClass(9, false);
    const MVehicleClass* building = GetVehicleClass(7, false);
    const MVehicleClass* destroyer = GetVehicleClass(5, false);
    ASSERT_NE(transport, nullptr);
    ASSERT_NE(mother, nullptr);
    EXPECT_NEAR(BuildVehicleVsTable(transport, 1, building, 1), 0.78f, 1e-4f);
    EXPECT_NEAR(BuildVehicleVsTable(transport, 1, building, 0), 0.52f, 1e-4f);
    EXPECT_NEAR(BuildVehicleVsTable(mother, 1, destroyer, 0), 1.1376f, 1e-4f);
}

// A fighter with eight unguided rockets (2 s apart, 100-140) fires them in its strafing pass:
// min(8 / 2, 4 / 30) x 60 = 8 rockets x 0.5 x (120 - 5) = 460, and its guns still strafe, without
// the equipment penalty: 8 x 0.2 x 10 = 16; (460 + 16) x 3 over 1000. The rockets cannot be aimed
// at a plane: the guns dogfight alone, at the penalty 0.5 (12 x 0.5 x 15 x 0.5 = 45, x 3 over
// 200); nor at a submarine, which the guns strafe alone (8 x 0.2 x 15 x 0.5 = 12, x 3 over 500).
// Against a neutral building the rockets count nothing, yet the guns strafe it (8 x 0.1 x
// 15 = 12, x 3 over 1000). A guided rocket is a big one: the torpedo-like formula, min(8 / (20 + 2),
// 2 / 40) x 60 = 3 x 0.25 x 115 = 86.25, x 3 over 1000, and no guns.
TEST_F(PlaneVehicleValueTest, UnguidedRocketsFlyWithTheGunPassAndGuidedOnesOnTheirOwn) {
    ASSERT_TRUE(script.Run(
        "Bullets[7] = {Type = 'Rocket', Name = 'Rocket', DamageMin = 100, DamageMax = 140}\n"
        "DeviceClass[84] = {Type = 'BombPlatform', Name = 'Rails', Bullet = {{Bullet = 7, ReloadTime = 2}}}\n"
        "VehicleClass[10] = {Type = 'Fighter', Name = 'Rocket fighter', HP = 200,\n"
        "  Platforms = { [0] = {PilotFires = true, Gun = {80}}, [1] = {Gun = {84}} },\n"
        "  Equipments = { { [0] = {Platform = 80, Ammo = 300}, [1] = {Platform = 84, Ammo = 8, ReloadTime = 2} } } }"));
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
                 "  AttackerVSTarget = { DamageCalcTime = 60, MaxTargetKillRatio = 2, DogfightEquipmentPenalty = 0.5,\n"
                 "    DogfightParams = {20, 2, 4}, StrafeParams = {30, 2, 4}, BigRocketParams = {40, 2} },\n"
                 "  BulletTypeAccuracy = { MachineGun = {0.5, 0.3, 0.2, 0.1}, SmallRocket = {0.9, 0.6, 0.5, 0.4},\n"
                 "    BigRocket = {0.8, 0.3, 0.25, 0.2} } } }");
    ReloadHighLvlAIGlobals();
    const MVehicleClass* fighter = GetVehicleClass(10, false);
    ASSERT_NE(fighter, nullptr);
    const struct {
        const char* what;
        int32_t target;
        int32_t neutral;
        float value;
    } cases[] = {
        {"a ship", 5, 0, 1.428f},
        {"a fighter", 1, 0, 0.675f},
        {"a submarine", 6, 0, 0.072f},
        {"a neutral building", 7, 1, 0.036f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BuildVehicleVsTable(fighter, 1, GetVehicleClass(c.target, false), c.neutral), c.value, 1e-4f)
            << c.what;
    auto* rocket = dynamic_cast<MRocketClass*>(GetBulletClass(7));
    ASSERT_NE(rocket, nullptr);
    rocket->guidance = 1.0f;
    ClearVehicleVsTable();
    EXPECT_NEAR(BuildVehicleVsTable(fighter, 1, GetVehicleClass(5, false), 0), 0.25875f, 1e-4f);
}

// Bombs, depth charges and the defensive gun. Bomb 200-300 against the destroyer (armour 5): 245 a
// hit at accuracy 0.25. A level bomber's six bombs, 2 s apart, drop at most trunc(4.5) = 4 a run:
// 60 x 4 / (25 + 2) = 8.889 x 0.25 x 245 = 544.4, x 3 over 1000. It bombs ships only: its
// equipment against a building leaves the guns, which strafe at the penalty: 8 x 0.1 x 15 x 0.5 =
// 6, x 3 over 1000. Its tail gun (AA machine gun, 2 s) would fire 60 / 10 x 1 / 2 = 3 times at a
// fighter (3 x 0.5 x 15 = 22.5, x 3 over 200), but the pilot's gun after it takes its place: only
// the dogfight counts, 12 x 0.5 x 15 = 90, x 3 over 200. A bomber with a tail gun alone keeps it.
// A dive bomber's one bomb: min(1 / (20 + 10), 2 / 40) x 60 = 2 x 61.25 = 122.5, x 3 over 1000.
// Its two depth charges (20-40, 5 s) against a submarine: min(2 / (10 + 5), 2 / 20) x 60 = 6 x
// 0.5 x 30 = 90, x 3 over 500; against a ship they do nothing and the guns strafe at the penalty
// (8 x 0.2 x 10 x 0.5 = 8, x 3 over 1000).
TEST_F(PlaneVehicleValueTest, BombsChargesAndTheDefensiveGun) {
    ASSERT_TRUE(script.Run(
        "Bullets[11] = {Type = 'Bomb', Name = 'Bomb', DamageMin = 200, DamageMax = 300}\n"
        "Bullets[12] = {Type = 'DepthCharge', Name = 'DC', DamageMin = 20, DamageMax = 40, DiveSpeed = 5}\n"
        "DeviceClass[85] = {Type = 'BombPlatform', Name = 'Bay', Bullet = {{Bullet = 11, ReloadTime = 1}}}\n"
        "DeviceClass[86] = {Type = 'BombPlatform', Name = 'DC rack', Bullet = {{Bullet = 12, ReloadTime = 1}}}\n"
        "DeviceClass[87] = {Type = 'Rapid_Turning_Gun', Name = 'Tail', Function = 'AAMACHINEGUN',\n"
        "  Bullet = {{Bullet = 2, ReloadTime = 2}}}\n"
        "VehicleClass[11] = {Type = 'LevelBomber', Name = 'Heavy', HP = 500,\n"
        "  Platforms = { [0] = {Gun = {87}}, [1] = {PilotFires = true, Gun = {80}} },\n"
        "  Equipments = { { [0] = {Platform = 85, Ammo = 6, ReloadTime = 2} } } }\n"
        "VehicleClass[12] = {Type = 'DiveBomber', Name = 'Diver', HP = 200,\n"
        "  Platforms = { [0] = {PilotFires = true, Gun = {80}} },\n"
        "  Equipments = { { [0] = {Platform = 85, Ammo = 1, ReloadTime = 10} },\n"
        "    { [0] = {Platform = 86, Ammo = 2, ReloadTime = 5} } } }\n"
        "VehicleClass[13] = {Type = 'LevelBomber', Name = 'Tailed', HP = 500, Platforms = { [0] = {Gun = {87}} } }"));
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
                 "  AttackerVSTarget = { DamageCalcTime = 60, MaxTargetKillRatio = 2, DogfightEquipmentPenalty = 0.5,\n"
                 "    DogfightParams = {20, 2, 4}, StrafeParams = {30, 2, 4}, LevelbombParams = {50, 4.5},\n"
                 "    DivebombParams = {40, 2}, DCParams = {20, 2}, TailGunParams = {10, 1} },\n"
                 "  BulletTypeAccuracy = { MachineGun = {0.5, 0.3, 0.2, 0.1}, Bomb = {0.1, 0.3, 0.25, 0.35},\n"
                 "    DepthCharge = 0.5 } } }");
    ReloadHighLvlAIGlobals();
    const struct {
        const char* what;
        int32_t attacker;
        int32_t equipment;
        int32_t target;
        float value;
    } cases[] = {
        {"level bomber against a ship", 11, 1, 5, 3.0f * 60.0f * 4.0f / 27.0f * 0.25f * 245.0f / 1000.0f},
        {"level bomber against a building", 11, 1, 7, 0.018f},
        {"pilot's gun after the tail gun", 11, 0, 1, 1.35f},
        {"tail gun alone", 13, 0, 1, 0.3375f},
        {"dive bomber against a ship", 12, 1, 5, 0.3675f},
        {"depth charges against a submarine", 12, 2, 6, 0.54f},
        {"depth charges against a ship", 12, 2, 5, 0.024f},
    };
    for (const auto& c : cases) {
        const MVehicleClass* attacker = GetVehicleClass(c.attacker, false);
        const MVehicleClass* target = GetVehicleClass(c.target, false);
        ASSERT_NE(attacker, nullptr) << c.what;
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_NEAR(BuildVehicleVsTable(attacker, c.equipment, target, 0), c.value, 1e-4f) << c.what;
    }
}
