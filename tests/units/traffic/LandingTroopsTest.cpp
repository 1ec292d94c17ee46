// The landing troops: the troop types' reading, the waves (the pick by weight, rows on the deck,
// hostile row sizes), the members' states (defenders coming back, the fade after an abandon), the
// fake explosions' kills, blast and gunfire hits on the figures, the manager's groups per lane, area
// end zones and vehicle types.
#include "units/traffic/LandingTroops.h"

#include "core/random/RandomThreads.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/VehicleModel.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/Soldier.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/TrafficTestWorld.h"
#include "world/paths/PathBase.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Class 1: one kind of attackers (Rifleman, 4 of them, rows of 1 or 2) and one of defenders
// (Sentry, 3); class 2 only attackers.
const char* const kTroops =
    "LandingTroopClass = {\n"
    "  [1] = {Speed = 2, MaxDeflection = 4, RunMinTime = 1, RunMaxTime = 2, FireMinTime = 1, FireMaxTime = 2,\n"
    "         DieChance = 1, Classes = {\n"
    "    {Type = 'Soldier', ClassName = 'Rifleman', Weight = 1, MaxEntity = 4, Damage = 5,\n"
    "     AnimRun = {'run'}, AnimDie = {'die', 'fall'}},\n"
    "    {Type = 'Soldier', ClassName = 'Sentry', Weight = 1, MaxEntity = 3, Defence = true, AnimDie = {'die'}}}},\n"
    "  [2] = {Speed = 2, Classes = {{Type = 'Soldier', ClassName = 'Rifleman', Weight = 1, MaxEntity = 2}}},\n"
    "}\n";

class LandingTroopsTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        ASSERT_TRUE(script.Run(kTroops));
        for (int32_t troopClass : {1, 2}) {
            cRefPtr<MLandingShipClass>& cls = classes[troopClass];
            cls.Attach(new MLandingShipClass());
            cls->length = 40.0f;
            cls->width = 8.0f;
            cls->landingTroopType = troopClass;
            // The deck from (-4, 0, -10) to (4, 0, 10).
            cls->debarkationPoints = {{-4.0f, 0.0f, -10.0f}, {4.0f, 0.0f, 10.0f}};
        }
        // Up the beach from z 20 to 60, the end line across at z 80, the defenders' way down from
        // z 120 to 70.
        lanePath = &Path({{0, 0, 20}, {0, 0, 40}, {0, 0, 60}});
        endZone = &Path({{-20, 0, 80}, {0, 0, 80}, {20, 0, 80}});
        enemyPath = &Path({{0, 0, 120}, {0, 0, 95}, {0, 0, 70}});
        lane = {lanePath, endZone, enemyPath, nullptr};
        // The world owns the point.
        point = new LandingPoint();
        point->landingPaths = {lane};
        point->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
        SeedRandom(0, 5);
    }
    MLandingShip& Ship(int32_t troopClass) {
        auto* ship = new MLandingShip();
        ship->SetVehicleClass(classes[troopClass].Get());
        ship->party = 1;
        ship->maxHP = 100.0f;
        ship->hp = 100.0f;
        ship->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
        return *ship;
    }
    cScriptValue Entry(const char* text) {
        EXPECT_TRUE(script.Run(std::string("T = ") + text));
        return script.Context().Globals().Field("T");
    }
    LandingTroops& Arrive(MLandingShip& ship) {
        manager->OnLandingShipArrived(point, nullptr, &ship);
        LandingTroops* group = manager->FindLanding(TrafficManager::LaneKey(point->landingPaths[0]));
        EXPECT_NE(group, nullptr);
        return *group;
    }
    static std::map<std::string, int> TypesOf(const LandingTroops::MemberList& list) {
        std::map<std::string, int> names;
        for (const auto& m : list)
            ++names[m.type->classRecord->Name().CStr()];
        return names;
    }
    // A view with the camera at the origin that lets every flash and kill happen.
    static sSceneObjectView Near() {
        sSceneObjectView near;
        near.hasCamera = true;
        near.sinFov = 1.0f;
        near.fireClipDistance = 1e6f;
        near.clipDistance = 1e6f;
        return near;
    }
    static void PlaceAt(LandingTroops::Member& member, const cVector3& at) {
        member.entity->localMatrix.SetTranslation(at);
        member.entity->InvalidateWorldMatrix();
    }

    std::map<int32_t, cRefPtr<MLandingShipClass>> classes;
    GamePath* lanePath = nullptr;
    GamePath* endZone = nullptr;
    GamePath* enemyPath = nullptr;
    LandingLane lane;
    LandingPoint* point = nullptr;
};

} // namespace

