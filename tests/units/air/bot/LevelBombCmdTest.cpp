// The level-bombing and dummy-kamikaze drops: where the level bomber predicts its string to land
// and its range band, a wingman's release on the squadron's request held while the impact lies on
// the aim point, the bay doors on the run, a paratrooper load's aim, the kamikaze carrier's drop
// band and both commands through their save tables (a dive-bomb command above them is never saved).
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/DiveBombCmd.h"
#include "units/air/bot/DropKamikazeCmd.h"
#include "units/air/bot/LevelBombCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/squadron/SquadronSpacing.h"
#include "world/entity/WorldOperator.h"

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

// Squadrons of one party on one aim point: the later one slows behind the nearest ahead of it,
// less so when another presses it from behind.
TEST(SquadronSpacingTest, AGapIsAheadOrBehindByDistanceWithTheLowerNumberInFrontWithinFifteenMetres) {
    const struct {
        float other;
        int32_t number;
        bool ahead;
        float gap;
    } rows[] = {
        {1300.0f, 3, false, 300.0f}, {1010.0f, 7, false, 10.0f}, {1010.0f, 3, true, 10.0f},
        {990.0f, 7, false, 10.0f},   {984.0f, 7, true, 16.0f},   {700.0f, 9, true, 300.0f},
    };
    for (const auto& row : rows) {
        SquadronGaps gaps;
        gaps.Add(1000.0f, 5, row.other, row.number);
        EXPECT_EQ(gaps.hasAhead, row.ahead) << row.other << " #" << row.number;
        EXPECT_EQ(gaps.hasBehind, !row.ahead) << row.other << " #" << row.number;
        EXPECT_FLOAT_EQ(row.ahead ? gaps.ahead : gaps.behind, row.gap) << row.other << " #" << row.number;
    }
    // The smallest gap on each side counts.
    SquadronGaps both;
    for (float other : {800.0f, 600.0f, 1100.0f, 1250.0f})
        both.Add(1000.0f, 5, other, 9);
    EXPECT_FLOAT_EQ(both.ahead, 200.0f);
    EXPECT_FLOAT_EQ(both.behind, 100.0f);
}

TEST(SquadronSpacingTest, TheSlowdownFallsOverTheGapAheadAndEasesForAGapBehind) {
    // (gap ahead, gap behind; 0 for none) -> slowdown: 1 - (ahead - 180) / 220, minus
    // 0.5 - 0.5 x (behind / ahead - 0.1) / 0.4, held to 0..1.
    const struct {
        float ahead;
        float behind;
        float slowdown;
    } rows[] = {
        {0.0f, 0.0f, 0.0f},           {0.0f, 50.0f, 0.0f},   {150.0f, 0.0f, 1.0f},  {300.0f, 0.0f, 0.4545455f},
        {300.0f, 100.0f, 0.2462121f}, {100.0f, 10.0f, 0.5f}, {500.0f, 10.0f, 0.0f}, {290.0f, 145.0f, 0.5f},
    };
    for (const auto& row : rows) {
        SquadronGaps gaps;
        if (row.ahead > 0.0f) gaps.Add(1000.0f, 5, 1000.0f - row.ahead, 1);
        if (row.behind > 0.0f) gaps.Add(1000.0f, 5, 1000.0f + row.behind, 9);
        EXPECT_NEAR(gaps.Slowdown(), row.slowdown, 1e-5f) << row.ahead << " " << row.behind;
    }
}

namespace {

// Other squadrons in the world's squadron list, ordered to a point.
class LevelBombSpacingTest : public LevelBombCmdTest {
protected:
    void TearDown() override {
        for (auto& other : others) {
            world.LeaveTypeList(MPlaneSquadron::kTypeCode, other.get());
            other->world = nullptr;
        }
        if (squadron) {
            world.LeaveTypeList(MPlaneSquadron::kTypeCode, squadron.get());
            squadron->world = nullptr;
        }
        LevelBombCmdTest::TearDown();
    }
    static void Place(SEntity& entity, const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        entity.SetLocalMatrix(m);
    }
    void Join(MPlaneSquadron& s, const cVector3& at, int32_t party) {
        s.party = party;
        s.active = true;
        Place(s, at);
        s.world = &world;
        world.JoinTypeList(MPlaneSquadron::kTypeCode, &s);
    }
    MPlaneSquadron& Other(const cVector3& at, const cVector3& orderPoint, int32_t party = 0) {
        others.push_back(std::make_unique<MPlaneSquadron>());
        MPlaneSquadron& s = *others.back();
        s.Activate();
        Join(s, at, party);
        s.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(orderPoint));
        return s;
    }
    WorldOperator world;
    std::vector<std::unique_ptr<MPlaneSquadron>> others;
};

} // namespace

