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
