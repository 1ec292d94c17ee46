// The "closetoship" order flown over a scene set by hand: which planes approach, follow or circle,
// when a circling plane with the drop order lets its load go, how the squadron falls back into
// formation after the drop, and the command through its save table and back.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/bot/CloseToShipCmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class LocalShipAt : public SEntity {
public:
    explicit LocalShipAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

class CloseToShipCmdTest : public PilotBotTest {
protected:
    // A fighter at the point with its nose on the heading (the plane's own heading value too).
    MPlane* Fighter(const cVector3& at, float heading) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    static void Run(CloseToShipCmd& command, float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep)
            command.Update(kStep);
    }
    LocalShipAt ship{{0.0f, 0.0f, 0.0f}};
};

} // namespace

TEST_F(CloseToShipCmdTest, AWingmanNearTheShipCirclesThereWhileItsLeaderStillApproaches) {
    MPlane* leader = Fighter({0.0f, 500.0f, -5000.0f}, 0.0f);
    MPlane* wingman = Fighter({0.0f, 500.0f, -1200.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.attackAltitude = 300.0f;
    CloseToShipCmd lead(leader->PilotBot(), &ship);
    CloseToShipCmd follower(wingman->PilotBot(), &ship);
    EXPECT_STREQ(lead.GetStateName(), "moveto (CloseToShip)");
    EXPECT_STREQ(follower.GetStateName(), "follow (CloseToShip)");
    EXPECT_EQ(lead.GetKind(), 3);
    EXPECT_STREQ(lead.GetName(), "closetoship");
    lead.Update(kStep);
    follower.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (CloseToShip)");
    EXPECT_STREQ(follower.GetStateName(), "stayclose (CloseToShip)");
    EXPECT_FLOAT_EQ(lead.controller.altitude, 300.0f);
    // 1500 m is not yet within reach; 1499 m is, and the circling lasts.
    leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 500.0f, -1500.0f}));
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "moveto (CloseToShip)");
    leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 500.0f, -1499.0f}));
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "stayclose (CloseToShip)");
    leader->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 500.0f, -5000.0f}));
    lead.Update(kStep);
    EXPECT_STREQ(lead.GetStateName(), "stayclose (CloseToShip)");
    // The bay opens only for a drop, once circling.
    EXPECT_EQ(lead.GetBayDoorRequest(), 0);
    lead.controller.dropOrdnance = true;
    EXPECT_EQ(lead.GetBayDoorRequest(), 2);
}

TEST_F(CloseToShipCmdTest, ACirclingPlaneDropsWithin450MetresOrWhenItFacesTheShipWithin60Degrees) {
    const float degree = 3.14159265f / 180.0f;
    const struct {
        float distance;
        float headingOff;
        bool drops;
    } rows[] = {
        {600.0f, 180.0f * degree, false},
        {600.0f, 70.0f * degree, false},
        {600.0f, 50.0f * degree, true},
        {440.0f, 180.0f * degree, true},
    };
    for (const auto& row : rows) {
        // South of the ship: the ship lies due north (heading 0).
        MPlane* plane = Fighter({0.0f, 300.0f, -row.distance}, row.headingOff);
        MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
        wing.attackAltitude = 300.0f;
        wing.attackMode = CloseToShipCmd::kAttackRun;
        CloseToShipCmd command(plane->PilotBot(), &ship);
        // The release wait is 1..2 s.
        Run(command, 0.5f);
        EXPECT_EQ(plane->numBombsTriggered, 0) << row.distance;
        EXPECT_TRUE(command.controller.dropOrdnance);
        Run(command, 1.6f);
        EXPECT_EQ(plane->numBombsTriggered, row.drops ? 1 : 0) << row.distance << " " << row.headingOff;
    }
}

TEST_F(CloseToShipCmdTest, TheSquadronKeepsFormationAgainTwoSecondsAfterThePlaneIsEmpty) {
    MPlane* plane = Fighter({0.0f, 300.0f, -400.0f}, 0.0f);
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    wing.attackAltitude = 300.0f;
    wing.attackMode = CloseToShipCmd::kAttackRun;
    CloseToShipCmd command(plane->PilotBot(), &ship);
    // The unarmed fighter releases after its wait and is empty at once: the order clears at the
    // step after the release.
    float cleared = -1.0f;
    float keepFormation = -1.0f;
    for (float t = kStep; t < 8.0f; t += kStep) {
        command.Update(kStep);
        if (cleared < 0.0f && plane->numBombsTriggered > 0 && !command.controller.dropOrdnance) cleared = t;
        if (keepFormation < 0.0f && wing.AttackMode() == CloseToShipCmd::kKeepFormation) keepFormation = t;
    }
    ASSERT_GT(cleared, 1.0f);
    ASSERT_GT(keepFormation, 0.0f);
    EXPECT_NEAR(keepFormation - cleared, 2.0f, 1.5f * kStep);
    EXPECT_LE(command.dropStarted, 0.0f);
}

