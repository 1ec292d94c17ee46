// The capture points in strategic terms and the two coordinators that weigh them: the capture gain
// and the threat of a point on a small world of stand-in ships (a destroyer weighs 2, a torpedo
// boat 1, a battleship 5, a command building 1), the Defend coordinator's releases, assignments,
// merges and budget, and the Capture coordinator's hand-overs and merges. The scripts' tables are
// real Lua tables; the parameters are the defaults.
#include "ai/AiCommand.h"
#include "ai/AiCoordinator.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/SupportManager.h"
#include "ai/coordinators/AiCoordinators.h"
#include "ai/coordinators/CaptureGain.h"
#include "ai/coordinators/Threat.h"
#include "ai/strategy/VehicleVsTable.h"

#include "bindings/BindingGame.h"
#include "support/ScriptFolder.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "world/GameModes.h"
#include "world/entity/TargetingRules.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using UnitType::kBattleship;
using UnitType::kDestroyer;
using UnitType::kTorpedoBoat;

class CaptureShip : public MVehicle {
public:
    explicit CaptureShip(int32_t slot, int32_t side) {
        ownerSlot = slot;
        party = side;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == type || code == EntityType::kVehicle || code == EntityType::kShip ||
               code == EntityType::kGameEntity || code == EntityType::kNetEntity;
    }
};

// A squadron stand-in: an air unit for the group split.
class CaptureSquadron : public CaptureShip {
public:
    using CaptureShip::CaptureShip;
    bool IsType(int32_t code) const override {
        return code == 0 || code == type || code == EntityType::kVehicle || code == EntityType::kPlaneSquadron ||
               code == EntityType::kGameEntity || code == EntityType::kNetEntity;
    }
};

class CapturePointCoordinatorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", "HighLvlAIGlobals = {}");
        DestroyHighLvlAIGlobalsStore();
        AiSlotSettings::ResetAll();
        GameWorld& world = script.game.world;
        for (size_t i = 0; i < 8; ++i) {
            world.players[i] = &world.ownPlayers[i];
            world.ownPlayers[i].used = true;
            world.ownPlayers[i].computer = true;
            world.ownPlayers[i].computerOn = true;
            world.ownPlayers[i].party = i < 4 ? 0 : 1;
        }
        support = CreateSupportManager();
    }
    void TearDown() override {
        AiGroup::DeleteAllForTests();
        DeleteSupportManager();
        MSupportManager::SetSupportPointTotal(2400.0f);
        DestroyHighLvlAIGlobalsStore();
    }
    // The reinforcement tests' tuning (a destroyer weighs 2, no random factor) and two destroyer
    // classes: 30 the guard or enemy, 31 the raider a base buys for 150 points.
    void LoadReinforcementClasses() {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                     "local m = { UnitWeights = { Destroyer = 2, CommandBuilding = 1 },\n"
                     "  AttackerVSTarget = { ValueRandomMul = {1, 1} } }\n"
                     "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m, IslandCaptureParams_Regular = m,\n"
                     "  IslandCaptureParams_Veteran = m }");
        DestroyHighLvlAIGlobalsStore();
        ASSERT_TRUE(script.Run("VehicleClass = { [30] = {Type = 'Destroyer', Name = 'guard', HP = 100},\n"
                               "  [31] = {Type = 'Destroyer', Name = 'raider', HP = 100, MaxSpeed = 10, Cost = 150} }"))
            << script.lastError;
    }
    // A ship of the slot (or of the given party, for a side no slot plays).
    CaptureShip* Ship(const char* name, int32_t code, int32_t slot, const cVector3& at, int32_t side = -1) {
        auto* ship = script.Adopt(new CaptureShip(slot, side >= 0 ? side : slot < 4 ? 0 : 1), name, code, at);
        ship->active = true;
        Join(ship, EntityType::kShip);
        Join(ship, EntityType::kNetEntity);
        return ship;
    }
    CaptureSquadron* Squadron(const char* name, int32_t slot, const cVector3& at) {
        auto* squadron = script.Adopt(new CaptureSquadron(slot, slot < 4 ? 0 : 1), name, kDestroyer, at);
        squadron->active = true;
        Join(squadron, EntityType::kPlaneSquadron);
        Join(squadron, EntityType::kNetEntity);
        return squadron;
    }
    SGameEntity* Point(const char* name, int32_t side, const cVector3& at, const char* strategicGain = nullptr) {
        SGameEntity* point = script.Add(name, EntityType::kCommandBuilding, at);
        point->party = side;
        point->active = true;
        Join(point, EntityType::kNetEntity);
        if (strategicGain) {
            EXPECT_TRUE(script.Run(std::string(name) + ".StrategicGain = " + strategicGain));
        }
        return point;
    }
    // The single modes' blocks weigh a destroyer 2, as the island-capture blocks do here.
    void WeighDestroyersInTheSingleModes() {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                     "local w = { UnitWeights = { Destroyer = 2 } }\n"
                     "HighLvlAIGlobals = { DuelParams = w, EscortParams = w }");
        DestroyHighLvlAIGlobalsStore();
    }
    // Lists the entity under the code unless its set-up did.
    void Join(SEntity* entity, int32_t code) {
        const auto& list = script.game.world.worldObjects->TypeList(code);
        if (std::find(list.begin(), list.end(), entity) == list.end())
            script.game.world.worldObjects->JoinTypeList(code, entity);
    }

    cScriptFolder folder;
    cBindingGame script;
    MSupportManager* support = nullptr;
};

} // namespace

