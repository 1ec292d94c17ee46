// The dogfight: how a candidate plane of the enemy squadron is scored (distance, behind, off the
// nose, crowded by mates, sticky, none in a border zone), the attack range with its margin, the weights of the two
// evasions and the choice between them, the target picked over a hand-set scene, the states taken
// by the squadron's mode, and the command through its save table and back.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/DogfightCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

class DogfightCmdTest : public PilotBotTest {
protected:
    MPlane* Fighter(const cVector3& at, float heading) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    MPlaneSquadron& Enemy(const std::vector<MPlane*>& members) {
        enemy = std::make_unique<MPlaneSquadron>();
        enemy->SetPlaneClass(cls.Get());
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_TRUE(enemy->AddPlane(members[i], static_cast<int32_t>(i)));
        enemy->Activate();
        return *enemy;
    }
    std::unique_ptr<MPlaneSquadron> enemy;
};

// The own fighter and hostile ones in a world, so that the own pilot's awareness lists them.
class DogfightThreatTest : public DogfightCmdTest {
protected:
    void TearDown() override {
        for (auto& plane : planes)
            if (plane) plane->LeaveWorldList();
        planes.clear();
        squadron.reset();
        enemy.reset();
        DogfightCmdTest::TearDown();
    }
    MPlane* InWorld(MPlane* plane, int32_t party) {
        plane->party = party;
        plane->AddToScene(nullptr, &world, plane->localMatrix);
        return plane;
    }
    WorldOperator world;
};

} // namespace