TEST_F(LandingTroopsTest, TroopTypesTakeTheirKeysOrTheDefaultsAndOnlyKnownKinds) {
    auto soldier = ReadLandingTroopType(Entry("{Type = 'soldier', ClassName = 'Rifleman', FakeEffects = {{}, "
                                              "{MinTime = 1, MaxTime = 3, Radius = 6, Weight = 2}},"
                                              " AnimRun = {'run', 'sprint'}, AnimIdle = {}}"));
    ASSERT_NE(soldier, nullptr);
    EXPECT_TRUE(soldier->isSoldier);
    EXPECT_FALSE(soldier->defence);
    EXPECT_EQ(soldier->Category(), LandingTroopType::kAttackers);
    EXPECT_STREQ(soldier->classRecord->Name().CStr(), "Rifleman");
    EXPECT_EQ(soldier->weight, 0.0f);
    EXPECT_EQ(soldier->fireChance, 0.0f);
    EXPECT_EQ(soldier->damage, 5.0f);
    EXPECT_EQ(soldier->minDistance, 5.0f);
    EXPECT_EQ(soldier->maxDistance, 10.0f);
    EXPECT_EQ(soldier->outingDelay, 1.5f);
    EXPECT_EQ(soldier->maxEntity, 20);
    EXPECT_EQ(soldier->minInRow, 1);
    EXPECT_EQ(soldier->maxInRow, 2);
    ASSERT_EQ(soldier->fakeEffects.size(), 2u);
    const FakeExplosion& plain = *soldier->fakeEffects[0];
    EXPECT_EQ(plain.maxTime, 10.0f);
    EXPECT_EQ(plain.minTime, 2.0f);
    EXPECT_EQ(plain.radius, 10.0f);
    EXPECT_EQ(plain.weight, 10.0f);
    EXPECT_EQ(plain.effect.Get(), nullptr);
    EXPECT_EQ(soldier->fakeEffects[1]->radius, 6.0f);
    const auto& anims = static_cast<const SoldierTroopType&>(*soldier);
    ASSERT_EQ(anims.animRun.size(), 2u);
    EXPECT_STREQ(anims.animRun[1].CStr(), "sprint");
    EXPECT_TRUE(anims.animIdle.empty());

    auto defender = ReadLandingTroopType(Entry("{Type = 'SOLDIER', ClassName = 'Sentry', Weight = 2, Defence = true,"
                                               " MaxEntity = 7, MininRow = 3, MaxinRow = 4, FakeEffects = 5}"));
    ASSERT_NE(defender, nullptr);
    EXPECT_EQ(defender->Category(), LandingTroopType::kDefenders);
    EXPECT_EQ(defender->weight, 2.0f);
    EXPECT_EQ(defender->maxEntity, 7);
    EXPECT_EQ(defender->minInRow, 3);
    EXPECT_EQ(defender->maxInRow, 4);
    EXPECT_TRUE(defender->fakeEffects.empty());
    for (const char* other :
         {"{Type = 'Tank', ClassName = 'Rifleman'}", "{ClassName = 'Rifleman'}", "{Type = 'Vehicle', ClassId = 999}"})
        EXPECT_EQ(ReadLandingTroopType(Entry(other)), nullptr) << other;
}

TEST_F(LandingTroopsTest, ANewLandingStartsWithOneDefenderWaveAndASecondShipOfItsClassJoinsIt) {
    MLandingShip& ship = Ship(1);
    LandingTroops& group = Arrive(ship);
    EXPECT_EQ(group.ClassIndex(), 1);
    ASSERT_EQ(group.Types().size(), 2u);
    EXPECT_EQ(point->landingPaths[0].pendingAttackerWaves, 0);
    EXPECT_EQ(point->landingPaths[0].pendingDefenderWaves, 1);
    group.Update(0.0f);
    EXPECT_EQ(group.Members(LandingTroopType::kDefenders).size(), 3u);
    EXPECT_TRUE(group.Members(LandingTroopType::kAttackers).empty());
    EXPECT_EQ(point->landingPaths[0].pendingDefenderWaves, 0);
    // The point's wave: the attackers come.
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), 4u);
    EXPECT_TRUE(manager->IsLandingActive(TrafficManager::LaneKey(point->landingPaths[0])));
    // Every member has an entity of its class, owned by the group.
    for (const auto& m : group.Members(LandingTroopType::kAttackers)) {
        ASSERT_NE(m.entity, nullptr);
        EXPECT_EQ(m.entity->Owner(), &group);
        EXPECT_TRUE(m.entity->IsType(MSoldier::kTypeCode));
    }

    MLandingShip& second = Ship(1);
    EXPECT_EQ(&Arrive(second), &group);
    EXPECT_EQ(group.Ship(), &second);
    EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), 4u);
    EXPECT_EQ(manager->LandingGroupCount(), 1);
    // The ship deleted: the group forgets it (the ships are linked weakly).
    second.Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(group.Ship(), nullptr);
    EXPECT_FALSE(manager->IsLandingActive(TrafficManager::LaneKey(point->landingPaths[0])));
}

