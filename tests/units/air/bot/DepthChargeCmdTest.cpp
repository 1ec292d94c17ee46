// The depth-charge attack: the release lead (fall, release delay and sinking time), the run length
// by the number of charges, the states a plane takes as it nears the submarine with and without
// the squadron keeping formation, and the command through its save table and back.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/DepthChargeCmd.h"
#include "units/air/bot/PilotBotParams.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SubmarineAt : public SEntity {
public:
    explicit SubmarineAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        // A unit of the network, as every submarine is: the lock holds on to it.
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle ||
               code == EntityType::kShip || code == EntityType::kSubmarine;
    }
};

class DepthChargeCmdTest : public PilotBotTest {
protected:
    MPlane* Fighter(const cVector3& at, float heading) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    SubmarineAt submarine{{0.0f, -20.0f, 0.0f}};
};

// Fighters that carry real depth charges. The charges join the game's world, which must outlive
// the planes.
class ChargedDepthChargeCmdTest : public DepthChargeCmdTest {
protected:
    void TearDown() override {
        squadron.reset();
        planes.clear();
        loadout.reset();
        DepthChargeCmdTest::TearDown();
    }
    MPlane* ChargedFighter(const cVector3& at, int32_t charges = 3) {
        MPlane* plane = Fighter(at, 0.0f);
        EXPECT_NE(loadout->Mount(*plane, PlaneLoadout::kDepthCharge, charges), nullptr);
        EXPECT_TRUE(plane->HasDepthCharges());
        return plane;
    }
    cGameScript game;
    std::unique_ptr<PlaneLoadout> loadout = std::make_unique<PlaneLoadout>(game, true);
};

} // namespace

TEST(DepthChargeControllerTest, TheReleaseLeadIsTheFallTimeWithTheDelayAndTheSinkingTime) {
    using C = DepthChargeController;
    // (sqrt(2 g h + v^2) + v) / g with v = vertical speed - 3 m/s.
    const struct {
        float height;
        float verticalSpeed;
        float fall;
    } falls[] = {
        {100.0f, 0.0f, 4.2197702f}, {100.0f, 5.0f, 4.7237104f}, {40.0f, -10.0f, 1.8230023f},
        {0.0f, 0.0f, 0.0f},         {-5.0f, 3.0f, 0.0f},
    };
    for (const auto& row : falls)
        EXPECT_NEAR(C::FallTime(row.height, row.verticalSpeed), row.fall, 1e-5f)
            << row.height << " " << row.verticalSpeed;
    // 60 m deep adds 0.15 + 0.02 x 60 = 1.35 s; an aim point above the surface only the delay.
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, -60.0f), 3.35f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, 0.0f), 2.15f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(2.0f, 12.0f), 2.15f);
    EXPECT_FLOAT_EQ(C::ReleaseLead(C::FallTime(100.0f, 0.0f), -25.0f), 4.2197702f + 0.65f);
}

TEST(DepthChargeControllerTest, TheRunGrowsWithTheChargesBeyondTheFirst) {
    const struct {
        int32_t charges;
        float run;
    } rows[] = {{0, 20.0f}, {1, 20.0f}, {2, 32.0f}, {3, 48.0f}, {5, 80.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(DepthChargeController::RunLength(row.charges, 80.0f), row.run) << row.charges;
}

TEST_F(DepthChargeCmdTest, APlaneNearTheSubmarineAttacksOrKeepsFormationByTheSquadronsMode) {
    MPlane* leader = Fighter({0.0f, 300.0f, -6000.0f}, 0.0f);
    MPlane* wingman = Fighter({50.0f, 300.0f, -6100.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    DepthChargeCmd lead(leader->PilotBot(), &submarine);
    DepthChargeCmd follower(wingman->PilotBot(), &submarine);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    EXPECT_STREQ(follower.GetStateName(), "follow (DepthCharge)");
    EXPECT_EQ(lead.GetKind(), 4);
    EXPECT_EQ(lead.GetOrderType(), &g_orderKinds.depthcharge);
    // Far off, in the approach the doors are left alone.
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    EXPECT_EQ(lead.GetBayDoorRequest(), 1);
    // An ordered attack run engages at any distance; the fighters carry no charges, so they are
    // done at once.
    wing.SetAttackMode(2);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DepthCharge/done");
    EXPECT_EQ(lead.GetBayDoorRequest(), 0);
    // Keeping formation holds every engaged plane in prepare.
    wing.SetAttackMode(0);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
    leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 300.0f, -50.0f}));
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "DepthCharge/prepare");
    // Without the submarine the plane returns to its approach.
    lead.controller.targetLock.SetTarget(nullptr);
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (DepthCharge)");
}

