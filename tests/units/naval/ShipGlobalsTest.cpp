#include "units/naval/ShipGlobals.h"

#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/TestPaths.h"
#include "support/ScriptFolder.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipWeaponQueries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPath = "Scripts/datatables/ShipGlobals.lua";

std::string ShippedTable() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/shipglobals.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShipGlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { DestroyShipGlobals(); }
    void TearDown() override { DestroyShipGlobals(); }

    // The tuning loaded from a file holding the text.
    MShipGlobals* LoadText(const std::string& text) {
        folder.Write(kPath, text);
        DestroyShipGlobals();
        return GetShipGlobals();
    }

    cScriptFolder folder;
};

} // namespace

TEST_F(ShipGlobalsTest, ShippedFileHoldsEveryRequiredTable) {
    cDebugLogCapture log;
    const MShipGlobals* g = LoadText(ShippedTable());
    EXPECT_FALSE(log.HasPrefix("ShipGlobals:")) << "a required table is missing from the shipped file";
    EXPECT_TRUE(g->avoidAllShipCollision);
    EXPECT_FLOAT_EQ(g->shipAvoidance.collectDist, 1500.0f);
    EXPECT_FLOAT_EQ(g->formationShipDist, 150.0f);
    EXPECT_FLOAT_EQ(g->submarinePeriscopeLevel, 8.0f);
    EXPECT_FLOAT_EQ(g->navigator.turnMultiplierMedSpeed[1], 1.2f);
    EXPECT_FLOAT_EQ(g->water.killDepth, -40.0f);
    EXPECT_EQ(g->failures.size(), 4u);
    EXPECT_EQ(g->physics.sets[0].kitevo, 1.0f);
    EXPECT_EQ(g->physics.sets[1].kitevo, 2.0f);
    ASSERT_EQ(g->rightOfWayValues.size(), 5u);
    EXPECT_EQ(g->rightOfWayValues[0].unitType, 9);
    EXPECT_EQ(g->rightOfWayValues[2].unitType, 10);
    EXPECT_EQ(g->rightOfWayValues[4].unitType, 6);
    // The cruiser values come from the depth blocks' cruiser rows.
    EXPECT_EQ(g->cruiserValues[0][2], 1);
    EXPECT_EQ(g->cruiserValues[0][3], 2);
    EXPECT_EQ(GetShipGlobals(), g);
    // Read once: a changed file leaves the loaded values as they are.
    folder.Write(kPath, "ShipGlobals = { ShipAvoidance = { CollectDist = 7 } }\n");
    EXPECT_FLOAT_EQ(GetShipGlobals()->shipAvoidance.collectDist, 1500.0f);
}

