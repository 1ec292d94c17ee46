// What the pilot answers the weapons and other threads (the dispersion of released ordnance and of
// the guns, lost targets, the engaged entity published once per step), the take-off the plane asks
// for, how seldom the top command runs while the local player flies the plane, and the vehicle
// avoidance of a command.
#include "units/air/bot/PilotBotFixture.h"

#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/bot/PilotAvoidance.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "units/Bullet.h"
#include "units/weapons/ProjectileSegment.h"
#include "support/EnteredBoxShape.h"
#include "world/SpatialGrid.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A command that engages, loses or follows as it is told and counts its runs.
class ScriptedCmd : public PilotBotCmd {
public:
    explicit ScriptedCmd(MPilotBot* bot) : PilotBotCmd(bot, 0) {}

    bool IsTargetLost() const override { return lost; }
    SEntity* GetEngagedEntity() const override { return engaged; }
    bool DropOrdnance() override {
        ++drops;
        return true;
    }
    void Think() override { ++thinks; }
    void Update(float dt) override {
        ++runs;
        seenAvoidFlags = avoidFlags;
        controls.followedLeader = leader;
        controls.SetRoll(0.5f);
    }

    bool lost = false;
    SEntity* engaged = nullptr;
    SEntity* leader = nullptr;
    int32_t runs = 0;
    int32_t thinks = 0;
    int32_t seenAvoidFlags = -1;
    int32_t drops = 0;
};

} // namespace

class PilotBotQueriesTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        ReleaseBotClasses();
        // Every multiplier of its own, so that a wrong pick shows.
        ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {TorpThrowMul = 0.3, DepthChargeThrowMul = 0.4,"
                                   " StrikeThrowMul = 0.5, LevelBombThrowMul = 0.6, DiveBombThrowMul = 0.7,"
                                   " AimBulletThrowMul = 0.8}}}"),
                  0);
        LoadRobotsFrom(context.Globals().Field("Robots"));
    }
    void TearDown() override {
        for (auto& plane : planes)
            if (plane) plane->LeaveWorldList();
        planes.clear();
        squadron.reset();
        ReleaseBotClasses();
        PilotBotTest::TearDown();
    }
    // The own fighter at (0, 500, 0) flying north at 120 m/s and a hostile one at `at` on
    // `heading`, both in the world, with the own pilot's lists refreshed.
    std::pair<MPlane*, MPlane*> MeetHostile(const cVector3& at, float heading) {
        MPlane* own = AddFighter({0.0f, 500.0f, 0.0f});
        MPlane* other = AddFighter(at, heading);
        other->party = 1;
        for (MPlane* plane : {own, other})
            plane->AddToScene(nullptr, &world, plane->localMatrix);
        own->PilotBot()->Awareness().RefreshLists();
        return {own, other};
    }
    ScriptedCmd* Push(MPilotBot& bot) {
        auto command = std::make_unique<ScriptedCmd>(&bot);
        ScriptedCmd* raw = command.get();
        bot.PushCommand(std::move(command));
        return raw;
    }
    // One decision: two world steps, each with the state buffers turned over as the world does.
    void Decide(MPilotBot& bot) {
        for (int32_t i = 0; i < 2; ++i) {
            flip.Next();
            bot.Update(kStep);
        }
    }

    StateBufferFlip flip;
    WorldOperator world;
};

