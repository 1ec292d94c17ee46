// The command steps that shape a group and sell it: the fixed grid and the wedge toward the enemy
// that the leader's formation is laid out in, and a selling group at home. The ships are
// stand-ins in a real scene (so that the formation finds its members by id); "Formation_UnitDist"
// is its default 300.
#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/VehicleVsTable.h"

#include "bindings/BindingGame.h"
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "net/messages/MessageTypes.h"
#include "support/ScriptFolder.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/OrderTarget.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "world/GameModes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kD = 300.0f;

class StandInShip : public MVehicle {
public:
    explicit StandInShip(int32_t slot) {
        ownerSlot = slot;
        party = slot < 4 ? 0 : 1;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == type || code == EntityType::kVehicle || code == EntityType::kShip ||
               code == EntityType::kGameEntity || code == EntityType::kNetEntity;
    }
};

class AiCommandStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", "HighLvlAIGlobals = {}");
        DestroyHighLvlAIGlobalsStore();
        AiSlotSettings::ResetAll();
    }
    void TearDown() override {
        if (formation)
            for (StandInShip* ship : ships)
                if (ship->formation) formation->RemoveUnit(ship);
        AiGroup::DeleteAllForTests();
        DestroyHighLvlAIGlobalsStore();
    }
    StandInShip* Ship(const cVector3& at) {
        auto* ship = script.Adopt(new StandInShip(4), "ship", 7, at);
        ship->active = true;
        script.game.world.worldObjects->JoinTypeList(EntityType::kShip, ship);
        ships.push_back(ship);
        return ship;
    }
    // A group of the leader and the followers, all in the leader's formation but the loner.
    AiGroup* Formation(StandInShip* loner) {
        StandInShip* leader = Ship({0, 0, 0});
        auto* group = new AiGroup(leader);
        formation = MFormation::Create(leader);
        for (int32_t i = 0; i < 3; ++i) {
            StandInShip* follower = Ship({50.0f * static_cast<float>(i + 1), 0, -100});
            group->AddMember(follower);
            EXPECT_TRUE(formation->AddUnit(follower));
            if (i == 0 && loner) group->AddMember(loner);
        }
        return group;
    }
    // The layout-0 station of the group's n-th member.
    std::pair<float, float> Station(const AiGroup* group, size_t n) const {
        for (int32_t i = 0; i < formation->Count(); ++i)
            if (formation->Unit(i) == group->Members()[n]) return {formation->Slot(i).x[0], formation->Slot(i).z[0]};
        return {-1e9f, -1e9f};
    }

    cScriptFolder folder;
    cBindingGame script;
    std::vector<StandInShip*> ships;
    MFormation* formation = nullptr;
};

} // namespace

// Leader, follower, a ship outside the formation, two followers: the three followers take the
// grid's first three stations (d, 0), (-d, 0), (0, -d); the loner uses up none.
TEST_F(AiCommandStepsTest, TheGridGivesTheFollowersTheFirstStationsInTurn) {
    StandInShip* loner = Ship({0, 0, 500});
    AiGroup* group = Formation(loner);
    ASSERT_EQ(group->Members()[2], loner);
    AiCommandIdle idle(group);
    idle.ArrangeFormation();
    EXPECT_EQ(formation->shape, 0);
    EXPECT_EQ(Station(group, 1), std::make_pair(kD, 0.0f));
    EXPECT_EQ(Station(group, 3), std::make_pair(-kD, 0.0f));
    EXPECT_EQ(Station(group, 4), std::make_pair(0.0f, -kD));
    EXPECT_EQ(Station(group, 0), std::make_pair(0.0f, 0.0f)) << "the leader stays at the origin";
}