TEST_F(DepthChargeCmdTest, TheCommandComesBackFromItsSaveTableAndABadStateIndexRefusesTheLoad) {
    MPlane* plane = Fighter({0.0f, 300.0f, -1000.0f}, 0.0f);
    MakeSquadron({plane}, nullptr);
    DepthChargeCmd command(plane->PilotBot(), &submarine);
    command.Enter(DepthChargeCmd::kGoAway);
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        command.Save(writer);
    }
    const auto load = [&]() {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        return std::make_unique<DepthChargeCmd>(plane->PilotBot(), reader);
    };
    std::unique_ptr<DepthChargeCmd> loaded = load();
    EXPECT_TRUE(loaded->IsLoadedSound());
    EXPECT_STREQ(loaded->GetStateName(), "DepthCharge/goaway");
    EXPECT_EQ(PilotBotCmdFactory::Find("depthcharge"), &DepthChargeCmd::factory);
    for (const char* hostile : {"Saved.stateIndex = 9", "Saved.stateIndex = -1"}) {
        ASSERT_EQ(context.DoString(hostile), 0);
        EXPECT_FALSE(load()->IsLoadedSound()) << hostile;
        ASSERT_EQ(context.DoString("Saved.stateIndex = 4"), 0);
    }
}

// The measurement of a plane with charges flying level north at 120 m/s, 100 m up, over a
// submarine 20 m deep. The release lead is the fall (sqrt(2 g 100 + 3^2) - 3) / g = 4.2197702 s,
// plus 0.15 s, plus 0.02 x 20 = 4.7697702 s; the release point lies 120 x 4.7697702 =
// 572.37 m ahead at sea level. Farther than max(60, run length) from the aim point the run is the
// plane's own distance; nearer it is the distance along the heading, and inside the run it is
// held at run length - 1 while the extension grows by 0.1 x run length per second.
TEST_F(ChargedDepthChargeCmdTest, TheReleasePointLeadsThePlaneAndTheRunIsCountedFromIt) {
    const float ahead = 120.0f * 4.7697702f;
    const struct {
        const char* what;
        float x, z;
        float run;
        float along;
        float extension;
    } rows[] = {
        {"release point 127.6 m short", 0.0f, -700.0f, 30.0f, 700.0f, 0.0f},
        {"27.6 m short, inside the 60 m floor", 0.0f, -600.0f, 30.0f, 29.0f, 0.15f},
        {"57.6 m short of a 50 m run", 0.0f, -630.0f, 50.0f, 630.0f - ahead, 0.0f},
        {"107.6 m short of an 80 m run", 0.0f, -680.0f, 80.0f, 680.0f, 0.0f},
        {"107.6 m short of a 120 m run", 0.0f, -680.0f, 120.0f, 119.0f, 0.6f},
        {"30 m to the side, 27.6 m short", 30.0f, -600.0f, 30.0f, 29.0f, 0.15f},
        {"15 m to the side, 57.6 m short", 15.0f, -630.0f, 50.0f, 630.0f - ahead, 0.0f},
        {"20 m to the side, 61 m off", 20.0f, -630.0f, 50.0f, std::hypot(20.0f, 630.0f), 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* plane = ChargedFighter({row.x, 100.0f, row.z});
        MakeSquadron({plane}, nullptr);
        DepthChargeCmd command(plane->PilotBot(), &submarine);
        cVector3 velocity;
        plane->GetVelocity(velocity);
        ASSERT_NEAR(velocity.z, 120.0f, 1e-3f);
        ASSERT_NEAR(velocity.y, 0.0f, 1e-3f);
        DepthChargeController& c = command.controller;
        ASSERT_NEAR(c.targetLock.AimPoint().y, -20.0f, 1e-3f);
        c.runLength = row.run;
        c.runExtension = 0.0f;
        c.UpdateTarget(kStep);
        EXPECT_TRUE(c.hasCharges);
        EXPECT_NEAR(c.releaseLead, 4.7697702f, 1e-4f);
        EXPECT_NEAR(c.releasePoint.x, row.x, 1e-3f);
        EXPECT_FLOAT_EQ(c.releasePoint.y, 0.0f);
        EXPECT_NEAR(c.releasePoint.z, row.z + ahead, 1e-2f);
        EXPECT_NEAR(c.releaseAngleError, std::fabs(std::atan2(row.x, -(row.z + ahead))), 1e-4f);
        EXPECT_NEAR(c.distance, std::hypot(row.x, row.z), 1e-2f);
        EXPECT_NEAR(c.alongRun, row.along, 1e-2f);
        EXPECT_NEAR(c.runExtension, row.extension, 1e-5f);
        // Looked ahead by the time to the target at the plane's speed.
        EXPECT_NEAR(c.targetLock.projectionTime, std::hypot(row.x, row.z) / 120.0f, 1e-3f);
    }
}

// Near within the near radius + 100 m; once near, a squadron that may reload stays near at any
// distance, one that may not only while within that reach. A submarine out of sight is given up
// after "TargetLostTime" (20 s) spent within 1500 m of it; farther out the time does not run.
TEST_F(ChargedDepthChargeCmdTest, NearnessHoldsForReloadingSquadronsAndALostSubmarineIsGivenUpOnlyNearby) {
    MPlane* plane = ChargedFighter({0.0f, 100.0f, -1150.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    DepthChargeCmd command(plane->PilotBot(), &submarine);
    DepthChargeController& c = command.controller;
    c.nearRadius = 1000.0f;
    const auto at = [&](float z) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 100.0f, z}));
        c.UpdateTarget(kStep);
    };
    at(-1150.0f);
    EXPECT_FALSE(c.near);
    at(-1050.0f);
    EXPECT_TRUE(c.near);
    at(-1300.0f);
    EXPECT_TRUE(c.near);
    wing.reloadEnabled = false;
    at(-1300.0f);
    EXPECT_FALSE(c.near);
    at(-1150.0f);
    EXPECT_FALSE(c.near);
    // The lost time: 1300 m counts, 1600 m does not.
    const float before = c.lostTimer;
    EXPECT_NEAR(before, 5.0f * kStep, 1e-5f);
    at(-1600.0f);
    EXPECT_FLOAT_EQ(c.lostTimer, before);
    c.lostTimer = 19.93f;
    at(-1600.0f);
    EXPECT_EQ(c.Target(), &submarine);
    at(-1050.0f);
    EXPECT_EQ(c.Target(), &submarine);
    EXPECT_TRUE(c.near);
    at(-1050.0f);
    EXPECT_EQ(c.Target(), nullptr);
    EXPECT_FALSE(c.near);
    EXPECT_FLOAT_EQ(c.releaseAngleError, 0.0f);
}