TEST(DogfightControllerTest, ACandidateScoresByDistanceAheadOffTheNoseCrowdingAndStickiness) {
    // "AimShootDistance" 500: R = 400.
    const struct {
        float d;
        cVector3 local;
        int32_t crowd;
        float sticky;
        float score;
    } rows[] = {
        {50.0f, {0, 0, 50}, 0, 1.0f, 0.5f},     // below 100 m: half
        {210.0f, {0, 0, 210}, 0, 1.0f, 0.75f},  // halfway from 100 m to 0.8 R
        {400.0f, {0, 0, 400}, 0, 1.0f, 1.0f},   // from R on, full up to 1.2 R
        {840.0f, {0, 0, 840}, 0, 1.0f, 0.625f}, // halfway from 1.2 R to 3 R
        {2000.0f, {0, 0, 2000}, 0, 1.0f, 0.25f},
        {400.0f, {0, 0, -400}, 0, 1.0f, 0.1f}, // behind: a tenth
        {500.0f, {300, 0, 400}, 0, 1.0f, 0.97916667f * 0.68f},
        {500.0f, {0, -300, 400}, 0, 1.0f, 0.97916667f * 0.68f},
        {400.0f, {0, 0, 400}, 2, 1.0f, 0.49f}, // two mates on it: 0.7 x 0.7
        {400.0f, {0, 0, 400}, 1, 0.9f, 0.63f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(DogfightController::CandidateScore(row.d, row.local, 500.0f, row.crowd, row.sticky), row.score,
                    1e-5f)
            << row.d << " " << row.local.x << " " << row.local.y << " " << row.local.z << " " << row.crowd;
}

TEST(DogfightControllerTest, TheAttackRangeHoldsItsTarget150MetresFurtherOnceIn) {
    const struct {
        float distance;
        bool wasIn;
        bool in;
    } rows[] = {{1050.0f, false, false}, {999.0f, false, true},  {1100.0f, true, true},
                {1149.0f, true, true},   {1150.0f, true, false}, {1000.0f, false, false}};
    for (const auto& row : rows)
        EXPECT_EQ(DogfightController::InAttackRange(row.distance, 1000.0f, row.wasIn), row.in)
            << row.distance << " " << row.wasIn;
}

TEST(DogfightEvasionTest, TheEvasionWeightsFollowPitchHeightAndBankAndTheRollWinsItsShare) {
    const struct {
        float pitch;
        float height;
        float roll;
        float rollWeight;
        float turnWeight;
    } rows[] = {
        {0.0f, 300.0f, 0.0f, 0.8f, 0.4f},
        {0.0f, 200.0f, 0.0f, 0.48f, 0.2f},
        {10.0f * kDegree, 300.0f, 75.0f * kDegree, 1.0f, 1.0f},
        {-40.0f * kDegree, 300.0f, -75.0f * kDegree, 0.0f, 1.0f},
        {-40.0f * kDegree, 90.0f, 0.0f, 0.0f, 0.0f},
        {10.0f * kDegree, 300.0f, 180.0f * kDegree, 1.0f, 0.4f},
        {0.0f, 300.0f, 35.0f * kDegree, 0.8f, 0.7f},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(DogfightCmd::RollAvoidWeight(row.pitch, row.height), row.rollWeight, 1e-5f) << row.pitch;
        EXPECT_NEAR(DogfightCmd::TurnAvoidWeight(row.height, row.roll), row.turnWeight, 1e-5f) << row.roll;
    }
    // Both weights 0: the roll (0 >= 0).
    EXPECT_EQ(DogfightCmd::ChooseAvoidState(0.0f, 0.0f, 0.0f), DogfightCmd::kAvoidRoll);
    EXPECT_EQ(DogfightCmd::ChooseAvoidState(0.3f, 0.7f, 0.3f), DogfightCmd::kAvoidRoll);
    EXPECT_EQ(DogfightCmd::ChooseAvoidState(0.3f, 0.7f, 0.31f), DogfightCmd::kAvoidTurn);
}

TEST_F(DogfightCmdTest, ThePlaneAheadIsPickedAndALoneEnemyIsTakenAsItIs) {
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MakeSquadron({own}, nullptr);
    MPlane* behind = Fighter({0.0f, 800.0f, -350.0f}, 0.0f);
    MPlane* ahead = Fighter({0.0f, 800.0f, 700.0f}, 0.0f);
    Enemy({behind, ahead});
    DogfightCmd command(own->PilotBot(), enemy.get());
    EXPECT_STREQ(command.GetStateName(), "moveto (dogfight)");
    command.controller.PickTarget();
    EXPECT_EQ(command.controller.TargetPlane(), ahead);
    EXPECT_GE(command.controller.repickTimer, 1.0f);
    EXPECT_LE(command.controller.repickTimer, 3.0f);

    MPlane* lone = Fighter({0.0f, 800.0f, -300.0f}, 0.0f);
    Enemy({lone});
    DogfightCmd alone(own->PilotBot(), lone);
    alone.controller.PickTarget();
    EXPECT_EQ(alone.controller.TargetPlane(), lone);
}

TEST_F(DogfightCmdTest, AnEnemyPlaneInABorderZoneIsPassedOverForOneStillOverThePlayfield) {
    MPlane* own = Fighter({0.0f, 800.0f, 400.0f}, 0.0f);
    MakeSquadron({own}, nullptr);
    // The geometry of the pick above, 600 m further north: the plane ahead is the better target...
    MPlane* behind = Fighter({0.0f, 800.0f, 50.0f}, 0.0f);
    MPlane* ahead = Fighter({0.0f, 800.0f, 1100.0f}, 0.0f);
    Enemy({behind, ahead});
    DogfightCmd command(own->PilotBot(), enemy.get());
    command.controller.PickTarget();
    EXPECT_EQ(command.controller.TargetPlane(), ahead);
    // ...until the playfield ends at z = 1000 and puts it in the northern border zone.
    GameWorld world;
    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
    corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
    world.playfield.Setup(6, corners, 20000.0f, 20000.0f);
    ASSERT_TRUE(world.IsInBorderZone(ahead->GetWorldPosition()));
    command.controller.PickTarget();
    EXPECT_EQ(command.controller.TargetPlane(), behind);
}

TEST_F(DogfightCmdTest, AnAttackRunEngagesAtAnyDistanceAndKeepingFormationHoldsThePlaneInPrepare) {
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({own}, nullptr);
    Enemy({Fighter({0.0f, 800.0f, 9000.0f}, 0.0f), Fighter({80.0f, 800.0f, 9100.0f}, 0.0f)});
    DogfightCmd command(own->PilotBot(), enemy.get());
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "moveto (dogfight)");
    wing.SetAttackMode(2);
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "dogfight/attackrun");
    wing.SetAttackMode(0);
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "moveto (dogfight)");
    EXPECT_EQ(command.GetKind(), 7);
    EXPECT_EQ(command.GetOrderType(), &g_orderKinds.dogfight);
}