TEST_F(LevelBombSpacingTest, TheRunSlowsBehindTheNearestSquadronOfThePartyBoundForTheSameAimPoint) {
    MPlane* plane = Fighter({0.0f, 800.0f, -1000.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    Join(wing, {0.0f, 800.0f, -1000.0f}, 0);
    LevelBombCmd command(plane->PilotBot(), &ship);
    command.controller.targetLock.SetError({});
    command.controller.targetLock.ResetOffset();
    command.controller.Tick(0.0f);
    const auto runSpeed = [&]() {
        command.Enter(LevelBombCmd::kMoveTo);
        command.Enter(LevelBombCmd::kAttackRun);
        command.CurrentState()->Update(kStep);
        return command.controls.desiredSpeed;
    };
    // Alone: full speed, 1.05 x 160.
    EXPECT_NEAR(runSpeed(), 168.0f, 0.01f);
    // 300 m ahead on a point 141 m off this one, 100 m behind on one 250 m off: the slowdown
    // 0.4545 - 0.2083 = 0.2462 takes 128 x 0.2462 / 1.05 = 30.01 off 168.
    Other({0.0f, 800.0f, -700.0f}, {100.0f, 0.0f, 100.0f});
    Other({0.0f, 800.0f, -1100.0f}, {0.0f, 0.0f, 250.0f});
    // Nearer, but of the other party, bound 310 m off, or without an order: none counts.
    Other({0.0f, 800.0f, -900.0f}, {0.0f, 0.0f, 0.0f}, 1);
    Other({0.0f, 800.0f, -950.0f}, {0.0f, 0.0f, 310.0f});
    Other({0.0f, 800.0f, -960.0f}, {0.0f, 0.0f, 0.0f}).GameUnit()->ClearCommands();
    MPlaneSquadron& idle = Other({0.0f, 800.0f, -970.0f}, {0.0f, 0.0f, 0.0f});
    idle.active = false;
    EXPECT_NEAR(runSpeed(), 137.986f, 0.01f);
    // The approach keeps its own speed while the slowdown lies within the threshold of the speed
    // flown (300 m ahead: 0.24), and takes it when the gap ahead closes to 200 m (threshold 0).
    for (auto& other : others)
        world.LeaveTypeList(MPlaneSquadron::kTypeCode, other.get());
    const auto approachSpeed = [&]() {
        command.Enter(LevelBombCmd::kAttackRun);
        command.Enter(LevelBombCmd::kMoveTo);
        command.CurrentState()->Update(kStep);
        return command.controls.desiredSpeed;
    };
    const float own = approachSpeed();
    world.JoinTypeList(MPlaneSquadron::kTypeCode, others[0].get());
    EXPECT_FLOAT_EQ(approachSpeed(), own);
    Place(*others[0], {0.0f, 800.0f, -800.0f});
    // 1 - 20 / 220 = 0.9091: 168 - 128 x 0.9091 / 1.05 = 57.18.
    EXPECT_NEAR(approachSpeed(), 57.177f, 0.01f);
}

TEST_F(LevelBombCmdTest, TheGoAwayReachesBeyondTheTargetsGunsUpToALimit) {
    MPlane* plane = Fighter({0.0f, 800.0f, -3000.0f});
    MakeSquadron({plane}, nullptr);
    MPlane* target = Fighter({0.0f, 0.0f, 0.0f});
    // "SafeDist" 800 x the speed scale 160 / 100, by 1.05 to 1.2; a vehicle's gun range raises the
    // 800, the limit is 3500.
    const struct {
        SEntity* target;
        float range;
        float reach;
    } rows[] = {
        {&ship, 0.0f, 800.0f}, {target, 500.0f, 800.0f}, {target, 2000.0f, 2000.0f}, {target, 5000.0f, 3500.0f}};
    for (const auto& row : rows) {
        target->maxGunRange = row.range;
        LevelBombCmd command(plane->PilotBot(), row.target);
        command.Enter(LevelBombCmd::kGoAway);
        EXPECT_GE(command.GoAwayDistance(), 1.05f * 1.6f * row.reach - 0.01f) << row.range;
        EXPECT_LE(command.GoAwayDistance(), 1.2f * 1.6f * row.reach + 0.01f) << row.range;
    }
}

TEST_F(LevelBombCmdTest, ASpoiledRunGoesRoundUnlessTheSquadronForcesTheRelease) {
    cls->turnCircleRadius = 500.0f;
    MPlane* plane = Fighter({0.0f, 800.0f, -3000.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    wing.reloadEnabled = false;
    // The impact 400 m from the aim point (0.8 turn circles), the aim point off the nose by more
    // than the 74 degrees allowed there: without the switch the run goes round; with it, beyond
    // 1.5 rad the string goes at once, within it the aim carries on.
    const struct {
        float offNose;
        bool force;
        const char* state;
    } rows[] = {{0.5f * kPi, false, "LevelBomb/goaway"},
                {0.5f * kPi, true, "LevelBomb/release"},
                {1.3962634f, false, "LevelBomb/goaway"},
                {1.3962634f, true, "LevelBomb/aim"}};
    for (const auto& row : rows) {
        wing.forceRelease = row.force;
        LevelBombCmd command(plane->PilotBot(), &ship);
        LevelBombController& c = command.controller;
        c.insideAttackRange = true;
        command.Enter(LevelBombCmd::kAim);
        c.armed = true;
        const float from = row.offNose + kPi;
        c.calcHitPos = c.AimPoint() + cVector3{400.0f * std::sin(from), 0.0f, 400.0f * std::cos(from)};
        c.targetHdg = row.offNose;
        command.CurrentState()->Update(0.09f);
        command.ChooseState();
        EXPECT_STREQ(command.GetStateName(), row.state) << row.offNose << " " << row.force;
    }
}

namespace {

// The carrier's wingman holds a real decoy platform.
class KamikazeCarrierTest : public LevelBombCmdTest {
protected:
    void TearDown() override {
        loadout.reset();
        LevelBombCmdTest::TearDown();
    }
    cGameScript game;
    std::unique_ptr<PlaneLoadout> loadout = std::make_unique<PlaneLoadout>(game);
};

} // namespace

TEST_F(KamikazeCarrierTest, AnOfferedDropIsHeldUntilThePlaneFliesLevel) {
    MPlane* leader = Fighter({0.0f, 1200.0f, -5000.0f});
    MPlane* wingman = Fighter({50.0f, 1200.0f, -5100.0f});
    ASSERT_NE(loadout->Mount(*wingman, PlaneLoadout::kDummyKamikaze, 1), nullptr);
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    wing.reloadEnabled = false;
    wing.SetAttackMode(0);
    DropKamikazeCmd command(wingman->PilotBot(), &ship);
    command.controller.startDist = 9000.0f;
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "DropKamikaze/prepare");
    ASSERT_TRUE(command.DropOrdnance());
    ASSERT_EQ(command.controller.pendingReleases, 1);
    // Banked 20 degrees: wings levelled and the nose held 5 degrees up, the release kept at least
    // a second away however long it takes.
    wingman->roll = 0.35f;
    for (int32_t i = 0; i < 60; ++i)
        command.CurrentState()->Update(0.1f);
    EXPECT_EQ(command.controller.pendingReleases, 1);
    EXPECT_EQ(command.controls.lateralMode, 1);
    EXPECT_FLOAT_EQ(command.controls.desiredBank, 0.0f);
    EXPECT_FLOAT_EQ(command.controls.desiredPitch, 0.08726647f);
    EXPECT_EQ(command.controls.verticalMode, 2);
    // Pitched 20 degrees down with the wings level: still held.
    wingman->roll = 0.0f;
    wingman->pitch = -0.35f;
    command.CurrentState()->Update(0.1f);
    EXPECT_EQ(command.controller.pendingReleases, 1);
    // Within 15 degrees both ways: the load goes.
    wingman->roll = -0.25f;
    wingman->pitch = 0.25f;
    command.CurrentState()->Update(0.1f);
    EXPECT_EQ(command.controller.pendingReleases, 0);
}

TEST_F(KamikazeCarrierTest, TheBayOpensWithin650MetresOfTheAimAndParatroopersAimWhereTheJumpLands) {
    MPlane* plane = Fighter({0.0f, 560.0f, -3000.0f});
    ASSERT_NE(loadout->Mount(*plane, PlaneLoadout::kParatroopers, 4), nullptr);
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    wing.reloadEnabled = false;
    LevelBombCmd command(plane->PilotBot(), &ship);
    LevelBombController& c = command.controller;
    c.targetLock.SetError({});
    c.targetLock.ResetOffset();
    c.releaseTime = 2.0f;
    c.Tick(0.0f);
    EXPECT_TRUE(c.armed);
    cVector3 velocity;
    plane->GetVelocity(velocity);
    ASSERT_GT(velocity.z, 10.0f);
    // The troops come down 560 / 2.8 = 200 m ahead along the nose, and 2 s of flight on: the bombs'
    // 11 s fall plays no part.
    EXPECT_NEAR(c.calcHitPos.z, -3000.0f + 200.0f + 2.0f * velocity.z, 0.5f);
    EXPECT_NEAR(c.calcHitPos.x, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(c.calcHitPos.y, c.AimPoint().y);
    // No preference while travelling; on the run the bay is shut 700 m out and open at 600.
    EXPECT_EQ(command.GetBayDoorRequest(), 1);
    command.Enter(LevelBombCmd::kAim);
    const std::pair<float, int32_t> doors[] = {{700.0f, 0}, {600.0f, 2}};
    for (const auto& [d, request] : doors) {
        c.calcHitPos = c.AimPoint() + cVector3{0.0f, 0.0f, -d};
        command.CurrentState()->Update(0.1f);
        EXPECT_EQ(command.GetBayDoorRequest(), request) << d;
    }
}

// The carrier's run under the squadron's attack run: in from 5 km, the drop inside the start
// distance, the release state held while the plane's release sequence runs and ended 3 s after
// it; the leader then goes away and comes back only when the squadron may reload.
TEST_F(KamikazeCarrierTest, TheCarrierRunsInReleasesOnceAndGoesAwayUntilItMayAttackAgain) {
    MPlane* leader = Fighter({0.0f, 1200.0f, -5000.0f});
    ASSERT_NE(loadout->Mount(*leader, PlaneLoadout::kDummyKamikaze, 1), nullptr);
    MPlaneSquadron& wing = MakeSquadron({leader}, nullptr);
    wing.SetAttackMode(1);
    DropKamikazeCmd command(leader->PilotBot(), &ship);
    command.controller.startDist = 2000.0f;
    command.controller.attackDist = 2500.0f;
    const auto run = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep)
            command.Update(kStep);
    };
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "moveto (DropKamikaze)");
    EXPECT_EQ(command.GetBayDoorRequest(), 2);
    wing.SetAttackMode(2);
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "DropKamikaze/attackrun");
    EXPECT_EQ(command.controls.lateralMode, 2);
    EXPECT_NEAR(command.controls.desiredHeading, 0.0f, 1e-4f);
    EXPECT_EQ(command.controls.speedMode, 0);
    EXPECT_EQ(leader->numBombsTriggered, 0);
    MoveTo(leader, {0.0f, 1200.0f, -1900.0f});
    command.Update(kStep);
    ASSERT_STREQ(command.GetStateName(), "DropKamikaze/release");
    EXPECT_EQ(leader->numBombsTriggered, 1);
    EXPECT_EQ(command.controller.avoidMask, 1);
    EXPECT_EQ(command.controls.verticalMode, 1);
    EXPECT_FLOAT_EQ(command.controls.desiredPitch, 0.08726647f);
    // The plane's release sequence runs: the state is held and releases nothing more. (A
    // squadron that may reload would send a plane that left straight back in: not yet.)
    wing.reloadEnabled = false;
    leader->bombing = true;
    run(5.0f);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/release");
    EXPECT_EQ(leader->numBombsTriggered, 1);
    leader->bombing = false;
    run(2.9f);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/release");
    run(0.2f);
    ASSERT_STREQ(command.GetStateName(), "DropKamikaze/goAway");
    EXPECT_FLOAT_EQ(command.controls.turnScale, 0.5f);
    run(1.0f);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/goAway");
    wing.reloadEnabled = true;
    run(2.0f * kStep);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/release");
    EXPECT_FLOAT_EQ(command.controls.turnScale, 1.0f);
    EXPECT_EQ(leader->numBombsTriggered, 2);
    // With no release sequence running the state ends 3 s after it was entered.
    wing.reloadEnabled = false;
    run(2.8f);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/release");
    run(0.3f);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/goAway");
    // A leader found in the wingmen's "done" goes away too.
    command.Enter(DropKamikazeCmd::kDone);
    command.Update(kStep);
    EXPECT_STREQ(command.GetStateName(), "DropKamikaze/goAway");
}