TEST_F(LandingTroopsTest, AShipOfAnotherClassFadesTheOldGroupOutAndOnlyTheAskingGroupIsDeleted) {
    LandingTroops& first = Arrive(Ship(1));
    first.Update(0.0f);
    ASSERT_EQ(first.MemberCount(), 3);
    manager->OnLandingShipArrived(point, nullptr, &Ship(2));
    ASSERT_EQ(manager->LandingGroupCount(), 2);
    EXPECT_TRUE(first.Finished());
    EXPECT_EQ(first.Ship(), nullptr);
    for (const auto& m : first.Members(LandingTroopType::kDefenders))
        EXPECT_FLOAT_EQ(m.fade, 0.98f);
    // The lookup still finds the older group first; the newer one ending removes itself only.
    const PathBase* key = TrafficManager::LaneKey(point->landingPaths[0]);
    EXPECT_EQ(manager->FindLanding(key), &first);
    LandingTroops* newer = nullptr;
    for (TrafficItem* item : manager->GetRootItem()->Children())
        if (item != &first) newer = dynamic_cast<LandingTroops*>(item);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->ClassIndex(), 2);
    newer->SetFinished();
    manager->EndLanding(newer, true);
    EXPECT_EQ(manager->LandingGroupCount(), 1);
    EXPECT_EQ(manager->FindLanding(key), &first);
    // The faded group: every member gone within three seconds, then the group.
    for (int step = 0; step < 31 && manager->LandingGroupCount() > 0; ++step)
        manager->Update(0.1f);
    EXPECT_EQ(manager->LandingGroupCount(), 0);
    EXPECT_TRUE(manager->GetRootItem()->Children().empty());
}

TEST_F(LandingTroopsTest, OfTwoAttackerTypesWeighingOneAndThreeTheDrawPicksOneForTheWave) {
    ASSERT_TRUE(script.Run("LandingTroopClass[1].Classes = {\n"
                           "  {Type = 'Soldier', ClassName = 'Rifleman', Weight = 1, MaxEntity = 4},\n"
                           "  {Type = 'Soldier', ClassName = 'Sentry', Weight = 3, MaxEntity = 4}}"));
    MLandingShip& ship = Ship(1);
    int first = 0;
    const int runs = 200;
    for (int i = 0; i < runs; ++i) {
        lane.pendingAttackerWaves = 1;
        lane.pendingDefenderWaves = 0;
        LandingTroops group(root.get(), lane, nullptr, &ship, manager);
        group.SpawnWave();
        const auto names = TypesOf(group.Members(LandingTroopType::kAttackers));
        ASSERT_EQ(names.size(), 1u) << "one wave, one type";
        EXPECT_EQ(names.begin()->second, 4);
        if (names.count("Rifleman")) ++first;
        EXPECT_EQ(lane.pendingAttackerWaves, 0);
    }
    // The draw in [0, 4) falls below 1 a quarter of the time.
    EXPECT_GT(first, runs * 15 / 100);
    EXPECT_LT(first, runs * 35 / 100);
}

