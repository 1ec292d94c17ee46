// The level-bombing and dummy-kamikaze drops: where the level bomber predicts its string to land
// and its range band, a wingman's release on the squadron's request held while the impact lies on
// the aim point, the kamikaze carrier's drop band and both commands
// through their save tables (a dive-bomb command above them is never saved).
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/DiveBombCmd.h"
#include "units/air/bot/DropKamikazeCmd.h"
#include "units/air/bot/LevelBombCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class ShipAt : public SEntity {
public:
    explicit ShipAt(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

class LevelBombCmdTest : public PilotBotTest {
protected:
    MPlane* Fighter(const cVector3& at, float heading = 0.0f) {
        MPlane* plane = AddFighter(at, heading);
        plane->heading = heading;
        return plane;
    }
    static void MoveTo(MPlane* plane, const cVector3& at) {
        plane->SetLocalMatrix(PlaneMatrixFromAngles({plane->heading, 0.0f, 0.0f}, at));
    }
    ShipAt ship{{0.0f, 0.0f, 0.0f}};
};

} // namespace

TEST_F(LevelBombCmdTest, TheStringLandsAFallTimeAheadAndTheRangeHasATenPercentBand) {
    MPlane* plane = Fighter({0.0f, 800.0f, -5000.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    wing.reloadEnabled = false;
    wing.attackAltitude = 800.0f;
    LevelBombCmd command(plane->PilotBot(), &ship);
    LevelBombController& c = command.controller;
    c.attackDist = 1000.0f;
    c.targetLock.SetError({});
    c.targetLock.ResetOffset();
    c.Tick(0.0f);
    // Level flight from 800 m: (-3 + sqrt(9 + 2 x 9.81 x 800)) / 9.81 = 12.469 s, and 0.15 s more.
    EXPECT_NEAR(c.fallTime, 12.619f, 0.01f);
    cVector3 velocity;
    plane->GetVelocity(velocity);
    ASSERT_GT(velocity.z, 10.0f);
    const float lead = velocity.z * c.fallTime;
    EXPECT_NEAR(c.calcHitPos.z, -5000.0f + lead, 0.5f);
    EXPECT_FLOAT_EQ(c.calcHitPos.y, c.AimPoint().y);
    EXPECT_NEAR(c.targetDist, 5000.0f - lead, 0.5f);
    // The impact 950 m short: inside; 1090: still inside; 1110: out.
    const std::pair<float, bool> steps[] = {{1050.0f, false}, {950.0f, true}, {1090.0f, true}, {1110.0f, false}};
    for (const auto& [d, in] : steps) {
        MoveTo(plane, {0.0f, 800.0f, -d - lead});
        c.Tick(0.0f);
        EXPECT_EQ(c.insideAttackRange, in) << d;
    }
}

TEST_F(LevelBombCmdTest, AWingmansReleaseWaitsWhileTheImpactLiesOnTheAimPointAndGoesWhenItPasses) {
    MPlane* leader = Fighter({0.0f, 800.0f, -3000.0f});
    MPlane* wingman = Fighter({50.0f, 800.0f, -3100.0f});
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    wing.SetAttackMode(0);
    LevelBombCmd command(wingman->PilotBot(), &ship);
    LevelBombController& c = command.controller;
    // Engaged in formation: prepare.
    c.attackDist = 5000.0f;
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "LevelBomb/prepare");
    EXPECT_EQ(command.GetFormationReadiness() >= 0.0f, true);
    // The squadron asks for the load: the countdown starts at 5 s.
    c.armed = true;
    ASSERT_TRUE(command.DropOrdnance());
    EXPECT_EQ(c.pendingReleases, 1);
    c.calcHitPos = c.AimPoint() + cVector3{0.0f, 0.0f, -150.0f};
    for (int32_t i = 0; i < 100; ++i)
        command.CurrentState()->Update(0.1f);
    // Ten seconds on, still held at 1 s or more while the impact stays within 200 m.
    EXPECT_EQ(c.pendingReleases, 1);
    EXPECT_EQ(command.controls.lateralMode, 1);
    EXPECT_FLOAT_EQ(command.controls.desiredBank, 0.0f);
    c.calcHitPos = c.AimPoint() + cVector3{0.0f, 0.0f, -250.0f};
    for (int32_t i = 0; i < 9; ++i)
        command.CurrentState()->Update(0.1f);
    EXPECT_EQ(c.pendingReleases, 1);
    command.CurrentState()->Update(0.11f);
    EXPECT_EQ(c.pendingReleases, 0);
    // A second request with the aim point 90 degrees off the nose goes at once.
    command.Enter(LevelBombCmd::kFollow);
    command.Enter(LevelBombCmd::kPrepare);
    ASSERT_TRUE(command.DropOrdnance());
    c.calcHitPos = c.AimPoint() + cVector3{-150.0f, 0.0f, 0.0f};
    command.CurrentState()->Update(0.1f);
    EXPECT_EQ(c.pendingReleases, 0);
}

TEST_F(LevelBombCmdTest, BothDropsComeBackFromTheirSaveTablesAndADiveBombAboveIsLeftOut) {
    MPlane* plane = Fighter({0.0f, 800.0f, -3000.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    auto level = std::make_unique<LevelBombCmd>(&bot, &ship);
    level->Enter(LevelBombCmd::kGoAway);
    level->controller.releaseTime = 1.5f;
    level->controller.calcHitPos = {10.0f, 20.0f, 30.0f};
    bot.AppendCommand(std::move(level));
    bot.PushCommand(std::make_unique<DiveBombCmd>(&bot, &ship));
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveCommands(writer);
    }
    ASSERT_EQ(context.DoString("assert(Saved[1].commandName == 'LevelBomb' and Saved[2] == nil)"), 0);
    ASSERT_EQ(context.DoString("Level = Saved[1]; Hit = Level.calcHitPos"), 0);
    const auto loadLevel = [&]() {
        cScriptTableReader reader(context.Globals().Field("Level"));
        return std::make_unique<LevelBombCmd>(&bot, reader);
    };
    std::unique_ptr<LevelBombCmd> loaded = loadLevel();
    EXPECT_TRUE(loaded->IsLoadedSound());
    EXPECT_STREQ(loaded->GetStateName(), "LevelBomb/goaway");
    EXPECT_FLOAT_EQ(loaded->controller.releaseTime, 1.5f);
    EXPECT_FLOAT_EQ(loaded->controller.calcHitPos.z, 30.0f);
    EXPECT_EQ(PilotBotCmdFactory::Find("levelbomb"), &LevelBombCmd::factory);
    EXPECT_EQ(PilotBotCmdFactory::Find("DROPKAMIKAZE"), &DropKamikazeCmd::factory);
    for (const char* hostile : {"Level.stateIndex = 7", "Level.stateIndex = -1", "Level.calcHitPos = { 0, 1/0, 0 }"}) {
        ASSERT_EQ(context.DoString(hostile), 0);
        EXPECT_FALSE(loadLevel()->IsLoadedSound()) << hostile;
        ASSERT_EQ(context.DoString("Level.stateIndex = 3; Level.calcHitPos = Hit"), 0);
    }
    // The kamikaze carrier's command the same way.
    DropKamikazeCmd drop(&bot, &ship);
    drop.Enter(DropKamikazeCmd::kRelease);
    drop.controller.startDist = 1777.0f;
    ASSERT_EQ(context.DoString("Drop = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Drop"));
        drop.Save(writer);
    }
    const auto loadDrop = [&]() {
        cScriptTableReader reader(context.Globals().Field("Drop"));
        return std::make_unique<DropKamikazeCmd>(&bot, reader);
    };
    std::unique_ptr<DropKamikazeCmd> back = loadDrop();
    EXPECT_TRUE(back->IsLoadedSound());
    EXPECT_STREQ(back->GetStateName(), "DropKamikaze/release");
    EXPECT_FLOAT_EQ(back->controller.startDist, 1777.0f);
    ASSERT_EQ(context.DoString("Drop.stateIndex = 7"), 0);
    EXPECT_FALSE(loadDrop()->IsLoadedSound());
}

TEST_F(LevelBombCmdTest, TheKamikazeCarrierIsInsideWithinAHundredMetreBandAndAWingmanOnlyNearItsLeader) {
    MPlane* leader = Fighter({0.0f, 1200.0f, -5000.0f});
    MPlane* wingman = Fighter({50.0f, 1200.0f, -5000.0f});
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    DropKamikazeCmd lead(leader->PilotBot(), &ship);
    DropKamikazeCmd follower(wingman->PilotBot(), &ship);
    lead.controller.startDist = 2000.0f;
    follower.controller.startDist = 2000.0f;
    follower.controller.attackDist = 2500.0f;
    // The fighters carry no load: the doors stay shut.
    lead.controller.UpdateTarget(0.0f);
    EXPECT_EQ(lead.GetBayDoorRequest(), 0);
    const std::pair<float, bool> steps[] = {{-2050.0f, false}, {-1950.0f, true}, {-2090.0f, true}, {-2110.0f, false}};
    for (const auto& [z, in] : steps) {
        MoveTo(leader, {0.0f, 1200.0f, z});
        lead.controller.UpdateTarget(0.0f);
        EXPECT_EQ(lead.controller.inside, in) << z;
        EXPECT_NEAR(lead.controller.targetDist, -z, 0.01f);
    }
    // The wingman 1 km off, its leader 3 km: not inside; its leader 2.4 km: inside.
    MoveTo(wingman, {0.0f, 1200.0f, -1000.0f});
    MoveTo(leader, {0.0f, 1200.0f, -3000.0f});
    follower.controller.UpdateTarget(0.0f);
    EXPECT_FALSE(follower.controller.inside);
    MoveTo(leader, {0.0f, 1200.0f, -2400.0f});
    follower.controller.UpdateTarget(0.0f);
    EXPECT_TRUE(follower.controller.inside);
    // A squadron that may reload keeps an inside plane inside at any distance.
    wing.reloadEnabled = true;
    MoveTo(leader, {0.0f, 1200.0f, -9000.0f});
    lead.controller.inside = true;
    lead.controller.UpdateTarget(0.0f);
    EXPECT_TRUE(lead.controller.inside);
}