TEST_F(ShipGlobalsTest, DefaultsConversionsAndOptionalTables) {
    const MShipGlobals* g = LoadText(R"(ShipGlobals = {
        ShipAvoidance = { NearbyShip_GoAwaySpdAdd = "fast",
            RightOfWayValues = { { "destroyer", 2 }, { "no such type", 5 }, { "SUBMARINE", 1 } } },
        AvoidanceCheat = { TurnSpdLimit = 180 },
        PlayerArtilleryThrow = { ThrowIncrementTime_HasTarget = 0, ThrowIncrementTime_NoTarget = 4 },
        Sinking = { StartAngularVelocity = 90 },
        Failures = { { SectionName = "STEERING" }, { SectionName = "engineroom", FireFailure = true },
                     { SectionName = "keel" }, nil, { SectionName = "body" } },
        Flag = { WindPowerMin = 2 },
    })");
    EXPECT_FLOAT_EQ(g->shipAvoidance.nearbyShipGoAwaySpdAdd, 3.0f);
    ASSERT_EQ(g->rightOfWayValues.size(), 2u);
    EXPECT_EQ(g->rightOfWayValues[0].unitType, 7);
    EXPECT_EQ(g->rightOfWayValues[1].unitType, 8);
    EXPECT_FLOAT_EQ(g->avoidanceCheat.turnSpdLimit, 3.1415927f);
    EXPECT_FLOAT_EQ(g->throwIncrementTimeHasTarget, 10.0f);
    EXPECT_FLOAT_EQ(g->throwIncrementTimeNoTarget, 0.25f);
    EXPECT_FLOAT_EQ(g->sinking.startAngularVelocity, 1.5707964f);
    EXPECT_FLOAT_EQ(g->bodyRepairTickPercentage, 0.002f);
    ASSERT_EQ(g->failures.size(), 3u);
    EXPECT_EQ(g->failures[0].section, 7);
    EXPECT_EQ(g->failures[1].section, 5);
    EXPECT_TRUE(g->failures[1].fireFailure);
    EXPECT_EQ(g->failures[2].section, -1);
    EXPECT_FLOAT_EQ(g->failures[0].failureDuration, 10.0f);
    // Flag present without NeedFlag: false.
    EXPECT_FALSE(g->needFlag);
    // Without a Physics table the drag sets keep the table defaults.
    EXPECT_FLOAT_EQ(g->physics.sets[2].kitevo, 1.5f);
    EXPECT_FLOAT_EQ(g->dofParams.maxAmount, 0.5f);
    // The cumulative debris weights rise to 1.
    ASSERT_EQ(g->floatingDebrisWeights.size(), 6u);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_GE(g->floatingDebrisWeights[i], g->floatingDebrisWeights[i - 1]);
    EXPECT_NEAR(g->floatingDebrisWeights.back(), 1.0f, 1e-6f);
}

