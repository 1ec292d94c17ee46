// The rocket attack command over a scene set by hand: which state each plane of a squadron flies
// as the target comes into range and the attack run is ordered or called off, the release of
// rockets in the aim state, and the break-away with its evasion manoeuvre.
#include "units/air/bot/PilotBotFixture.h"

#include "core/link/LinkRegistry.h"
#include "core/math/BoundingBox.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/RocketCmd.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ShipTarget : public SEntity {
public:
    explicit ShipTarget(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

// Counts the rockets fired; the flight time is the range over 300 m/s.
class CountingLauncher : public RocketWeapon {
public:
    float FlightTime(float range) const override { return range / 300.0f; }
    void Launch(SEntity* target, const cVector3&, float) override {
        ++fired;
        lastTarget = target;
    }
    int32_t fired = 0;
    SEntity* lastTarget = nullptr;
};

class RocketCmdTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        params.attackDist = 1500.0f;
        params.maxFireDistance = 1000.0f;
        params.minFireDistance = 300.0f;
        params.maxSpeed = 150.0f;
        params.goAwayDistance = 1200.0f;
        params.fireAngle = 0.05f;
    }

    MPlane* AddFighter(const cVector3& at) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        plane->active = true;
        planes.push_back(std::move(plane));
        Place(planes.back().get(), at, 0.0f, 0.0f);
        return planes.back().get();
    }
    // The plane at the point, its nose along the compass heading and pitched by the angle.
    static void Place(MPlane* plane, const cVector3& at, float heading, float pitch) {
        cMatrix4 m;
        MatrixFromAngles(m, at, {heading, pitch, 0.0f}, {1.0f, 1.0f, 1.0f});
        plane->SetLocalMatrix(m);
    }
    MPlaneSquadron& MakeSquadron(int32_t n, int32_t attackRun) {
        squadron = std::make_unique<MPlaneSquadron>();
        squadron->SetPlaneClass(cls.Get());
        for (int32_t i = 0; i < n; ++i)
            EXPECT_TRUE(squadron->AddPlane(AddFighter({20.0f * static_cast<float>(i), 500.0f, 0.0f}), i));
        squadron->attackMode = attackRun;
        squadron->reloadEnabled = false;
        return *squadron;
    }
    // One update long enough for the range test to run.
    static void Tick(RocketCmd& command) { command.Update(1.0f); }

    cRefPtr<MPlaneClass> cls;
    RocketAttackParams params;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::unique_ptr<MPlaneSquadron> squadron;
};

} // namespace

TEST_F(RocketCmdTest, TheLeaderFliesToTheTargetWhileTheOthersFollowUntilItIsInRange) {
    MPlaneSquadron& wing = MakeSquadron(2, 1);
    ShipTarget ship({0.0f, 0.0f, 5000.0f});
    RocketCmd lead(wing.PlaneAt(0), &wing, &ship, params);
    RocketCmd follower(wing.PlaneAt(1), &wing, &ship, params);
    EXPECT_STREQ(lead.CurrentStateName(), RocketCmd::kMoveTo);
    EXPECT_STREQ(follower.CurrentStateName(), RocketCmd::kFollow);
    EXPECT_EQ(follower.GetLeaderDistance(), 100.0f);
    EXPECT_EQ(lead.GetLeaderDistance(), -1.0f);
    EXPECT_EQ(lead.CommandType(), 9);
    EXPECT_STREQ(lead.GetClassName(), "Rocket");
    Tick(lead);
    Tick(follower);
    EXPECT_STREQ(lead.CurrentStateName(), RocketCmd::kMoveTo);
    EXPECT_STREQ(follower.CurrentStateName(), RocketCmd::kFollow);
    // The leader heads for the ship, due north.
    EXPECT_EQ(lead.controls.lateralMode, 2);
    EXPECT_NEAR(lead.controls.desiredHeading, 0.0f, 1e-4f);
    // Within AttackDist horizontally both attack.
    Place(wing.PlaneAt(0), {0.0f, 500.0f, 3600.0f}, 0.0f, 0.0f);
    Place(wing.PlaneAt(1), {20.0f, 500.0f, 3600.0f}, 0.0f, 0.0f);
    Tick(lead);
    Tick(follower);
    EXPECT_STREQ(lead.CurrentStateName(), RocketCmd::kGoTowards);
    EXPECT_STREQ(follower.CurrentStateName(), RocketCmd::kGoTowards);
    // Going towards the target draws the approach speed: 0.8 to 1.1 times the travel speed.
    EXPECT_GE(lead.Controller().approachSpeed, 0.8f * params.travelSpeed);
    EXPECT_LE(lead.Controller().approachSpeed, 1.1f * params.travelSpeed);
}