// The end of the attack for a plane that carries nothing and cannot reload: once the aim point
// lies min(2500, "SafeDist" 800) x 160 / 100 = 1280 m away (in three dimensions: 1000 m up and
// 800 m off is 1280.6 m). Reloading or a sunk target decide at once.
TEST_F(LevelBombCmdTest, AnEmptyPlaneEndsItsAttackOnceItIsASafeDistanceAway) {
    MPlane* plane = Fighter({0.0f, 1000.0f, -700.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, nullptr);
    LevelBombCmd command(plane->PilotBot(), &ship);
    ASSERT_FLOAT_EQ(command.controller.speedFactor, 1.6f);
    command.controller.targetLock.SetError({});
    command.controller.targetLock.ResetOffset();
    const struct {
        bool reloads;
        float z;
        bool ends;
    } rows[] = {{false, -700.0f, false}, {false, -800.0f, true}, {true, -800.0f, false}};
    for (const auto& row : rows) {
        wing.reloadEnabled = row.reloads;
        MoveTo(plane, {0.0f, 1000.0f, row.z});
        command.controller.Tick(0.0f);
        EXPECT_FALSE(command.controller.armed);
        EXPECT_EQ(command.CanAttack(), row.ends) << row.z << " " << row.reloads;
    }
    ship.deadMeat = true;
    EXPECT_TRUE(command.CanAttack());
    ship.deadMeat = false;
}