TEST_F(PilotBotQueriesTest, ReleasedOrdnanceSpreadsByItsTypeAndTheGunsByTheAimValue) {
    MPlane* fighter = AddFighter({0.0f, 1500.0f, 0.0f});
    std::unique_ptr<MPlane> bomber = CreatePlaneOfKind(VehicleKind::LevelBomber, 0);
    bomber->AttachClass(cls.Get());
    bomber->ReadCreationProperties(nullptr);
    ASSERT_TRUE(bomber->IsType(16));
    const struct {
        int32_t type;
        float fighter, bomber;
    } cases[] = {
        {ProjectileType::kTorpedo, 0.3f, 0.3f},     {ProjectileType::kDepthCharge, 0.4f, 0.4f},
        {ProjectileType::kRocket, 0.5f, 0.5f},      {ProjectileType::kBomb, 0.7f, 0.6f},
        {ProjectileType::kParatrooper, 0.7f, 0.6f},
    };
    for (const auto& c : cases) {
        MBulletClass projectile(0, "probe", c.type);
        projectile.kind = c.type;
        EXPECT_FLOAT_EQ(fighter->PilotBot()->GetThrowMul(&projectile), c.fighter) << c.type;
        EXPECT_FLOAT_EQ(bomber->PilotBot()->GetThrowMul(&projectile), c.bomber) << c.type;
    }
    EXPECT_FLOAT_EQ(fighter->PilotBot()->GetThrowMul(nullptr), 1.0f);
    EXPECT_FLOAT_EQ(fighter->PilotBot()->GetBulletThrowMul(), 0.8f);
    bomber->LeaveWorldList();
}

TEST_F(PilotBotQueriesTest, AnyLostTargetOnTheStackCountsAndTheEngagedEntityIsReadOneStepLater) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* enemy = AddFighter({0.0f, 1500.0f, 800.0f});
    MPilotBot& bot = *plane->PilotBot();
    ScriptedCmd* below = Push(bot);
    Push(bot);
    EXPECT_FALSE(bot.AnyTargetLost());
    below->lost = true;
    EXPECT_TRUE(bot.AnyTargetLost());
    below->lost = false;

    // Keep both on the stack: the lower one refuses to be popped, the top is a figure.
    struct Keep : ScriptedCmd {
        using ScriptedCmd::ScriptedCmd;
        bool IsManoeuvre() const override { return true; }
    };
    bot.ClearCommands();
    auto kept = std::make_unique<Keep>(&bot);
    Keep* top = kept.get();
    bot.PushCommand(std::move(kept));
    top->engaged = enemy;
    EXPECT_EQ(bot.GetEngagedEntity(), nullptr);
    EXPECT_FLOAT_EQ(bot.PublishedClock(), MPilotBot::kInitialClock);
    // The decision falls on the second step and writes that step's record; the step reads the
    // other one, so the entity shows from the next step on, and stays between decisions.
    flip.Next();
    bot.Update(kStep);
    flip.Next();
    bot.Update(kStep);
    ASSERT_EQ(top->runs, 1);
    EXPECT_EQ(bot.GetEngagedEntity(), nullptr);
    flip.Next();
    bot.Update(kStep);
    EXPECT_EQ(bot.GetEngagedEntity(), enemy);
    EXPECT_NEAR(bot.PublishedClock(), MPilotBot::kInitialClock + 0.1f, 1e-4f);
    flip.Next();
    bot.Update(kStep);
    EXPECT_EQ(bot.GetEngagedEntity(), enemy) << "carried over between decisions";
    // Engaging nothing releases it at the next decision.
    top->engaged = nullptr;
    Decide(bot);
    flip.Next();
    bot.Update(kStep);
    EXPECT_EQ(bot.GetEngagedEntity(), nullptr);
}