// Each case loads one small table and reads one value; the expected values are worked from the
// keys' defaults and conversions (degrees with pi = 3.1415927, percentages / 100, times as rates of
// at least 0.1), and from the construction values where an optional table is absent.
TEST_F(ShipGlobalsTest, KeysReadWithTheirDefaultsAndConversions) {
    using Get = float (*)(const MShipGlobals&);
    struct Case {
        const char* table;
        Get value;
        float expected;
    };
    const Case cases[] = {
        // Optional DOFParams: the loader's defaults differ from the construction values.
        {"DOFParams = {}", [](const MShipGlobals& g) { return g.dofParams.range2; }, 1.0f},
        {"DOFParams = {}", [](const MShipGlobals& g) { return g.dofParams.maxAmount; }, 0.0f},
        {"", [](const MShipGlobals& g) { return g.dofParams.range2; }, 1000.0f},
        // Physics: degrees to radians, the three drag sets each read with the same keys.
        {"Physics = {}", [](const MShipGlobals& g) { return g.physics.tBoatMotorMaxSzog; }, 0.10471976f},
        {"Physics = { TBoatMotorMaxSzog = 90 }", [](const MShipGlobals& g) { return g.physics.tBoatMotorMaxSzog; },
         1.5707964f},
        {"Physics = { TBoatNyomatekSzorzo = 'x' }", [](const MShipGlobals& g) { return g.physics.tBoatNyomatekSzorzo; },
         30000.0f},
        {"Physics = { TBoat = { NyomatekSzorzo = { 2, 3 } } }",
         [](const MShipGlobals& g) { return g.physics.sets[1].nyomatekSzorzo[1]; }, 3.0f},
        {"Physics = { TBoat = { NyomatekSzorzo = { 2, 3 } } }",
         [](const MShipGlobals& g) { return g.physics.sets[1].nyomatekSzorzo[2]; }, 1.0f},
        {"Physics = { Submarine = { Friction = 4 } }", [](const MShipGlobals& g) { return g.physics.sets[2].friction; },
         4.0f},
        {"Physics = { Submarine = { Friction = 4 } }", [](const MShipGlobals& g) { return g.physics.sets[1].friction; },
         1.0f},
        {"Physics = { Ship = { KozegellenallasiEgyutthatoNElore = 0.5 } }",
         [](const MShipGlobals& g) { return g.physics.sets[0].nElore; }, 0.5f},
        // Sounds: four sets in the order Ship, TBoat, Submarine, Plane, then the four loose keys.
        {"Sounds = { Plane = { VolumeFadeRate = 0.7 } }",
         [](const MShipGlobals& g) { return g.sounds.sets[3].volumeFadeRate; }, 0.7f},
        {"Sounds = { Plane = { VolumeFadeRate = 0.7 } }",
         [](const MShipGlobals& g) { return g.sounds.sets[0].volumeFadeRate; }, 0.1f},
        {"Sounds = { ShipDeadMeatSoundTimeMax = 9 }",
         [](const MShipGlobals& g) { return g.sounds.shipDeadMeatSoundTimeMax; }, 9.0f},
        {"Sounds = {}", [](const MShipGlobals& g) { return g.sounds.planeDeadMeatFreq0; }, 0.15f},
        // Flag: present, its keys are required (0 when missing) and NeedFlag needs a boolean.
        {"Flag = { NeedFlag = true }", [](const MShipGlobals& g) { return g.needFlag ? 1.0f : 0.0f; }, 1.0f},
        {"Flag = { NeedFlag = 1 }", [](const MShipGlobals& g) { return g.needFlag ? 1.0f : 0.0f; }, 0.0f},
        {"Flag = { NumIteration = 7.9 }", [](const MShipGlobals& g) { return float(g.flag.numIteration); }, 7.0f},
        {"Flag = { DtStep = 0.5 }", [](const MShipGlobals& g) { return g.flag.dtStep; }, 0.5f},
        {"Flag = {}", [](const MShipGlobals& g) { return g.flag.windPowerMax; }, 0.0f},
        {"", [](const MShipGlobals& g) { return g.flag.windPowerMax; }, 9.0f},
        {"", [](const MShipGlobals& g) { return g.flag.dtStep; }, 0.016666668f},
        {"", [](const MShipGlobals& g) { return float(g.flag.numIteration); }, 10.0f},
        // Hack only as a table.
        {"Hack = 5", [](const MShipGlobals& g) { return g.hackRotationAdd; }, 0.0f},
        {"Hack = { RotationAdd = 2, HeightAdd = 0.5 }", [](const MShipGlobals& g) { return g.hackRotationAdd; }, 2.0f},
        {"Hack = { RotationAdd = 2, HeightAdd = 0.5 }", [](const MShipGlobals& g) { return g.hackHeightAdd; }, 0.5f},
        // Percentages.
        {"GunRepairTickPercentage = 50", [](const MShipGlobals& g) { return g.gunRepairTickPercentage; }, 0.5f},
        {"FailureChance = 20", [](const MShipGlobals& g) { return g.failureChance; }, 0.2f},
        {"FireFailureChance = 30", [](const MShipGlobals& g) { return g.fireFailureChance; }, 0.3f},
        {"ExplosionDamagePercentage = 4", [](const MShipGlobals& g) { return g.explosionDamagePercentage; }, 0.04f},
        {"", [](const MShipGlobals& g) { return g.gunRepairTickPercentage; }, 0.02f},
        {"", [](const MShipGlobals& g) { return g.failureChance; }, 0.05f},
        {"", [](const MShipGlobals& g) { return g.fireFailureChance; }, 0.01f},
        {"", [](const MShipGlobals& g) { return g.explosionDamagePercentage; }, 0.01f},
        {"", [](const MShipGlobals& g) { return g.failureDamageThreshold; }, 100.0f},
        // Times held as rates of at least 0.1 s.
        {"PlayerArtilleryThrow = { ThrowDecrementTime = 0.05 }",
         [](const MShipGlobals& g) { return g.throwDecrementTime; }, 10.0f},
        {"", [](const MShipGlobals& g) { return g.throwDecrementTime; }, 0.1f},
        {"", [](const MShipGlobals& g) { return g.throwIncrementTimeNoTarget; }, 0.125f},
        {"", [](const MShipGlobals& g) { return g.throwIncrementTimeHasTarget; }, 1.0f / 12.0f},
        // Degrees: 30 and 5 by default.
        {"", [](const MShipGlobals& g) { return g.sinking.startAngularVelocity; }, 0.5235988f},
        {"", [](const MShipGlobals& g) { return g.avoidanceCheat.turnSpdLimit; }, 0.08726646f},
        {"Sinking = { SectionNum = 6.7 }", [](const MShipGlobals& g) { return float(g.sinking.sectionNum); }, 6.0f},
        {"", [](const MShipGlobals& g) { return float(g.sinking.sectionNum); }, 4.0f},
        // Pairs with their defaults.
        {"Debris = { SplashFXID = { 11 } }", [](const MShipGlobals& g) { return g.debris.splashFxId[0]; }, 11.0f},
        {"Debris = { SplashFXID = { 11 } }", [](const MShipGlobals& g) { return g.debris.splashFxId[1]; }, 52.0f},
        {"", [](const MShipGlobals& g) { return g.landAvoidance.yTurnDirDiff[1]; }, 2.1f},
        {"", [](const MShipGlobals& g) { return g.landAvoidance.wayCheckerUpdateTime; }, 1.5f},
        // DebrisStruct only as a table.
        {"DebrisStruct = 3", [](const MShipGlobals& g) { return g.debrisNumPerMeter; }, 0.3f},
        {"DebrisStruct = { DebrisEnabled = true }", [](const MShipGlobals& g) { return g.debrisEnabled ? 1.0f : 0.0f; },
         1.0f},
        {"DebrisStruct = { DebrisNumPerMeter = 2 }", [](const MShipGlobals& g) { return g.debrisNumPerMeter; }, 2.0f},
        // Required tables' defaults; the torpedo-hit construction values never survive loading.
        {"", [](const MShipGlobals& g) { return g.submarine.periscopeRepairTime; }, 30.0f},
        {"", [](const MShipGlobals& g) { return g.torpedoHit.lifeTime; }, 0.0f},
        {"", [](const MShipGlobals& g) { return float(g.water.sinkEffectIlyenGyakran); }, 1000.0f},
        {"", [](const MShipGlobals& g) { return g.water.waterSectionNum; }, 6.0f},
        {"", [](const MShipGlobals& g) { return g.water.maxLeakPercent; }, 0.01f},
        {"", [](const MShipGlobals& g) { return g.shipCamera.minCameraAngle; }, -89.0f},
        {"", [](const MShipGlobals& g) { return g.attackMoveDirector.prevMoveDirRange; }, 1.0471976f},
        {"", [](const MShipGlobals& g) { return g.navigator.lengthModifierLengthAddon; }, 1500.0f},
        {"", [](const MShipGlobals& g) { return g.aaGunnerErrorModifier.versusPlayer; }, 1.4f},
        {"AAGunnerErrorModifier = { TurnOffAAGunThrow = true }",
         [](const MShipGlobals& g) { return g.aaGunnerErrorModifier.turnOffAAGunThrow ? 1.0f : 0.0f; }, 1.0f},
        {"Repair = { RepairCrewLevelMultipliers = { 1, 2, 3, 4, 5, 6 } }",
         [](const MShipGlobals& g) { return g.repair.crewLevelMultipliers[5]; }, 6.0f},
        {"Submarine = { SubmarinePeriscopeLevel = 8, SubmarineAirEnoughLimit = 70 }",
         [](const MShipGlobals& g) { return g.submarine.airEnoughLimit; }, 70.0f},
        {"Formacio = { FormationShipDist = 220, PlayerFollowerMaxDist = 9 }",
         [](const MShipGlobals& g) { return g.formation.playerFollowerMaxDist; }, 9.0f},
        // The right-of-way list ends at its first nil element.
        {"ShipAvoidance = { RightOfWayValues = { { 'ship', 1 }, nil, { 'destroyer', 2 } } }",
         [](const MShipGlobals& g) { return float(g.rightOfWayValues.size()); }, 1.0f},
        {"ShipAvoidance = { RightOfWayValues = { { 'Mothership', 4 } } }",
         [](const MShipGlobals& g) { return g.rightOfWayValues.empty() ? -1.0f : g.rightOfWayValues[0].value; }, 4.0f},
        // The free-camera shots: every element until the first nil, SingleShot false when absent.
        {"FreeCameraShot = { { Speed = 300, SingleShot = true }, { BlastRadius = 12 } }",
         [](const MShipGlobals& g) { return float(g.freeCameraShots.size()); }, 2.0f},
        {"FreeCameraShot = { { Speed = 300, SingleShot = true }, { BlastRadius = 12 } }",
         [](const MShipGlobals& g) { return g.freeCameraShots.empty() ? -1.0f : g.freeCameraShots[0].speed; }, 300.0f},
        {"FreeCameraShot = { { Speed = 300, SingleShot = true }, { BlastRadius = 12 } }",
         [](const MShipGlobals& g) {
             return g.freeCameraShots.size() < 2 ? -1.0f : g.freeCameraShots[1].blastRadius +
                                                              (g.freeCameraShots[1].singleShot ? 100.0f : 0.0f);
         },
         12.0f},
    };
    for (const Case& c : cases) {
        const MShipGlobals* g = LoadText(std::string("ShipGlobals = { ") + c.table + " }\n");
        EXPECT_FLOAT_EQ(c.value(*g), c.expected) << c.table;
    }
}

