// The ship, submarine and crew functions through real Lua: leaks opened at hull positions, the
// sections of the water state, sinking, speeds, the submarine's depth and air, and the crew levels
// of both game modes.
#include "ai/NavigatorSettings.h"
#include "bindings/BindingGame.h"
#include "net/messages/ShipMsgs.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Submarine.h"
#include "units/devices/CatapultMount.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameModes.h"
#include "world/SpatialGrid.h"
#include "core/math/BoundingBox.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A ship that keeps the leaks posted to it.
class LeakRecordingShip : public MShip {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* leak = dynamic_cast<const MShipLeakMsg*>(&message))
            leaks.push_back({leak->leakIndex, leak->position});
        return MShip::HandleMessage(message);
    }
    struct Leak {
        uint32_t leakIndex;
        cVector3 position;
    };
    std::vector<Leak> leaks;
};

class ShipBindingsTest : public ::testing::Test {
protected:
    ShipBindingsTest() {
        shipClass.Attach(new MDestroyer());
        shipClass->width = 10.0f;
        shipClass->length = 100.0f;
    }
    cRefPtr<MDestroyer> shipClass;
    cBindingGame script;
};

} // namespace

TEST_F(ShipBindingsTest, WaterLoadOpensALeakOfATenthOfTheAmountAtTheCodesHullPosition) {
    auto* ship = script.Adopt(new LeakRecordingShip(), "Ship", EntityType::kShip, {});
    ship->SetVehicleClass(shipClass.Get());
    const struct {
        const char* call;
        uint32_t size;
        float x, z;
    } rows[] = {
        {"AddWaterLoad(Ship, 1, 700)", 63, 5.0f, 50.0f}, {"AddWaterLoad(Ship, 3, 125)", 12, 5.0f, 0.0f},
        {"AddWaterLoad(Ship, 5, 20)", 2, 5.0f, -50.0f},  {"AddWaterLoad(Ship, 0, 19.9)", 1, -5.0f, 50.0f},
        {"AddWaterLoad(Ship, -3, 30)", 3, 5.0f, 50.0f},  {"AddWaterLoad(Ship, 4, 10)", 1, -5.0f, -50.0f},
    };
    for (const auto& row : rows) {
        ship->leaks.clear();
        ASSERT_TRUE(script.Run(row.call)) << script.lastError;
        ASSERT_EQ(ship->leaks.size(), 1u) << row.call;
        EXPECT_EQ(ship->leaks[0].leakIndex, row.size) << row.call;
        EXPECT_FLOAT_EQ(ship->leaks[0].position.x, row.x) << row.call;
        EXPECT_FLOAT_EQ(ship->leaks[0].position.y, 0.0f) << row.call;
        EXPECT_FLOAT_EQ(ship->leaks[0].position.z, row.z) << row.call;
    }
    // A leak that truncates to nothing, no water at all and a submarine's hull post nothing.
    ship->leaks.clear();
    ASSERT_TRUE(script.Run("AddWaterLoad(Ship, 1, 5) AddWaterLoad(Ship, 1, -40)"));
    EXPECT_TRUE(ship->leaks.empty());
    ship->SetTypeCode(MSubmarine::kTypeCode);
    ASSERT_TRUE(script.Run("AddWaterLoad(Ship, 1, 700)"));
    EXPECT_TRUE(ship->leaks.empty());
}