TEST_F(RocketCmdTest, TheAttackRunLevelDecidesBetweenWaitingAttackingAndTheAttackRun) {
    const struct {
        int32_t level;
        float distance;
        const char* state;
    } cases[] = {
        {0, 1400.0f, RocketCmd::kPrepare},   // in range, no attack run yet: wait
        {1, 1400.0f, RocketCmd::kGoTowards}, // in range and engaged
        {1, 3000.0f, RocketCmd::kMoveTo},    // out of range, not ordered: fly on
        {2, 3000.0f, RocketCmd::kAttackRun}, // ordered: attack from any range
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlaneSquadron& wing = MakeSquadron(1, c.level);
        ShipTarget ship({0.0f, 0.0f, c.distance});
        RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
        Tick(command);
        EXPECT_STREQ(command.CurrentStateName(), c.state) << c.level << " at " << c.distance;
        // Calling the run off sends an attacking plane back to wait.
        if (std::string(c.state) != RocketCmd::kMoveTo) {
            wing.attackMode = 0;
            Tick(command);
            EXPECT_STREQ(command.CurrentStateName(), c.distance < 1500.0f ? RocketCmd::kPrepare : RocketCmd::kMoveTo);
        }
    }
    // The attack run turns into the approach once the target comes into range.
    planes.clear();
    MPlaneSquadron& wing = MakeSquadron(1, 2);
    ShipTarget ship({0.0f, 0.0f, 3000.0f});
    RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
    Tick(command);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kAttackRun);
    EXPECT_FLOAT_EQ(command.controls.power.target, 0.98f);
    Place(wing.PlaneAt(0), {0.0f, 500.0f, 1600.0f}, 0.0f, 0.0f);
    Tick(command);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kGoTowards);
}

TEST_F(RocketCmdTest, OnceInRangeThePlaneKeepsAttackingUntil100MetresBeyondTheAttackDistance) {
    MPlaneSquadron& wing = MakeSquadron(1, 1);
    ShipTarget ship({0.0f, 0.0f, 0.0f});
    RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
    const struct {
        float distance;
        bool engaged;
    } steps[] = {{1600.0f, false}, {1450.0f, true}, {1580.0f, true}, {1620.0f, false}, {1550.0f, false}};
    for (const auto& s : steps) {
        Place(wing.PlaneAt(0), {0.0f, 500.0f, -s.distance}, 0.0f, 0.0f);
        Tick(command);
        EXPECT_EQ(command.Controller().inRange, s.engaged) << s.distance;
        EXPECT_EQ(command.IsAttackState(), s.engaged) << s.distance;
    }
    // A target that is dead is not attacked.
    Place(wing.PlaneAt(0), {0.0f, 500.0f, -1000.0f}, 0.0f, 0.0f);
    Tick(command);
    EXPECT_TRUE(command.Controller().inRange);
    ship.deadMeat = true;
    Tick(command);
    EXPECT_FALSE(command.Controller().inRange);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kMoveTo);
}