TEST_F(PilotBotQueriesTest, TheTakeoffTheFlightAsksForGoesOnTopAndEndsClearOfItsSafeAltitude) {
    MPlane* plane = AddFighter({0.0f, 10.0f, 0.0f});
    plane->flight.planestate = PlaneState::kRunway;
    MPilotBot& bot = *plane->PilotBot();
    ScriptedCmd* order = Push(bot);
    bot.PushTakeoff();
    ASSERT_EQ(bot.CommandCount(), 2);
    auto* takeoff = dynamic_cast<TakeoffCmd*>(bot.TopCommand());
    ASSERT_NE(takeoff, nullptr);
    EXPECT_TRUE(takeoff->Prepared());
    EXPECT_TRUE(takeoff->IsManoeuvre());
    EXPECT_EQ(takeoff->CommandType(), PilotCmdType::kTakeoff);
    EXPECT_STREQ(takeoff->GetStateName(), "takeoff/prepare");
    takeoff->Update(0.1f);
    // Brakes on while it gets ready.
    EXPECT_FLOAT_EQ(takeoff->controls.power.target, 0.01f);
    EXPECT_FLOAT_EQ(takeoff->controls.airBrake.target, 1.0f);
    EXPECT_EQ(bot.CommandCount(), 2);
    // Flying over flat ground without a base slot: clear above the 15 m margin, unless it is
    // faster than its take-off speed already.
    plane->flight.planestate = PlaneState::kFlying;
    plane->Dynamics().speed = 0.5f * plane->Class()->GetStallSpeed();
    for (float height : {14.0f, 16.0f}) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, height, 0.0f}));
        plane->flight.heightAboveSurface = height;
        takeoff->Update(0.1f);
        EXPECT_EQ(bot.CommandCount(), height < 15.0f ? 2 : 1) << height;
    }
    EXPECT_EQ(bot.TopCommand(), order);
}

TEST_F(PilotBotQueriesTest, WhileTheLocalPlayerFliesThePlaneItsCommandRunsEveryThreeSecondsUnlessItFollows) {
    GameWorld game;
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* leader = AddFighter({0.0f, 1500.0f, 100.0f});
    MPilotBot& bot = *plane->PilotBot();
    ScriptedCmd* command = Push(bot);
    Decide(bot);
    ASSERT_EQ(command->runs, 1);
    // The local player (a computer player's slot, so the pilot keeps the seat) holds the seat.
    game.SetLocalPlayerSlot(1);
    game.players[1]->computer = true;
    plane->roleOwner[MPilotBot::kPilotSeat] = 1;
    ASSERT_TRUE(MPilotBot::IsFlownByLocalPlayer(plane));
    ASSERT_TRUE(bot.IsSeatComputerControlled(MPilotBot::kPilotSeat));
    plane->ApplyControlRecord();
    const float roll = plane->rollInput;
    plane->rollInput = 0.0f;
    Decide(bot);
    EXPECT_EQ(command->runs, 2);
    // The run wrote no control record for the player's plane.
    plane->ApplyControlRecord();
    EXPECT_FLOAT_EQ(plane->rollInput, 0.0f);
    EXPECT_GT(roll, 0.0f);
    for (int32_t i = 0; i < 29; ++i)
        Decide(bot);
    EXPECT_EQ(command->runs, 2) << "2.9 s after the run";
    for (int32_t i = 0; i < 2; ++i)
        Decide(bot);
    EXPECT_EQ(command->runs, 3) << "3.0 s after it";
    // Close behind a leader the computer flies, the wingman runs at every decision from its next
    // run on.
    command->leader = leader;
    for (int32_t i = 0; i < 40 && command->runs < 4; ++i)
        Decide(bot);
    ASSERT_EQ(command->runs, 4);
    Decide(bot);
    EXPECT_EQ(command->runs, 5);
    Decide(bot);
    EXPECT_EQ(command->runs, 6);
}