TEST_F(ShipBindingsTest, WaterSectionsComeAsTheTotalThenRunsThreeSixOneFourTwoFiveSaturatingAtOne) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    MLeakManager& leaks = ship->leakManager;
    leaks.count = 6;
    leaks.capacityBase = 30000.0f;
    ASSERT_TRUE(script.Run("function Fmt(...) local t = {} for i, v in ipairs({...}) do "
                           "t[i] = string.format('%.3f', v) end return table.concat(t, ' ') end"));
    const std::string all = "Fmt(GetWaterLoad(Ship))";
    EXPECT_EQ(script.Text(all), "0.000 0.000 0.000 0.000 0.000 0.000 0.000");
    // 30,000 of capacity: each unit of water is half the hull (10,000 x 1.5 / 30,000).
    leaks.water = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 2.0f};
    EXPECT_EQ(script.Text(all), "1.000 0.150 1.000 0.050 0.200 0.100 0.250");
    leaks.leak = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f};
    EXPECT_EQ(script.Text("Fmt(GetLeaks(Ship))"), "0.010 0.000 0.010 0.000 0.000 0.000 0.000");
    // Three compartments: runs 0, 2 and 4.
    leaks.count = 3;
    leaks.water = {0.2f, 0.4f, 0.6f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(script.Text(all), "0.600 0.200 0.000 0.100 0.000 0.000 0.300");
    // A hull without capacity reads dry.
    leaks.capacityBase = 0.0f;
    EXPECT_EQ(script.Text(all), "0.000 0.000 0.000 0.000 0.000 0.000 0.000");
}

TEST_F(ShipBindingsTest, SinkKillsAShipUnlessItIsInvincibleOrDeadAlready) {
    MShip* guarded = script.Adopt(new MShip(), "Guarded", EntityType::kShip, {});
    MShip* doomed = script.Adopt(new MShip(), "Doomed", EntityType::kShip, {});
    guarded->invincible = 0.1f;
    doomed->sinkTime = 12.0f;
    ASSERT_TRUE(script.Run("Sink(Guarded, 5) Sink(Doomed, 5)")) << script.lastError;
    EXPECT_FALSE(guarded->killed);
    EXPECT_TRUE(doomed->killed);
    EXPECT_EQ(doomed->killReason, 1);
    EXPECT_FLOAT_EQ(doomed->sinkTime, 0.0f);
}

TEST_F(ShipBindingsTest, SpeedsAndTheDraughtOfTheShip) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ship->SetVehicleClass(shipClass.Get());
    ship->CreateCommandPart();
    ASSERT_NE(ship->navigatorSettings, nullptr);
    ASSERT_TRUE(script.Run("SetShipMaxSpeed(Ship, 12.5)")) << script.lastError;
    EXPECT_EQ(script.Text("GetShipMaxSpeed(Ship)"), "12.5");
    SetWorldTime(42.0f);
    ASSERT_TRUE(script.Run("SetShipSpeed(Ship, 4)"));
    EXPECT_TRUE(ship->navigatorSettings->HasSpeedLimit());
    EXPECT_FLOAT_EQ(ship->navigatorSettings->speedLimit, 4.0f);
    EXPECT_FLOAT_EQ(ship->navigatorSettings->speedOrderTime, 42.0f);
    ASSERT_TRUE(script.Run("SetShipSpeed(Ship, -3)"));
    EXPECT_FLOAT_EQ(ship->navigatorSettings->speedLimit, 0.0f);
    EXPECT_EQ(script.Text("GetShipSpeed(Ship)"), "0");
    EXPECT_EQ(script.Text("GetDraught(Ship)"), "0");
    ShipBuoyancyPoint shallow, deep;
    shallow.depth = 3.0f;
    deep.depth = 7.5f;
    shipClass->buoyancyPoints = {shallow, deep, shallow};
    EXPECT_EQ(script.Text("GetDraught(Ship)"), "7.5");
}