TEST_F(RocketCmdTest, RocketsLeaveOnlyAtATargetAheadBetweenTheFireDistancesThenThePlaneBreaksAway) {
    MPlaneSquadron& wing = MakeSquadron(1, 1);
    ShipTarget ship({0.0f, 0.0f, 0.0f});
    CountingLauncher launcher;
    RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
    std::vector<EvasionRequest> evasions;
    command.pushCommand = [&](EvasionRequest request) { evasions.push_back(std::move(request)); };
    command.Controller().currentRocket = &launcher;
    MPlane* plane = wing.PlaneAt(0);
    // Lined up 900 m out, 300 m up, nose on the ship.
    const float pitch = std::atan2(-300.0f, 900.0f);
    Place(plane, {0.0f, 300.0f, -900.0f}, 0.0f, pitch);
    Tick(command);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kGoTowards);
    Tick(command);
    ASSERT_STREQ(command.CurrentStateName(), RocketCmd::kAim);
    EXPECT_EQ(command.GetFiring(), 2);
    for (int32_t i = 0; i < 20; ++i)
        command.Update(0.1f);
    EXPECT_GE(launcher.fired, 1);
    EXPECT_EQ(launcher.lastTarget, &ship);
    EXPECT_NEAR(command.Controller().flightTime, 949.0f / 300.0f, 0.05f);
    // Turned 30 degrees off: the rockets would miss, none leaves.
    const int32_t fired = launcher.fired;
    Place(plane, {0.0f, 300.0f, -900.0f}, 0.5f, pitch);
    for (int32_t i = 0; i < 20; ++i)
        command.Update(0.1f);
    EXPECT_EQ(launcher.fired, fired);
    // Closer than the least fire distance: no rocket, and the plane breaks away.
    Place(plane, {0.0f, 150.0f, -200.0f}, 0.0f, std::atan2(-150.0f, 200.0f));
    command.Update(0.1f);
    command.Update(0.1f);
    EXPECT_EQ(launcher.fired, fired);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kGoAway);
    EXPECT_EQ(command.controls.lateralMode, 1);
    EXPECT_FLOAT_EQ(command.controls.power.target, 1.0f);
    // Right after firing the break-away evades, ended by a condition on the plane.
    ASSERT_FALSE(evasions.empty());
    ASSERT_TRUE(evasions.back().condition);
    EXPECT_EQ(static_cast<BotEntityCondition&>(*evasions.back().condition).Entity(), plane);
    // Far enough away, it comes round again.
    Place(plane, {0.0f, 300.0f, 1300.0f}, 0.0f, 0.0f);
    for (int32_t i = 0; i < 15; ++i)
        command.Update(0.1f);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kGoTowards);
}

TEST_F(RocketCmdTest, APlaneWithoutRocketsLeavesTheAimAtTheNextUpdate) {
    MPlaneSquadron& wing = MakeSquadron(1, 1);
    ShipTarget ship({0.0f, 0.0f, 0.0f});
    CountingLauncher launcher;
    RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
    command.Controller().currentRocket = &launcher;
    Place(wing.PlaneAt(0), {0.0f, 300.0f, -900.0f}, 0.0f, std::atan2(-300.0f, 900.0f));
    Tick(command);
    Tick(command);
    ASSERT_STREQ(command.CurrentStateName(), RocketCmd::kAim);
    command.Controller().currentRocket = nullptr;
    command.Update(0.05f);
    command.Update(0.05f);
    EXPECT_STREQ(command.CurrentStateName(), RocketCmd::kGoAway);
    // A plane without a squadron has no order to check against.
    RocketCmd alone(AddFighter({0.0f, 300.0f, -900.0f}), nullptr, &ship, params);
    EXPECT_EQ(alone.IsOrderValid(), 2);
    EXPECT_EQ(command.IsOrderValid(), 0);
}

TEST_F(RocketCmdTest, OnAPilotsStackTheBreakAwayPushesItsEvasionOverTheAttack) {
    MPlaneSquadron& wing = MakeSquadron(1, 1);
    ShipTarget ship({0.0f, 0.0f, 0.0f});
    CountingLauncher launcher;
    MPlane* plane = wing.PlaneAt(0);
    MPilotBot bot(plane);
    auto owned = std::make_unique<RocketCmd>(plane, &wing, &ship, params);
    RocketCmd& command = *owned;
    bot.AppendCommand(std::move(owned));
    command.Controller().currentRocket = &launcher;
    const float pitch = std::atan2(-300.0f, 900.0f);
    Place(plane, {0.0f, 300.0f, -900.0f}, 0.0f, pitch);
    Tick(command);
    Tick(command);
    for (int32_t i = 0; i < 20; ++i)
        command.Update(0.1f);
    ASSERT_GE(launcher.fired, 1);
    Place(plane, {0.0f, 150.0f, -200.0f}, 0.0f, std::atan2(-150.0f, 200.0f));
    command.Update(0.1f);
    command.Update(0.1f);
    ASSERT_STREQ(command.CurrentStateName(), RocketCmd::kGoAway);
    // On entry and, its time counter run down, at the first check: each goes on top.
    ASSERT_GE(bot.CommandCount(), 2);
    PilotBotCmd* evasion = bot.TopCommand();
    EXPECT_TRUE(evasion->IsManoeuvre());
    const std::string name = evasion->GetName();
    EXPECT_TRUE(name == "tightturn" || name == "flikflak") << name;
    auto* conditioned = dynamic_cast<ConditionedCmd*>(evasion);
    ASSERT_NE(conditioned, nullptr);
    EXPECT_EQ(static_cast<BotEntityCondition*>(conditioned->Condition())->Entity(), plane);
    EXPECT_EQ(bot.CommandAt(bot.CommandCount() - 1), &command);
}