// Party 0 weighs party 1's point X at the origin: its destroyer and battleship (2 + 5) against
// party 1's destroyer (2); a neutral ship does not count. Party 0's own nearest point lies 4000 m
// off, party 1's is X itself; each party has 1200 points. Own resource 1200 x 1000 / 4000 / 35,
// the enemy's 1200 / 35.
TEST_F(CapturePointCoordinatorsTest, CaptureGainWeighsStrengthsResourcesAndTheDesignersWeight) {
    Ship("a", kDestroyer, 0, {100, 0, 0});
    Ship("b", kBattleship, 1, {0, 0, 200});
    Ship("c", kDestroyer, 4, {-100, 0, 0});
    Ship("n", kBattleship, 4, {0, 0, -50}, 2);
    SGameEntity* x = Point("X", 1, {0, 0, 0}, "1.5");
    Point("home", 0, {4000, 0, 0});
    const float own = 1200.0f * 1000.0f / 4000.0f / 35.0f;
    const float enemy = 1200.0f / 35.0f;
    const struct {
        const char* what;
        int32_t party;
        float total;
        const char* strategicGain;
        float gain;
    } cases[] = {
        // (7 - 2 / 2) + max(0, 8.57 - 34.29 / 2)
        {"stronger at the point", 0, 2400.0f, "1.5", 6.0f + 1.5f},
        // (2 - 7 / 2) + (34.29 - 8.57 / 2)
        {"richer near the point", 1, 2400.0f, "1.5", -1.5f + (enemy - own / 2.0f) + 1.5f},
        // -1.5 floored at 0.5 before the designer's weight
        {"weaker and poor", 1, 0.0f, "-2", 0.5f - 2.0f},
        {"no designer weight", 0, 2400.0f, "nil", 6.0f},
    };
    for (const auto& c : cases) {
        MSupportManager::SetSupportPointTotal(c.total);
        ASSERT_TRUE(script.Run(std::string("X.StrategicGain = ") + c.strategicGain));
        CaptureGain record;
        EXPECT_NEAR(ComputeCaptureGain(c.party, x, &record), c.gain, 1e-4f) << c.what;
        EXPECT_NEAR(record.gain, c.gain, 1e-4f) << c.what;
    }
    MSupportManager::SetSupportPointTotal(2400.0f);
    ASSERT_TRUE(script.Run("X.StrategicGain = 1.5"));
    CaptureGain record;
    ComputeCaptureGain(0, x, &record);
    EXPECT_FLOAT_EQ(record.ownStrength, 7.0f);
    EXPECT_FLOAT_EQ(record.enemyStrength, 2.0f);
    EXPECT_NEAR(record.ownResource, own, 1e-4f);
    EXPECT_NEAR(record.enemyResource, enemy, 1e-4f);
    EXPECT_FLOAT_EQ(record.strategicGain, 1.5f);
}

