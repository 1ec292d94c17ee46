// The ship's command part and orders: cruise values, the order evaluation, the navigator's
// steering, the order names a ship takes and the torpedo threat test.
#include "ShipFixture.h"

#include "ai/NavigatorBot.h"
#include "units/buildings/CommandBuilding.h"
#include "core/math/Scalar.h"
#include "world/WarningManager.h"
#include "units/UnitOrderType.h"
#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"
#include "world/OrderTarget.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

using ShipOrdersTest = ShipFixture;

} // namespace

TEST_F(ShipOrdersTest, CruiseHoldsARudderOrderOrAHeading) {
    Launch();
    MShipGameUnit& command = *ship->gameUnit;
    struct Case {
        float steer, heading, thrust;
        bool isHeading;
        float held;
    } cases[] = {
        {0.005f, 1.2f, 0.5f, true, 1.2f}, {-0.3f, 1.2f, 0.7f, false, -0.3f}, {0.01f, 2.0f, 1.0f, false, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steer);
        EXPECT_EQ(command.SetCruise(c.steer, c.heading, c.thrust), c.isHeading);
        EXPECT_EQ(command.CruiseIsHeading(), c.isHeading);
        EXPECT_FLOAT_EQ(command.CruiseSteerOrHeading(), c.held);
        EXPECT_FLOAT_EQ(command.CruiseThrust(), c.thrust);
    }
}

TEST_F(ShipOrdersTest, AnIdleShipStopsAndAQueuedMoveEndsTheStop) {
    Launch();
    MShipGameUnit& command = *ship->gameUnit;
    Run(0.1f);
    ASSERT_EQ(command.GetCurrentOrder(), &g_orderKinds.stop);
    EXPECT_EQ(command.GetOrderCount(), 1);
    command.SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 800.0f}));
    Run(0.1f);
    EXPECT_EQ(command.GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(command.GetOrderCount(), 1);
}

TEST_F(ShipOrdersTest, TheNavigatorSteersForAMovetoPointOnEitherSide) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        Launch();
        ship->gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{side * 600.0f, 0.0f, 600.0f}));
        Run(90.0f);
        const cVector3 p = Position();
        // Turned toward the point's side and closed on it.
        EXPECT_GT(p.x * side, 200.0f);
        const float dx = p.x - side * 600.0f;
        const float dz = p.z - 600.0f;
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 300.0f);
        EXPECT_LE(ship->GetForwardSpeed(), shipClass->maxSpeed * 1.001f);
    }
}

TEST_F(ShipOrdersTest, RudderForTurnsTheHeadingTowardTheBearing) {
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(MNavigatorBot::RudderFor(0.0f, -1.0f), 1.0f);
    EXPECT_NEAR(MNavigatorBot::RudderFor(3.0f, -3.0f), -(2.0f * kPi - 6.0f) / MNavigatorBot::kFullRudderError, 1e-4f);
}

TEST_F(ShipOrdersTest, ShipsOfferTheOrdersTheirMountsAllow) {
    Launch();
    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"settarget", true},  {"clearorders", true},  {"stop", true},       {"moveto", true},
                 {"attackmove", true}, {"retreat", true},      {"repair", true},     {"ZigZag", true},
                 {"zigzag", false},    {"cleartarget", false}, {"artillery", false}, {"torpedo", false},
                 {"land", false},      {"dogfight", false},    {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(ship->AcceptsOrderName(c.name), c.accepted);
    }
    // With no target an order that needs one is refused.
    EXPECT_TRUE(ship->AcceptsOrderOn("stop", nullptr));
    EXPECT_FALSE(ship->AcceptsOrderOn("moveto", nullptr));
}