TEST_F(DogfightCmdTest, TheCommandComesBackFromItsSaveTableAndABadStateIndexRefusesTheLoad) {
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MakeSquadron({own}, nullptr);
    Enemy({Fighter({0.0f, 800.0f, 900.0f}, 0.0f)});
    DogfightCmd command(own->PilotBot(), enemy.get());
    command.controller.threatSearchAngle = 1.5f;
    command.controller.threatSearchWeight = 0.1f;
    command.controller.timeSinceHit = 4.0f;
    command.controller.inAttackRange = true;
    command.Enter(DogfightCmd::kManeuver);
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        command.Save(writer);
    }
    const auto load = [&]() {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        return std::make_unique<DogfightCmd>(own->PilotBot(), reader);
    };
    std::unique_ptr<DogfightCmd> loaded = load();
    EXPECT_TRUE(loaded->IsLoadedSound());
    EXPECT_STREQ(loaded->GetStateName(), "dogfight/maneuver");
    EXPECT_EQ(loaded->controller.TargetSquadron(), enemy.get());
    EXPECT_TRUE(loaded->controller.inAttackRange);
    EXPECT_FLOAT_EQ(loaded->controller.threatSearchAngle, 1.5f);
    EXPECT_FLOAT_EQ(loaded->controller.threatSearchWeight, 0.1f);
    EXPECT_FLOAT_EQ(loaded->controller.timeSinceHit, 4.0f);
    // A loaded command picks its plane again as soon as the distance rule holds.
    EXPECT_FLOAT_EQ(loaded->controller.repickTimer, -1.0f);
    EXPECT_EQ(PilotBotCmdFactory::Find("DOGFIGHT"), &DogfightCmd::factory);
    for (const char* hostile : {"Saved.stateIndex = 8", "Saved.stateIndex = -1", "Saved.washittimer = 0/0"}) {
        ASSERT_EQ(context.DoString(hostile), 0);
        EXPECT_FALSE(load()->IsLoadedSound()) << hostile;
        ASSERT_EQ(context.DoString("Saved.stateIndex = 4 Saved.washittimer = 4"), 0);
    }
}