// Party 1's point O (StrategicGain 1) with, within 6000 m: an enemy destroyer and battleship, a torpedo
// boat (counted, but no threat) and an enemy command building (never counted); beyond: an enemy
// battleship. Own: a torpedo boat holding its position counts as defence, a destroyer moving away
// and a battleship without a group do not.
TEST_F(CapturePointCoordinatorsTest, ThreatCountsTheEnemyNearLessTorpedoBoatsAndTheOwnThatStandBy) {
    SGameEntity* o = Point("O", 1, {0, 0, 0}, "1");
    Ship("e1", kDestroyer, 0, {1000, 0, 0});
    Ship("e2", kBattleship, 1, {0, 50, -5900});
    Ship("tb", kTorpedoBoat, 2, {500, 0, 0});
    Point("enemyPoint", 0, {300, 0, 0});
    CaptureShip* far = Ship("far", kBattleship, 0, {6000, 0, 100});
    auto* holding = new AiGroup(Ship("guard", kTorpedoBoat, 4, {100, 0, 0}));
    holding->DefendPosition();
    auto* leaving = new AiGroup(Ship("runner", kDestroyer, 4, {0, 0, 100}));
    leaving->MoveTo({9000, 0, 0}, 1.0f);
    Ship("loose", kBattleship, 5, {0, 0, 200});
    Threat threat;
    // (2 + 5 + 1) - 1 - 1
    EXPECT_FLOAT_EQ(ComputeThreat(1, o, &threat), 6.0f);
    EXPECT_FLOAT_EQ(threat.enemyStrength, 8.0f);
    EXPECT_FLOAT_EQ(threat.discounted, 1.0f);
    EXPECT_FLOAT_EQ(threat.ownDefence, 1.0f);
    EXPECT_FLOAT_EQ(threat.importance, 2.0f);
    EXPECT_FLOAT_EQ(threat.weight, 12.0f);
    EXPECT_FLOAT_EQ(threat.resourceRequired, 35.0f * 8.0f);
    EXPECT_EQ(threat.attackers.size(), 3u);
    // Nothing near: the least a defence is given, importance 1 without a designer's weight.
    far->SetLocalPosition({9000, 0, 0});
    far->UpdateWorldMatrix();
    SGameEntity* quiet = Point("Q", 1, {-20000, 0, 0});
    EXPECT_FLOAT_EQ(ComputeThreat(1, quiet, &threat), 0.0f);
    EXPECT_FLOAT_EQ(threat.importance, 1.0f);
    EXPECT_FLOAT_EQ(threat.resourceRequired, 200.0f);
    EXPECT_TRUE(threat.attackers.empty());
}

