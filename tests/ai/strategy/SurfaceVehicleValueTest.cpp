// The vehicle value table for ships and other non-plane attackers, on classes worked by hand: every
// counting platform adds the best of its ammunition records, every rated record adds its hits x
// "WaterDamage" to the water sum, and the ship tuning's "WaterTickDamage" turns at most T of it
// into damage. T = 60 s, K = 2, "WaterTickDamage" 2.
//
// The attacker: a twin turret (two barrels) with a light shell (40-60, blast 50-80, 5 s, water 2)
// and a medium shell (100-200, 10 s, water 5); a torpedo tube (300-500, 60 s, water 150); an AA
// gun (10-20, 5 s). Accuracies: artillery 0.25 against ships, 0.2 against small craft; torpedo
// 0.4 against ships, none against small craft; machine guns 0.5 against planes, 0.4 against small
// craft.
#include "ai/strategy/VehicleVsTable.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "support/VehicleValueFixture.h"
#include "units/BulletClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/naval/ShipGlobals.h"
#include "units/weapons/BulletClassRegistry.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kSurfaceParams =
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
    "  AttackerVSTarget = { DamageCalcTime = 60, MaxTargetKillRatio = 2 },\n"
    "  BulletTypeAccuracy = { MachineGun = {0.5, 0.4, 0.3, 0.2}, Artillery = {0.1, 0.2, 0.25, 0.3},\n"
    "    Torpedo = {0.4, 0.6} } } }";

constexpr const char* kSurfaceClasses =
    "Bullets = { [20] = {Type = 'Artillery', Name = 'Shell', Range = 5000, DamageMin = 40, DamageMax = 60, WaterDamage "
    "= 2,\n"
    "    Blast = {BlastRange = 10, BlastDamageMin = 50, BlastDamageMax = 80}},\n"
    "  [21] = {Type = 'Artillery', Name = 'Big shell', Range = 9000, DamageMin = 100, DamageMax = 200, WaterDamage = "
    "5},\n"
    "  [22] = {Type = 'Torpedo', Name = 'Torpedo', DamageMin = 300, DamageMax = 500, WaterDamage = 150},\n"
    "  [23] = {Type = 'Bullet', Name = 'AA round', DamageMin = 10, DamageMax = 20} }\n"
    "DeviceClass = { [90] = {Type = 'Single_Turning_Gun', Name = 'Turret',\n"
    "    Bullet = {{Bullet = 20, ReloadTime = 5}, {Bullet = 21, ReloadTime = 10}}},\n"
    "  [91] = {Type = 'Single_Turning_Gun', Name = 'Tube', Bullet = {{Bullet = 22, ReloadTime = 60}}},\n"
    "  [92] = {Type = 'Rapid_Turning_Gun', Name = 'AA', Bullet = {{Bullet = 23, ReloadTime = 5}}} }\n"
    "VehicleClass = {\n"
    "  [30] = {Type = 'Destroyer', Name = 'Gunboat', HP = 1000,\n"
    "    Platforms = { [0] = {Gun = {90}}, [1] = {Gun = {91}}, [2] = {Gun = {92}} } },\n"
    "  [31] = {Type = 'Destroyer', Name = 'Target', HP = 1000, Armour = 45, UnderwaterArmour = 100},\n"
    "  [32] = {Type = 'Cruiser', Name = 'Armoured', HP = 1000, Armour = 90, UnderwaterArmour = 600},\n"
    "  [33] = {Type = 'TorpedoBoat', Name = 'Boat', HP = 400},\n"
    "  [34] = {Type = 'Fighter', Name = 'Fighter', HP = 200},\n"
    "  [35] = {Type = 'CommandBuilding', Name = 'HQ', HP = 1000} }";

class SurfaceVehicleValueTest : public cVehicleValueFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Load(kSurfaceParams, kSurfaceClasses));
        GetShipGlobals()->waterTickDamage = 2.0f;
        // The turret's model would give it two "fire" points.
        MDeviceClass* turret = GetDeviceClass(90, false);
        ASSERT_NE(turret, nullptr);
        turret->muzzlePoints.assign(2, cVector3());
    }
};

} // namespace

TEST_F(SurfaceVehicleValueTest, EachPlatformAddsItsBestRecordAndTheWaterSumIsLimitedToT) {
    const struct {
        const char* what;
        int32_t target;
        int32_t neutral;
        float value;
    } cases[] = {
        // Turret: light shell 60 / 5 x 0.25 x 2 barrels = 6 hits x ((50 + 80) / 2 - 45 = 20) = 120,
        // medium shell 3 hits x (150 - 45) = 315: the best, 315. Tube: 1 x 0.4 = 0.4 hits x (400 -
        // 100 underwater) = 120. The AA gun cannot reach a ship. Water 6 x 2 + 3 x 5 + 0.4 x 150 =
        // 87, limited to 60: 2 x 60 = 120. (315 + 120 + 120) / 1000.
        {"a ship", 31, 0, 0.555f},
        // Armour 90 stops the light shell (80 at most) and 600 underwater the torpedo: neither is
        // rated nor wets the hull. Medium shell 3 x (150 - 90) = 180, water 3 x 5 = 15: 180 + 30.
        {"an armoured ship", 32, 0, 0.21f},
        // Small craft: light shell 12 x 0.2 x 2 = 4.8 x 65 = 312, medium 2.4 x 150 = 360: 360; the
        // torpedo has no accuracy; the AA gun 12 x 0.4 = 4.8 x 15 = 72. Water 4.8 x 2 + 2.4 x 5 =
        // 21.6, x 2. (360 + 72 + 43.2) / 400.
        {"a torpedo boat", 33, 0, 1.188f},
        // Only the AA gun: 12 x 0.5 = 6 x 15 = 90 over 200, and a ship's value is not tripled.
        {"a plane", 34, 0, 0.45f},
        // A neutral building is captured, never shot at: only the ship's own capture power (10 by
        // default) counts, 10 x 60 x 0.5 = 300.
        {"a neutral building", 35, 1, 0.3f},
    };
    const MVehicleClass* gunboat = GetVehicleClass(30, false);
    ASSERT_NE(gunboat, nullptr);
    for (const auto& c : cases) {
        const MVehicleClass* target = GetVehicleClass(c.target, false);
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_NEAR(BuildVehicleVsTable(gunboat, 0, target, c.neutral), c.value, 1e-4f) << c.what;
    }
}
