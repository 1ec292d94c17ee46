// The strategic AI's unit queries: unit-type weights, ordnance accuracy by target class, the
// expected damage of a hit above armour and the horizontal length.
#include "ai/HighLvlAI.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "core/math/Vector3.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

namespace {

class HighLvlAIQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(
            "Scripts/datatables/HighLvlAIGlobals.lua",
            "HighLvlAIGlobals = { IslandCaptureParams_Rookie = {\n"
            "  UnitWeights = { Destroyer = 3, Submarine = 2.5, OtherShip = 0.7, OtherPlane = 0.4, Other = 9 },\n"
            "  BulletTypeAccuracy = { Torpedo = {0.35, 0.15}, MachineGun = {0.1, 0.2, 0.3, 0.4},\n"
            "    DepthCharge = 0.6, Paratroopers = 0.8 } } }");
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
    }
    void TearDown() override { DestroyHighLvlAIGlobalsStore(); }

    static cRefPtr<MVehicleClass> Make(VehicleKind kind) {
        cRefPtr<MVehicleClass> made;
        made.Attach(CreateVehicleClassOfKind(kind));
        return made;
    }

    cScriptFolder folder;
};

} // namespace

TEST_F(HighLvlAIQueriesTest, UnitTypesWeighTheirEntryAndOthersOne) {
    const struct {
        int32_t type;
        float weight;
    } cases[] = {{7, 3.0f}, {8, 2.5f}, {6, 0.7f}, {15, 0.4f}, {25, 1.0f}, {0, 1.0f}, {28, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HighLvlAI::GetUnitTypeWeight(c.type), c.weight) << c.type;
}

// A torpedo takes the submarine value against a submarine, the ship value against a ship that is
// no small craft, and nothing against a torpedo boat or a plane.
TEST_F(HighLvlAIQueriesTest, OrdnanceAccuracyDependsOnTheTargetClass) {
    const cRefPtr<MVehicleClass> fighter = Make(VehicleKind::Fighter);
    const cRefPtr<MVehicleClass> destroyer = Make(VehicleKind::Destroyer);
    const cRefPtr<MVehicleClass> submarine = Make(VehicleKind::Submarine);
    const cRefPtr<MVehicleClass> boat = Make(VehicleKind::TorpedoBoat);
    const cRefPtr<MVehicleClass> building = Make(VehicleKind::CommandBuilding);
    MBulletClass torpedo(0, cString("torpedo"), ProjectileType::kTorpedo);
    torpedo.kind = ProjectileType::kTorpedo;
    MBulletClass gun(1, cString("gun"), ProjectileType::kMachineGun);
    gun.kind = ProjectileType::kMachineGun;
    MBulletClass charge(2, cString("charge"), ProjectileType::kDepthCharge);
    charge.kind = ProjectileType::kDepthCharge;
    MBulletClass troops(3, cString("troops"), ProjectileType::kParatrooper);
    troops.kind = ProjectileType::kParatrooper;
    const struct {
        const char* what;
        const MBulletClass* ordnance;
        const MVehicleClass* target;
        float accuracy;
    } cases[] = {
        {"torpedo / submarine", &torpedo, submarine.Get(), 0.15f},
        {"torpedo / destroyer", &torpedo, destroyer.Get(), 0.35f},
        {"torpedo / torpedo boat", &torpedo, boat.Get(), 0.0f},
        {"torpedo / plane", &torpedo, fighter.Get(), 0.0f},
        {"gun / plane", &gun, fighter.Get(), 0.1f},
        {"gun / torpedo boat", &gun, boat.Get(), 0.2f},
        {"gun / destroyer", &gun, destroyer.Get(), 0.3f},
        {"gun / building", &gun, building.Get(), 0.4f},
        {"depth charge / submarine", &charge, submarine.Get(), 0.6f},
        {"depth charge / destroyer", &charge, destroyer.Get(), 0.0f},
        {"paratroopers / building", &troops, building.Get(), 0.8f},
        {"paratroopers / destroyer", &troops, destroyer.Get(), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HighLvlAI::GetOrdnanceAccuracy(fighter.Get(), c.ordnance, c.target), c.accuracy) << c.what;
}

TEST(HighLvlAIQueries, ExpectedDamageAboveArmourIsCapped) {
    const struct {
        float min, max, armour, cap, expected;
    } cases[] = {
        {0, 10, 5, 100, 1.25f}, // (10 - 5)^2 / (2 x 10)
        {6, 10, 5, 100, 3.0f},  // (10 + 6) / 2 - 5
        {0, 10, 10, 100, 0.0f}, {0, 10, 12, 100, 0.0f}, {20, 40, 0, 25, 25.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HighLvlAI::ExpectedDamage(c.min, c.max, c.armour, c.cap), c.expected) << c.armour;
    EXPECT_FLOAT_EQ(HighLvlAI::HorizontalLength(cVector3{3, 100, 4}), 5.0f);
    EXPECT_EQ(HighLvlAI::HorizontalLength(cVector3{1e-6f, 5, 0}), 0.0f);
}