TEST_F(LandingTroopsTest, RowsOfUpToThreeStandOnDeckWithTheFirstOfEachRowDeflectedToTheLeft) {
    ASSERT_TRUE(script.Run("LandingTroopClass[1].Classes = {{Type = 'Soldier', ClassName = 'Rifleman', Weight = 1,"
                           " MaxEntity = 12, MininRow = 2, MaxinRow = 3, OutingDelay = 3}}"));
    MLandingShip& ship = Ship(1);
    lane.pendingAttackerWaves = 1;
    LandingTroops group(root.get(), lane, nullptr, &ship, manager);
    group.SpawnWave();
    const auto& list = group.Members(LandingTroopType::kAttackers);
    ASSERT_EQ(list.size(), 12u);
    std::map<int, std::map<int, const LandingTroops::Member*>> rows;
    for (const auto& m : list)
        rows[int(m.row)][int(m.column)] = &m;
    ASSERT_EQ(rows[0].size(), 3u);
    for (const auto& [row, members] : rows) {
        if (row > 0 && row + 1 < int(rows.size())) {
            EXPECT_GE(members.size(), 2u) << row;
            EXPECT_LE(members.size(), 3u) << row;
        }
        for (const auto& [column, m] : members) {
            if (column == 0)
                EXPECT_LE(m->deflection, 0.0f) << row;
            else
                EXPECT_GE(m->deflection, 0.0f) << row << "," << column;
            if (row == 0) {
                EXPECT_LE(m->outingDelay, 3.0f);
                continue;
            }
            // At least a quarter second plus the whole seconds of the one before in its column.
            const LandingTroops::Member* before = rows[row - 1][column];
            ASSERT_NE(before, nullptr);
            EXPECT_GE(m->outingDelay, 0.25f + float(int(before->outingDelay))) << row << "," << column;
        }
    }
    // The deck places: column steps of 8 / 3 from x = -4 + 4 / 3, in the ship's frame (here the
    // world's); every path then runs off the deck and up the lane.
    const LandingTroops::Member& corner = *rows[0][0];
    EXPECT_NEAR(corner.path->GetWorldPoint(0).x, -4.0f + 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(rows[0][2]->path->GetWorldPoint(0).x, -4.0f + 4.0f / 3.0f + 16.0f / 3.0f, 1e-4f);
    // Two deck points, the lane's two further points, then two on the end line (moved off it by
    // up to its spacing, 20 / (12 + 1)).
    EXPECT_EQ(corner.path->GetPointCount(), 6);
    EXPECT_NEAR(corner.path->GetWorldPoint(5).z, 80.0f, 20.0f / 13.0f);
}

TEST_F(LandingTroopsTest, HostileRowSizesMakeSafeRowsOrNoMembersAtAll) {
    MLandingShip& ship = Ship(1);
    const struct {
        const char* rows;
        size_t members;
    } cases[] = {
        // Rows longer than MaxinRow + 1 come out; every column of them has its delay.
        {"MininRow = 3, MaxinRow = 1", 10},
        // A row of 0 is never drawn.
        {"MininRow = 0, MaxinRow = 1", 10},
        {"MininRow = 0, MaxinRow = 0", 0},
        {"MaxinRow = -2", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(std::string("LandingTroopClass[1].Classes = {{Type = 'Soldier', ClassName = "
                                           "'Rifleman', Weight = 1, MaxEntity = 10, ") +
                               c.rows + "}}"));
        lane.pendingAttackerWaves = 1;
        LandingTroops group(root.get(), lane, nullptr, &ship, manager);
        group.SpawnWave();
        EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), c.members) << c.rows;
        for (const auto& m : group.Members(LandingTroopType::kAttackers))
            EXPECT_GE(m.outingDelay, 0.0f);
    }
    ASSERT_TRUE(script.Run("LandingTroopClass[1].Classes = {{Type = 'Soldier', ClassName = 'Rifleman', Weight = 1,"
                           " MaxEntity = 0}}"));
    lane.pendingAttackerWaves = 1;
    LandingTroops none(root.get(), lane, nullptr, &ship, manager);
    none.SpawnWave();
    EXPECT_EQ(none.MemberCount(), 0);
}

TEST_F(LandingTroopsTest, AKilledDefenderComesBackAndAKilledAttackerIsRemoved) {
    MLandingShip& ship = Ship(1);
    LandingTroops& group = Arrive(ship);
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    group.Update(0.0f);
    LandingTroops::Member& defender = group.Members(LandingTroopType::kDefenders).front();
    LandingTroops::Member& attacker = group.Members(LandingTroopType::kAttackers).front();
    MSceneObject* attackerEntity = attacker.entity;
    defender.state = LandingTroops::kRunning;
    attacker.state = LandingTroops::kRunning;
    group.KillMember(defender, 20.0f);
    group.KillMember(attacker, 20.0f);
    EXPECT_EQ(defender.state, LandingTroops::kDying);
    for (int i = 0; i < 199; ++i)
        group.UpdateMembers(0.1f);
    EXPECT_EQ(defender.state, LandingTroops::kDying);
    group.UpdateMembers(0.2f);
    EXPECT_EQ(defender.state, LandingTroops::kAboard);
    EXPECT_EQ(defender.distance, 0.0f);
    EXPECT_GE(defender.outingDelay, 0.0f);
    EXPECT_LE(defender.outingDelay, 1.5f);
    EXPECT_EQ(group.Members(LandingTroopType::kDefenders).size(), 3u);
    EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), 3u);
    EXPECT_TRUE(attackerEntity->removalPending);
}