namespace {

// A ship the network knows, at sea level: what a "rocket" order may target.
class NetShip : public ShipTarget {
public:
    using ShipTarget::ShipTarget;
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || ShipTarget::IsType(code); }
};

// The planes carry real rocket platforms of a small class table.
class PlaneRocketAttackTest : public PilotBotTest {
protected:
    void TearDown() override {
        loadout.reset();
        PilotBotTest::TearDown();
    }
    cGameScript game;
    std::unique_ptr<PlaneLoadout> loadout = std::make_unique<PlaneLoadout>(game);
};

// The flight values of the demo's 5-inch rocket.
void SetUpDemoRocket(MRocketClass& rockets) {
    rockets.v0 = 60.0f;
    rockets.vMax = 420.0f;
    rockets.acceleration = 200.0f;
    rockets.ignitionDelay = 0.3f;
    rockets.flyTime = 8.0f;
}

} // namespace

TEST_F(PlaneRocketAttackTest, AFighterUnderItsPilotFliesTheAttackAndItsRocketsLeaveForTheShip) {
    MRocketClass& rockets = *loadout->Rockets();
    SetUpDemoRocket(rockets);
    NetShip ship({0.0f, 0.0f, 3500.0f});
    WorldOperator world;
    MPlane* plane = AddFighter({0.0f, 600.0f, 0.0f});
    MBombPlatformEntity* platform = loadout->Mount(*plane, PlaneLoadout::kRockets, 4);
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(plane->FindRocket(true, false), platform);
    EXPECT_EQ(plane->FindRocket(false, false), nullptr);
    EXPECT_EQ(plane->FindRocket(true, true), nullptr);
    EXPECT_EQ(plane->GetRocketCount(), 4);
    // Only the rockets need the world: they are its roots.
    plane->world = &world;
    MakeSquadron({plane}, nullptr);
    squadron->attackMode = 2;
    squadron->GameUnit()->SetCommand(&g_orderKinds.rocket, OrderTarget(&ship, {}));

    std::set<std::string> states;
    MRocket* first = nullptr;
    for (int32_t i = 0; i < 1200 && !first; ++i) {
        plane->Step(kStep);
        plane->LateStep(kStep);
        if (auto* command = dynamic_cast<RocketCmd*>(plane->PilotBot()->TopCommand()))
            states.insert(command->CurrentStateName());
        for (SEntity* entity = world.FirstEntity(); entity && !first; entity = entity->nextInWorld)
            first = MRocket::FromEntity(entity);
    }
    ASSERT_NE(first, nullptr) << "no rocket left the plane";
    for (const char* state : {RocketCmd::kAttackRun, RocketCmd::kGoTowards, RocketCmd::kAim})
        EXPECT_EQ(states.count(state), 1u) << state;
    EXPECT_EQ(platform->GetTotalAmmo(), 3);
    EXPECT_EQ(plane->GetRocketCount(), 3);
    // It leaves from the plane, faster than the plane, steering for the ship.
    EXPECT_LT((first->GetWorldPosition() - plane->GetWorldPosition()).Length(), 20.0f);
    EXPECT_GT(first->GetSpeed(), plane->GetSpeed() + 50.0f);
    EXPECT_EQ(first->TargetEntity(), &ship);
    EXPECT_GT(first->TargetStrength(), 0.0f);
    EXPECT_EQ(first->part.OwnerNetId(), plane->Id());
    EXPECT_EQ(first->party, plane->party);
    // The rest follow on the same run or the next.
    for (int32_t i = 0; i < 2400 && plane->GetRocketCount() > 0; ++i) {
        plane->Step(kStep);
        plane->LateStep(kStep);
    }
    EXPECT_EQ(plane->GetRocketCount(), 0);
    int32_t flying = 0;
    for (SEntity* entity = world.FirstEntity(); entity; entity = entity->nextInWorld)
        flying += MRocket::FromEntity(entity) ? 1 : 0;
    EXPECT_EQ(flying, 4);
    plane->world = nullptr;
}