// The threat search asks the own plane's awareness for the best plane ahead of the target
// squadron only (a nearer enemy of another squadron is passed over), within the gun aim's search
// range. A found plane above is taken only at a shallower angle than the climb limit, which runs
// from 0 at "StallRangeMax" 1.1 x StallSpd 40 = 44 m/s to 1.6 rad at "LevelFlight" 1.5 x 40 = 60 m/s.
TEST_F(DogfightThreatTest, TheThreatSearchTakesAPlaneOfTheTargetSquadronAheadThatThePlaneCanClimbTo) {
    // Each plane joins the world once it is in its squadron.
    MPlane* own = Fighter({0.0f, 500.0f, 0.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({own}, nullptr);
    MPlane* leader = Fighter({0.0f, 500.0f, 3000.0f}, 0.0f);
    MPlane* wingman = Fighter({50.0f, 700.0f, 600.0f}, 0.0f);
    MPlane* stranger = Fighter({0.0f, 500.0f, 400.0f}, 0.0f);
    Enemy({leader, wingman});
    InWorld(own, 0);
    for (MPlane* hostile : {leader, wingman, stranger})
        InWorld(hostile, 1);
    MPlaneAwareness& awareness = own->PilotBot()->Awareness();
    awareness.RefreshLists();
    DogfightCmd command(own->PilotBot(), enemy.get());
    ASSERT_EQ(command.controller.TargetPlane(), nullptr);
    command.gunAim.searchRange = 1200.0f;
    command.controller.threatSearchAngle = 1.0f;
    command.controller.threatSearchWeight = 0.1f;

    const struct {
        float speed;
        float limit;
    } limits[] = {{40.0f, 0.0f}, {44.0f, 0.0f}, {52.0f, 0.8f}, {60.0f, 1.6f}, {120.0f, 1.6f}};
    for (const auto& row : limits) {
        own->Dynamics().SetForwardSpeed(row.speed);
        EXPECT_NEAR(command.ThreatClimbLimit(), row.limit, 1e-5f) << row.speed;
    }
    // The wingman lies asin(200 / 634.4) = 0.3207 rad above: out of reach at 46 m/s (limit 0.2),
    // taken at 52 m/s (limit 0.8).
    own->Dynamics().SetForwardSpeed(46.0f);
    awareness.targetTimer = MPlaneAwareness::kTargetPeriod;
    EXPECT_FALSE(command.CheckThreat());
    EXPECT_EQ(command.controller.TargetPlane(), nullptr);
    EXPECT_EQ(awareness.CurrentTarget(), wingman);
    own->Dynamics().SetForwardSpeed(52.0f);
    awareness.targetTimer = MPlaneAwareness::kTargetPeriod;
    EXPECT_TRUE(command.CheckThreat());
    EXPECT_EQ(command.controller.TargetPlane(), wingman);
    // Switched off by the angle or by the weight: nothing, and the awareness forgets its choice.
    for (const auto& off : {std::pair{0.0f, 0.1f}, std::pair{1.0f, 1.0f}}) {
        command.controller.threatSearchAngle = off.first;
        command.controller.threatSearchWeight = off.second;
        awareness.targetTimer = MPlaneAwareness::kTargetPeriod;
        (void)awareness.ChooseTarget(1.0f, 0.0f, 1200.0f, 0.0f, 0.1f, enemy.get(), 0.0f);
        ASSERT_EQ(awareness.CurrentTarget(), wingman);
        EXPECT_FALSE(command.CheckThreat());
        EXPECT_EQ(awareness.CurrentTarget(), nullptr);
    }
    // In the running command: from the attack run, a plane found turns the plane to its aim
    // before the attack range would start the manoeuvre.
    (void)stranger;
    own->Dynamics().SetForwardSpeed(120.0f);
    wing.SetAttackMode(2);
    command.Enter(DogfightCmd::kAttackRun);
    command.controller.threatSearchAngle = 1.0f;
    command.controller.threatSearchWeight = 0.1f;
    awareness.targetTimer = MPlaneAwareness::kTargetPeriod;
    command.Update(kStep);
    ASSERT_TRUE(command.controller.inAttackRange);
    EXPECT_STREQ(command.GetStateName(), "dogfight/aim");
}

// Without a skill record "AimShootDistance" is 0: a target plane farther than 200 m is picked
// again once the re-pick timer has run out, a nearer one is kept. The attack range is "AttackDist"
// 1500 x the speed scale 160 / 130 = 1846.2 m.
TEST_F(DogfightCmdTest, TheTargetIsPickedAgainWhenFarAndDueAndTheAttackRangeGrowsWithTheSpeedScale) {
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MakeSquadron({own}, nullptr);
    MPlane* ahead = Fighter({0.0f, 800.0f, 700.0f}, 0.0f);
    MPlane* behind = Fighter({0.0f, 1100.0f, -600.0f}, 0.0f);
    Enemy({ahead, behind});
    DogfightCmd command(own->PilotBot(), enemy.get());
    DogfightController& c = command.controller;
    ASSERT_NEAR(c.speedFactor, 160.0f / 130.0f, 1e-6f);
    c.SetTarget(behind);
    c.repickTimer = 0.5f;
    c.UpdateTarget(kStep);
    EXPECT_NEAR(c.distance, 670.8204f, 1e-3f);
    EXPECT_NEAR(c.horizontalDistance, 600.0f, 1e-3f);
    EXPECT_NEAR(c.repickTimer, 0.45f, 1e-6f);
    EXPECT_EQ(c.TargetPlane(), behind);
    EXPECT_TRUE(c.inAttackRange);
    // Due: the plane ahead is taken and the timer drawn again.
    c.repickTimer = 0.02f;
    c.UpdateTarget(kStep);
    EXPECT_EQ(c.TargetPlane(), ahead);
    EXPECT_GE(c.repickTimer, 1.0f);
    // Within 200 m the target is kept however long ago it was picked.
    behind->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 800.0f, -150.0f}));
    c.SetTarget(behind);
    c.UpdateTarget(kStep);
    c.repickTimer = -1.0f;
    c.UpdateTarget(kStep);
    EXPECT_EQ(c.TargetPlane(), behind);
    EXPECT_NEAR(c.localTarget.z, -150.0f, 1e-2f);
    // The attack range, measured to a lone target.
    const struct {
        float z;
        bool in;
    } ranges[] = {{1900.0f, false}, {1800.0f, true}, {1900.0f, true}, {2000.0f, false}};
    MPlane* lone = Fighter({0.0f, 800.0f, 1900.0f}, 0.0f);
    Enemy({lone});
    DogfightCmd far(own->PilotBot(), enemy.get());
    for (const auto& row : ranges) {
        lone->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 800.0f, row.z}));
        // The distance is taken to the aim point before the lock moves it on: one step behind.
        far.controller.UpdateTarget(kStep);
        far.controller.UpdateTarget(kStep);
        EXPECT_EQ(far.controller.inAttackRange, row.in) << row.z;
    }
    EXPECT_NEAR(far.controller.offAxisX, 0.0f, 1e-5f);
}