TEST_F(LandingTroopsTest, OnlyCloseFakeExplosionsNearTheCameraKill) {
    // Any explosion of radius below 8 kills at once (a huge die chance); the others never.
    const struct {
        float radius;
        float eyeDistance;
        bool kills;
    } cases[] = {{7.9f, 0.0f, true}, {8.0f, 0.0f, false}, {7.9f, 2e6f, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run("LandingTroopClass[1].DieChance = 1e9\n"
                               "LandingTroopClass[1].Classes = {{Type = 'Soldier', ClassName = 'Rifleman', Weight = 1,"
                               " MaxEntity = 3, FakeEffects = {{MinTime = 0.5, MaxTime = 0.5, Radius = " +
                               std::to_string(c.radius) + "}}}}"));
        lane.pendingAttackerWaves = 1;
        MLandingShip& ship = Ship(1);
        LandingTroops group(root.get(), lane, nullptr, &ship, manager);
        sSceneObjectView near = Near();
        near.eye = {c.eyeDistance, 0.0f, 0.0f};
        group.PinView(near);
        group.SpawnWave();
        group.CreateMemberEntities();
        for (auto& m : group.Members(LandingTroopType::kAttackers)) {
            m.state = LandingTroops::kRunning;
            m.explosionTimer = 0.0f;
        }
        group.UpdateFakeExplosions(0.1f);
        for (const auto& m : group.Members(LandingTroopType::kAttackers)) {
            EXPECT_EQ(m.state == LandingTroops::kDying, c.kills) << c.radius << " " << c.eyeDistance;
            EXPECT_FLOAT_EQ(m.explosionTimer, 0.5f);
        }
    }
}

TEST_F(LandingTroopsTest, ABlastKillsTheFiguresStrictlyWithinItsRadiusAndTheShipPaysForAttackers) {
    MLandingShip& ship = Ship(1);
    LandingTroops& group = Arrive(ship);
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    group.Update(0.0f);
    auto& attackers = group.Members(LandingTroopType::kAttackers);
    auto& defenders = group.Members(LandingTroopType::kDefenders);
    ASSERT_EQ(attackers.size(), 4u);
    auto a = attackers.begin();
    // From a blast at (0, 0, 50) of radius 10: 10 away survives, 9.9 away dies.
    PlaceAt(*a++, {10.0f, 0.0f, 50.0f});
    PlaceAt(*a++, {0.0f, 9.9f, 50.0f});
    PlaceAt(*a++, {0.0f, 0.0f, 59.0f});
    PlaceAt(*a, {0.0f, 0.0f, 70.0f});
    for (auto& d : defenders)
        PlaceAt(d, {0.0f, 0.0f, 120.0f});
    PlaceAt(defenders.front(), {0.0f, 0.0f, 45.0f});
    // A figure already dying keeps its state and timer.
    group.KillMember(*a, 3.0f);
    manager->HitSoldiersInSphere({0.0f, 0.0f, 50.0f}, 10.0f);
    std::vector<int32_t> states;
    for (const auto& m : attackers)
        states.push_back(m.state);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 3, 3, 3}));
    EXPECT_FLOAT_EQ(attackers.back().timer, 3.0f);
    EXPECT_FLOAT_EQ(attackers.front().timer, 0.0f + attackers.front().timer);
    EXPECT_EQ(defenders.front().state, LandingTroops::kDying);
    EXPECT_FLOAT_EQ(defenders.front().timer, 20.0f);
    // Two attackers of damage 5 each; the defender costs the ship nothing.
    EXPECT_FLOAT_EQ(ship.hp, 90.0f);
    // Far from every lane's box nothing is looked at.
    manager->HitSoldiersInSphere({0.0f, 0.0f, 5000.0f}, 10.0f);
    EXPECT_EQ(attackers.front().state, LandingTroops::kAboard);
}

TEST_F(LandingTroopsTest, ARoundKillsOnlyTheFirstFigureItPassesInGroupListAndFigureOrder) {
    LandingTroops& group = Arrive(Ship(1));
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    group.Update(0.0f);
    auto& attackers = group.Members(LandingTroopType::kAttackers);
    auto& defenders = group.Members(LandingTroopType::kDefenders);
    // A crowd on the line x = 0 at z 30 .. 60, defenders too.
    float z = 30.0f;
    for (auto& m : attackers)
        PlaceAt(m, {1.9f, 0.0f, z += 5.0f});
    for (auto& m : defenders)
        PlaceAt(m, {0.0f, 0.0f, z += 5.0f});
    TrafficManager::HitSegments path;
    path.start[0] = {0.0f, 0.0f, 0.0f};
    path.end[0] = {0.0f, 0.0f, 20.0f};
    path.start[1] = {0.0f, 0.0f, 20.0f};
    path.end[1] = {0.0f, 0.0f, 100.0f};
    path.count = 2;
    manager->HitSoldiersAlongSegments(path);
    int dying = 0;
    for (const auto* list : {&attackers, &defenders})
        for (const auto& m : *list)
            dying += m.state == LandingTroops::kDying;
    EXPECT_EQ(dying, 1);
    EXPECT_EQ(attackers.front().state, LandingTroops::kDying) << "the first attacker, 1.9 off the path";
    // Counts beyond the list are clamped; none kills nobody.
    path.count = 0;
    manager->HitSoldiersAlongSegments(path);
    path.count = 99;
    for (int s = 2; s < TrafficManager::kMaxHitSegments; ++s)
        path.start[s] = path.end[s] = {5000.0f, 0.0f, 0.0f};
    manager->HitSoldiersAlongSegments(path);
    dying = 0;
    for (const auto& m : attackers)
        dying += m.state == LandingTroops::kDying;
    EXPECT_EQ(dying, 2);
}