TEST_F(PlaneRocketAttackTest, TheReleaseMakesNoRocketWithoutAClassOrAWorld) {
    MRocketClass& rockets = *loadout->Rockets();
    rockets.v0 = 60.0f;
    MPlane* plane = AddFighter({0.0f, 600.0f, 0.0f});
    // A platform whose class drops no rockets carries none to release.
    MBombPlatformEntity* bare = loadout->Mount(*plane, PlaneLoadout::kRockets, 2);
    ASSERT_NE(bare, nullptr);
    WorldOperator world;
    MPlane* classless = AddFighter({0.0f, 600.0f, 100.0f});
    MBombPlatformEntity* none = loadout->Mount(*classless, 99, 2);
    EXPECT_EQ(none, nullptr);
    classless->world = &world;
    EXPECT_FALSE(classless->DropAll());
    // Without a world the rocket is not made and stays in the stock.
    ASSERT_TRUE(plane->DropAll());
    EXPECT_EQ(bare->GetTotalAmmo(), 2);
    EXPECT_EQ(world.EntityCount(), 0);
    // A target deleted between the aim and the release leaves the rocket without one.
    plane->world = &world;
    {
        ShipTarget gone({0.0f, 0.0f, 1000.0f});
        bare->AimNext(&gone, {}, 0.1f);
        GetLinkRegistry()->NotifyDeleted(&gone);
    }
    EXPECT_EQ(bare->NextTarget(), nullptr);
    ASSERT_TRUE(plane->DropAll());
    EXPECT_EQ(bare->GetTotalAmmo(), 1);
    ASSERT_EQ(world.EntityCount(), 1);
    EXPECT_EQ(MRocket::FromEntity(world.FirstEntity())->TargetEntity(), nullptr);
    plane->world = nullptr;
    classless->world = nullptr;
}

namespace {

// The ship's hull as the game's grid holds it: a box in the ship's frame (a ship that stays where
// it was put, unturned) that a segment enters.
class HullBox : public cGridShape {
public:
    explicit HullBox(const cVector3& shipAt) : shipAt(shipAt) {}
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        cVector3 entry;
        if (!SegmentBoxEntry(entry, boxMin + shipAt, boxMax + shipAt, start, end)) return false;
        hit.hitPoint = entry;
        return true;
    }

private:
    cVector3 shipAt;
};

// Holds an item in the game's grid and the world step on this thread for one test.
class GridAndStepGuard {
public:
    explicit GridAndStepGuard(cSpatialGridItem& item) : item(item) {
        GetSpatialGrid()->Insert(&item, nullptr, false);
        GetWorldClock().multiThreaded = false;
    }
    ~GridAndStepGuard() {
        GetSpatialGrid()->Remove(&item);
        GetWorldClock().multiThreaded = true;
    }

private:
    cSpatialGridItem& item;
};

// A ship that takes every hit the hit pass brings it.
class StruckShip : public NetShip {
public:
    using NetShip::NetShip;
    bool HandleHit(HitRecord&) override {
        ++hits;
        return true;
    }
    int32_t hits = 0;
};

} // namespace

TEST_F(PlaneRocketAttackTest, ARocketTheWorldStepsIgnitesSpeedsUpSteersOntoItsShipAndBurstsThere) {
    MRocketClass& rockets = *loadout->Rockets();
    SetUpDemoRocket(rockets);
    rockets.hasBlast = true;
    rockets.blastRange = 15.0f;
    rockets.blastDamageMin = rockets.blastDamageMax = 100.0f;
    // The ship lies 40 m beside the line of the plane's nose: only the guidance brings a rocket there.
    const cVector3 shipAt{40.0f, 0.0f, 1500.0f};
    StruckShip ship(shipAt);
    HullBox hull(shipAt);
    hull.SetBox({-5.0f, -2.0f, -30.0f}, {5.0f, 8.0f, 30.0f});
    cSpatialGridItem item(&ship);
    item.AddShape(&hull);
    item.SetLocalBoxFromShapes();
    GridAndStepGuard guard(item);

    // With a guidance strength, and without any.
    const struct {
        float strength;
        int32_t kind;
        int32_t hits;
    } cases[] = {{1.0f, ProjectileImpactKind::kUnit, 1}, {0.0f, ProjectileImpactKind::kWater, 0}};
    for (const auto& c : cases) {
        WorldOperator world;
        MPlane* plane = AddFighter({0.0f, 300.0f, 0.0f}, 0.0f, -0.2f);
        MBombPlatformEntity* rack = loadout->Mount(*plane, PlaneLoadout::kRockets, 1);
        ASSERT_NE(rack, nullptr);
        rack->AimNext(&ship, {}, c.strength);
        plane->world = &world;
        plane->ForceRelease();
        plane->BombingStep(kStep);
        MRocket* rocket = world.FirstEntity() ? MRocket::FromEntity(world.FirstEntity()) : nullptr;
        ASSERT_NE(rocket, nullptr);
        ASSERT_EQ(rocket->GetUpdateCallback()->Owner(), rocket);
        AddPendingUpdateNodes();

        float fastest = 0.0f;
        float lowest = rocket->GetWorldPosition().y;
        int32_t steps = 0;
        for (; steps < 200 && !rocket->removalPending; ++steps) {
            RunStepPasses();
            fastest = std::max(fastest, rocket->GetSpeed());
            lowest = std::min(lowest, rocket->GetWorldPosition().y);
        }
        ASSERT_TRUE(rocket->removalPending) << c.strength;
        EXPECT_TRUE(rocket->Ignited());
        EXPECT_TRUE(rocket->ended);
        EXPECT_NEAR(fastest, 420.0f, 30.0f) << "up to its top speed";
        // About 1.5 km at the rockets' speeds: some five seconds.
        EXPECT_GT(steps, 60);
        EXPECT_LT(steps, 120);
        EXPECT_EQ(rocket->impactKind, c.kind) << c.strength;
        const cVector3 at = rocket->impactPoint;
        if (c.hits) {
            EXPECT_NEAR(at.x, 40.0f, 5.5f);
            EXPECT_NEAR(at.z, 1500.0f, 31.0f);
            EXPECT_GE(at.y, -2.0f);
        } else {
            EXPECT_NEAR(at.x, 0.0f, 3.0f) << "the unguided rocket keeps its line";
            EXPECT_NEAR(at.y, 0.0f, 0.01f);
            EXPECT_GT(lowest, -0.01f);
        }
        const int32_t before = ship.hits;
        SEntity::ProcessHits();
        EXPECT_EQ(ship.hits - before, c.hits) << c.strength;
        plane->world = nullptr;
    }
}