TEST_F(ShipOrdersTest, TorpedoThreatToleranceNarrowsWithTheRunTime) {
    shipClass->avoidZoneGeneral = 5;
    Launch({0.0f, 0.0f, 0.0f});
    // A torpedo at 40 m/s: 320 m is 8 s away (45 degrees), 40 m is 1 s away (80 degrees). The
    // torpedo lies south of the ship; its bearing to the ship is north (0).
    struct Case {
        float distance, offDegrees;
        bool threat;
    } cases[] = {{320.0f, 40.0f, true},  {320.0f, 50.0f, false},
                 {320.0f, -44.0f, true}, {40.0f, 170.0f, false /* within half the length */},
                 {200.0f, 79.0f, false}, {80.0f, 79.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.offDegrees);
        TorpedoTrack torpedo;
        torpedo.alive = true;
        torpedo.runTime = 3.0f;
        torpedo.position = {0.0f, -2.0f, -c.distance};
        torpedo.heading = c.offDegrees * kPi / 180.0f;
        torpedo.waterTravelSpeed = 40.0f;
        const bool expected = c.threat || c.distance < shipClass->length / 2.0f;
        EXPECT_EQ(ship->IsTorpedoThreat(torpedo), expected);
    }
    // Deeper than the navigation depth: no threat to a surface ship.
    TorpedoTrack deep;
    deep.alive = true;
    deep.runTime = 3.0f;
    deep.position = {0.0f, -6.0f, -320.0f};
    deep.waterTravelSpeed = 40.0f;
    EXPECT_FALSE(ship->IsTorpedoThreat(deep));
    TorpedoTrack dead;
    dead.position = {0.0f, -2.0f, -100.0f};
    dead.waterTravelSpeed = 40.0f;
    EXPECT_FALSE(ship->IsTorpedoThreat(dead));
}

TEST_F(ShipOrdersTest, AnAttackOnOpenWaterGoesForANeutralMarkerThere) {
    WorldOperator world;
    Launch();
    cMatrix4 pose;
    pose.SetTranslation({0.0f, -0.5f, 0.0f});
    ship->AddToScene(nullptr, &world, pose);
    MShipGameUnit& command = *ship->gameUnit;
    ship->party = 1;

    // An artillery strike on a point becomes an attack-move on a marker there; the order's value
    // stays with it.
    OrderTarget point(cVector3{300.0f, 0.0f, 400.0f});
    point.SetValue(2.5f);
    ShipCommandRequest request;
    request.orderId = g_orderKinds.artillery.Id();
    request.replace = true;
    request.target = &point;
    ship->ExecuteCommand(request);
    ASSERT_EQ(command.GetOrderCount(), 1);
    EXPECT_EQ(command.orders[0].type, &g_orderKinds.attackmove);
    auto* marker = dynamic_cast<NavPoint*>(command.orders[0].target.GetEntity());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->party, 2);
    EXPECT_EQ(marker->world, &world);
    EXPECT_EQ(marker->parent, nullptr);
    const cMatrix4& at = marker->GetWorldMatrix();
    EXPECT_EQ(at.Axis(0).x, 1.0f);
    EXPECT_EQ(at.Axis(2).z, 1.0f);
    EXPECT_EQ(marker->GetWorldPosition().x, 300.0f);
    EXPECT_EQ(marker->GetWorldPosition().z, 400.0f);
    EXPECT_FLOAT_EQ(command.orders[0].target.Value(), 2.5f);

    // Each such order has its own marker; an attack on a unit makes none.
    request.orderId = g_orderKinds.attackmove.Id();
    ship->ExecuteCommand(request);
    ASSERT_EQ(command.GetOrderCount(), 1);
    EXPECT_NE(command.orders[0].target.GetEntity(), marker);
    EXPECT_NE(dynamic_cast<NavPoint*>(command.orders[0].target.GetEntity()), nullptr);
    MDestroyerShip foe;
    foe.party = 0;
    OrderTarget unit(&foe);
    request.target = &unit;
    ship->ExecuteCommand(request);
    EXPECT_EQ(command.orders[0].target.GetEntity(), &foe);
    command.ClearCommands();
    ship.reset();
}