TEST_F(LandingTroopsTest, ALanePathWithoutPointsGetsNoGroup) {
    GamePath& empty = Path({});
    point->landingPaths = {{&empty, endZone, nullptr, nullptr}};
    manager->OnLandingShipArrived(point, nullptr, &Ship(1));
    EXPECT_EQ(manager->LandingGroupCount(), 0);
    EXPECT_TRUE(manager->GetRootItem()->Children().empty());
}

TEST_F(LandingTroopsTest, AnAreaEndZoneTakesItsMembersInRowsFromTheCornerNearestTheLaneAlongTheLongerEdge) {
    // A strip 12 wide (x -6..6) and 9 deep (z 80..89); its first and last corners are 9 apart, so
    // it is an area. The lane ends at (-2, 0, 60): corner 2, (-6, 0, 80), is the nearest; its edge to
    // corner 3 (12 long) carries the rows, the edge to corner 1 (9) stacks them. Spacing (3 + 5) / 2
    // = 4: three places in a row (x -4, 0, 4), two rows (z 82, 86); the seventh member starts over.
    GamePath& areaLane = Path({{-2, 0, 20}, {-2, 0, 40}, {-2, 0, 60}});
    GamePath& area = Path({{6, 0, 89}, {-6, 0, 89}, {-6, 0, 80}, {6, 0, 80}});
    lane = {&areaLane, &area, nullptr, nullptr};
    ASSERT_TRUE(script.Run("LandingTroopClass[1].Classes = {{Type = 'Soldier', ClassName = 'Rifleman', Weight = 1,"
                           " MaxEntity = 7, MinDistance = 3, MaxDistance = 5}}"));
    lane.pendingAttackerWaves = 1;
    MLandingShip& ship = Ship(1);
    LandingTroops group(root.get(), lane, nullptr, &ship, manager);
    group.SpawnWave();
    std::vector<const LandingTroops::Member*> members;
    for (const auto& m : group.Members(LandingTroopType::kAttackers))
        members.push_back(&m);
    const cVector3 places[] = {{-4, 0, 82}, {0, 0, 82}, {4, 0, 82}, {-4, 0, 86}, {0, 0, 86}, {4, 0, 86}, {-4, 0, 82}};
    ASSERT_EQ(members.size(), std::size(places));
    for (size_t k = 0; k < members.size(); ++k) {
        const PathBase& path = *members[k]->path;
        // Two deck points, the lane's two further points, then the place: in making order.
        ASSERT_EQ(path.GetPointCount(), 5) << k;
        const cVector3 end = path.GetWorldPoint(4);
        EXPECT_NEAR(end.x, places[k].x, 1e-4f) << k;
        EXPECT_NEAR(end.z, places[k].z, 1e-4f) << k;
    }
}

