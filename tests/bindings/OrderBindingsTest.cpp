// Orders, fire targets, fire stances and weapon groups through real Lua on a ship's and a
// squadron's command parts: the changes arrive as the parts' own messages.
#include "bindings/BindingGame.h"
#include "units/GameUnit.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/Ship.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntity.h"

#include <gtest/gtest.h>

namespace {

class OrderBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
        ship->CreateCommandPart();
        ASSERT_NE(ship->gameUnit, nullptr);
        other = script.Adopt(new MShip(), "Other", EntityType::kShip, {300, 0, 0});
    }
    cBindingGame script;
    MShip* ship = nullptr;
    MShip* other = nullptr;
};

} // namespace

TEST_F(OrderBindingsTest, OrdersAreFoundByNameInAnyCaseAndReplaceWhatTheUnitDid) {
    MGameUnit& unit = *ship->gameUnit;
    ASSERT_TRUE(script.Run("Order(Ship, 'MoveTo', {x = 5, y = 0, z = 9})")) << script.lastError;
    ASSERT_EQ(unit.GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_TRUE(unit.GetCurrentTarget().hasPoint);
    EXPECT_FALSE(unit.GetCurrentTarget().hasEntity);
    EXPECT_FLOAT_EQ(unit.GetCurrentTarget().point.x, 5.0f);
    EXPECT_FLOAT_EQ(unit.GetCurrentTarget().point.z, 9.0f);
    EXPECT_EQ(script.Text("GetPrimaryTarget(Ship).z"), "9");
    ASSERT_TRUE(script.Run("Order(Ship, 'moveto', Other)"));
    EXPECT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.GetCurrentTarget().entityId, other->Id());
    EXPECT_EQ(script.Text("GetPrimaryTarget(Ship) == Other"), "true");
    // Two arguments: the empty target.
    ASSERT_TRUE(script.Run("Order(Ship, 'STOP')"));
    ASSERT_EQ(unit.GetCurrentOrder(), &g_orderKinds.stop);
    EXPECT_FALSE(unit.GetCurrentTarget().hasPoint || unit.GetCurrentTarget().hasEntity);
    // A name no prototype has posts nothing.
    const int64_t posted = MNetEntity::postedCommands.Count();
    ASSERT_TRUE(script.Run("Order(Ship, 'sail away', Other)"));
    EXPECT_EQ(MNetEntity::postedCommands.Count(), posted);
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.stop);
}

TEST_F(OrderBindingsTest, AnOrderAgainstAPlaneGoesAgainstItsSquadron) {
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
    auto* enemy = script.Adopt(new MPlaneSquadron(), "Raiders", MPlaneSquadron::kTypeCode, {900, 400, 0});
    MPlane* raider = script.Adopt(new MPlane(), "Raider", EntityType::kPlane, {900, 400, 0});
    enemy->SetPlane(0, raider);
    squadron->Activate();
    ASSERT_NE(squadron->GameUnit(), nullptr);
    ASSERT_TRUE(script.Run("Order(Wing, 'DogFight', Raider)")) << script.lastError;
    MGameUnit* unit = squadron->GameUnit();
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.dogfight);
    EXPECT_EQ(unit->GetCurrentTarget().entityId, enemy->Id());
    // The dogfight attacks (category 1): its target is the attack target while it lives.
    EXPECT_EQ(script.Text("UnitGetAttackTarget(Wing) == Raiders"), "true");
    enemy->deadMeat = true;
    EXPECT_EQ(script.Text("UnitGetAttackTarget(Wing)"), "nil");
    enemy->deadMeat = false;
    // A move (category 3) attacks nothing.
    ASSERT_TRUE(script.Run("Order(Wing, 'moveto', {x = 1, y = 400, z = 1})"));
    EXPECT_EQ(script.Text("UnitGetAttackTarget(Wing)"), "nil");
}

TEST_F(OrderBindingsTest, FireTargetsAreEntitiesNeutralMarkersAtPointsOrClearedByNilAndByNothing) {
    ASSERT_TRUE(script.Run("SetFireTarget(Ship, Other)")) << script.lastError;
    EXPECT_EQ(script.Text("GetFireTarget(Ship) == Other"), "true");
    EXPECT_EQ(script.Text("UnitGetAttackTarget(Ship) == Other"), "true");
    ASSERT_TRUE(script.Run("SetFireTarget(Ship, nil)"));
    EXPECT_EQ(script.Text("GetFireTarget(Ship)"), "nil");
    ASSERT_TRUE(script.Run("SetFireTarget(Ship, {x = 1, y = 0, z = 2}) Marker = GetFireTarget(Ship)"));
    EXPECT_EQ(script.Text("Marker ~= nil and Marker ~= Other"), "true");
    EXPECT_EQ(script.Text("GetPosition(Marker).x .. ' ' .. GetPosition(Marker).z"), "1 2");
    SEntity* marker = dynamic_cast<MWeaponGameUnit&>(*ship->gameUnit).GetFireTarget();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->party, 2);
    EXPECT_TRUE(marker->IsType(65));
    ASSERT_TRUE(script.Run("SetFireTarget(Ship)"));
    EXPECT_EQ(script.Text("GetFireTarget(Ship)"), "nil");
}

TEST_F(OrderBindingsTest, StancesAndWeaponGroupsArriveAsAttributes) {
    const struct {
        const char* call;
        const char* stance;
    } rows[] = {
        {"UnitFreeAttack(Ship)", "2"},       {"UnitHoldFire(Ship)", "0"},         {"UnitFreeFire(Ship)", "1"},
        {"UnitSetFireStance(Ship, 3)", "3"}, {"UnitSetFireStance(Ship, 7)", "0"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run(row.call)) << script.lastError;
        EXPECT_EQ(script.Text("UnitGetFireStance(Ship)"), row.stance) << row.call;
    }
    MGameUnit& unit = *ship->gameUnit;
    ASSERT_TRUE(
        script.Run("ArtilleryEnable(Ship, false) TorpedoEnable(Ship, false) UnitSetPlayerCommandsEnabled(Ship, 5)"));
    EXPECT_FALSE(unit.artilleryEnabled);
    EXPECT_FALSE(unit.torpedoEnabled);
    EXPECT_TRUE(unit.aaEnabled);
    EXPECT_TRUE(unit.depthChargeEnabled);
    EXPECT_EQ(unit.playerCommandMask, 5);
    ASSERT_TRUE(script.Run("AAEnable(Ship, false) DCEnable(Ship, false) ArtilleryEnable(Ship, true)"));
    EXPECT_TRUE(unit.artilleryEnabled);
    EXPECT_FALSE(unit.aaEnabled);
    EXPECT_FALSE(unit.depthChargeEnabled);
}