// The two blocks of 28 avoid-zone depth classes in their fixed row order.
TEST_F(ShipGlobalsTest, AvoidZoneDepthBlocksKeepTheirRowOrder) {
    const MShipGlobals* g = LoadText(R"(ShipGlobals = {
        AvoidZoneDepthsSingle = { MotherShip = { 1, 2 }, LightCruiser = { 3, 4 }, HeavyCruiser = { 5, 6 },
            MiniSub = { 7, 8, 9, 10, 11 }, Submarine = { 12, 13, 14, 15, 16 } },
        AvoidZoneDepthsMulti = { MotherShip = { 21 }, Destroyer = { 22, 23 } },
    })");
    const auto& single = g->avoidZoneDepths[0];
    const std::pair<size_t, int32_t> expected[] = {{0, 1},  {1, 2},   {2, 0},   {14, 3},  {15, 4}, {16, 5},
                                                   {17, 6}, {18, 7},  {22, 11}, {23, 12}, {27, 16}};
    for (const auto& [at, value] : expected)
        EXPECT_EQ(single[at], value) << "entry " << at;
    EXPECT_EQ(g->avoidZoneDepths[1][0], 21);
    EXPECT_EQ(g->avoidZoneDepths[1][3], 23);
    EXPECT_EQ(g->cruiserValues[0], (std::array<int32_t, 4>{3, 4, 5, 6}));
    // Outside a multiplayer game the single-play block is the one in use.
    EXPECT_EQ(&g->GetAvoidZoneDepths(), &g->avoidZoneDepths[0]);
}

