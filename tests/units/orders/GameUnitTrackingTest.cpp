// The command part's own reactions in a running scene: a lost target moves to the nearest living
// plane of its squadron, and a leader's orders copied to a ship turn landings into attacks on the
// nearest command building.
#include "bindings/BindingGame.h"
#include "core/link/LinkRegistry.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"

#include <gtest/gtest.h>

namespace {

// The scene runs (game state 12): before it, losses of targets are not tracked.
class GameUnitTrackingTest : public ::testing::Test {
protected:
    void SetUp() override { script.game.state = 12; }

    MShip* Ship(const char* name, cVector3 at) {
        MShip* ship = script.Adopt(new MShip(), name, EntityType::kShip, at);
        EXPECT_TRUE(ship->gameUnit);
        return ship;
    }

    cBindingGame script;
    UnitOrderKinds& k = g_orderKinds;
};

TEST_F(GameUnitTrackingTest, ALostPlaneTargetMovesToTheNearestLivingPlaneOfItsSquadron) {
    MShip* ship = Ship("Ship", {});
    MGameUnit& unit = *ship->gameUnit;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 100, 0});
    MPlane* planes[3];
    const cVector3 at[3] = {{0, 100, 500}, {0, 100, 300}, {0, 100, 200}};
    for (int32_t i = 0; i < 3; ++i) {
        planes[i] = script.Adopt(new MPlane(), ("P" + std::to_string(i)).c_str(), EntityType::kPlane, at[i]);
        squadron->SetPlane(i, planes[i]);
    }
    ASSERT_EQ(planes[0]->SquadronId(), squadron->Id());
    ASSERT_TRUE(unit.AddOrder(&k.artillery, OrderTarget(planes[0])));

    // The first is shot down: the third lies nearest (200 ahead against 300), the order stays.
    planes[0]->deadMeat = true;
    unit.OnLinkedEntityEvent(planes[0]);
    ASSERT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.orders[0].target.GetEntity(), planes[2]);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(planes[2], &unit));

    // No living plane is left: the attack becomes a point where the last one was, and ends.
    planes[1]->deadMeat = true;
    planes[2]->deadMeat = true;
    unit.OnLinkedEntityEvent(planes[2]);
    EXPECT_EQ(unit.GetOrderCount(), 0);
    EXPECT_EQ(unit.lastPrimary.type, &k.artillery);
    EXPECT_FALSE(unit.lastPrimary.target.hasEntity);
    EXPECT_EQ(unit.lastPrimary.target.GetPoint().z, 200.0f);
}

TEST_F(GameUnitTrackingTest, ALeadersLandingsReachAShipAsAttacksOnTheNearestCommandBuilding) {
    MShip* lead = Ship("Lead", {});
    MShip* wing = Ship("Wing", {0, 0, -100});
    // Nearest in x and z (40 against 60): the height, far off for the near one, does not count.
    SGameEntity* near = script.Add("Near", 28, {140, -4000, 100});
    script.Add("Far", 28, {100, 0, 160});
    MGameUnit& leader = *lead->gameUnit;
    ASSERT_TRUE(leader.AddOrder(&k.land, OrderTarget(cVector3{100, 0, 100})));
    ASSERT_TRUE(leader.AddOrder(&k.moveto, OrderTarget(cVector3{0, 0, 800})));
    leader.freeFire = false;
    wing->gameUnit->freeFire = true;
    wing->gameUnit->AddOrder(&k.stop, OrderTarget{});

    wing->gameUnit->CopyCommandsFrom(leader);
    MGameUnit& copy = *wing->gameUnit;
    ASSERT_EQ(copy.GetOrderCount(), 2);
    EXPECT_EQ(copy.orders[0].type, &k.attackmove);
    EXPECT_EQ(copy.orders[0].target.GetEntity(), near);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(near, &copy));
    EXPECT_EQ(copy.orders[1].type, &k.moveto);
    EXPECT_EQ(copy.commandMode, 1);
    EXPECT_FALSE(copy.freeFire);
    EXPECT_FALSE(copy.primaryStarted);
    // The leader keeps its own landing, and a unit that is no ship takes it as it is.
    EXPECT_EQ(leader.orders[0].type, &k.land);
    MGameUnit plain(script.Add("Lone", EntityType::kGameEntity, {0, 0, 0}));
    plain.CopyCommandsFrom(leader);
    EXPECT_EQ(plain.orders[0].type, &k.land);
}

} // namespace