// The order check: 2 without an own squadron's unit; 1 for "dogfight" or "attackmove" on the
// target squadron or the target plane; 0 otherwise. The leader's activation gives the squadron
// the dogfight's travel height (CruisingAlt 500) unless a script holds one.
TEST_F(DogfightCmdTest, TheCommandMatchesAttackOrdersOnItsTargetAndTheLeaderSetsTheTravelHeight) {
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({own}, nullptr);
    MPlane* first = Fighter({0.0f, 800.0f, 700.0f}, 0.0f);
    MPlane* second = Fighter({40.0f, 800.0f, 700.0f}, 0.0f);
    MPlane* stranger = Fighter({0.0f, 800.0f, 900.0f}, 0.0f);
    Enemy({first, second});
    DogfightCmd command(own->PilotBot(), enemy.get());
    command.controller.SetTarget(second);
    const struct {
        UnitOrderType* order;
        SEntity* target;
        int32_t answer;
    } rows[] = {
        {&g_orderKinds.dogfight, enemy.get(), 1}, {&g_orderKinds.attackmove, second, 1},
        {&g_orderKinds.dogfight, first, 0},       {&g_orderKinds.dogfight, stranger, 0},
        {&g_orderKinds.moveto, enemy.get(), 0},
    };
    for (const auto& row : rows) {
        wing.GameUnit()->ClearCommands();
        wing.GameUnit()->SetCommand(row.order, OrderTarget(row.target));
        EXPECT_EQ(command.MatchesOrder(), row.answer) << row.order->GetName();
    }
    wing.travelAltitude = 900.0f;
    wing.travelAltHold = true;
    command.OnActivate();
    EXPECT_FLOAT_EQ(wing.travelAltitude, 900.0f);
    wing.travelAltHold = false;
    wing.enableAltRandom = false;
    command.OnActivate();
    EXPECT_FLOAT_EQ(wing.travelAltitude, 500.0f);
    EXPECT_TRUE(wing.enableAltRandom);
}