// Slot 4 (party 1) holds point P at the origin with a group of its own. Without an enemy near, the
// free ship group goes capturing and P's group holds; with an enemy destroyer near P the ship
// groups stay and patrol to P, and two of them 400 m apart merge (at 600 m they stay apart; P's
// own group lies 600 m from the nearer one).
TEST_F(CapturePointCoordinatorsTest, DefendReleasesIdleCaptureGroupsAndSendsThemToAPressedPoint) {
    HighLvlAIPlayer player(4);
    auto* defend = static_cast<DefendCoordinator*>(player.defend);
    SGameEntity* p = Point("P", 1, {0, 0, 0});
    auto* held = new AiGroup(p);
    auto* near = new AiGroup(Ship("s1", kDestroyer, 4, {600, 0, 0}));
    defend->AddGroup(held);
    defend->AddGroup(near);
    defend->Update();
    EXPECT_EQ(near->coordinator, player.capture) << "nothing presses P";
    EXPECT_EQ(held->coordinator, defend);
    EXPECT_EQ(held->Command()->GetType(), AiCommandType::kDefendPosition);

    const struct {
        const char* what;
        float secondAt;
        bool merged;
    } cases[] = {{"400 m apart", 1000.0f, true}, {"600 m apart", 1200.0f, false}};
    for (const auto& c : cases) {
        player.capture->RemoveGroup(near);
        auto* second = new AiGroup(Ship("s2", kDestroyer, 4, {c.secondAt, 0, 0}));
        defend->AddGroup(near);
        defend->AddGroup(second);
        CaptureShip* enemy = Ship("e", kDestroyer, 0, {0, 0, 3000});
        defend->Update();
        EXPECT_EQ(near->coordinator, defend) << c.what;
        ASSERT_EQ(near->Command()->GetType(), AiCommandType::kPatrolTo) << c.what;
        EXPECT_TRUE(near->IsPatrollingTo({0, 0, 0})) << c.what;
        EXPECT_EQ(near->MemberCount(), c.merged ? 2 : 1) << c.what;
        EXPECT_EQ(second->IsEmpty(), c.merged) << c.what;
        script.game.world.worldObjects->LeaveTypeList(EntityType::kNetEntity, enemy);
        defend->RemoveGroup(second);
        for (SEntity* member : std::vector<SEntity*>(near->Members()))
            if (member != near->GetLeader()) near->RemoveMember(member, false);
    }
}

// The reinforcement share of a slot is the party's half shared by its players in use that are
// human or computer-played: four of party 1 get 300 points each; with one slot unused and a
// computer player left off, slot 4 and the human in slot 7 get 600.
TEST_F(CapturePointCoordinatorsTest, ResourceSharesSplitEachPartysHalf) {
    GameWorld& world = script.game.world;
    EXPECT_FLOAT_EQ(support->GetPlayerResourceShare(4), 300.0f);
    world.ownPlayers[5].used = false;
    world.ownPlayers[6].computerOn = false;
    world.ownPlayers[7].computer = false;
    world.ownPlayers[7].computerOn = false;
    // 4 and the human 7.
    EXPECT_FLOAT_EQ(support->GetPlayerResourceShare(4), 600.0f);
    EXPECT_FLOAT_EQ(support->GetPlayerResourceShare(8), 0.0f);
    EXPECT_FLOAT_EQ(support->GetPlayerResourceShare(-1), 0.0f);
    MSupportManager::SetSupportPointTotal(1000.0f);
    EXPECT_FLOAT_EQ(support->GetFreePartyResource(1), 500.0f);
}

// A player's free points are his share less what his live units and pending purchases use: slots
// 4 and 5 are party 1's only players, 600 points each. Slot 4 owns a 150-point ship, a ship that
// gives 50 back and a sunk 70-point one, and has 40 on order; slot 5 owns a 100-point ship. The
// party's free points count the giving ship too: 1200 - (150 - 50 + 100) - 40 = 960.
TEST_F(CapturePointCoordinatorsTest, FreePointsAreTheShareLessOwnedAndQueuedUsage) {
    GameWorld& world = script.game.world;
    for (size_t i = 4; i < 8; ++i)
        world.ownPlayers[i].computer = world.ownPlayers[i].computerOn = false;
    world.ownPlayers[6].used = world.ownPlayers[7].used = false;
    const auto bought = [&](const char* name, int32_t slot, float usage) {
        CaptureShip* ship = Ship(name, kDestroyer, slot, {0, 0, 0});
        ship->GetNetEntity()->resourceUsage = usage;
        return ship;
    };
    bought("a", 4, 150.0f);
    bought("b", 4, -50.0f);
    bought("c", 4, 70.0f)->killed = true;
    bought("d", 5, 100.0f);
    EXPECT_FLOAT_EQ(support->GetFreeResource(4), 450.0f);
    SpawnRequestRecord order;
    order.party = 1;
    order.player = 4;
    order.members.emplace_back(1, static_cast<MVehicleClass*>(nullptr));
    order.members.back().Properties().SetInt("OwnerPlayer", 4);
    order.members.back().Properties().SetFloat("ResourceUsage", 40.0f);
    support->AddRequest(std::move(order));
    EXPECT_FLOAT_EQ(support->GetFreeResource(4), 410.0f);
    EXPECT_FLOAT_EQ(support->GetFreeResource(5), 500.0f);
    EXPECT_FLOAT_EQ(support->GetFreePartyResource(1), 960.0f);
    EXPECT_FLOAT_EQ(support->GetFreeResource(8), 0.0f);
    EXPECT_FLOAT_EQ(support->GetFreeResource(-1), 0.0f);
}