// A plane that is still armed after a release (a kamikaze always counts as armed) keeps its drop
// going, so the squadron stays on its attack run.
TEST_F(CloseToShipCmdTest, APlaneStillArmedAfterItsReleaseKeepsItsDropGoing) {
    MPlane* plane = Fighter({0.0f, 300.0f, -400.0f}, 0.0f);
    plane->SetTypeCode(MPlane::kKamikazeTypeCode);
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    wing.attackAltitude = 300.0f;
    wing.attackMode = CloseToShipCmd::kAttackRun;
    CloseToShipCmd command(plane->PilotBot(), &ship);
    for (float t = kStep; t < 8.0f; t += kStep)
        command.Update(kStep);
    EXPECT_GT(plane->numBombsTriggered, 0);
    EXPECT_TRUE(command.controller.dropOrdnance);
    EXPECT_EQ(wing.AttackMode(), CloseToShipCmd::kAttackRun);
}

TEST_F(CloseToShipCmdTest, TheCommandComesBackFromItsSaveTableAndABadStateIndexRefusesTheLoad) {
    MPlane* target = Fighter({0.0f, 0.0f, 3000.0f}, 0.0f);
    MPlane* plane = Fighter({0.0f, 300.0f, -1000.0f}, 0.0f);
    MakeSquadron({plane}, nullptr).attackAltitude = 250.0f;
    CloseToShipCmd command(plane->PilotBot(), target);
    command.Update(kStep);
    command.controller.dropOrdnance = true;
    command.dropStarted = 1.25f;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        command.Save(writer);
    }
    const auto load = [&]() {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        return std::make_unique<CloseToShipCmd>(plane->PilotBot(), reader);
    };
    std::unique_ptr<CloseToShipCmd> loaded = load();
    EXPECT_TRUE(loaded->IsLoadedSound());
    EXPECT_EQ(loaded->controller.Ship(), target);
    EXPECT_TRUE(loaded->controller.dropOrdnance);
    EXPECT_FLOAT_EQ(loaded->controller.beginDist, command.controller.beginDist);
    EXPECT_FLOAT_EQ(loaded->dropStarted, 1.25f);
    EXPECT_FLOAT_EQ(loaded->controller.altitude, 250.0f);
    EXPECT_STREQ(loaded->GetStateName(), command.GetStateName());
    for (const char* hostile : {"Saved.stateIndex = 3", "Saved.stateIndex = -1", "Saved.beginDist = 0/0"}) {
        ASSERT_EQ(context.DoString(hostile), 0);
        EXPECT_FALSE(load()->IsLoadedSound()) << hostile;
        ASSERT_EQ(context.DoString("Saved.stateIndex = 2 Saved.beginDist = 1500"), 0);
    }
}

