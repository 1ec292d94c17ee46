// Orders, fire targets, fire stances and weapon groups through real Lua on a ship's and a
// squadron's command parts: the changes arrive as the parts' own messages.
#include "ai/NavigatorSettings.h"
#include "bindings/BindingGame.h"
#include "units/GameUnit.h"
#include "units/classes/ShipClass.h"
#include "units/orders/OrderExecutor.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/scene/SceneMarkers.h"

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
    // A move (category 3) attacks nothing, not even the squadron it flies to.
    ASSERT_TRUE(script.Run("Order(Wing, 'moveto', Raiders)"));
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.moveto);
    ASSERT_EQ(unit->GetCurrentTarget().entityId, enemy->Id());
    EXPECT_EQ(script.Text("UnitGetAttackTarget(Wing)"), "nil");
    // A plane of no squadron is no target: the move goes with the empty target, which no move
    // takes, so the squadron is left without an order.
    script.Adopt(new MPlane(), "Stray", EntityType::kPlane, {300, 400, 0});
    ASSERT_TRUE(script.Run("Order(Wing, 'moveto', Stray)"));
    EXPECT_EQ(unit->GetCurrentOrder(), nullptr);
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

TEST_F(OrderBindingsTest, TheNavigatorsMovesAreOneOrderAndItsSwitchesReachTheShip) {
    MGameUnit& unit = *ship->gameUnit;
    for (const char* name : {"NavigatorMoveToPos", "NavigatorDirectMoveToRange", "NavigatorMoveToRange"}) {
        ASSERT_TRUE(script.Run("Order(Ship, 'stop')"));
        ASSERT_TRUE(script.Run(std::string(name) + "(Ship, {x = 7, y = 0, z = 3})")) << script.lastError;
        ASSERT_EQ(unit.GetCurrentOrder(), &g_orderKinds.moveto) << name;
        EXPECT_EQ(unit.GetOrderCount(), 1) << name;
        EXPECT_TRUE(unit.GetCurrentTarget().hasPoint) << name;
        EXPECT_FLOAT_EQ(unit.GetCurrentTarget().point.x, 7.0f) << name;
        EXPECT_FLOAT_EQ(unit.GetCurrentTarget().point.z, 3.0f) << name;
    }
    ASSERT_TRUE(script.Run("NavigatorAttackMove(Ship, Other)"));
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.attackmove);
    EXPECT_EQ(unit.GetCurrentTarget().entityId, other->Id());
    ASSERT_TRUE(script.Run("NavigatorStop(Ship)"));
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.stop);
    ASSERT_TRUE(script.Run("NavigatorAttackMove(Ship, Other) NavigatorCruise(Ship)"));
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.cruise);
    EXPECT_EQ(unit.GetOrderCount(), 1);
    EXPECT_FALSE(unit.GetCurrentTarget().hasPoint || unit.GetCurrentTarget().hasEntity);
    // A path order without a path entity sends nothing.
    const int32_t posted = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("NavigatorMoveOnPath(Ship, {x = 1, y = 0, z = 1})"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);

    MNavigatorSettings& settings = *ship->navigatorSettings;
    ASSERT_TRUE(script.Run("NavigatorForceMoveCloseToTarget(Ship, true) NavigatorAllowMaxDepth(Ship, true)"));
    EXPECT_FALSE(settings.keepDistance);
    EXPECT_TRUE(settings.allowMaxDepth);
    auto& command = static_cast<MShipGameUnit&>(unit);
    ASSERT_TRUE(script.Run("NavigatorSetTorpedoEvasion(Ship, false) NavigatorSetAvoidShipCollision(Ship, false)"));
    EXPECT_FALSE(command.torpedoAvoidance);
    EXPECT_FALSE(command.shipCollisionAvoidance);
    EXPECT_TRUE(command.landCollisionAvoidance);
    ASSERT_TRUE(script.Run("NavigatorSetAvoidLandCollision(Ship, false)"));
    EXPECT_FALSE(command.landCollisionAvoidance);
}

