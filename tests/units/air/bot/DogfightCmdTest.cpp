// The dogfight: how a candidate plane of the enemy squadron is scored (distance, behind, off the
// nose, crowded by mates, sticky, none in a border zone), the attack range with its margin, the weights of the two
// evasions and the choice between them, the target picked over a hand-set scene, the states taken
// by the squadron's mode, and the command through its save table and back.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/bot/DogfightCmd.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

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