TEST_F(ShipBindingsTest, TheSubmarinesDepthAirAndAttack) {
    auto* sub = script.Adopt(new MSubmarine(), "Sub", MSubmarine::kTypeCode, {});
    // No periscope: periscope depth is the surface.
    ASSERT_TRUE(script.Run("SetSubmarineDepthLevel(Sub, 1)")) << script.lastError;
    EXPECT_EQ(sub->depthLevel, 0);
    ASSERT_TRUE(script.Run("SetSubmarineDepthLevel(Sub, 2)"));
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "2");
    ASSERT_TRUE(script.Run("SetSubmarineDepthLevel(Sub, 9)"));
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "3");
    // Out of air it reads as surfaced, whatever its level.
    sub->needAir = true;
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "0");
    sub->needAir = false;
    // So while its catapult launches, and at its level again once the launch is over.
    auto* catapult = new MCatapultMount();
    catapult->SetParent(sub);
    sub->FindCatapult();
    catapult->launchTick = 0;
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "0");
    catapult->launchTick = -1;
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "3");
    // A kamikaze craft keeps its level out of air.
    cRefPtr<MSubmarineClass> kamikaze;
    kamikaze.Attach(new MSubmarineClass());
    kamikaze->kamikazeDamage = 100.0f;
    sub->SetVehicleClass(kamikaze.Get());
    sub->needAir = true;
    EXPECT_EQ(script.Text("GetSubmarineDepthLevel(Sub)"), "3");
    sub->needAir = false;
    ASSERT_TRUE(script.Run("SetSubmarineAirSupply(Sub, 0.25) SetUnlimitedAirSupply(Sub, true) "
                           "ForceSubmarinePeriscope(Sub, true)"));
    EXPECT_EQ(script.Text("GetSubmarineAirSupply(Sub)"), "0.25");
    EXPECT_TRUE(sub->unlimitedAir);
    EXPECT_TRUE(sub->periscopeForced);
}

TEST_F(ShipBindingsTest, CrewLevelsMapToSkillsByGameModeAndBack) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    const struct {
        bool multiplayer;
        int32_t crew;
        int32_t skill;
    } rows[] = {
        {false, 0, 0}, {false, 1, 1}, {false, 2, 2}, {false, 3, 5}, {false, 7, 1},
        {true, 0, 1},  {true, 1, 3},  {true, 2, 4},  {true, 3, 5},  {true, -1, 1},
    };
    for (const auto& row : rows) {
        script.game.world.gameMode = row.multiplayer ? kGameModeDuel : kGameModeSingle;
        script.game.world.gameModeFlag = row.multiplayer;
        const std::string call = "SetCrewLevel(Ship, " + std::to_string(row.crew) + ")";
        ASSERT_TRUE(script.Run(call)) << script.lastError;
        EXPECT_EQ(ship->GetSkillLevel(), row.skill) << call << (row.multiplayer ? " multiplayer" : "");
        if (row.crew >= 0 && row.crew <= 3) {
            EXPECT_EQ(script.Text("GetCrewLevel(Ship)"), std::to_string(row.crew));
        }
    }
    ASSERT_TRUE(script.Run("SetSkillLevel(Ship, 3)"));
    EXPECT_EQ(script.Text("GetSkillLevel(Ship)"), "3");
    EXPECT_EQ(script.Text("GetCrewLevel(Ship)"), "1");
    script.game.world.gameModeFlag = false;
    script.game.world.gameMode = kGameModeSingle;
    EXPECT_EQ(script.Text("GetCrewLevel(Ship)"), "2");
}

TEST_F(ShipBindingsTest, TheWeaponDirectorsTargetTypesChangeInOneGroupOrInAllTwelve) {
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    ship->helperBot = std::make_unique<MUnitHelperBot>(ship);
    MUnitHelperBot& director = *ship->helperBot;
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(Ship, 40, true)")) << script.lastError;
    for (int32_t group = 0; group < 12; ++group)
        EXPECT_TRUE(director.IsTargetEnabled(group, 40)) << group;
    ASSERT_TRUE(script.Run("SetWeaponDirectorTargetEnable(Ship, 40, 3, false)"));
    for (int32_t group = 0; group < 12; ++group)
        EXPECT_EQ(director.IsTargetEnabled(group, 40), group != 3) << group;
    // Groups and types outside the table change nothing.
    ASSERT_TRUE(
        script.Run("SetWeaponDirectorTargetEnable(Ship, 40, -1, false) "
                   "SetWeaponDirectorTargetEnable(Ship, 40, 12, false) "
                   "SetWeaponDirectorTargetEnable(Ship, 97, true) SetWeaponDirectorTargetEnable(Ship, -1, true)"));
    for (int32_t group = 0; group < 12; ++group)
        EXPECT_EQ(director.IsTargetEnabled(group, 40), group != 3) << group;
}