// A group larger than a formation: the formation holds the leader and 23 followers, so the grid
// runs to its 23rd entry, (-2, -2) giving (2d, 2d); the ships the formation refused (a 25th, 26th
// and 27th ship of the group) get no station and use up no entry. Each row is worked from the grid.
TEST_F(AiCommandStepsTest, ShipsBeyondTheFormationKeepTheirPlaceAndTheLastFollowersTakeTheGridsOuterRing) {
    StandInShip* leader = Ship({0, 0, 0});
    auto* group = new AiGroup(leader);
    formation = MFormation::Create(leader);
    std::vector<StandInShip*> refused;
    for (int32_t i = 0; i < 26; ++i) {
        StandInShip* follower = Ship({10.0f * static_cast<float>(i % 5), 0, -20.0f * static_cast<float>(i / 5 + 1)});
        group->AddMember(follower);
        if (!formation->AddUnit(follower)) refused.push_back(follower);
    }
    ASSERT_EQ(formation->Count(), MFormation::kMaxSlots);
    ASSERT_EQ(refused.size(), 3u);
    AiCommandIdle idle(group);
    idle.ArrangeFormation();
    const auto station = [&](StandInShip* ship) {
        for (size_t n = 0; n < group->Members().size(); ++n)
            if (group->Members()[n] == ship) return Station(group, n);
        return std::make_pair(-1e9f, -1e9f);
    };
    // Members in group order: the first follower is member 1, the 23rd member 23.
    const struct {
        size_t member;
        float lateral, longitudinal;
    } rows[] = {
        {1, kD, 0},          {2, -kD, 0},         {9, 2 * kD, 0},     {15, 0, -2 * kD},
        {19, -2 * kD, -2 * kD}, {20, 0, 2 * kD}, {22, -kD, 2 * kD}, {23, 2 * kD, 2 * kD},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Station(group, row.member), std::make_pair(row.lateral, row.longitudinal)) << row.member;
    for (StandInShip* ship : refused)
        EXPECT_EQ(station(ship).first, -1e9f) << "a ship without a slot has no station";
}

// With no enemy anywhere the first of the twelve directions (straight ahead of a leader heading
// along z) wins: the wedge's first row puts one ship behind the point, f, and then one each on
// s - f and -s - f from it: a step ahead, then abreast to either side.
TEST_F(AiCommandStepsTest, TheWedgeOpensTowardTheThreat) {
    AiGroup* group = Formation(nullptr);
    AiCommandDefendPosition defend(group);
    defend.ArrangeFormationTowardThreat();
    const auto near = [](std::pair<float, float> got, float x, float z) {
        return std::abs(got.first - x) < 0.05f && std::abs(got.second - z) < 0.05f;
    };
    EXPECT_TRUE(near(Station(group, 1), 0.0f, -kD)) << Station(group, 1).first << " " << Station(group, 1).second;
    EXPECT_TRUE(near(Station(group, 2), kD, 0.0f)) << Station(group, 2).first << " " << Station(group, 2).second;
    EXPECT_TRUE(near(Station(group, 3), -kD, 0.0f)) << Station(group, 3).first << " " << Station(group, 3).second;
}

// A selling ship inside 0.8 of its own building's capture range (500) gets no move and is sold,
// and not again while the sale is under way; one at 600 m is sent home and not sold.
TEST_F(AiCommandStepsTest, ASellingShipAtHomeIsSoldOnceAndOneOutsideGoesHome) {
    auto* building = script.Adopt(new MCommandBuilding(), "home", EntityType::kCommandBuilding, {0, 0, 0});
    building->party = 1;
    auto* home = new AiGroup(Ship({300, 0, 0}));
    AiCommandSelling selling(home);
    // A leaving time of 0 stands for no sale: the game has run a while.
    script.game.world.gameTime = 100.0f;
    int32_t before = MNetEntity::postedMessages.Count();
    selling.Execute();
    // The sale, then the sold unit's own "clearorders" and "stop"; its handling of the sale set
    // its leaving time.
    EXPECT_EQ(MNetEntity::postedMessages.Count() - before, 3);
    EXPECT_FLOAT_EQ(home->GetLeader()->GetNetEntity()->removalTime, 100.0f);
    before = MNetEntity::postedMessages.Count();
    selling.Execute();
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before) << "a sale under way is not repeated";

    auto* away = new AiGroup(Ship({0, 0, 600}));
    AiCommandSelling going(away);
    before = MNetEntity::postedMessages.Count();
    going.Execute();
    EXPECT_EQ(MNetEntity::postedMessages.Count() - before, 1);
    EXPECT_NE(MNetEntity::lastPostedType, MT_UNITSOLD);
}