// Y joins X only when both group themselves, are of one party and one kind, hold no fixed unit,
// have at most 3 members together and lie within 1000 m.
TEST_F(CapturePointCoordinatorsTest, CaptureMergesOnlySmallNearGroupsOfOneKind) {
    const struct {
        const char* what;
        int32_t xMembers;
        int32_t yMembers;
        float gap;
        bool yGroupsItself;
        bool merged;
    } cases[] = {
        {"2 and 1, 800 m", 2, 1, 800.0f, true, true},
        {"2 and 2", 2, 2, 800.0f, true, false},
        {"1000 m apart", 1, 1, 1000.0f, true, false},
        {"no automatic grouping", 1, 1, 100.0f, false, false},
    };
    for (const auto& c : cases) {
        auto* x = new AiGroup(Ship("x", kDestroyer, 4, {0, 0, 0}));
        for (int32_t i = 1; i < c.xMembers; ++i)
            x->AddMember(Ship("x", kDestroyer, 4, {0, 0, 10}));
        auto* y = new AiGroup(Ship("y", kDestroyer, 4, {c.gap, 0, 0}));
        for (int32_t i = 1; i < c.yMembers; ++i)
            y->AddMember(Ship("y", kDestroyer, 4, {c.gap, 0, 10}));
        y->autoGrouping = c.yGroupsItself;
        CaptureCoordinator::TryMerge(x, y);
        EXPECT_EQ(x->MemberCount(), c.merged ? c.xMembers + c.yMembers : c.xMembers) << c.what;
        EXPECT_EQ(y->IsEmpty(), c.merged) << c.what;
    }
}

// Groups Capture has no worth-while point for leave it: to Sell when the party holds a point, to
// Attack when it holds none. (Stand-ins without classes are worth nothing against any point.)
TEST_F(CapturePointCoordinatorsTest, CaptureHandsUnusedGroupsToSellOrAttack) {
    HighLvlAIPlayer player(4);
    Point("theirs", 0, {5000, 0, 0});
    auto* group = new AiGroup(Ship("s", kDestroyer, 4, {0, 0, 0}));
    player.capture->AddGroup(group);
    player.capture->Update();
    EXPECT_EQ(group->coordinator, player.attack);
    Point("ours", 1, {-5000, 0, 0});
    player.attack->RemoveGroup(group);
    player.capture->AddGroup(group);
    player.capture->Update();
    EXPECT_EQ(group->coordinator, player.sell);
}