namespace {

// A grid entry holding one box.
class GridBox : public cGridShape {
public:
    bool SegmentTest(const cVector3&, const cVector3&, HitRecord&) override { return false; }
};

} // namespace

// Any entry in the grid under the square fills it, a ship or not; so does ground above -10 at the
// centre or a corner.
TEST_F(ShipBindingsTest, AnAreaIsEmptyWithoutAnyEntryOverItAndWithoutGround) {
    cSpatialGrid* grid = cSpatialGrid::GetOrCreate();
    SGameEntity* rock = script.Add("Rock", EntityType::kGameEntity, {300, 0, 300});
    cSpatialGridItem item(rock);
    GridBox box;
    box.SetBox({-20, 0, -10}, {20, 10, 10});
    item.AddShape(&box);
    item.SetLocalBoxFromShapes();
    grid->Insert(&item, nullptr, false);
    const struct {
        const char* call;
        const char* empty;
    } kCases[] = {
        {"IsAreaEmpty({x = 300, y = 0, z = 300}, 5)", "false"},
        {"IsAreaEmpty({x = 330, y = 0, z = 300}, 11)", "false"},
        {"IsAreaEmpty({x = 330, y = 0, z = 300}, 9)", "true"},
        {"IsAreaEmpty({x = -3000, y = 0, z = 300}, 50)", "true"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(script.Text(c.call), c.empty) << c.call;
    grid->Remove(&item);
}

namespace {

// A grid entry's solid box at its owner's place (the tests never turn it).
class SolidBox : public cGridShape {
public:
    explicit SolidBox(SEntity& owner) : owner(owner) {}
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        const cVector3 at = owner.GetWorldPosition();
        return SegmentBoxEntry(hit.hitPoint, boxMin + at, boxMax + at, start, end);
    }
    SEntity& owner;
};

} // namespace

// The vertical test from 50 m down to the sea finds a ship's box and answers the x it tested at;
// a box that is no ship, or open water, answers nil.
TEST_F(ShipBindingsTest, IsShipAnswersTheTestedXOverAShipAndNilElsewhere) {
    cSpatialGrid* grid = cSpatialGrid::GetOrCreate();
    MShip* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {400, 0, 200});
    SGameEntity* rock = script.Add("Rock", EntityType::kGameEntity, {-400, 0, 200});
    cSpatialGridItem shipItem(ship);
    SolidBox shipBox(*ship);
    shipBox.SetBox({-10, 0, -40}, {10, 12, 40});
    shipItem.AddShape(&shipBox);
    shipItem.SetLocalBoxFromShapes();
    grid->Insert(&shipItem, nullptr, false);
    cSpatialGridItem rockItem(rock);
    SolidBox rockBox(*rock);
    rockBox.SetBox({-10, 0, -10}, {10, 30, 10});
    rockItem.AddShape(&rockBox);
    rockItem.SetLocalBoxFromShapes();
    grid->Insert(&rockItem, nullptr, false);
    const struct {
        const char* call;
        const char* answer;
    } kCases[] = {
        {"IsShip({x = 405, y = 900, z = 230})", "405"},
        {"IsShip({x = 395, y = 0, z = 170})", "395"},
        {"IsShip({x = 412, y = 0, z = 200})", "nil"},
        {"IsShip({x = -400, y = 0, z = 200})", "nil"},
        {"IsShip({x = 0, y = 0, z = 0})", "nil"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(script.Text(c.call), c.answer) << c.call;
    grid->Remove(&shipItem);
    grid->Remove(&rockItem);
}