namespace {

// A ship that answers one kind besides the ship group.
class KindOfShip : public SEntity {
public:
    KindOfShip(int32_t kind, bool ship) : kind(kind), ship(ship) {}
    bool IsType(int32_t code) const override {
        return code == 0 || (ship && code == EntityType::kShip) || (kind != 0 && code == kind);
    }

private:
    int32_t kind;
    bool ship;
};

} // namespace

// Carriers and battleships are the far class, cruisers and cargo ships the middle one, every
// other ship and anything that is no ship the near one.
TEST(StrikeTargetClassTest, ShipKindsPickTheFiringDistanceClass) {
    struct Case {
        int32_t kind;
        bool ship;
        int32_t expected;
    };
    const Case cases[] = {{9, true, 0}, {13, true, 0}, {11, true, 1}, {10, true, 1}, {7, true, 2},
                          {8, true, 2}, {0, true, 2},  {9, false, 2}, {69, false, 2}};
    for (const Case& c : cases) {
        KindOfShip target(c.kind, c.ship);
        EXPECT_EQ(GetStrikeTargetClass(&target), c.expected) << c.kind << " " << c.ship;
    }
    EXPECT_EQ(GetStrikeTargetClass(nullptr), 2);
}

TEST_F(RocketCmdTest, TheAimBeginsWithTheNoseWithin35DegreesAndTheTargetWithinTheFireDistancePlusTwoSecondsOfTopSpeed) {
    // 300 m up; fire distance 1000 + 2 x 150 m/s: the aim begins inside 1300 m (straight line).
    const struct {
        float behind;
        float heading;
        const char* state;
    } rows[] = {
        {1200.0f, 0.0f, RocketCmd::kAim},        // 1236.9 m
        {1200.0f, 0.6f, RocketCmd::kAim},        // 34.4 degrees off
        {1200.0f, -0.6f, RocketCmd::kAim},
        {1200.0f, 0.63f, RocketCmd::kGoTowards}, // 36.1 degrees off
        {1200.0f, -0.63f, RocketCmd::kGoTowards},
        {1280.0f, 0.0f, RocketCmd::kGoTowards},  // 1314.7 m
    };
    for (const auto& row : rows) {
        MPlaneSquadron& wing = MakeSquadron(1, 1);
        ShipTarget ship({0.0f, 0.0f, 0.0f});
        CountingLauncher launcher;
        RocketCmd command(wing.PlaneAt(0), &wing, &ship, params);
        command.Controller().currentRocket = &launcher;
        Place(wing.PlaneAt(0), {0.0f, 300.0f, -row.behind}, row.heading, 0.0f);
        Tick(command);
        ASSERT_STREQ(command.CurrentStateName(), RocketCmd::kGoTowards);
        Tick(command);
        EXPECT_STREQ(command.CurrentStateName(), row.state) << row.behind << " " << row.heading;
        squadron.reset();
        planes.clear();
    }
}