TEST_F(LandingTroopsTest, VehiclesJoinTheFirstAttackerWaveAndKeepTheirOwnListAndWave) {
    ASSERT_TRUE(script.Run("VehicleClass = { [35] = {Name = 'units.truck', Type = 'LandVehicle'} }\n"
                           "LandingTroopClass[1].Classes = {\n"
                           "  {Type = 'Vehicle', ClassId = 35, Weight = 1, MaxEntity = 2},\n"
                           "  {Type = 'Soldier', ClassName = 'Rifleman', Weight = 1, MaxEntity = 3}}"));
    // A vehicle is of the vehicles' list whatever its defence flag says.
    auto defending = ReadLandingTroopType(Entry("{Type = 'vehicle', ClassId = 35, Defence = true}"));
    ASSERT_NE(defending, nullptr);
    EXPECT_FALSE(defending->isSoldier);
    EXPECT_EQ(defending->Category(), LandingTroopType::kVehicles);

    MLandingShip& ship = Ship(1);
    lane.pendingAttackerWaves = 1;
    lane.pendingDefenderWaves = 0;
    LandingTroops group(root.get(), lane, nullptr, &ship, manager);
    ASSERT_EQ(group.Types().size(), 2u);
    EXPECT_EQ(dynamic_cast<const SoldierTroopType*>(group.Types()[0].get()), nullptr);
    // No attackers out and one wave owed: the vehicles raise it to two, so both types go.
    group.SpawnWave();
    EXPECT_EQ(group.Members(LandingTroopType::kVehicles).size(), 2u);
    EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), 3u);
    EXPECT_TRUE(group.Members(LandingTroopType::kDefenders).empty());
    EXPECT_EQ(lane.pendingAttackerWaves, 0);
    // A vehicle leaves the deck like an attacker (two deck points first) and is a vehicle model.
    group.CreateMemberEntities();
    for (const auto& m : group.Members(LandingTroopType::kVehicles)) {
        EXPECT_EQ(m.path->GetPointCount(), 6);
        ASSERT_NE(m.entity, nullptr);
        EXPECT_TRUE(m.entity->IsType(SVehicleModel::kTypeCode));
    }
    // The soldiers gone and the vehicles still out, the next wave brings soldiers only; the wave
    // the vehicles raise again stays owed for when they are gone.
    for (auto& m : group.Members(LandingTroopType::kAttackers)) {
        m.state = LandingTroops::kDying;
        m.timer = 0.0f;
    }
    group.UpdateMembers(0.05f);
    ASSERT_TRUE(group.Members(LandingTroopType::kAttackers).empty());
    lane.pendingAttackerWaves = 1;
    group.SpawnWave();
    EXPECT_EQ(group.Members(LandingTroopType::kVehicles).size(), 2u);
    EXPECT_EQ(group.Members(LandingTroopType::kAttackers).size(), 3u);
    EXPECT_EQ(lane.pendingAttackerWaves, 1);
    ResetVehicleClasses();
}

TEST_F(LandingTroopsTest, ABuildingTakenByAPlayerLetsTheTroopsOfItsLandingPointsGo) {
    // Troops of a ship that fought for the old owner; a capture (a player slot) ends their fight.
    LandingTroops& group = Arrive(Ship(1));
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    const PathBase* key = TrafficManager::LaneKey(point->landingPaths[0]);
    ASSERT_TRUE(manager->IsLandingActive(key));
    world().SlotRecord(0)->party = 0;
    auto* building = new MCommandBuilding();
    building->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
    // The building asks the traffic about the troops of its points.
    EXPECT_FALSE(building->IsLandingTrafficActive());
    building->AddLandingPoint(point);
    EXPECT_TRUE(building->IsLandingTrafficActive());
    // A neutralisation keeps them on the beach.
    building->SetOwnerPlayer(MCommandBuilding::kNeutralPlayer, true);
    EXPECT_TRUE(manager->IsLandingActive(key));
    building->SetOwnerPlayer(0, true);
    EXPECT_FALSE(manager->IsLandingActive(key));
    EXPECT_FALSE(building->IsLandingTrafficActive());
    EXPECT_EQ(group.Ship(), nullptr);
    for (const auto& m : group.Members(LandingTroopType::kAttackers))
        EXPECT_FLOAT_EQ(m.fade, 0.98f);
}