namespace {

// The cautious planner, 40 km out along x from a leader at the origin (a quarter turn of the way,
// scaled by 0.3, is 12 km across): the legs' points lie at a quarter, a half and three quarters of
// the way unless a side point meets less enemy presence. An enemy on the half-way point weighs
// fully there and nothing 12 km to either side: of the two equal side points the first, the way
// turned a quarter turn (+z), is taken; the other two points are beyond the enemy's reach (10 km) in
// every choice, so the straight point, tried first, stays. Each plan has one leg fewer; with none
// left the leader is sent straight to the destination.
TEST_F(AiCommandStepsTest, ThePlannerStepsAroundTheEnemyInFewerLegsEachTime) {
    script.game.world.playfield.Setup(kGameModeSingle, {}, 200000.0f, 200000.0f);
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {0, 0, 0});
    lead->party = 0;
    lead->CreateCommandPart();
    // The enemy counts among the game entities, whose presence the planner weighs.
    // An enemy of a kind without a weight of its own (so it weighs 1) among the game entities.
    script.Adopt(new StandInShip(4), "enemy", 99, {20000, 0, 0})->party = 1;
    auto* group = new AiGroup(lead);
    const cVector3 destination{40000, 0, 0};
    const auto path = [lead]() -> PointList& { return GetCommandComponent(lead)->GetExecutor(0)->userPath; };

    CautiousPathPlanner planner;
    planner.Plan(group, destination);
    EXPECT_TRUE(planner.pathIssued);
    EXPECT_EQ(planner.legsLeft, 3);
    const PointList expected{{10000, 0, 0}, {20000, 0, 12000}, {30000, 0, 0}, destination};
    EXPECT_EQ(path(), expected);

    // The path under way, still before its first point: nothing new.
    const int32_t posted = MNetEntity::postedMessages.Count();
    planner.Plan(group, destination);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    EXPECT_EQ(planner.legsLeft, 3);

    // A last leg adds only the destination; with none left the leader gets a move order.
    struct Case {
        int32_t legs;
        size_t points;
        bool moveOrder;
    };
    for (const Case c : {Case{1, 1, false}, Case{0, 0, true}}) {
        GetCommandComponent(lead)->ClearAllOrders();
        path().clear();
        CautiousPathPlanner last;
        last.legsLeft = c.legs;
        last.Plan(group, destination);
        EXPECT_EQ(path().size(), c.points) << c.legs;
        if (c.points) {
            EXPECT_EQ(path().back(), destination) << c.legs;
        }
        EXPECT_EQ(GetCommandComponent(lead)->GetCurrentOrder() == &g_orderKinds.moveto, c.moveOrder) << c.legs;
        EXPECT_EQ(last.pathIssued, c.legs > 0) << c.legs;
    }
}

} // namespace