// A computer leader's think step takes its squadron out of "keep formation"; a wingman's does
// not, and an attack run lasts until it is ended. While the local player flies the plane only the
// command's update runs, with every avoidance off, so the player's squadron keeps formation.
TEST_F(PilotBotQueriesTest, TheLeadersThinkStepEndsKeepFormationButNeitherAnAttackRunNorAPlayersFormation) {
    GameWorld game;
    MPlane* leader = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wingman = AddFighter({50.0f, 1500.0f, -50.0f});
    MPlaneSquadron& own = MakeSquadron({leader, wingman}, nullptr);
    MPilotBot& leaderBot = *leader->PilotBot();
    MPilotBot& wingmanBot = *wingman->PilotBot();
    ScriptedCmd* lead = Push(leaderBot);
    ScriptedCmd* wing = Push(wingmanBot);
    lead->thinkTimer = wing->thinkTimer = -0.3f;
    own.SetAttackMode(0);
    Decide(wingmanBot);
    EXPECT_EQ(wing->thinks, 1);
    EXPECT_NEAR(wing->thinkTimer, 0.6f, 1e-6f) << "-0.3 + (1.0 - 0.1)";
    EXPECT_EQ(own.AttackMode(), 0) << "a wingman's think step";
    Decide(leaderBot);
    EXPECT_EQ(lead->thinks, 1);
    EXPECT_EQ(lead->seenAvoidFlags, 255);
    EXPECT_EQ(own.AttackMode(), 1);
    // In 12 more decisions (1.2 s) the next think step falls 0.6 s on, the one after at 1.6 s.
    own.SetAttackMode(2);
    for (int32_t i = 0; i < 12; ++i)
        Decide(leaderBot);
    EXPECT_EQ(lead->thinks, 2);
    EXPECT_EQ(own.AttackMode(), 2);
    // The local player takes the leader's seat (a computer player's slot keeps the pilot on it).
    game.SetLocalPlayerSlot(1);
    game.players[1]->computer = true;
    leader->roleOwner[MPilotBot::kPilotSeat] = 1;
    ASSERT_TRUE(MPilotBot::IsFlownByLocalPlayer(leader));
    own.SetAttackMode(0);
    lead->thinkTimer = -0.3f;
    const int32_t runs = lead->runs;
    Decide(leaderBot);
    EXPECT_EQ(lead->runs, runs + 1);
    EXPECT_EQ(lead->thinks, 2);
    EXPECT_EQ(lead->seenAvoidFlags, 0);
    EXPECT_EQ(own.AttackMode(), 0);
}

TEST_F(PilotBotQueriesTest, OnTheGroundTheCommandOnTopGetsOneTakeoffOverItAndAnUnarmedPlaneForgetsItsDrops) {
    struct Case {
        int32_t state;
        bool pushed;
    };
    const Case cases[] = {{PlaneState::kRunway, true},
                          {PlaneState::kRunwayOnPath, true},
                          {PlaneState::kWater, true},
                          {PlaneState::kFlying, false}};
    for (const Case& c : cases) {
        MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
        plane->flight.planestate = c.state;
        MPilotBot& bot = *plane->PilotBot();
        ScriptedCmd* command = Push(bot);
        plane->forcedDrop = 3;
        Decide(bot);
        EXPECT_EQ(command->runs, 1) << c.state;
        // Not armed: the drops are forgotten and no command is offered one.
        EXPECT_EQ(plane->forcedDrop, 0) << c.state;
        EXPECT_EQ(command->drops, 0) << c.state;
        auto* takeoff = dynamic_cast<TakeoffCmd*>(bot.TopCommand());
        ASSERT_EQ(takeoff != nullptr, c.pushed) << c.state;
        if (!takeoff) continue;
        EXPECT_FALSE(takeoff->Prepared());
        EXPECT_EQ(bot.CommandCount(), 2);
        // The take-off itself allows no second one over it.
        Decide(bot);
        EXPECT_EQ(bot.CommandCount(), 2) << c.state;
    }
}