// Each ship kind's class copies its row of the block: [1] the general class, [2] every depth
// level (the submarine [2] .. [5] its four); cruisers and landing ships choose their row by key.
TEST_F(ShipGlobalsTest, EachShipKindTakesItsRowOfTheDepthBlock) {
    LoadText(R"(ShipGlobals = { AvoidZoneDepthsSingle = {
        MotherShip = { 1, 2 }, Destroyer = { 3, 4 }, TBoat = { 5, 6 }, SmallLandingShip = { 7, 8 },
        LargeLandingShip = { 9, 10 }, BattleShip = { 11, 12 }, CargoShip = { 13, 14 }, LightCruiser = { 15, 16 },
        HeavyCruiser = { 17, 18 }, MiniSub = { 19, 20, 21, 22, 23 }, Submarine = { 24, 25, 26, 27, 28 } } })");
    cGameScript script;
    ASSERT_TRUE(script.Run("VehicleClass = {\n"
                           "  [1] = {Type = 'Destroyer'}, [2] = {Type = 'Cruiser', HeavyCruiser = true},\n"
                           "  [3] = {Type = 'Cruiser'}, [4] = {Type = 'LandingShip', BigLandingShip = true},\n"
                           "  [5] = {Type = 'LandingShip'}, [6] = {Type = 'Submarine'}, [7] = {Type = 'MotherShip'},\n"
                           "}\n"));
    const struct {
        int32_t index;
        int32_t general;
        std::array<int32_t, 4> levels;
    } cases[] = {
        {1, 3, {4, 4, 4, 4}},     {2, 17, {18, 18, 18, 18}}, {3, 15, {16, 16, 16, 16}},     {4, 9, {10, 10, 10, 10}},
        {5, 7, {8, 8, 8, 8}},     {6, 24, {25, 26, 27, 28}}, {7, 1, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        const auto* cls = dynamic_cast<const MShipClass*>(GetVehicleClass(c.index, true));
        ASSERT_NE(cls, nullptr) << c.index;
        EXPECT_EQ(cls->avoidZoneGeneral, c.general) << c.index;
        EXPECT_EQ(cls->avoidZoneLevels, c.levels) << c.index;
    }
    const auto* heavy = dynamic_cast<const MCruiserClass*>(GetVehicleClass(2, true));
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->cruiserValue, 17);
    EXPECT_EQ(heavy->cruiserValues[0], 18);
    ResetVehicleClasses();
    ClearVehicleClassPreload();
}