// Release requests: counted only for a plane with charges; made one per step in any state that
// runs no release sequence of its own, kept waiting in prepare. Leaving the command's state lets
// every waiting one go at once.
TEST_F(ChargedDepthChargeCmdTest, WaitingReleasesGoOnePerStepOutsideTheRunningSequences) {
    MPlane* plane = ChargedFighter({0.0f, 300.0f, -8000.0f}, 5);
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    DepthChargeCmd command(plane->PilotBot(), &submarine);
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "moveto (DepthCharge)");
    EXPECT_TRUE(command.DropOrdnance());
    EXPECT_TRUE(command.DropOrdnance());
    EXPECT_EQ(command.controller.pendingReleases, 2);
    command.Update(kStep);
    EXPECT_EQ(plane->numBombsTriggered, 1);
    EXPECT_EQ(command.controller.pendingReleases, 1);
    command.Update(kStep);
    EXPECT_EQ(plane->numBombsTriggered, 2);
    EXPECT_EQ(command.controller.pendingReleases, 0);
    // An attack run flies its own release sequence: the requests wait.
    wing.SetAttackMode(2);
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "DepthCharge/attackrun");
    plane->numBombsTriggered = 0;
    command.DropOrdnance();
    command.DropOrdnance();
    command.Update(kStep);
    EXPECT_EQ(plane->numBombsTriggered, 0);
    EXPECT_EQ(command.controller.pendingReleases, 2);
    command.LeaveState();
    EXPECT_EQ(plane->numBombsTriggered, 2);
    EXPECT_EQ(command.controller.pendingReleases, 0);
}