TEST_F(PilotBotQueriesTest, TheControlsSeeAPlayerFlyFromTheCopyOfTheFlagsNoStepWrites) {
    GameWorld game;
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* leader = AddFighter({0.0f, 1500.0f, 100.0f});
    // A flying plane a player could take is not flown by one.
    plane->SetPlayerControllable(true);
    plane->UpdateHudFlags();
    flip.Next();
    EXPECT_FALSE(CapturePilotFlightView(*plane).playerFlown);
    game.SetLocalPlayerSlot(1);
    game.players[1]->computer = true;
    const auto computerSeat = plane->roleOwner[MPilotBot::kPilotSeat];
    for (MPlane* p : {plane, leader})
        p->roleOwner[MPilotBot::kPilotSeat] = 1;
    // The step writes one copy; the controls read the other until the buffers turn over.
    plane->UpdateHudFlags();
    EXPECT_FALSE(CapturePilotFlightView(*plane).playerFlown);
    flip.Next();
    EXPECT_TRUE(CapturePilotFlightView(*plane).playerFlown);

    // A wingman's controls learn whether the leader it follows is flown by a player.
    plane->roleOwner[MPilotBot::kPilotSeat] = computerSeat;
    MPilotBot& bot = *plane->PilotBot();
    ScriptedCmd* command = Push(bot);
    command->leader = leader;
    Decide(bot);
    ASSERT_EQ(command->runs, 1);
    EXPECT_FALSE(command->controls.view.leaderPlayerFlown) << "the leader's flags were never written";
    leader->UpdateHudFlags();
    flip.Next();
    leader->UpdateHudFlags();
    Decide(bot);
    ASSERT_EQ(command->runs, 2);
    EXPECT_TRUE(command->controls.view.leaderPlayerFlown);
}

TEST_F(PilotBotQueriesTest, APlaneClosingFromTheRightForbidsTurningRightUnlessTheAvoidanceIsOff) {
    // The own fighter flies north (+z) at 120 m/s; the other comes south as fast, 30 m to the
    // right and 350 m ahead. Closing at 240 m/s (s = 80 after the clamp), the passing point is
    // (30, 0, 0) after t = 350 / 80 = 4.375 s; with no collision radius
    // k = 1.25 × 1.6 × (5 − 4.375) / 4.5 = 0.27778, x = 30 / 30 = 1, y = 0: the right-hand
    // interval [0.72222, 1.27778] lies wholly on one side and is forbidden (its end past 1 becomes
    // 5); the vertical one is not, since the horizontal one leaves straight ahead free.
    auto [own, other] = MeetHostile({30.0f, 500.0f, 350.0f}, kPi);
    ScriptedCmd command(own->PilotBot());
    command.controls.view = CapturePilotFlightView(*own);

    command.avoidFlags = 255;
    command.Avoid(0.1f);
    ASSERT_EQ(command.controls.yawLimits.Count(), 1);
    EXPECT_NEAR(command.controls.yawLimits.Intervals()[0].first, 0.72222f, 1e-4f);
    EXPECT_FLOAT_EQ(command.controls.yawLimits.Intervals()[0].second, 5.0f);
    EXPECT_EQ(command.controls.pitchLimits.Count(), 0);
    EXPECT_EQ(command.controls.activeAvoidance, PilotBotCmd::kAvoidVehicle);
    EXPECT_FLOAT_EQ(command.controls.powerLimit, 1.0f);
    EXPECT_EQ(command.GetDebugText(), "AV_VEH ");

    // Off by the command, the ignored vehicle, or the squadron's mask: nothing is forbidden.
    command.avoidFlags = 255 & ~PilotBotCmd::kAvoidVehicle;
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 0);
    EXPECT_EQ(command.controls.activeAvoidance, 0);
    command.avoidFlags = 255;
    command.controls.SetIgnoredVehicle(other);
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 0);
    EXPECT_EQ(command.controls.ignoredVehicle, nullptr) << "ignored for one update only";
    MPlaneSquadron& mine = MakeSquadron({own}, nullptr);
    mine.avoidanceMask = 7 & ~PilotBotCmd::kAvoidVehicle;
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 0);
    mine.avoidanceMask = 7;
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 1);

    // A scene whose "DummyAIEnabled" names the own party leaves its pilots without any avoidance;
    // another party (or 3, none) changes nothing.
    GameWorld world;
    WorldParams scene;
    world.currentScene = &scene;
    scene.dummyAiEnabled = own->party;
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 0);
    EXPECT_EQ(command.controls.activeAvoidance, 0);
    scene.dummyAiEnabled = 3;
    command.Avoid(0.1f);
    EXPECT_EQ(command.controls.yawLimits.Count(), 1);
    world.currentScene = nullptr;
}