// The floating debris models and their cumulative weights, summed in single precision.
TEST_F(ShipGlobalsTest, FloatingDebrisWeightsRiseToOne) {
    const MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    ASSERT_EQ(g->floatingDebrisWeights.size(), 6u);
    const float expected[] = {0.05f, 0.4f, 0.45f, 0.7f, 0.85f, 1.0f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(g->floatingDebrisWeights[i], expected[i]) << i;
    EXPECT_STREQ(g->floatingDebrisModels[0].CStr(), "structures\\vizen_lebego_dolgok\\borult_csonak.MMOD");
    EXPECT_STREQ(g->floatingDebrisModels[3].CStr(), "structures\\vizen_lebego_dolgok\\vizihulla_02.MMOD");
}

TEST_F(ShipGlobalsTest, MissingFileOrTablesReadZerosAndDefaults) {
    cDebugLogCapture log;
    const MShipGlobals* g = LoadText("ShipGlobals = 7\n");
    EXPECT_TRUE(log.Has("ShipGlobals: the table AAGunnerErrorModifier is missing; its values read 0"));
    EXPECT_FALSE(log.HasPrefix("ShipGlobals: the table Flag ")) << "an optional table";
    EXPECT_TRUE(g->needFlag);
    EXPECT_FLOAT_EQ(g->shipAvoidance.collectDist, 0.0f);
    EXPECT_FLOAT_EQ(g->shipAvoidance.nearbyShipArriveTimeMin, 3.0f);
    EXPECT_TRUE(g->failures.empty());
    EXPECT_TRUE(g->rightOfWayValues.empty());
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(nullptr), 1.0f);
}