namespace {

// A transport (its class carries landing ships) whose landing craft are not ready (cooling down)
// closes in on the target group's command building to three quarters of its capture range (500),
// on its own side; inside that it gets no order. Without a target group it takes the nearest other
// party's building within the collecting distance; its own party's building, nearer, is no goal.
TEST_F(AiCommandStepsTest, ATransportWhoseCraftAreNotReadyClosesInOnTheBuilding) {
    cRefPtr<MDestroyer> craft;
    craft.Attach(new MDestroyer());
    cRefPtr<MDestroyer> transportClass;
    transportClass.Attach(new MDestroyer());
    SetRef(transportClass->landingShipClass, static_cast<MVehicleClass*>(craft.Get()));
    transportClass->landingShipAmount = 4;
    auto* enemyBuilding = script.Adopt(new MCommandBuilding(), "theirs", EntityType::kCommandBuilding, {0, 0, 0});
    enemyBuilding->party = 1;
    auto* ownBuilding = script.Adopt(new MCommandBuilding(), "ours", EntityType::kCommandBuilding, {0, 0, -1000});
    ownBuilding->party = 0;
    auto* targetGroup = new AiGroup(enemyBuilding);
    struct Case {
        const char* what;
        cVector3 at;
        bool withTarget;
        bool ordered;
        cVector3 goal;
    };
    const Case cases[] = {
        {"1000 m east of the target's building", {1000, 0, 0}, true, true, {375, 0, 0}},
        {"300 m north, inside three quarters", {0, 0, 300}, true, false, {}},
        {"no target group: the nearest other party's building", {0, 0, -800}, false, true, {0, 0, -375}},
    };
    for (const Case& c : cases) {
        auto* transport = script.Adopt(new MDestroyerShip(), "transport", EntityType::kShip, c.at);
        transport->SetVehicleClass(transportClass.Get());
        transport->party = 0;
        transport->active = true;
        transport->CreateCommandPart();
        transport->landingShipCooldown = 10.0f;
        auto* group = new AiGroup(transport);
        AiCommandIdle idle(group);
        idle.SendLandingShips(c.withTarget ? targetGroup : nullptr);
        MGameUnit* part = GetCommandComponent(transport);
        EXPECT_EQ(part->GetCurrentOrder() == &g_orderKinds.moveto, c.ordered) << c.what;
        cVector3 goal;
        if (c.ordered && part->GetDestination(goal)) {
            EXPECT_NEAR(goal.x, c.goal.x, 0.01f) << c.what;
            EXPECT_NEAR(goal.z, c.goal.z, 0.01f) << c.what;
        }
        transport->SetVehicleClass(nullptr);
    }
    SetRef(transportClass->landingShipClass, static_cast<MVehicleClass*>(nullptr));
}

} // namespace

// A regrouping group whose follower strays past "AutoMerge_LeaveDist" (1200) sends its leader to a
// quarter of the way from the members' centre to the goal: the leader at 0, the follower at 2000
// (centre 1000), the goal at 8000: (8000 + 3 x 1000) / 4 = 2750. With the follower at 1000 the
// leader goes straight to the goal. A NONCONTROL step keeps a follower at 1100 and drops one at 1300.
TEST_F(AiCommandStepsTest, ARegroupingLeaderWaitsForItsStragglersAndANonControlGroupDropsThem) {
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {0, 0, 0});
    lead->party = 1;
    lead->active = true;
    lead->CreateCommandPart();
    const struct {
        float followerX;
        float goalX;
    } cases[] = {{2000.0f, 2750.0f}, {1000.0f, 8000.0f}};
    for (const auto& c : cases) {
        auto* group = new AiGroup(lead);
        StandInShip* follower = Ship({c.followerX, 0, 0});
        group->AddMember(follower);
        ASSERT_EQ(group->GetLeader(), lead);
        AiCommandRegroupingMove regroup(group, {8000, 0, 0});
        regroup.Execute();
        EXPECT_EQ(GetCommandComponent(lead)->GetCurrentOrder(), &g_orderKinds.moveto) << c.followerX;
        EXPECT_FLOAT_EQ(GetCommandComponent(lead)->GetCurrentTarget().GetPosition().x, c.goalX) << c.followerX;
        GetCommandComponent(lead)->ClearAllOrders();
        group->RemoveMember(follower, false);
        group->RemoveMember(lead, true);
    }
    auto* group = new AiGroup(lead);
    StandInShip* near = Ship({0, 0, 1100});
    StandInShip* far = Ship({1300, 0, 0});
    group->AddMember(near);
    group->AddMember(far);
    AiCommandNonControl(group).Execute();
    EXPECT_TRUE(group->HasMember(near));
    EXPECT_FALSE(group->HasMember(far));
    EXPECT_EQ(far->aiGroup, nullptr);
}