TEST_F(PilotBotQueriesTest, APlaneDriftingAcrossJustAheadTakesThePowerOff) {
    // The own fighter flies north at 120 m/s; the other, 15 m to the right and 5 m ahead, flies
    // as fast on the heading -asin(1/12): it drifts left at 10 m/s and falls back 0.41737 m/s.
    // Closing at s = 10.0087 m/s it passes 4.37 m ahead of the nose after t = 1.518 s, well inside
    // the power box (s < 35, t < 2, ahead), so the power limit drops to
    // 1 - 2 x (10.0087 - 3) / 12 = -0.16812.
    MPlane* own = MeetHostile({15.0f, 500.0f, 5.0f}, -std::asin(1.0f / 12.0f)).first;
    ScriptedCmd command(own->PilotBot());
    command.controls.view = CapturePilotFlightView(*own);
    command.avoidFlags = 255;
    command.Avoid(0.1f);
    EXPECT_NEAR(command.controls.powerLimit, -0.16812f, 2e-3f);
}

// A plane's rounds against the target its pilot engages: while a pass is counted (the count above
// 0) a round that strikes the target, or a part of it, is no hit and holds the count at 5; every
// other segment counts it down by 1, to 0 at the lowest, and at 0 every hit stands.
TEST_F(PilotBotQueriesTest, DuringAPassThePlanesRoundsThatStrikeItsTargetDoNotCount) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    SEntity ship, turret, other;
    ship.SetTypeCode(7);
    turret.SetTypeCode(7);
    other.SetTypeCode(7);
    turret.SetParent(&ship);
    cSpatialGrid grid;
    cSpatialGridItem turretItem(&turret), otherItem(&other);
    cEnteredBoxShape turretBox, otherBox;
    turretBox.SetBox({-10.0f, 10.0f, 90.0f}, {10.0f, 30.0f, 110.0f});
    otherBox.SetBox({90.0f, 10.0f, 90.0f}, {110.0f, 30.0f, 110.0f});
    turretItem.AddShape(&turretBox);
    otherItem.AddShape(&otherBox);
    turretItem.SetLocalBoxFromShapes();
    otherItem.SetLocalBoxFromShapes();
    grid.Insert(&turretItem, nullptr, false);
    grid.Insert(&otherItem, nullptr, false);
    MBulletClass rounds(0, "rounds");
    Push(*plane->PilotBot())->engaged = &ship;
    Decide(*plane->PilotBot());
    flip.Next();
    ASSERT_EQ(plane->PilotBot()->GetEngagedEntity(), &ship);

    const cVector3 atTarget{0.0f, 20.0f, 200.0f}, atOther{100.0f, 20.0f, 200.0f}, atNothing{-300.0f, 20.0f, 200.0f};
    const struct {
        const char* what;
        int32_t before;
        cVector3 end;
        int32_t kind;
        int32_t after;
    } cases[] = {
        {"no pass: the target is hit", 0, atTarget, 1, 0},
        {"no pass: a miss stays at 0", 0, atNothing, 0, 0},
        {"in a pass: the target's hit is dropped", 2, atTarget, 0, 5},
        {"the last segment of a pass too", 1, atTarget, 0, 5},
        {"a miss counts down", 5, atNothing, 0, 4},
        {"another unit is hit and counts down", 3, atOther, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plane->targetPasses.Set(c.before);
        ProjectileScene scene;
        scene.grid = &grid;
        MBullet round;
        round.bulletClass = &rounds;
        const cVector3 start{c.end.x, 20.0f, 0.0f};
        EXPECT_EQ(ProjectileSegmentTest(scene, false, false, start, c.end, round, plane), c.kind);
        EXPECT_EQ(plane->targetPasses.Value(), c.after);
    }
    grid.Remove(&turretItem);
    grid.Remove(&otherItem);
}