// The checks of the squadron's order and of the attack: a submarine lost or sunk ends the attack;
// without charges (and no reloading) the plane ends it once 400 x 1.6 = 640 m from the aim point.
TEST_F(DepthChargeCmdTest, TheAttackEndsForALostTargetOrAnEmptyPlaneOutOfReach) {
    MPlane* plane = Fighter({0.0f, 300.0f, -3000.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    SubmarineAt otherSubmarine{{500.0f, -20.0f, 0.0f}};
    DepthChargeCmd command(plane->PilotBot(), &submarine);
    ASSERT_FLOAT_EQ(command.controller.speedFactor, 1.6f);
    EXPECT_EQ(command.MatchesOrder(), 0);
    const struct {
        UnitOrderType* order;
        SEntity* target;
        int32_t answer;
    } orders[] = {
        {&g_orderKinds.depthcharge, &submarine, 1},
        {&g_orderKinds.attackmove, &submarine, 1},
        {&g_orderKinds.depthcharge, &otherSubmarine, 0},
        {&g_orderKinds.moveto, &submarine, 0},
    };
    for (const auto& row : orders) {
        wing.GameUnit()->ClearCommands();
        wing.GameUnit()->SetCommand(row.order, OrderTarget(row.target));
        EXPECT_EQ(command.MatchesOrder(), row.answer) << row.order->GetName();
    }
    // The aim point lies 20 m below the surface: 300 + 20 m up and the flat distance below.
    const struct {
        const char* what;
        bool reloads;
        float flat;
        bool ends;
    } reaches[] = {
        {"reloading squadron far off", true, 3000.0f, false},
        {"far off", false, 3000.0f, true},
        {"just inside", false, 540.0f, false},
        {"just outside", false, 560.0f, true},
    };
    wing.reloadEnabled = false;
    for (const auto& row : reaches) {
        SCOPED_TRACE(row.what);
        wing.reloadEnabled = row.reloads;
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 300.0f, -row.flat}));
        command.controller.UpdateTarget(kStep);
        // sqrt(540^2 + 320^2) = 627.7 and sqrt(560^2 + 320^2) = 645.0.
        EXPECT_EQ(command.CanAttack(), row.ends);
    }
    submarine.deadMeat = true;
    wing.reloadEnabled = true;
    EXPECT_TRUE(command.CanAttack());
    submarine.deadMeat = false;
    // Not valid while a plane with charges is closer along its run than the skill's cancel
    // distance, so the squadron's attack order stays open.
    PilotBotParams skill;
    skill.depthChargeCancelTargetDist = 200.0f;
    command.controller.skill = &skill;
    command.controller.hasCharges = true;
    command.controller.alongRun = 199.0f;
    EXPECT_FALSE(command.IsValid());
    command.controller.alongRun = 200.0f;
    EXPECT_TRUE(command.IsValid());
    command.controller.alongRun = 10.0f;
    command.controller.hasCharges = false;
    EXPECT_TRUE(command.IsValid());
    command.controller.skill = nullptr;
}

// A plane without charges in a squadron that may not reload is near only inside the near radius
// itself, and a wingman only while its leader is inside it too.
TEST_F(DepthChargeCmdTest, AnEmptyWingmanIsNearOnlyWithItsLeader) {
    MPlane* leader = Fighter({0.0f, 300.0f, -3000.0f}, 0.0f);
    MPlane* wingman = Fighter({0.0f, 300.0f, -900.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    DepthChargeCmd lead(leader->PilotBot(), &submarine);
    DepthChargeCmd follower(wingman->PilotBot(), &submarine);
    lead.controller.nearRadius = follower.controller.nearRadius = 1000.0f;
    const auto place = [](MPlane* plane, float z) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 300.0f, z}));
    };
    const struct {
        float leaderAt, wingmanAt;
        bool leaderNear, wingmanNear;
    } rows[] = {
        {-3000.0f, -900.0f, false, false},
        {-990.0f, -900.0f, true, true},
        {-1050.0f, -900.0f, false, false},
        {-900.0f, -1050.0f, true, false},
    };
    for (const auto& row : rows) {
        place(leader, row.leaderAt);
        place(wingman, row.wingmanAt);
        lead.controller.UpdateTarget(kStep);
        follower.controller.UpdateTarget(kStep);
        EXPECT_FALSE(follower.controller.hasCharges);
        EXPECT_EQ(lead.controller.near, row.leaderNear) << row.leaderAt << " " << row.wingmanAt;
        EXPECT_EQ(follower.controller.near, row.wingmanNear) << row.leaderAt << " " << row.wingmanAt;
        EXPECT_FLOAT_EQ(follower.controller.runLength, 0.0f);
        EXPECT_FLOAT_EQ(follower.controller.releasePoint.z, row.wingmanAt);
    }
}