TEST_F(ShipGlobalsTest, RightOfWayFirstMatchingEntryWins) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    MShip ship;
    ship.SetTypeCode(7);
    g->rightOfWayValues = {{6, 1.0f}, {7, 2.0f}};
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&ship), 1.0f);
    g->rightOfWayValues = {{7, 2.0f}, {6, 1.0f}};
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&ship), 2.0f);
    SEntity other;
    other.SetTypeCode(19);
    EXPECT_FLOAT_EQ(g->GetRightOfWayValue(&other), 0.0f);
    // A destroyer waits the ship's delay between torpedoes, a submarine its own.
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(&ship), 1.0f);
    ship.SetTypeCode(8);
    EXPECT_FLOAT_EQ(g->GetTorpedoDelay(&ship), 1.5f);
}

TEST(WeaponAccuracyTableTest, AccuracyOverSizeAndRange) {
    WeaponAccuracyTable t;
    for (size_t i = 0; i < 10; ++i) {
        t.acc1[i] = 1.0f - 0.1f * static_cast<float>(i);
        t.acc2[i] = 0.5f - 0.05f * static_cast<float>(i);
    }
    struct Case {
        float size, relRange, expected;
    };
    const Case cases[] = {
        {50.0f, 0.05f, 1.0f}, {250.0f, 0.05f, 0.5f}, {150.0f, 0.05f, 0.75f},
        {50.0f, 1.3f, 0.1f},  {50.0f, 0.35f, 0.75f}, {250.0f, 1.0f, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(t.GetAccuracy(c.size, c.relRange), c.expected, 1e-5f) << c.size << " " << c.relRange;
    EXPECT_FLOAT_EQ(t.GetRelativeRange(50.0f, 1.5f), 0.1f);
    EXPECT_FLOAT_EQ(t.GetRelativeRange(50.0f, 0.1f), 1.0f);
    EXPECT_NEAR(t.GetRelativeRange(50.0f, 0.75f), 0.35f, 1e-5f);
    // The second row alone: 0.275 lies half way between its 60% (0.25) and 50% (0.3) values.
    EXPECT_NEAR(t.GetRelativeRange(250.0f, 0.275f), 0.55f, 1e-5f);
    // A negative size weighs the rows half and half: 0.35 and 0.1 (above the second row's top).
    EXPECT_NEAR(t.GetRelativeRange(-1.0f, 0.75f), 0.225f, 1e-5f);
    // Equal reference sizes use the first row only.
    t.refSize2 = t.refSize1;
    EXPECT_NEAR(t.GetAccuracy(500.0f, 0.05f), 1.0f, 1e-6f);
}

TEST_F(ShipGlobalsTest, AccuracyClassesChooseTheirTable) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    g->accuracy[MShipGlobals::kAA].acc1.fill(0.25f);
    g->accuracy[MShipGlobals::kAA].acc2.fill(0.25f);
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(0, 100.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(5, 100.0f, 0.5f), 0.25f);
    // Without the sub-tables every accuracy reads 0.
    EXPECT_FLOAT_EQ(g->GetHitAccuracy(3, 100.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(g->GetAccuracyRange(12, 100.0f, 800.0f, 0.5f), 800.0f);
    EXPECT_FLOAT_EQ(g->GetAccuracyRange(1, 100.0f, 800.0f, 0.9f), 80.0f);
}

TEST_F(ShipGlobalsTest, AccuracyFactorScalesTheReachByTheKindsTable) {
    MShipGlobals* g = LoadText("ShipGlobals = {}\n");
    WeaponAccuracyTable& table = g->accuracy[MShipGlobals::kTorpedo];
    table.refSize1 = 50.0f;
    table.refSize2 = 150.0f;
    table.acc1.fill(0.8f);
    table.acc2.fill(0.4f);
    // Length 100 lies half way between the sizes: 0.6 of the reach; 150 takes the second row.
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 7, 100.0f, 2000.0f, 1.0f), 1200.0f);
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 7, 150.0f, 2000.0f, 1.0f), 800.0f);
    EXPECT_FLOAT_EQ(AccuracyFactor(*g, 0, 100.0f, 2000.0f, 1.0f), 2000.0f) << "a kind without a table";
}