// The aim state with "AimShootDistance" 500 and "DogfightFollowDist" 100 at one enemy plane:
// chasing, the speed is the distance - 100 + the target's 120 m/s, held; head-on beyond 500 m the
// throttle is full, and inside the break-off distance (1.23 x 0.5..0.8 x 100) it is 0.3 and the
// plane breaks off into an avoid state. 45 degrees off the nose within 500 m the boredom grows by
// LerpClamped(1.0; 0.25 -> -1, 2 -> 2) = 0.2857 a second, so a limit of 0.8..1.4 x "DogfightBoringTime"
// 2 s runs out after 5.6 to 9.8 s; beyond 500 m it never grows.
TEST_F(DogfightCmdTest, TheAimChasesAtFollowDistanceBreaksOffHeadOnAndTiresOffTheNoseWithinShootingRange) {
    PilotBotParams skill;
    skill.aimShootDistance = 500.0f;
    skill.dogfightFollowDist = 100.0f;
    skill.dogfightBoringTime = 2.0f;
    skill.dogfightAvoidTime = 2.0f;
    const struct {
        const char* what;
        cVector3 at;
        float heading;
        float speed;
        float power;
        const char* after;
        float seconds;
    } rows[] = {
        {"chased 45 deg off", {300.0f, 800.0f, 300.0f}, 0.0f, 424.26407f - 100.0f + 120.0f, -1.0f, "dogfight/aim", 5.5f},
        {"chased 45 deg off, tired", {300.0f, 800.0f, 300.0f}, 0.0f, -1.0f, -1.0f, "dogfight/maneuver", 10.0f},
        {"chased beyond 500 m", {600.0f, 800.0f, 600.0f}, 0.0f, -1.0f, -1.0f, "dogfight/aim", 20.0f},
        {"head-on at 600 m", {0.0f, 800.0f, 600.0f}, kPi, -1.0f, 1.0f, "dogfight/aim", kStep},
        {"head-on at 50 m", {0.0f, 800.0f, 50.0f}, kPi, -1.0f, 0.3f, "dogfight/avoid_", kStep},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
        MakeSquadron({own}, nullptr);
        MPlane* target = Fighter(row.at, row.heading);
        Enemy({target});
        DogfightCmd command(own->PilotBot(), enemy.get());
        DogfightController& c = command.controller;
        c.skill = &skill;
        c.SetTarget(target);
        c.UpdateTarget(kStep);
        command.Enter(DogfightCmd::kAim);
        c.avoidanceMask = 255;
        command.CurrentState()->Update(kStep);
        const PilotControls& s = command.controls;
        EXPECT_EQ(c.avoidanceMask & PilotBotCmd::kAvoidGun, 0);
        EXPECT_FLOAT_EQ(c.threatSearchAngle, 0.0f);
        EXPECT_FLOAT_EQ(c.threatSearchWeight, 1.0f);
        if (row.speed > 0.0f) {
            EXPECT_NEAR(s.desiredSpeed, row.speed, 1e-2f);
            EXPECT_EQ(s.speedMode, 1);
            EXPECT_TRUE(s.holdCurrent);
        }
        if (row.power > 0.0f) {
            EXPECT_NEAR(s.power.target, row.power, 1e-5f);
            EXPECT_FLOAT_EQ(s.airBrake.target, 0.0f);
            EXPECT_EQ(s.speedMode, 0);
        }
        for (float t = 0.0f; t < row.seconds - 1e-4f; t += kStep)
            command.Update(kStep);
        EXPECT_EQ(std::string(command.GetStateName()).rfind(row.after, 0), 0u) << command.GetStateName();
        c.skill = nullptr;
    }
}

// An avoid roll while the enemy is still ahead: roll input of 0.8..1.0 away from the own roll
// (left when level), yaw and pitch inputs against the side the target lies on. Once the target
// has passed behind, the avoidance ends at once and the plane goes into the manoeuvre.
TEST_F(DogfightCmdTest, TheAvoidRollSteersAwayWhileTheTargetIsAheadAndEndsOnceItHasPassed) {
    PilotBotParams skill;
    skill.dogfightAvoidTime = 2.0f;
    MPlane* own = Fighter({0.0f, 800.0f, 0.0f}, 0.0f);
    MakeSquadron({own}, nullptr);
    MPlane* target = Fighter({100.0f, 850.0f, 600.0f}, kPi);
    Enemy({target});
    DogfightCmd command(own->PilotBot(), enemy.get());
    DogfightController& c = command.controller;
    c.skill = &skill;
    c.SetTarget(target);
    c.UpdateTarget(kStep);
    command.Enter(DogfightCmd::kAvoidRoll);
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "dogfight/avoid_roll");
    const PilotControls& s = command.controls;
    EXPECT_EQ(s.lateralMode, 0);
    EXPECT_LE(s.roll.target, -0.8f);
    EXPECT_GE(s.roll.target, -1.0f);
    EXPECT_EQ(s.yawMode, 0);
    EXPECT_FLOAT_EQ(s.yaw.target, -1.0f);
    EXPECT_EQ(s.verticalMode, 0);
    EXPECT_FLOAT_EQ(s.pitch.target, -1.0f);
    EXPECT_EQ(c.avoidanceMask & PilotBotCmd::kAvoidGun, 0);
    target->SetLocalMatrix(PlaneMatrixFromAngles({kPi, 0.0f, 0.0f}, {0.0f, 800.0f, -300.0f}));
    for (int32_t i = 0; i < 3; ++i)
        command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "dogfight/maneuver");
    c.skill = nullptr;
}