// The engagement step's choice around the origin (collecting within 5000): two enemy destroyers of
// one class, E1 4000 out and E2 2000 out. Their values fall from 1 at "CloseAttack_NearDist" (3000)
// to 0 at 8000: E1 keeps 0.8 of it, E2 all: E2 is chosen. A member of the target group counts twice
// (1.6 beats 1), and the member's current target half as much again (1.2 beats 1).
TEST_F(AiCommandStepsTest, TheEngagementPrefersNearTargetsTheTargetGroupAndTheCurrentOne) {
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Destroyer = 1 },\n"
                 "  AttackerVSTarget = { ValueRandomMul = {1, 1} } } }");
    DestroyHighLvlAIGlobalsStore();
    ASSERT_TRUE(script.Run("VehicleClass = { [30] = {Type = 'Destroyer', Name = 'd', HP = 100} }")) << script.lastError;
    MVehicleClass* destroyer = GetVehicleClass(30, false);
    ASSERT_NE(destroyer, nullptr);
    ClearVehicleVsTable();
    SetVehicleVsValue(destroyer, 0, destroyer, 0, 0.5f);
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {0, 0, 0});
    lead->party = 0;
    lead->active = true;
    lead->SetVehicleClass(destroyer);
    lead->CreateCommandPart();
    StandInShip* e1 = Ship({0, 0, 4000});
    StandInShip* e2 = Ship({0, 0, -2000});
    for (StandInShip* enemy : {e1, e2})
        enemy->SetVehicleClass(destroyer);
    auto* own = new AiGroup(lead);
    auto* enemies = new AiGroup(e1);
    MGameUnit* part = GetCommandComponent(lead);
    const struct {
        const char* what;
        const AiGroup* targetGroup;
        bool aimedAtE1;
        StandInShip* chosen;
    } cases[] = {
        {"nearer", nullptr, false, e2},
        {"in the target group", enemies, false, e1},
        {"the current target", nullptr, true, e1},
    };
    for (const auto& c : cases) {
        part->ClearAllOrders();
        if (c.aimedAtE1) MNetEntity::PostCommand(lead, &g_orderKinds.attackmove, OrderTarget(e1), 1);
        AiCommandIdle idle(own);
        EXPECT_TRUE(idle.ExecuteForGroup(1.0f, {0, 0, 0}, c.targetGroup)) << c.what;
        EXPECT_EQ(part->GetCurrentOrder(), &g_orderKinds.attackmove) << c.what;
        EXPECT_EQ(part->GetCurrentTarget().GetEntity(), c.chosen) << c.what;
    }
    part->ClearAllOrders();
    ClearVehicleVsTable();
    ResetVehicleClasses();
}