// The path order: the modes 1 and 5 and the class's top speed unless given, a negative speed kept
// as 0, stamped with the game time; the queued order carries the path and its modes.
TEST_F(OrderBindingsTest, APathOrderCarriesItsModesAndTheShipKeepsItsPathSpeed) {
    cRefPtr<MDestroyer> cls;
    cls.Attach(new MDestroyer());
    cls->maxSpeed = 16.5f;
    ship->SetVehicleClass(cls.Get());
    auto* path = script.Adopt(new GamePath(), "Route", 71, {});
    path->path.AddPoint({0.0f, 0.0f, 0.0f});
    path->path.AddPoint({0.0f, 0.0f, 500.0f});
    MGameUnit& unit = *ship->gameUnit;
    MNavigatorSettings& settings = *ship->navigatorSettings;
    const struct {
        const char* call;
        int32_t followMode;
        int32_t startMode;
        float speed;
    } rows[] = {
        {"NavigatorMoveOnPath(Ship, Route)", 1, 5, 16.5f},
        {"NavigatorMoveOnPath(Ship, Route, 3)", 3, 5, 16.5f},
        {"NavigatorMoveOnPath(Ship, Route, 2, 0, 7)", 2, 0, 7.0f},
        {"NavigatorMoveOnPath(Ship, Route, 0, 4, -3)", 0, 4, 0.0f},
    };
    float now = 10.0f;
    for (const auto& row : rows) {
        SetWorldTime(now += 5.0f);
        ASSERT_TRUE(script.Run("Order(Ship, 'clearorders') " + std::string(row.call))) << script.lastError;
        ASSERT_EQ(unit.GetCurrentOrder(), &g_orderKinds.moveonpath) << row.call;
        EXPECT_EQ(unit.GetCurrentTarget().entityId, path->Id()) << row.call;
        const MOrderExecutor* executor = unit.GetExecutor(unit.GetOrderCount() - 1);
        ASSERT_NE(executor, nullptr);
        EXPECT_EQ(executor->followMode, row.followMode) << row.call;
        EXPECT_EQ(executor->startMode, row.startMode) << row.call;
        EXPECT_FLOAT_EQ(settings.pathSpeed, row.speed) << row.call;
        EXPECT_FLOAT_EQ(settings.pathSpeedTime, now) << row.call;
    }
}

TEST_F(OrderBindingsTest, ThePilotsOrdersAreChosenByTheirTargetAndCarryTheRange) {
    auto* wing = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {0, 400, 0});
    auto* enemy = script.Adopt(new MPlaneSquadron(), "Raiders", MPlaneSquadron::kTypeCode, {900, 400, 0});
    MPlane* raider = script.Adopt(new MPlane(), "Raider", EntityType::kPlane, {900, 400, 0});
    enemy->SetPlane(0, raider);
    wing->Activate();
    MGameUnit& unit = *wing->GameUnit();
    const struct {
        const char* call;
        const UnitOrderType* order;
        uint16_t targetId;
    } rows[] = {
        {"PilotGunFire(Wing, Raider)", &g_orderKinds.dogfight, enemy->Id()},
        {"PilotGunFire(Wing, Other)", &g_orderKinds.strafe, other->Id()},
        {"PilotBomb(Wing, Other)", &g_orderKinds.divebomb, other->Id()},
        {"PilotTorpedo(Wing, Ship)", &g_orderKinds.torpedo, ship->Id()},
        {"PilotMoveTo(Wing, Other)", &g_orderKinds.moveto, other->Id()},
        {"PilotStop(Wing)", &g_orderKinds.stop, 0},
        {"PilotLand(Wing, Other)", &g_orderKinds.land, other->Id()},
        {"PilotClearOrders(Wing)", &g_orderKinds.clearorders, 0},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run(row.call)) << script.lastError;
        ASSERT_EQ(unit.GetCurrentOrder(), row.order) << row.call;
        EXPECT_EQ(unit.GetOrderCount(), 1) << row.call;
        EXPECT_EQ(unit.GetCurrentTarget().entityId, row.targetId) << row.call;
    }
    ASSERT_TRUE(script.Run("PilotMoveToRange(Wing, Other, 2500)"));
    EXPECT_FLOAT_EQ(unit.GetCurrentTarget().Range(), 2500.0f);
    ASSERT_TRUE(script.Run("PilotMoveToRange(Wing, Other)"));
    EXPECT_FLOAT_EQ(unit.GetCurrentTarget().Range(), 0.0f);
    // A dead target gets no attack.
    other->deadMeat = true;
    ASSERT_TRUE(script.Run("PilotStop(Wing) PilotSetTarget(Wing, Other)"));
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.stop);
    // Without a border zone of its party there is nowhere to retreat to.
    ASSERT_TRUE(script.Run("PilotRetreat(Wing)"));
    EXPECT_EQ(unit.GetCurrentOrder(), &g_orderKinds.stop);
    // A 3,000 m square's zones lie 50 to 950 m outside its edges, three to a side. The one zone of
    // the squadron's party is the east side's north-east one, which reaches to the corner's
    // diagonal: its corners (1550, 500), (1550, 1550), (2450, 2450) and (2450, 500), so the retreat
    // heads for their mean (2000, 0, 1250) at sea level.
    script.game.world.playfield.Setup(9, {}, 3000.0f, 3000.0f);
    wing->party = 0;
    ASSERT_TRUE(script.Run("SetBorderZoneParty(DoVector3(1600, 0, 1000), 0) PilotRetreat(Wing)"));
    ASSERT_EQ(unit.GetCurrentOrder(), &g_orderKinds.retreat);
    const OrderTarget& retreat = unit.GetCurrentTarget();
    EXPECT_TRUE(retreat.hasPoint);
    EXPECT_FALSE(retreat.hasEntity);
    EXPECT_NEAR(retreat.point.x, 2000.0f, 0.01f);
    EXPECT_FLOAT_EQ(retreat.point.y, 0.0f);
    EXPECT_NEAR(retreat.point.z, 1250.0f, 0.01f);
}