TEST_F(ShipOrdersTest, ASceneShipTakesItsSkillNavigatorAndCommandSwitches) {
    struct Case {
        const char* properties;
        int32_t skill;
        bool navigator, artillery, torpedo, aa, depthCharge, torpedoEvasion, shipAvoid, landAvoid;
        int32_t mask;
        bool maxDepth, freeFire, freeAttack;
    } cases[] = {
        // Nothing said: skill 1, everything on, fire at will but no free attack.
        {"{ }", 1, true, true, true, true, true, true, true, true, 511, true, true, false},
        {"{ Crew = I 3; Navigator = B false; AADirector = B false; TorpedoEvasion = B false;"
         " PlayerCommandsEnabled = B false; FireStance = I -3; }",
         5, false, true, true, false, true, false, true, true, 0, true, true, false},
        {"{ Skill = I 2; Crew = I 3; ArtilleryDirector = B false; TorpedoDirector = B false; DCDirector = B false;"
         " ShipCollAvoid = B false; LandCollAvoid = B false; NavigatorAllowMaxDepth = B false; FireStance = I 3; }",
         2, true, false, false, true, false, true, false, false, 511, false, false, true},
        {"{ FireStance = I 2; }", 1, true, true, true, true, true, true, true, true, 511, true, true, true},
        {"{ FireStance = I 0; }", 1, true, true, true, true, true, true, true, true, 511, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        Launch();
        ship->CreateBots();
        ASSERT_NE(ship->navigator, nullptr);
        auto tree = std::make_unique<CPropTree>();
        const std::string text = c.properties;
        cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), "{}=:()");
        ASSERT_TRUE(tree->Parse(lexer, false, nullptr));
        ship->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        ship->ReadSceneSettings(*ship->PropertySource()->Tree());
        const MShipGameUnit& command = *ship->gameUnit;
        EXPECT_EQ(ship->GetSkillLevel(), c.skill);
        EXPECT_EQ(ship->navigator->enabled, c.navigator);
        EXPECT_EQ(command.artilleryEnabled, c.artillery);
        EXPECT_EQ(command.torpedoEnabled, c.torpedo);
        EXPECT_EQ(command.aaEnabled, c.aa);
        EXPECT_EQ(command.depthChargeEnabled, c.depthCharge);
        EXPECT_EQ(command.torpedoAvoidance, c.torpedoEvasion);
        EXPECT_EQ(command.shipCollisionAvoidance, c.shipAvoid);
        EXPECT_EQ(command.landCollisionAvoidance, c.landAvoid);
        EXPECT_EQ(command.playerCommandMask, c.mask);
        EXPECT_EQ(ship->gameUnit->NavigatorSettings().allowMaxDepth, c.maxDepth);
        EXPECT_EQ(command.freeFire, c.freeFire);
        EXPECT_EQ(command.freeAttack, c.freeAttack);
        ship.reset();
    }
}

// What may follow the last queued order: nothing more after a land or follow order once two are
// queued, and after an attack only another attack; a cruise or stop aimed at the ship itself aims
// at nothing.
TEST_F(ShipOrdersTest, TheQueueRulesAndTheSelfAimedCruise) {
    Launch();
    MShipGameUnit& command = *ship->gameUnit;
    UnitOrderKinds& k = g_orderKinds;
    const OrderTarget point(cVector3{0.0f, 0.0f, 500.0f});
    struct Case {
        UnitOrderType* first;
        UnitOrderType* last;
        UnitOrderType* next;
        bool refused;
    };
    const Case cases[] = {
        {nullptr, &k.follow, &k.moveto, false},      // one follow order: more may come
        {&k.moveto, &k.follow, &k.moveto, true},     // two, the last a follow
        {&k.moveto, &k.land, &k.attackmove, true},   // two, the last a landing
        {nullptr, &k.attackmove, &k.moveto, true},   // after an attack no plain move
        {nullptr, &k.attackmove, &k.attackmove, false},
        {nullptr, &k.moveto, &k.moveto, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next->GetName());
        command.orders = {};
        size_t n = 0;
        if (c.first) command.orders[n++].type = c.first;
        command.orders[n].type = c.last;
        EXPECT_EQ(command.RejectsFurtherOrder(c.next, point), c.refused) << c.last->GetName();
    }
    command.orders = {};

    OrderTarget self(static_cast<SEntity*>(ship.get()));
    EXPECT_TRUE(command.NormaliseTarget(&k.cruise, self));
    EXPECT_FALSE(self.hasEntity);
    OrderTarget other(static_cast<SEntity*>(ship.get()));
    EXPECT_FALSE(command.NormaliseTarget(&k.moveto, other));
    EXPECT_TRUE(other.hasEntity);
}

