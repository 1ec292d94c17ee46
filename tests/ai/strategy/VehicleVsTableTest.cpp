// The vehicle value table on classes without weapons, where only the capture of a command building
// counts: the landing ship's own landing, a carrier of landing ships, the neutral flag, the limits,
// the memo and the forced rules.
#include "ai/strategy/VehicleVsTable.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// T = 60 s, K = 2; the capture multipliers at their defaults (0.75, 0.5, 0.8, 0.8).
constexpr const char* kVsTableParams =
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { AttackerVSTarget = { DamageCalcTime = 60,\n"
    "  MaxTargetKillRatio = 2 }, UnitWeights = { CommandBuilding = 4 } } }";

class VehicleVsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyHighLvlAIGlobalsStore();
        ClearVehicleVsTable();
        Load(kVsTableParams);
        ASSERT_TRUE(script.Run("boat = {HP = 200, LandedDamage = 50, LandedCapturePower = 10}\n"
                               "weak = {HP = 200, LandedDamage = 15, LandedCapturePower = 10}\n"
                               "rockets = {HP = 200, LandedDamage = 50, LandedCapturePower = 10, Rocketer = true}\n"
                               "building = {HP = 1000, Armour = 20}\n"
                               "ruin = {HP = 0}\n"
                               "ship = {HP = 1500, CapturePower = 10}"));
        boat = Make(VehicleKind::LandingShip, "boat");
        weak = Make(VehicleKind::LandingShip, "weak");
        rocketer = Make(VehicleKind::LandingShip, "rockets");
        building = Make(VehicleKind::CommandBuilding, "building");
        ruin = Make(VehicleKind::CommandBuilding, "ruin");
        destroyer = Make(VehicleKind::Destroyer, "ship");
    }
    void TearDown() override {
        ClearVehicleVsTable();
        DestroyHighLvlAIGlobalsStore();
        DestroyShipGlobals();
    }

    void Load(const std::string& text) {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", text);
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
    }

    cRefPtr<MVehicleClass> Make(VehicleKind kind, const char* entry) {
        cRefPtr<MVehicleClass> made;
        made.Attach(CreateVehicleClassOfKind(kind));
        made->LoadClass(script.Context().Globals().Field(entry));
        return made;
    }

    cScriptFolder folder;
    cGameScript script;
    cRefPtr<MVehicleClass> boat, weak, rocketer, building, ruin, destroyer;
};

} // namespace