// A waiting plane asked for its charges in "DepthCharge/prepare": 30 m up and 390 m short of the
// submarine its release point (2.736 s x 120 = 328 m ahead) still lies before the aim point, so
// the sequence holds the plane steady for its 1.5..3 s; 100 m up the release point lies past the
// aim point (release angle error pi) and the charge goes at once. A second request while the
// sequence waits adds one release, 0.3 s after the first.
TEST_F(ChargedDepthChargeCmdTest, APreparedPlaneReleasesAfterItsWaitOrAtOnceWhenAlreadyPastTheReleasePoint) {
    const struct {
        const char* what;
        float height;
        bool waits;
    } rows[] = {{"release point short of the aim", 30.0f, true}, {"release point past it", 100.0f, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* plane = ChargedFighter({0.0f, row.height, -390.0f}, 3);
        MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
        wing.SetAttackMode(0);
        DepthChargeCmd command(plane->PilotBot(), &submarine);
        command.controller.nearRadius = 1000.0f;
        command.Update(kStep);
        ASSERT_STREQ(command.GetStateName(), "DepthCharge/prepare");
        EXPECT_TRUE(command.DropOrdnance());
        if (!row.waits) {
            command.Update(kStep);
            EXPECT_EQ(plane->numBombsTriggered, 1);
            continue;
        }
        EXPECT_TRUE(command.DropOrdnance());
        for (int32_t i = 0; i < 29; ++i)
            command.Update(kStep);
        EXPECT_EQ(plane->numBombsTriggered, 0);
        EXPECT_EQ(command.controls.lateralMode, 2);
        EXPECT_NEAR(command.controls.desiredHeading, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(command.controls.desiredPitch, 0.0f);
        EXPECT_EQ(command.controller.avoidanceMask, 3);
        EXPECT_EQ(command.GetBayDoorRequest(), 2);
        int32_t first = -1;
        for (int32_t i = 29; i < 80 && plane->numBombsTriggered < 2; ++i) {
            command.Update(kStep);
            if (first < 0 && plane->numBombsTriggered == 1) first = i;
        }
        ASSERT_GE(first, 29);
        EXPECT_LE(first, 60);
        EXPECT_EQ(plane->numBombsTriggered, 2);
        EXPECT_EQ(command.controller.pendingReleases, 0);
    }
}

// The run itself: inside it, 30 m up (the aim height A = 30 with the height draw off, so below
// A + 150) the charges go one about every 0.4 s (0.36..0.44 s, counted in 0.05 s steps); 200 m up
// none goes.
TEST_F(ChargedDepthChargeCmdTest, TheRunReleasesAboutEvery0Point4SecondsOnlyBelow150MetresAboveItsHeight) {
    // Three charges: a run of 0.6 x 54..66 m; 380 m short the release point lies 51.7 m short of
    // the aim point, within the release window but not yet inside the run.
    const struct {
        float height, z;
        int32_t charges;
        bool inside;
        int32_t afterSeven, afterTwenty;
    } rows[] = {{30.0f, -330.0f, 5, true, 1, 3}, {200.0f, -796.0f, 5, true, 0, 0}, {30.0f, -380.0f, 3, false, 0, 0}};
    for (const auto& row : rows) {
        MPlane* plane = ChargedFighter({0.0f, row.height, row.z}, row.charges);
        MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
        wing.enableAltRandom = false;
        // The depth charge's own "CruisingAlt", as the leader's activation gives it.
        wing.travelAltitude = 300.0f;
        DepthChargeCmd command(plane->PilotBot(), &submarine);
        DepthChargeController& c = command.controller;
        c.UpdateTarget(kStep);
        command.Enter(DepthChargeCmd::kAim);
        ASSERT_FLOAT_EQ(c.aimAltitude + c.altitudeOffset, 30.0f);
        int32_t releases[2] = {};
        for (int32_t i = 0; i < 20; ++i) {
            c.UpdateTarget(kStep);
            command.CurrentState()->Update(kStep);
            if (i == 6) releases[0] = plane->numBombsTriggered;
        }
        releases[1] = plane->numBombsTriggered;
        EXPECT_EQ(c.alongRun < c.runExtension + c.runLength, row.inside) << row.height;
        EXPECT_TRUE(c.releaseWindow) << row.height;
        EXPECT_EQ(releases[0], row.afterSeven) << row.height;
        EXPECT_EQ(releases[1], row.afterTwenty) << row.height;
    }
}
