// The strategic AI's unit queries: unit-type weights, ordnance accuracy by target class, the
// expected damage of a hit above armour, the horizontal length and the owners of units.
#include "ai/HighLvlAI.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "core/math/Vector3.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/weapons/RocketClass.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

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

// Single play with the local player in slot 2 on side 1: a unit's own slot 0..7 stands, 8 (no
// owner) gives -1, any other value the local player's side (0) or the enemy's (4). Slot activity
// follows the player table, which has no slot 8; without a game object every slot but 0 counts.
TEST_F(HighLvlAIQueriesTest, OwnersAreTheUnitsSlotElseTheLocalPlayersSideOrTheEnemy) {
    EXPECT_FALSE(HighLvlAI::IsPlayerSlotActive(0));
    EXPECT_TRUE(HighLvlAI::IsPlayerSlotActive(5));
    GameWorld world;
    for (PlayerRecord& own : world.ownPlayers)
        own.used = false;
    world.ownPlayers[2].used = true;
    world.ownPlayers[2].party = 1;
    world.SetLocalPlayerSlot(2);
    const struct {
        int32_t ownerSlot;
        int32_t party;
        int32_t owner;
    } cases[] = {{3, 0, 3}, {0, 1, 0}, {7, 1, 7}, {8, 1, -1}, {9, 1, 0}, {9, 0, 4}, {-1, 1, 0}, {-1, 2, 4}};
    for (const auto& c : cases) {
        MVehicle unit;
        unit.ownerSlot = c.ownerSlot;
        unit.party = c.party;
        EXPECT_EQ(HighLvlAI::GetUnitOwnerPlayer(&unit), c.owner) << c.ownerSlot << " " << c.party;
    }
    // A unit that is no vehicle has no owner slot.
    SEntity marker;
    EXPECT_EQ(HighLvlAI::GetUnitOwnerPlayer(&marker), -1);
    EXPECT_TRUE(HighLvlAI::IsPlayerSlotActive(2));
    EXPECT_FALSE(HighLvlAI::IsPlayerSlotActive(0));
    EXPECT_FALSE(HighLvlAI::IsPlayerSlotActive(8));
}

// A plane's unguided rockets take the small-rocket values against what they may be aimed at (an
// anti-air rocket planes only, any other the rest) and nothing otherwise; its guided ones the big
// rocket values; any rocket of a ship the artillery values.
TEST_F(HighLvlAIQueriesTest, RocketAccuracyDependsOnTheLauncherTheGuidanceAndTheAim) {
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { BulletTypeAccuracy = {\n"
                 "  SmallRocket = {0.11, 0.12, 0.13, 0.14}, BigRocket = {0.21, 0.22, 0.23, 0.24},\n"
                 "  Artillery = {0.31, 0.32, 0.33, 0.34} } } }");
    ReloadHighLvlAIGlobals();
    const cRefPtr<MVehicleClass> fighter = Make(VehicleKind::Fighter);
    const cRefPtr<MVehicleClass> destroyer = Make(VehicleKind::Destroyer);
    MRocketClass ground(0, cString("ground"));
    MRocketClass air(1, cString("air"));
    air.antiAir = true;
    MRocketClass guided(2, cString("guided"));
    guided.guidance = 1.0f;
    for (MRocketClass* rocket : {&ground, &air, &guided})
        rocket->kind = ProjectileType::kRocket;
    const struct {
        const char* what;
        const MVehicleClass* attacker;
        const MBulletClass* rocket;
        const MVehicleClass* target;
        float accuracy;
    } cases[] = {
        {"unguided / ship", fighter.Get(), &ground, destroyer.Get(), 0.13f},
        {"unguided / plane", fighter.Get(), &ground, fighter.Get(), 0.0f},
        {"anti-air / plane", fighter.Get(), &air, fighter.Get(), 0.11f},
        {"anti-air / ship", fighter.Get(), &air, destroyer.Get(), 0.0f},
        {"guided / ship", fighter.Get(), &guided, destroyer.Get(), 0.23f},
        {"guided / plane", fighter.Get(), &guided, fighter.Get(), 0.21f},
        {"ship's rocket / ship", destroyer.Get(), &air, destroyer.Get(), 0.33f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HighLvlAI::GetOrdnanceAccuracy(c.attacker, c.rocket, c.target), c.accuracy) << c.what;
}