// Each step: a cruise that the player takes over ends and starts again under the player (taken at
// once); a plain move ends for a queued attack only when its target is within 2000 m; an attack on
// a unit of the ship's own side ends.
TEST_F(ShipOrdersTest, TheStepEndsOrdersThePlayerOrAQueuedNearAttackOvertakes) {
    WorldOperator world;
    Launch();
    cMatrix4 pose;
    pose.SetTranslation({0.0f, -0.5f, 0.0f});
    ship->AddToScene(nullptr, &world, pose);
    ship->party = 0;
    MShipGameUnit& command = *ship->gameUnit;
    UnitOrderKinds& k = g_orderKinds;

    command.SetCommand(&k.cruise, OrderTarget(static_cast<SEntity*>(ship.get())));
    Run(0.1f);
    EXPECT_EQ(command.GetCurrentOrder(), &k.cruise);
    EXPECT_EQ(command.primaryState, MGameUnit::kStatePartlyDone);
    ship->playerControl = true;
    Run(0.1f);
    EXPECT_EQ(command.GetCurrentOrder(), &k.cruise);
    EXPECT_EQ(command.primaryState, MGameUnit::kStateRunning) << "the player's cruise is taken at once";
    ship->playerControl = false;

    MDestroyerShip foe;
    foe.party = 1;
    foe.active = true;
    cMatrix4 far;
    for (const auto& [z, overtakes] : {std::pair{2100.0f, false}, std::pair{1900.0f, true}}) {
        SCOPED_TRACE(z);
        far.SetTranslation({0.0f, -0.5f, z});
        foe.SetLocalMatrix(far);
        command.ClearCommands();
        command.SetCommand(&k.moveto, OrderTarget(cVector3{0.0f, 0.0f, -3000.0f}));
        Run(0.1f);
        EXPECT_EQ(command.GetCurrentOrder(), &k.moveto);
        command.AddOrder(&k.attackmove, OrderTarget(static_cast<SEntity*>(&foe)));
        Run(0.1f);
        EXPECT_EQ(command.GetCurrentOrder(), overtakes ? &k.attackmove : &k.moveto);
    }

    // The foe changes sides: the attack on it ends.
    EXPECT_EQ(command.GetCurrentOrder(), &k.attackmove);
    foe.party = 0;
    Run(0.1f);
    EXPECT_NE(command.GetCurrentOrder(), &k.attackmove);

    // An attack on a command building of another side stays an attack; once the building is
    // frozen (out of play), or on one of the ship's own side, it becomes a move to it.
    auto building = std::make_unique<MCommandBuilding>();
    building->active = true;
    cMatrix4 site;
    site.SetTranslation({0.0f, 0.0f, 3000.0f});
    building->SetLocalMatrix(site);
    struct BuildingCase {
        int32_t party;
        bool frozen;
        bool kept;
    };
    const BuildingCase buildingCases[] = {{1, false, true}, {1, true, false}, {0, false, false}};
    for (const BuildingCase& c : buildingCases) {
        SCOPED_TRACE(c.party);
        const bool kept = c.kept;
        building->party = c.party;
        building->frozen = c.frozen;
        command.ClearCommands();
        command.SetCommand(&k.attackmove, OrderTarget(static_cast<SEntity*>(building.get())));
        Run(0.1f);
        EXPECT_EQ(command.GetCurrentOrder(), kept ? &k.attackmove : &k.moveto);
        EXPECT_EQ(command.GetCurrentTarget().GetEntity(), building.get());
    }

    // A stop given while the player steers is taken at once, and ends the next step: under the
    // player the ship cruises.
    command.ClearCommands();
    ship->playerControl = true;
    command.SetCommand(&k.stop, OrderTarget(static_cast<SEntity*>(ship.get())));
    Run(0.1f);
    EXPECT_EQ(command.GetCurrentOrder(), &k.cruise);
    ship->playerControl = false;
    command.ClearCommands();
    ship.reset();
    building.reset();
}