// A landing ship lands itself (q = 1): against an enemy building (50 - 20) x 60 x 0.8 = 1440 of
// landed damage and 10 x 60 x 0.8 = 480 of capture, over 1000 hit points; a neutral building takes
// only the capture. A rocket ship lands nothing; like any other ship it captures by being in
// range: its capture power 10 x 60 x 0.5 = 300.
TEST_F(VehicleVsTableTest, ALandingShipCapturesTheCommandBuilding) {
    const struct {
        const char* what;
        const MVehicleClass* attacker;
        int32_t neutral;
        float value;
    } cases[] = {
        {"enemy", boat.Get(), 0, 1.92f},
        {"neutral", boat.Get(), 1, 0.48f},
        {"landed damage below the armour", weak.Get(), 0, 0.48f},
        {"rocket ship", rocketer.Get(), 0, 0.3f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BuildVehicleVsTable(c.attacker, 0, building.Get(), c.neutral), c.value, 1e-5f) << c.what;
}

// Any other ship adds its capture power x T x 0.5 = 300, and with landing ships q = amount /
// (cool-down / T) x 0.75 = 2 / (30 / 60) x 0.75 = 3 of them land: 3 x 10 x 60 x 0.8 = 1440.
TEST_F(VehicleVsTableTest, AShipCapturesWithItsLandingShips) {
    EXPECT_NEAR(BuildVehicleVsTable(destroyer.Get(), 0, building.Get(), 1), 0.3f, 1e-5f);
    auto* ship = const_cast<MShipClass*>(destroyer->AsShipClass());
    ASSERT_NE(ship, nullptr);
    boat->AddRef();
    ship->landingShipClass = boat.Get();
    ship->landingShipAmount = 2;
    ship->landingShipCoolDown = 30;
    EXPECT_NEAR(ComputeVehicleVsValue(destroyer.Get(), 0, building.Get(), 1), 1.74f, 1e-5f);
    // The enemy building adds the landed damage 30 x 3 x 60 x 0.8 = 4320: 6060 / 1000, limited to 2.
    EXPECT_NEAR(ComputeVehicleVsValue(destroyer.Get(), 0, building.Get(), 0), 2.0f, 1e-5f);
}

TEST_F(VehicleVsTableTest, NullClassesAndEmptyTargetsGiveZero) {
    EXPECT_EQ(BuildVehicleVsTable(nullptr, 0, building.Get(), 0), 0.0f);
    EXPECT_EQ(BuildVehicleVsTable(boat.Get(), 0, nullptr, 0), 0.0f);
    EXPECT_TRUE(GetVehicleVsTable().empty());
    // A target of 0 hit points would divide by zero: it rates 0, stored.
    EXPECT_EQ(BuildVehicleVsTable(boat.Get(), 0, ruin.Get(), 0), 0.0f);
    EXPECT_EQ(GetVehicleVsTable().size(), 1u);
    // A block without "MaxTargetKillRatio" limits every computed value to 0.
    Load("HighLvlAIGlobals = { IslandCaptureParams_Rookie = { AttackerVSTarget = { DamageCalcTime = 60 } } }");
    EXPECT_EQ(ComputeVehicleVsValue(boat.Get(), 0, building.Get(), 0), 0.0f);
}

// A value is kept: a rule added behind the table's back is not seen until the table is emptied.
// An extended rule adds its weight to the value computed without the rules.
TEST_F(VehicleVsTableTest, TheTableKeepsValuesUntilItIsEmptied) {
    EXPECT_NEAR(BuildVehicleVsTable(boat.Get(), 0, building.Get(), 1), 0.48f, 1e-5f);
    AiTargetWeightRule forced;
    forced.attacker = 12;
    forced.target = 28;
    forced.flag = true;
    forced.weight = 0.1f;
    GetHighLvlAIGlobalsStore()->BlockRules(0).Add(forced);
    EXPECT_NEAR(BuildVehicleVsTable(boat.Get(), 0, building.Get(), 1), 0.48f, 1e-5f);
    ClearVehicleVsTable();
    EXPECT_NEAR(BuildVehicleVsTable(boat.Get(), 0, building.Get(), 1), 0.1f, 1e-5f);

    AiTargetWeightRule extended = forced;
    extended.extended = true;
    extended.weight = 0.25f;
    AddTargetWeightRule(extended, true, 0);
    EXPECT_NEAR(BuildVehicleVsTable(boat.Get(), 0, building.Get(), 1), 0.73f, 1e-5f);
    // The enemy key matches no rule (the flag differs) and is computed.
    EXPECT_NEAR(BuildVehicleVsTable(boat.Get(), 0, building.Get(), 0), 1.92f, 1e-5f);
    ClearGlobalTargetWeightRules();
}

// The developer setter stores the weight over the target type's unit weight (4 for a command
// building here), so that a reader multiplying by that weight gets it back; it replaces a value
// already read.
TEST_F(VehicleVsTableTest, TheSetterDividesByTheTargetsUnitWeight) {
    EXPECT_NE(BuildVehicleVsTable(boat.Get(), 2, building.Get(), 0), 0.75f);
    SetVehicleVsValue(boat.Get(), 2, building.Get(), 0, 3.0f);
    EXPECT_FLOAT_EQ(BuildVehicleVsTable(boat.Get(), 2, building.Get(), 0), 0.75f);
}