// A member in position fires once its timer has run out, for a burst of FireMinTime to FireMaxTime
// seconds; a class without FireMaxTime (class 2) never fires and its members stay in position. A
// member aboard whose outing delay is exactly 0 walks along without leaving the aboard state.
TEST_F(LandingTroopsTest, InPositionMembersFireOnlyWithAFireTimeAndAZeroOutingDelayWalksAboard) {
    for (const bool fires : {true, false}) {
        SCOPED_TRACE(fires);
        // Class 1 fires for 1 to 2 seconds; class 2 has no fire times.
        LandingTroops& group = Arrive(Ship(fires ? 1 : 2));
        manager->CountLanding(&point->landingPaths[0], 1);
        group.Update(0.0f);
        group.Update(0.0f);
        LandingTroops::MemberList& attackers = group.Members(LandingTroopType::kAttackers);
        ASSERT_GE(attackers.size(), 2u);
        LandingTroops::Member& shooter = attackers.front();
        LandingTroops::Member& walker = *std::next(attackers.begin());
        shooter.state = LandingTroops::kInPosition;
        shooter.timer = 0.15f;
        walker.state = LandingTroops::kAboard;
        walker.outingDelay = 0.0f;
        walker.distance = 1.0f;
        // The timer has not run out yet: nobody fires.
        group.UpdateMembers(0.1f);
        EXPECT_EQ(shooter.state, LandingTroops::kInPosition);
        // Speed 2: 0.2 further along, still aboard.
        EXPECT_EQ(walker.state, LandingTroops::kAboard);
        EXPECT_FLOAT_EQ(walker.distance, 1.2f);
        group.UpdateMembers(0.1f);
        if (fires) {
            EXPECT_EQ(shooter.state, LandingTroops::kFiring);
            EXPECT_GE(shooter.timer, 1.0f);
            EXPECT_LE(shooter.timer, 2.0f);
        } else {
            for (int i = 0; i < 50; ++i)
                group.UpdateMembers(0.1f);
            EXPECT_EQ(shooter.state, LandingTroops::kInPosition);
        }
        EXPECT_EQ(walker.state, LandingTroops::kAboard);
        EXPECT_NEAR(walker.distance, fires ? 1.4f : 11.4f, 1e-4f);
        // The next case's ship lands on the same lane afresh.
        group.SetFinished();
        manager->EndLanding(&group, true);
        ASSERT_EQ(manager->LandingGroupCount(), 0);
    }
}

// The members' steps: a runner past its path's end arrives 0.01 short of it; a burst that ends
// within 5 of the end stands in position, one farther off runs on; a fade falls by a third a
// second; once the ship has gone an attacker whose countdown is under 1 falls, a defender never.
TEST_F(LandingTroopsTest, MembersArriveStandOrRunOnAfterABurstFadeByAThirdAndOnlyAttackersFallWithoutAShip) {
    // Pauses of 3 to 4 seconds, apart from the bursts' 1 to 2.
    ASSERT_TRUE(script.Run("LandingTroopClass[1].RunMinTime = 3; LandingTroopClass[1].RunMaxTime = 4"));
    LandingTroops& group = Arrive(Ship(1));
    manager->CountLanding(&point->landingPaths[0], 1);
    group.Update(0.0f);
    group.Update(0.0f);
    LandingTroops::MemberList& attackers = group.Members(LandingTroopType::kAttackers);
    ASSERT_GE(attackers.size(), 4u);
    auto it = attackers.begin();
    LandingTroops::Member& runner = *it++;
    LandingTroops::Member& nearEnd = *it++;
    LandingTroops::Member& farOff = *it++;
    LandingTroops::Member& fading = *it++;
    LandingTroops::Member& defender = group.Members(LandingTroopType::kDefenders).front();
    // Each member runs its own path.
    const auto lengthOf = [](const LandingTroops::Member& m) { return m.path->GetLastPointDistance(); };
    const float length = lengthOf(runner);
    ASSERT_GT(lengthOf(farOff), 20.0f);
    runner.state = LandingTroops::kRunning;
    runner.distance = length - 0.1f;
    nearEnd.state = LandingTroops::kFiring;
    nearEnd.timer = 0.05f;
    nearEnd.distance = lengthOf(nearEnd) - 4.0f;
    farOff.state = LandingTroops::kFiring;
    farOff.timer = 0.05f;
    farOff.distance = lengthOf(farOff) - 6.0f;
    fading.state = LandingTroops::kInPosition;
    fading.timer = 100.0f;
    fading.fade = 0.5f;
    group.UpdateMembers(0.3f);
    // Speed 2: 0.6 further, past the end.
    EXPECT_EQ(runner.state, LandingTroops::kArriving);
    EXPECT_NEAR(runner.distance, length - 0.01f, 1e-4f);
    EXPECT_EQ(nearEnd.state, LandingTroops::kInPosition);
    EXPECT_EQ(farOff.state, LandingTroops::kRunning);
    // The pause before the next burst, RunMinTime to RunMaxTime.
    EXPECT_GE(farOff.timer, 3.0f);
    EXPECT_LE(farOff.timer, 4.0f);
    EXPECT_NEAR(fading.fade, 0.4f, 1e-5f);

    group.SetShip(nullptr);
    nearEnd.outingDelay = 0.5f;
    defender.state = LandingTroops::kInPosition;
    defender.outingDelay = 0.5f;
    defender.timer = 100.0f;
    group.UpdateMembers(0.01f);
    EXPECT_EQ(nearEnd.state, LandingTroops::kDying);
    EXPECT_GE(nearEnd.timer, 8.0f);
    EXPECT_LE(nearEnd.timer, 14.0f);
    EXPECT_NE(defender.state, LandingTroops::kDying);
    EXPECT_FLOAT_EQ(defender.outingDelay, 0.5f);
}