// A move-to-attack closes in until its target group is no farther than "CloseAttack_CollectDist"
// (5000): at 5001 the leader is sent on, at exactly 5000 the command becomes a close attack. A
// retreat runs from the side where the enemy weighs most, 750 back, only when that side is more
// than 8 quieter: an enemy destroyer 7000 out weighs 0.625 of it 750 toward it and 0.375 750 away,
// so 100 of weight (62.5 against 37.5) sends the leader back and 10 (6.25 against 3.75) does not.
TEST_F(AiCommandStepsTest, AttacksCloseInUpToTheCollectingDistanceAndRetreatsNeedAQuieterWayBack) {
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {0, 0, 0});
    lead->party = 0;
    lead->active = true;
    lead->CreateCommandPart();
    MGameUnit* part = GetCommandComponent(lead);
    auto* own = new AiGroup(lead);
    StandInShip* enemy = Ship({5001, 0, 0});
    auto* enemies = new AiGroup(enemy);
    own->SetCommand(new AiCommandMoveToAttack(own, enemies));
    own->Command()->Execute();
    EXPECT_EQ(own->Command()->GetType(), AiCommandType::kMoveToAttack);
    EXPECT_EQ(part->GetCurrentOrder(), &g_orderKinds.moveto);
    const auto place = [enemy](const cVector3& at) {
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        enemy->SetWorldMatrix(m);
    };
    place({5000, 0, 0});
    own->Command()->Execute();
    EXPECT_EQ(own->Command()->GetType(), AiCommandType::kCloseAttack);

    place({0, 0, 7000});
    const struct {
        const char* weight;
        bool retreats;
    } cases[] = {{"100", true}, {"10", false}};
    for (const auto& c : cases) {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                     std::string("HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Destroyer = ") +
                         c.weight + " } } }");
        DestroyHighLvlAIGlobalsStore();
        part->ClearAllOrders();
        AiCommandRetreat(own).Execute();
        EXPECT_EQ(part->GetCurrentOrder() == &g_orderKinds.moveto, c.retreats) << c.weight;
        if (c.retreats) {
            EXPECT_NEAR(part->GetCurrentTarget().GetPosition().z, -750.0f, 0.01f);
            EXPECT_NEAR(part->GetCurrentTarget().GetPosition().x, 0.0f, 0.01f);
        }
    }
    part->ClearAllOrders();
}

// A member that finds nothing to engage closes in on the centre when it is farther than
// max(400, members x 160): the leader 500 out in a group of two goes to 0.4 of its place plus 0.6
// of the centre, (200, 0, 0); in a group of four (640) it stays.
TEST_F(AiCommandStepsTest, AMemberWithNothingToEngageClosesInOnTheCentre) {
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {500, 0, 0});
    lead->party = 0;
    lead->active = true;
    lead->CreateCommandPart();
    MGameUnit* part = GetCommandComponent(lead);
    const struct {
        int32_t members;
        bool moves;
    } cases[] = {{2, true}, {4, false}};
    for (const auto& c : cases) {
        part->ClearAllOrders();
        auto* group = new AiGroup(lead);
        std::vector<StandInShip*> others;
        for (int32_t i = 1; i < c.members; ++i) {
            others.push_back(Ship({500, 0, 50.0f * static_cast<float>(i)}));
            others.back()->party = 0;
            group->AddMember(others.back());
        }
        ASSERT_EQ(group->GetLeader(), lead);
        EXPECT_FALSE(AiCommandIdle(group).ExecuteForGroup(1.0f, {0, 0, 0}, nullptr)) << c.members;
        EXPECT_EQ(part->GetCurrentOrder() == &g_orderKinds.moveto, c.moves) << c.members;
        if (c.moves) {
            EXPECT_NEAR(part->GetCurrentTarget().GetPosition().x, 200.0f, 0.01f);
        }
        for (StandInShip* other : others)
            group->RemoveMember(other, false);
        group->RemoveMember(lead, true);
    }
    part->ClearAllOrders();
}

// A patrol with nothing to engage sends its leader on only when its point is more than 450 away:
// at 400 no order; at 460 a move to the point itself (after the closing move of the engagement).
TEST_F(AiCommandStepsTest, APatrolMovesOnlyWhenItsPointIsMoreThan450Away) {
    auto* lead = script.Adopt(new MShip(), "lead", EntityType::kShip, {0, 0, 0});
    lead->party = 0;
    lead->active = true;
    lead->CreateCommandPart();
    MGameUnit* part = GetCommandComponent(lead);
    auto* group = new AiGroup(lead);
    const struct {
        float x;
        bool moves;
    } cases[] = {{400.0f, false}, {460.0f, true}};
    for (const auto& c : cases) {
        part->ClearAllOrders();
        AiCommandPatrolTo(group, {c.x, 0, 0}).Execute();
        EXPECT_EQ(part->GetCurrentOrder() == &g_orderKinds.moveto, c.moves) << c.x;
        if (c.moves) {
            EXPECT_NEAR(part->GetCurrentTarget().GetPosition().x, c.x, 0.01f);
        }
    }
    part->ClearAllOrders();
}