// The circling flight with the squadron's attack altitude 300 and no drop: the speed is 1.2 x the
// level-flight share 1.5 x StallSpd 40 = 72; the climb is held with a strength that runs from 0.2
// at 20 m off the height to 1.0 at 120 m (so 70 m off gives 0.6, and with the drop angle 0.5 and
// the drop distance 300 the descent is 0.5 x min(0.8 x 70 / 300, 0.6) = 0.09333). A plane facing
// the ship (error below 50 degrees) circles inside 350 m, any other inside 500 m; outside it steers
// for the point 50 m off the ship along the offset (dz, dx): from (-600, -800) that is (40, 30),
// heading atan2(640, 830) = 0.65676.
TEST_F(CloseToShipCmdTest, ACirclingPlaneHoldsItsHeightAndSpeedAndSteersForThePointBesideTheShip) {
    const float degree = 3.14159265f / 180.0f;
    const struct {
        const char* what;
        float x, y, z;
        float heading;
        bool steers;
        float steerHeading;
        float climb;
    } rows[] = {
        {"facing it, 400 m out", 0.0f, 300.0f, -400.0f, 0.0f, true, std::atan2(50.0f, 400.0f), 0.0f},
        {"facing it, 340 m out", 0.0f, 300.0f, -340.0f, 0.0f, false, 0.0f, 0.0f},
        {"49 degrees off, 400 m out", 0.0f, 300.0f, -400.0f, 49.0f * degree, true, std::atan2(50.0f, 400.0f), 0.0f},
        {"51 degrees off, 400 m out", 0.0f, 300.0f, -400.0f, 51.0f * degree, false, 0.0f, 0.0f},
        {"across it, 600 m out", 0.0f, 300.0f, -600.0f, 90.0f * degree, true, std::atan2(50.0f, 600.0f), 0.0f},
        {"off the axis, 70 m high", -600.0f, 370.0f, -800.0f, 0.6435f, true, 0.65676f, -0.093333f},
        {"10 m high", 0.0f, 310.0f, -400.0f, 0.0f, true, std::atan2(50.0f, 400.0f), -0.01f},
        {"150 m high", 0.0f, 450.0f, -400.0f, 0.0f, true, std::atan2(50.0f, 400.0f), -0.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* plane = Fighter({row.x, row.y, row.z}, row.heading);
        MakeSquadron({plane}, nullptr).attackAltitude = 300.0f;
        CloseToShipCmd command(plane->PilotBot(), &ship);
        command.Update(kStep);
        ASSERT_STREQ(command.GetStateName(), "stayclose (CloseToShip)");
        const PilotControls& c = command.controls;
        EXPECT_FLOAT_EQ(c.desiredSpeed, 72.0f);
        EXPECT_EQ(c.speedMode, 1);
        EXPECT_FALSE(c.holdCurrent);
        EXPECT_EQ(c.verticalMode, 2);
        EXPECT_NEAR(c.desiredPitch, row.climb, 1e-4f);
        if (row.steers) {
            EXPECT_EQ(c.lateralMode, 2);
            EXPECT_NEAR(c.desiredHeading, row.steerHeading, 1e-4f);
        } else {
            EXPECT_EQ(c.lateralMode, 1);
            EXPECT_FLOAT_EQ(c.desiredBank, 0.0f);
        }
    }
    // 70 m below the height the strength is 0.6 as well: the climb is the class's reduced climb
    // angle x min(0.8 x 70 / 400, 0.6) (the climb distance is 400).
    MPlane* low = Fighter({0.0f, 230.0f, -400.0f}, 0.0f);
    MakeSquadron({low}, nullptr).attackAltitude = 300.0f;
    CloseToShipCmd climbing(low->PilotBot(), &ship);
    climbing.Update(kStep);
    ASSERT_GT(cls->reducedClimbAngle, 0.0f);
    EXPECT_NEAR(climbing.controls.desiredPitch, 0.14f * cls->reducedClimbAngle, 1e-5f);
}

// The order check of the pilot bot's pop rule: 2 without a squadron order, 1 only for
// "closetoship" on this ship.
TEST_F(CloseToShipCmdTest, TheCommandMatchesOnlyTheSquadronsCloseToShipOrderOnItsShip) {
    MPlane* plane = Fighter({0.0f, 300.0f, -3000.0f}, 0.0f);
    LocalShipAt otherShip{{500.0f, 0.0f, 0.0f}};
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    CloseToShipCmd command(plane->PilotBot(), &ship);
    EXPECT_EQ(command.MatchesOrder(), 2);
    const struct {
        UnitOrderType* order;
        SEntity* target;
        int32_t answer;
    } rows[] = {
        {&g_orderKinds.closetoship, &ship, 1},
        {&g_orderKinds.closetoship, &otherShip, 0},
        {&g_orderKinds.moveto, &ship, 0},
    };
    for (const auto& row : rows) {
        wing.GameUnit()->ClearCommands();
        wing.GameUnit()->SetCommand(row.order, OrderTarget(row.target));
        EXPECT_EQ(command.MatchesOrder(), row.answer) << row.order->GetName();
    }
}

// The leader's activation gives the squadron the ship approach's heights (CruisingAlt 200,
// DropAlt 60) unless a script's choice is held, still fresh or just made; either way the
// "just made" flag is spent. A wingman changes nothing.
TEST_F(CloseToShipCmdTest, TheLeadersActivationSetsTheApproachHeightsUnlessAScriptChoseThem) {
    const struct {
        const char* what;
        bool hold;
        float timer;
        bool fresh;
        bool replaced;
    } rows[] = {
        {"nothing chosen", false, -1.0f, false, true},
        {"held", true, -1.0f, false, false},
        {"timer still running", false, 0.5f, false, false},
        {"just chosen", false, -1.0f, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MPlane* leader = Fighter({0.0f, 300.0f, -3000.0f}, 0.0f);
        MPlane* wingman = Fighter({50.0f, 300.0f, -3050.0f}, 0.0f);
        MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
        wing.travelAltitude = 700.0f;
        wing.attackAltitude = 500.0f;
        wing.travelAltHold = wing.attackAltHold = row.hold;
        wing.travelAltTimer = wing.attackAltTimer = row.timer;
        wing.newTravelAlt = wing.newAttackAlt = row.fresh;
        wing.enableAltRandom = false;
        CloseToShipCmd follower(wingman->PilotBot(), &ship);
        follower.OnActivate();
        EXPECT_FLOAT_EQ(wing.travelAltitude, 700.0f);
        EXPECT_EQ(wing.newTravelAlt, row.fresh);
        CloseToShipCmd lead(leader->PilotBot(), &ship);
        lead.OnActivate();
        EXPECT_FLOAT_EQ(wing.travelAltitude, row.replaced ? 200.0f : 700.0f);
        EXPECT_FLOAT_EQ(wing.attackAltitude, row.replaced ? 60.0f : 500.0f);
        EXPECT_EQ(wing.enableAltRandom, row.replaced);
        EXPECT_FALSE(wing.newTravelAlt);
        EXPECT_FALSE(wing.newAttackAlt);
    }
}