// A mixed group of ships and planes that Sell takes becomes a ship group and an air group, both
// selling; a group already selling keeps its command from one step to the next.
TEST_F(CapturePointCoordinatorsTest, SellSplitsOffTheAirUnitsAndGivesEveryGroupOneSellingCommand) {
    HighLvlAIPlayer player(4);
    auto* mixed = new AiGroup(Ship("ship", kDestroyer, 4, {0, 0, 0}));
    CaptureSquadron* planes = Squadron("planes", 4, {100, 0, 0});
    mixed->AddMember(planes);
    player.sell->AddGroup(mixed);
    player.sell->Update();
    ASSERT_EQ(player.sell->Groups().size(), 2u);
    AiGroup* air = player.sell->Groups()[1];
    EXPECT_EQ(mixed->MemberCount(), 1);
    EXPECT_FALSE(mixed->HasMember(planes));
    EXPECT_TRUE(air->HasMember(planes));
    const AiCommand* kept[2] = {mixed->Command(), air->Command()};
    for (const AiGroup* group : player.sell->Groups())
        EXPECT_TRUE(group->IsSelling());
    player.sell->Update();
    EXPECT_EQ(mixed->Command(), kept[0]);
    EXPECT_EQ(air->Command(), kept[1]);
}

// Default parameters: the value in full up to 5000 m, a tenth from 12000 m, 0.55 of it at 8500 m;
// twice for a group holding an objective of the party, 1.5 times for the group already attacked.
TEST_F(CapturePointCoordinatorsTest, AttackScoresEnemyGroupsByValueDistanceObjectiveAndTheCurrentTarget) {
    const AiParamBlock& p = GetHighLvlAIGlobalsStore()->Block(1);
    const struct {
        float distance;
        bool objective;
        bool current;
        float score;
    } cases[] = {
        {3000, false, false, 10}, {5000, false, false, 10}, {8500, false, false, 5.5f}, {12000, false, false, 1},
        {20000, false, false, 1}, {3000, true, false, 20},  {3000, false, true, 15},    {8500, true, true, 16.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AttackCoordinator::TargetScore(p, 10.0f, c.distance, c.objective, c.current), c.score, 1e-4f)
            << c.distance << " " << c.objective << c.current;
    EXPECT_NEAR(AttackCoordinator::TargetScore(p, -4.0f, 12000.0f, false, false), -0.4f, 1e-5f);
}

// Party 1's duel group at the origin with a second own group 3000 m east (own centre 1500 m east).
// With no enemy it heads for the own centre; within 4000 m of the nearest enemy it attacks it;
// beyond, f = (1500 - 500) / 1500 = 2/3 puts its goal 2/3 of the way from the enemy's centre to its
// own: (1000, 0, 4001 / 3). Alone on its side it attacks however far.
TEST_F(CapturePointCoordinatorsTest, DuelAttacksWithin4000MetresOrAloneElseSteersBetweenTheCentres) {
    script.game.world.SetGameMode(kGameModeDuel, true);
    WeighDestroyersInTheSingleModes();
    HighLvlAIPlayer player(4);
    ASSERT_NE(player.duel, nullptr);
    auto* group = new AiGroup(Ship("g", kDestroyer, 4, {0, 0, 0}));
    player.duel->AddGroup(group);
    auto* other = new AiGroup(Ship("o", kDestroyer, 5, {3000, 0, 0}));
    player.duel->Update();
    EXPECT_TRUE(group->IsMovingTo({1500, 0, 0})) << "no enemy";

    auto* enemy = new AiGroup(Ship("near", kDestroyer, 0, {0, 0, 3999}));
    player.duel->Update();
    EXPECT_TRUE(group->IsAttacking(enemy)) << "3999 m";
    delete enemy;
    enemy = new AiGroup(Ship("far", kDestroyer, 0, {0, 0, 4001}));
    player.duel->Update();
    EXPECT_TRUE(group->IsMovingTo({1000, 0, 4001.0f / 3.0f})) << "4001 m";
    delete other;
    player.duel->Update();
    EXPECT_TRUE(group->IsAttacking(enemy)) << "alone on its side";
}

// Party 1's escort at the origin; its charges are the units the objective test names for slot 4.
// Without charges it attacks the best enemy group. The nearest charge decides: an own one 2000 m
// east (the other 5000 m west) with the enemy's centre 4000 m north: patrol to the midpoint
// (1000, 0, 2000); an enemy one in an AI group: attack that group; one in no group: patrol to it;
// one of a third side: the command stays.
namespace {
std::vector<const SEntity*> g_charges;
bool ChargeTest(const SEntity* entity, int32_t slot) {
    return slot == 4 && std::find(g_charges.begin(), g_charges.end(), entity) != g_charges.end();
}
struct ChargeRules {
    ChargeRules() { cTargetingRules::Register(nullptr, ChargeTest); }
    ~ChargeRules() {
        cTargetingRules::Register(nullptr, nullptr);
        g_charges.clear();
    }
};
} // namespace

TEST_F(CapturePointCoordinatorsTest, EscortGuardsItsNearestChargeOrAttacksTheEnemysOne) {
    script.game.world.SetGameMode(kGameModeEscort, true);
    WeighDestroyersInTheSingleModes();
    const ChargeRules rules;
    HighLvlAIPlayer player(4);
    ASSERT_NE(player.escort, nullptr);
    auto* group = new AiGroup(Ship("g", kDestroyer, 4, {0, 0, 0}));
    player.escort->AddGroup(group);
    CaptureShip* enemyShip = Ship("e", kDestroyer, 0, {0, 0, 4000});
    auto* enemy = new AiGroup(enemyShip);
    player.escort->Update();
    EXPECT_TRUE(group->IsAttacking(enemy)) << "no charge";

    g_charges = {Ship("far", kDestroyer, 5, {-5000, 0, 0}), Ship("near", kDestroyer, 5, {2000, 0, 0})};
    player.escort->Update();
    EXPECT_TRUE(group->IsPatrollingTo({1000, 0, 2000})) << "own charge";

    CaptureShip* target = Ship("target", kDestroyer, 0, {0, 0, 1500});
    g_charges.push_back(target);
    auto* convoy = new AiGroup(target);
    player.escort->Update();
    EXPECT_TRUE(group->IsAttacking(convoy)) << "enemy charge in a group";
    delete convoy;
    player.escort->Update();
    EXPECT_TRUE(group->IsPatrollingTo({0, 0, 1500})) << "enemy charge alone";

    const AiCommand* before = group->Command();
    g_charges.push_back(Ship("neutral", kDestroyer, 8, {0, 0, 100}, 2));
    player.escort->Update();
    EXPECT_EQ(group->Command(), before) << "a third side's charge";
}

// The Capture coordinator's reinforcement for slot 4 (party 1, whose four slots share 1200 points:
// 300 each) against party 0's point X, guarded by a destroyer that one unit of class 31 takes 40
// of. The first delay shrinks from 30 s to 5 s over 120 s of updates: at 20 s it is 25.8 and
// nothing is asked; at 30 s it is 23.75, so the coordinator asks its base for (1 - 0.35) x 300 =
// 195 points against X, called back as "[capture]" and X's id. Two 150-point units fit (the
// second starts below 195); a third would not raise the value enough. The issued request starts
// the delay again: a second one a second later waits.
TEST_F(CapturePointCoordinatorsTest, CaptureAsksItsBaseForTheBudgetOnceTheDelayIsOver) {
    ASSERT_NO_FATAL_FAILURE(LoadReinforcementClasses());
    MVehicleClass* guardClass = GetVehicleClass(30, false);
    MVehicleClass* raiderClass = GetVehicleClass(31, false);
    ASSERT_NE(raiderClass, nullptr);
    GameWorld& world = script.game.world;
    world.SetGameMode(kGameModeIslandCapture4v4, true);
    SGameEntity* x = Point("X", 0, {0, 0, 0});
    CaptureShip* guard = Ship("guard", kDestroyer, 0, {500, 0, 0});
    guard->SetVehicleClass(guardClass);
    Join(guard, EntityType::kGameEntity);
    ClearVehicleVsTable();
    SetVehicleVsValue(raiderClass, 0, guardClass, 0, 40.0f);
    SetVehicleVsValue(guardClass, 0, raiderClass, 0, 0.0f);
    auto* base = new SpawnPoint();
    base->party = 1;
    base->japanStocks = {{31, 5, 1}};
    script.Adopt(base, "Base", SpawnPoint::kTypeCode, {8000, 0, 0});
    HighLvlAIPlayer player(4);
    auto* capture = static_cast<CaptureCoordinator*>(player.capture);
    for (const float time : {0.0f, 20.0f}) {
        GetWorldClock().worldTime = time;
        capture->Update();
        EXPECT_TRUE(support->Queue().empty()) << time;
    }
    GetWorldClock().worldTime = 30.0f;
    capture->Update();
    ASSERT_EQ(support->Queue().size(), 1u);
    const MSpawnRequest& request = *support->Queue().front();
    EXPECT_STREQ(request.CallbackText().CStr(), ("[capture]" + std::to_string(x->Id())).c_str());
    EXPECT_EQ(request.Player(), 4);
    ASSERT_EQ(request.Members().size(), 2u);
    EXPECT_EQ(request.Members()[0].Class(), raiderClass);
    support->RemoveRequest(request.Id());
    GetWorldClock().worldTime = 31.0f;
    capture->Update();
    EXPECT_TRUE(support->Queue().empty());
    GetWorldClock().worldTime = 0.0f;
    ClearVehicleVsTable();
    ResetVehicleClasses();
}

// The Defend coordinator's reinforcement for slot 4's point P, pressed by an enemy destroyer (2 of
// strength): the defence needs max(35 x 2, 200) = 200 and may spend 0.35 of the slot's share. Of
// 300 (a total of 2400) that is 105: one 150-point unit, as the first starts below it. Of 1200 (a
// total of 9600) the need of 200 is the smaller: two units (a third would have started below 420).
// One unit takes 1000 of the destroyer (the base lies within the ships' arrival distance of it), so
// the value would bear three: 135, 259 and 382 with the bonus and the repeats.
TEST_F(CapturePointCoordinatorsTest, DefendAsksForTheSmallerOfTheNeedAndItsShare) {
    ASSERT_NO_FATAL_FAILURE(LoadReinforcementClasses());
    MVehicleClass* enemyClass = GetVehicleClass(30, false);
    MVehicleClass* raiderClass = GetVehicleClass(31, false);
    ASSERT_NE(raiderClass, nullptr);
    script.game.world.SetGameMode(kGameModeIslandCapture4v4, true);
    SGameEntity* p = Point("P", 1, {0, 0, 0});
    CaptureShip* enemy = Ship("e", kDestroyer, 0, {0, 0, 3000});
    enemy->SetVehicleClass(enemyClass);
    ClearVehicleVsTable();
    SetVehicleVsValue(raiderClass, 0, enemyClass, 0, 1000.0f);
    SetVehicleVsValue(enemyClass, 0, raiderClass, 0, 0.0f);
    auto* base = new SpawnPoint();
    base->party = 1;
    base->japanStocks = {{31, 5, 1}};
    script.Adopt(base, "Base", SpawnPoint::kTypeCode, {0, 0, 4000});
    HighLvlAIPlayer player(4);
    auto* defend = static_cast<DefendCoordinator*>(player.defend);
    defend->AddGroup(new AiGroup(p));
    const struct {
        float total;
        size_t units;
    } cases[] = {{2400.0f, 1}, {9600.0f, 2}};
    for (const auto& c : cases) {
        MSupportManager::SetSupportPointTotal(c.total);
        defend->Update();
        ASSERT_EQ(support->Queue().size(), 1u) << c.total;
        const MSpawnRequest& request = *support->Queue().front();
        EXPECT_STREQ(request.CallbackText().CStr(), ("[defend]" + std::to_string(p->Id())).c_str());
        EXPECT_EQ(request.Members().size(), c.units) << c.total;
        support->RemoveRequest(request.Id());
    }
    ClearVehicleVsTable();
    ResetVehicleClasses();
}
