// The commands that the pilot builds from its squadron's order: which order builds which command,
// the move to a point with its arrival and circling, the path flown by leader and wingmen, and the
// move saved halfway and loaded again.
#include "units/air/bot/PilotBotFixture.h"

#include "core/DebugDraw.h"
#include "core/thread/Job.h"
#include "core/thread/WorkerPool.h"
#include "net/messages/EntityControlMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "units/PartyRecon.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/AltitudeSeparation.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/bot/RocketCmd.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/paths/PathCursor.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/PriorityList.h"
#include "world/update/StepChunks.h"
#include "world/update/StepPublisher.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// A ship that the network knows: the kind the attack orders need.
class NetShip : public SEntity {
public:
    explicit NetShip(const cVector3& at, bool squadron = false) : squadron(squadron) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        if (squadron) return code == 0 || code == EntityType::kNetEntity || code == EntityType::kPlaneSquadron;
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle || code == EntityType::kShip;
    }

private:
    bool squadron;
};

// A submarine of the network below periscope depth.
class NetSubmarine : public SEntity {
public:
    explicit NetSubmarine(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle ||
               code == EntityType::kShip || code == EntityType::kSubmarine;
    }
};

} // namespace

class MoveCommandsTest : public PilotBotTest {
protected:
    void Order(UnitOrderType* order, const OrderTarget& target) {
        squadron->GameUnit()->ClearCommands();
        squadron->GameUnit()->SetCommand(order, target);
    }
};

TEST_F(MoveCommandsTest, EachOrderBuildsItsCommandAndTheRestBuildNothing) {
    NetShip ship({0.0f, 0.0f, 8000.0f});
    NetShip otherSquadron({0.0f, 500.0f, 8000.0f}, true);
    UnitOrderKinds& k = g_orderKinds;
    struct Case {
        UnitOrderType* order;
        SEntity* target;
        const char* built;
    };
    const Case cases[] = {
        {&k.moveto, nullptr, "MoveTo"},
        {&k.moveto, &ship, "MoveTo"},
        {&k.moveonpath, nullptr, "MoveOnPath"},
        {&k.rocket, &ship, "Rocket"},
        // Rockets are for ships and ground targets, not for squadrons, and need a target.
        {&k.rocket, &otherSquadron, ""},
        {&k.rocket, nullptr, ""},
        {&k.attackmove, nullptr, ""},
        {&k.stop, nullptr, "PilotBotCmd"},
        {&k.follow, nullptr, ""},
    };
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    for (const Case& c : cases) {
        bot.ClearCommands();
        bot.DeleteFinished();
        Order(c.order, c.target ? OrderTarget(c.target, {}) : OrderTarget(cVector3{0.0f, 1500.0f, 9000.0f}));
        bot.CreateCommandFromOrder();
        const std::string what = std::string(c.order->GetName()) + (c.target ? " with a target" : "");
        if (!*c.built) {
            EXPECT_EQ(bot.CommandCount(), 0) << what;
            continue;
        }
        ASSERT_EQ(bot.CommandCount(), 1) << what;
        EXPECT_STREQ(bot.TopCommand()->GetClassName(), c.built) << what;
        EXPECT_EQ(bot.TopCommand()->Bot(), &bot) << what;
    }
    // An attack move with a target flies the attack the squadron picks, or a move to the target.
    Order(&k.attackmove, OrderTarget(&ship, {}));
    bot.ClearCommands();
    bot.CreateCommandFromOrder();
    ASSERT_EQ(bot.CommandCount(), 1);
    EXPECT_EQ(bot.TopCommand()->MatchesOrder(), 1);
}

TEST_F(MoveCommandsTest, AnAttackMoveFliesTheAttackThatTheSquadronPicksForItsLoadAndTarget) {
    cGameScript game;
    PlaneLoadout loadout(game);
    NetShip ship({0.0f, 0.0f, 8000.0f});
    ship.party = 1;
    NetShip neutral({0.0f, 0.0f, 8000.0f});
    NetSubmarine submarine({0.0f, -40.0f, 8000.0f});
    submarine.party = 1;
    struct Case {
        int32_t load;
        SEntity* target;
        const char* built;
    };
    const Case cases[] = {
        {PlaneLoadout::kBombs, &ship, "DiveBomb"},
        {PlaneLoadout::kTorpedo, &ship, "Torpedo"},
        {PlaneLoadout::kDepthCharge, &submarine, "DepthCharge"},
        {PlaneLoadout::kDummyKamikaze, &ship, "DropKamikaze"},
        {PlaneLoadout::kRockets, &ship, "Rocket"},
        // A target no attack may take (of no party) is flown to.
        {PlaneLoadout::kBombs, &neutral, "MoveTo"},
    };
    // Each plane leads a squadron of its own; the squadrons go before the planes.
    std::vector<std::unique_ptr<MPlaneSquadron>> wings;
    for (const Case& c : cases) {
        MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
        ASSERT_NE(loadout.Mount(*plane, c.load, 2), nullptr) << c.built;
        wings.push_back(std::make_unique<MPlaneSquadron>());
        MPlaneSquadron& wing = *wings.back();
        wing.SetPlaneClass(cls.Get());
        ASSERT_TRUE(wing.AddPlane(plane, 0));
        wing.Activate();
        wing.party = 0;
        wing.GameUnit()->SetCommand(&g_orderKinds.attackmove, OrderTarget(c.target, {}));
        MPilotBot& bot = *plane->PilotBot();
        bot.CreateCommandFromOrder();
        ASSERT_EQ(bot.CommandCount(), 1) << c.built;
        EXPECT_STREQ(bot.TopCommand()->GetClassName(), c.built);
        // The attack serves the attack move (or has no order of its own), so it stays.
        EXPECT_NE(bot.TopCommand()->MatchesOrder(), 0) << c.built;
    }
}

TEST_F(MoveCommandsTest, TheMoveStillServesItsOrderOnlyWithinAHundredMetres) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({plane}, &g_orderKinds.moveto);
    NetShip ship({0.0f, 0.0f, 8000.0f});
    NetShip other({0.0f, 0.0f, 8000.0f});
    MoveToCmd command(plane->PilotBot(), squadron->GameUnit()->GetCurrentTarget());
    struct Case {
        UnitOrderType* order;
        cVector3 point;
        int32_t matches;
    };
    const Case cases[] = {
        {&g_orderKinds.moveto, {0.0f, 1500.0f, 20000.0f}, 1},
        {&g_orderKinds.moveto, {60.0f, 900.0f, 20070.0f}, 1}, // 92 m off, whatever the height
        {&g_orderKinds.moveto, {0.0f, 1500.0f, 20150.0f}, 0}, // 150 m off
        {&g_orderKinds.stop, {0.0f, 1500.0f, 20000.0f}, 0},
    };
    for (const Case& c : cases) {
        Order(c.order, OrderTarget(c.point));
        EXPECT_EQ(command.MatchesOrder(), c.matches) << c.point.x << " " << c.point.z;
    }
    // An entity target matches only itself.
    Order(&g_orderKinds.moveto, OrderTarget(&ship, {}));
    MoveToCmd toShip(plane->PilotBot(), squadron->GameUnit()->GetCurrentTarget());
    EXPECT_EQ(toShip.MatchesOrder(), 1);
    Order(&g_orderKinds.moveto, OrderTarget(&other, {}));
    EXPECT_EQ(toShip.MatchesOrder(), 0);
    // An attack move flown as a move serves the attack move, and is saved as a move.
    Order(&g_orderKinds.attackmove, OrderTarget(&ship, {}));
    AttackMoveCmd attackMove(plane->PilotBot(), squadron->GameUnit()->GetCurrentTarget());
    EXPECT_EQ(attackMove.MatchesOrder(), 1);
    EXPECT_EQ(toShip.MatchesOrder(), 0);
    EXPECT_STREQ(attackMove.GetFactory()->Name(), "moveto");
    // Without a squadron there is nothing to serve.
    MPlane* loner = AddFighter({0.0f, 1500.0f, 0.0f});
    OrderTarget point(cVector3{0.0f, 1500.0f, 20000.0f});
    EXPECT_EQ(MoveToCmd(loner->PilotBot(), point).MatchesOrder(), 2);
}

TEST_F(MoveCommandsTest, TheLeaderFliesToThePointArrivesAndCirclesItWhileTheWingmenFollow) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    squadron->SetScriptTravelAltitude(1500.0f);
    // Far ahead: outside the closing distance ("ClosingDist", longer for a plane faster than the
    // reference speed), so the leader flies there first.
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    const float closing = tuning.moveTo.closingDist * std::max(1.0f, cls->maxSpd / tuning.moveTo.referenceSpeed);
    Order(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, closing + 700.0f}));
    MPilotBot& leadBot = *lead->PilotBot();
    MPilotBot& wingBot = *wing->PilotBot();
    for (int32_t i = 0; i < 4; ++i) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    auto* leadMove = dynamic_cast<MoveToCmd*>(leadBot.TopCommand());
    auto* wingMove = dynamic_cast<MoveToCmd*>(wingBot.TopCommand());
    ASSERT_NE(leadMove, nullptr);
    ASSERT_NE(wingMove, nullptr);
    EXPECT_EQ(leadMove->StateIndex(), MoveToCmd::kStateMove);
    EXPECT_EQ(wingMove->StateIndex(), MoveToCmd::kStateFollow);
    EXPECT_FALSE(leadMove->ClosingComplete());
    // The target point is flown at the squadron's height, not the point's.
    cVector3 at;
    ASSERT_TRUE(leadMove->GetTargetPosition(at));
    EXPECT_FLOAT_EQ(at.y, 1500.0f);
    // The heading wish went through the lateral channel into a bank and a roll target.
    EXPECT_EQ(leadMove->controls.lateralMode, 0);
    EXPECT_NEAR(leadMove->controls.desiredHeading, 0.0f, 1e-3f);
    EXPECT_GE(wingMove->GetFormationReadiness(), 0.0f);
    EXPECT_EQ(leadMove->GetFormationReadiness(), -1.0f);

    // Within the closing distance the arrival is at once, told to the order queue; the circling
    // follows within a second and stays.
    int32_t steps = 0;
    for (; steps < 800 && !leadMove->ClosingComplete(); ++steps) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    ASSERT_TRUE(leadMove->ClosingComplete());
    // The distance is measured twice a second: arrival on the edge of the closing distance, or
    // inside the turn circle beyond it once the leader has been there long enough.
    EXPECT_LT(leadMove->HorizontalDistance(), closing + cls->turnCircleRadius);
    EXPECT_GT(leadMove->HorizontalDistance(), closing - 0.5f * cls->maxSpd);
    for (int32_t i = 0; i < 25; ++i) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    EXPECT_EQ(leadMove->StateIndex(), MoveToCmd::kStateCircle);
    EXPECT_EQ(leadBot.TopCommand(), leadMove) << "the arrived move still serves its order";
    EXPECT_EQ(wingMove->StateIndex(), MoveToCmd::kStateFollow);
}

TEST_F(MoveCommandsTest, OnAPathTheWingmanFollowsEvenWithoutAPathToWalk) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    Order(&g_orderKinds.moveonpath, OrderTarget(cVector3{}));
    MoveOnPathCmd leadPath(lead->PilotBot());
    MoveOnPathCmd wingPath(wing->PilotBot());
    EXPECT_EQ(leadPath.StateIndex(), MoveOnPathCmd::kStatePath);
    EXPECT_EQ(wingPath.StateIndex(), MoveOnPathCmd::kStateFollow);
    // No path to walk: the point stays where the leader was.
    leadPath.Update(0.1f);
    EXPECT_EQ(leadPath.TargetPoint(), (cVector3{0.0f, 1500.0f, 0.0f}));
    EXPECT_EQ(leadPath.MatchesOrder(), 1);
    Order(&g_orderKinds.moveto, OrderTarget(cVector3{}));
    EXPECT_EQ(leadPath.MatchesOrder(), 0);
}

TEST_F(MoveCommandsTest, NearTheEndOfAOneWayPathTheLeaderTakesItsFlightLevelAtTheTravelAltitude) {
    // A path over land at 600 m ending 2 km north of the leader (weight (3000 - 2000) / 1800).
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    squadron->SetScriptTravelAltitude(900.0f, true);
    GamePath path;
    for (cVector3 p : {cVector3{0, 600, 1000}, cVector3{0, 600, 1500}, cVector3{0, 600, 2000}})
        path.path.AddPoint(p);
    path.path.EnsureSegments();
    struct Case {
        int32_t mode;
        float height;
        bool registered;
    };
    // One way: the end is near, so the squadron's height (the script's, without random parts);
    // in a loop there is no end and the point's own height is flown.
    const Case cases[] = {{PathCursor::kOneWay, 900.0f, true}, {PathCursor::kLoop, 600.0f, false}};
    for (const Case& c : cases) {
        squadron->GameUnit()->ClearCommands();
        MGameUnitMoveOnPathMsg move(path.Id(), c.mode, PathCursor::kStartFirst);
        move.entityId = squadron->Id();
        squadron->GameUnit()->HandleMessage(move);
        squadron->GameUnit()->Update(0.05f);
        ASSERT_NE(squadron->GameUnit()->GetExecutor(0), nullptr) << c.mode;
        MoveOnPathCmd leadPath(lead->PilotBot());
        MoveOnPathCmd wingPath(wing->PilotBot());
        EXPECT_FLOAT_EQ(leadPath.TargetPoint().y, c.height) << c.mode;
        EXPECT_EQ(AltitudeSeparation::Get().Size(), c.registered ? 1u : 0u) << c.mode << ": only the leader";
        leadPath.LeaveState();
        EXPECT_EQ(AltitudeSeparation::Get().Size(), 0u);
    }
}

TEST_F(MoveCommandsTest, ALeaderWaitsForItsWingmenOnlyWhileItHasAWayToGo) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    // Alone: the desired speed.
    MakeSquadron({lead}, nullptr);
    EXPECT_FLOAT_EQ(LeaderWaitSpeed(squadron.get(), 100.0f, 40.0f, 0.0f), 100.0f);
    EXPECT_FLOAT_EQ(LeaderWaitSpeed(nullptr, 100.0f, 40.0f, 0.0f), 100.0f);
    MakeSquadron({lead, wing}, nullptr);
    struct Case {
        float readiness, distance, speed;
    };
    // "WingmenWaitDist" {100, 400}: half the way from slow to desired at 400 m and beyond.
    const Case cases[] = {
        {0.0f, 0.0f, 40.0f},    {0.0f, 250.0f, 55.0f}, {0.0f, 5000.0f, 70.0f},
        {0.8f, 5000.0f, 88.0f}, {1.0f, 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        squadron->SetFollowValue(1, c.readiness);
        EXPECT_NEAR(LeaderWaitSpeed(squadron.get(), 100.0f, 40.0f, c.distance), c.speed, 1e-3f)
            << c.readiness << " " << c.distance;
    }
}

namespace {

// The pilots' decisions of one world step, each on its own worker: the wingman's follow state
// writes its follow value while the leader's move reads them all, and a pilot taking up a new
// command resets the travel speed while another pilot reads it.
class PilotDecisionJob : public cJob {
public:
    PilotFollowState* follow = nullptr;
    MPlaneSquadron* squadron = nullptr;
    PilotBotCmd* command = nullptr;
    float dt = 0.0f;
    std::array<float, 2> waitSpeedRange{1.0e9f, -1.0e9f};
    std::array<float, 2> travelSpeedRange{1.0e9f, -1.0e9f};
    void Run(uintptr_t kind) override {
        for (int32_t i = 0; i < 20; ++i) {
            if (kind == 0) follow->Update(dt);
            if (kind == 1) Widen(waitSpeedRange, LeaderWaitSpeed(squadron, 100.0f, 40.0f, 0.0f));
            if (kind == 2) squadron->ResetSpeedRequest();
            if (kind == 3) Widen(travelSpeedRange, command->TravelSpeed());
        }
    }
    static void Widen(std::array<float, 2>& range, float value) {
        range[0] = std::min(range[0], value);
        range[1] = std::max(range[1], value);
    }
};

} // namespace

// A data race here shows in the ThreadSanitizer build; in any build the leader sees a follow value
// the wingman wrote and the travel speed stays the class's.
TEST_F(MoveCommandsTest, TwoPilotsOfASquadronDecideOnFourWorkersAtOnce) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, &g_orderKinds.moveto);
    squadron->AssignFormationSlots();
    for (int32_t i = 0; i < 2; ++i)
        wing->Step(kStep);
    PilotBotCmd* command = wing->PilotBot()->TopCommand();
    ASSERT_NE(command, nullptr);
    // Far out ahead of its slot: the wingman is not ready, and the leader slows down for it.
    wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {-30.0f, 1500.0f, 3000.0f}));
    PilotFollowState follow(*command);
    follow.OnEnter();
    PilotDecisionJob job;
    job.follow = &follow;
    job.squadron = squadron.get();
    job.command = command;
    job.dt = kStep;
    cWorkerPool pool(4);
    for (int32_t round = 0; round < 10; ++round) {
        for (uintptr_t kind = 0; kind < 4; ++kind)
            pool.Push(&job, kind);
        pool.Run(true);
    }
    EXPECT_FLOAT_EQ(squadron->GetFollowValue(), 0.0f);
    EXPECT_FLOAT_EQ(LeaderWaitSpeed(squadron.get(), 100.0f, 40.0f, 0.0f), 40.0f);
    // On the way the leader read the wingman's value (the slow speed) or, before its first one, no
    // value (the desired speed): nothing else.
    EXPECT_GE(job.waitSpeedRange[0], 40.0f);
    EXPECT_LE(job.waitSpeedRange[1], 100.0f);
    EXPECT_FLOAT_EQ(job.travelSpeedRange[0], cls->travelSpeed);
    EXPECT_FLOAT_EQ(job.travelSpeedRange[1], cls->travelSpeed);
    follow.OnLeave();
}

TEST_F(MoveCommandsTest, AMoveSavedHalfwayComesBackWithItsTargetStateAndArrival) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({lead}, nullptr);
    squadron->SetScriptTravelAltitude(1500.0f);
    NetShip ship({0.0f, 0.0f, 900.0f});
    Order(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 900.0f}));
    MPilotBot& bot = *lead->PilotBot();
    for (int32_t i = 0; i < 4; ++i)
        lead->Step(kStep);
    auto* move = dynamic_cast<MoveToCmd*>(bot.TopCommand());
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->ClosingComplete());
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveCommands(writer);
    }
    MPlane* copy = AddFighter({0.0f, 1500.0f, 0.0f});
    squadron->AddPlane(copy, 1);
    MPilotBot& loaded = *copy->PilotBot();
    cScriptTableReader reader(context.Globals().Field("Saved"));
    loaded.LoadCommands(reader);
    ASSERT_EQ(loaded.CommandCount(), 1);
    auto* back = dynamic_cast<MoveToCmd*>(loaded.TopCommand());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->ClosingComplete());
    EXPECT_EQ(back->StateIndex(), move->StateIndex());
    EXPECT_FLOAT_EQ(back->ClosingTime(), move->ClosingTime());
    cVector3 a, b;
    move->GetTargetPosition(a);
    back->GetTargetPosition(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(back->MatchesOrder(), 1);
}

TEST_F(MoveCommandsTest, AWingmanLocksOntoAPlayersLeaderOnlyInItsSlotWithTheLeadersAttitudeAndSpeed) {
    constexpr float kDegree = 0.01745329f;
    const struct {
        const char* what;
        bool player;
        float behind;
        float bank;
        float extraSpeed;
        bool locks;
    } cases[] = {
        {"10 m behind its slot, matched", true, 10.0f, 0.0f, 0.0f, true},
        {"banked 10 degrees more", true, 10.0f, 10.0f * kDegree, 0.0f, false},
        {"2 m/s faster", true, 10.0f, 0.0f, 2.0f, false},
        {"30 m behind", true, 30.0f, 0.0f, 0.0f, false},
        {"behind a computer's leader", false, 10.0f, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
        MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
        MakeSquadron({lead, wing}, &g_orderKinds.moveto);
        squadron->AssignFormationSlots();
        for (int32_t i = 0; i < 2; ++i)
            wing->Step(kStep);
        lead->playerControl = c.player;
        PilotBotCmd* command = wing->PilotBot()->TopCommand();
        ASSERT_NE(command, nullptr) << c.what;
        SquadronSlot slot;
        ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot)) << c.what;
        wing->SetLocalMatrix(
            PlaneMatrixFromAngles({0.0f, 0.0f, c.bank}, slot.position - cVector3{0.0f, 0.0f, c.behind}));
        wing->Dynamics().SetForwardSpeed(lead->GetSpeed() + c.extraSpeed);
        PilotFollowState follow(*command);
        follow.OnEnter();
        follow.Update(kStep);
        EXPECT_EQ(wing->formationFlight, c.locks) << c.what;
        EXPECT_EQ(follow.LockedLeader(), c.locks ? lead : nullptr) << c.what;
        cVector3 leadVelocity, wingVelocity;
        lead->GetVelocity(leadVelocity);
        wing->GetVelocity(wingVelocity);
        if (c.locks) {
            EXPECT_LT((wingVelocity - leadVelocity).Length(), 1e-3f) << c.what;
        }
        // Leaving the formation state lets go of the lock.
        follow.OnLeave();
        EXPECT_FALSE(wing->formationFlight) << c.what;
    }
}

TEST_F(MoveCommandsTest, AWingmanInItsSlotFiresWithItsLeaderAtAnEnemyStraightAheadOfTheLeader) {
    // The gun aim of a fighter pilot: "AimShootDistance" 500, a fire cone of max(3 x 0.012, 0.08).
    // The scan looks 1.2 times as far and 1.5 times as wide: 600 m, 0.12 off the axis.
    const struct {
        const char* what;
        bool leaderFires;
        cVector3 enemyOffset;
        bool fires;
    } cases[] = {
        {"ahead of the firing leader", true, {0.0f, 0.0f, 400.0f}, true},
        {"the leader holds its fire", false, {0.0f, 0.0f, 400.0f}, false},
        {"just inside the cone", true, {0.115f * 400.0f, 0.0f, 400.0f}, true},
        {"just outside the cone", true, {0.0f, 0.125f * 400.0f, 400.0f}, false},
        {"just within reach", true, {0.0f, 0.0f, 590.0f}, true},
        {"just beyond reach", true, {0.0f, 0.0f, 610.0f}, false},
        {"behind the leader", true, {0.0f, 0.0f, -300.0f}, false},
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
        MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
        MPlane* enemy = AddFighter(lead->GetWorldPosition() + c.enemyOffset);
        MakeSquadron({lead, wing}, &g_orderKinds.moveto);
        squadron->AssignFormationSlots();
        for (int32_t i = 0; i < 2; ++i)
            wing->Step(kStep);
        PilotBotCmd* command = wing->PilotBot()->TopCommand();
        ASSERT_NE(command, nullptr) << c.what;
        PartyRecon* recon = GetPartyRecon(wing->party);
        ASSERT_NE(recon, nullptr);
        recon->enemyList.assign(1, enemy->Id());
        SquadronSlot slot;
        ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot)) << c.what;
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position));
        lead->gunFire = c.leaderFires;
        command->gunAim.shootRange = 500.0f;
        command->gunAim.fireCone = 0.08f;
        PilotFollowState follow(*command);
        follow.OnEnter();
        // The first scan comes within its interval.
        for (int32_t i = 0; i < 13; ++i)
            follow.Update(kStep);
        EXPECT_TRUE(follow.Near()) << c.what;
        EXPECT_EQ(follow.WingFire(), c.fires) << c.what;
        EXPECT_EQ(command->controls.gunFire, c.fires) << c.what;
        // The gun aim fires freely along the leader's course for two seconds at a time.
        EXPECT_EQ(command->gunAim.freeFireTime, c.fires ? 2.0f : 0.0f) << c.what;
        // Out of the slot the wingman stops firing at the next scan.
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position + cVector3{0.0f, 0.0f, -200.0f}));
        for (int32_t i = 0; i < 13; ++i)
            follow.Update(kStep);
        EXPECT_FALSE(follow.WingFire()) << c.what;
        follow.OnLeave();
        EXPECT_FALSE(command->controls.gunFire) << c.what;
        recon->enemyList.clear();
    }
}

TEST_F(MoveCommandsTest, InItsSlotAWingmanDriftsLessAsItsLeaderBanksAndNotAtAllBehindAPlayer) {
    const struct {
        const char* what;
        float bank;
        bool player;
        float behind;
        float multiplier;
    } cases[] = {
        {"level leader", 0.0f, false, 0.0f, 1.0f},
        {"leader banked 0.2", -0.2f, false, 0.0f, 0.6f},
        {"leader banked 0.6", 0.6f, false, 0.0f, 0.0f},
        {"player's leader", 0.0f, true, 0.0f, 0.0f},
        // Out of its slot the follow state leaves the drift alone.
        {"200 m behind its slot", 0.6f, false, 200.0f, 1.0f},
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f}, 0.0f, 0.0f, c.bank);
        MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
        MakeSquadron({lead, wing}, &g_orderKinds.moveto);
        for (int32_t i = 0; i < 2; ++i)
            wing->Step(kStep);
        lead->playerControl = c.player;
        PilotBotCmd* command = wing->PilotBot()->TopCommand();
        ASSERT_NE(command, nullptr) << c.what;
        PilotFollowState follow(*command);
        follow.OnEnter();
        SquadronSlot slot;
        ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot)) << c.what;
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position - cVector3{0.0f, 0.0f, c.behind}));
        wing->Wanderer().multiplier = 1.0f;
        follow.Update(kStep);
        EXPECT_EQ(follow.Near(), c.behind == 0.0f) << c.what;
        EXPECT_NEAR(wing->Wanderer().multiplier, c.multiplier, 1e-4f) << c.what;
        follow.OnLeave();
    }
}

TEST(FormationGainsTest, TheSticksWeighTheLeadersAttitudeAndTheSlotAndPointTheNoseInSteepTurns) {
    // Each gain its own value, so a term weighed by the wrong one shows.
    sPilotTuning::sFollow g;
    g.yfHdgRad = 0.1f;
    g.yfYawVRadPerSec = 0.2f;
    g.yfSideposMeter = 0.3f;
    g.yfSidedir = 0.4f;
    g.pfPitchRad = 0.5f;
    g.pfPitchVRadPerSec = 0.6f;
    g.pfVertposMeter = 0.7f;
    g.pfVertdir = 0.8f;
    g.rfRollRad = 0.9f;
    g.rfRollVRadPerSec = 1.0f;
    g.rfHdgRad = 1.1f;
    g.rfHdgVRadPerSec = 1.2f;
    FormationInput in;
    in.own = {0.1f, 0.05f, 0.0f};
    in.leaderRate = {0.02f, 0.01f, 0.05f};
    in.ownRate = {0.01f, 0.0f, 0.02f};
    in.slotLocal = {2.0f, -1.0f, 10.0f};
    in.leaderForwardLocal = {0.1f, 0.05f, 0.99f};
    in.followedLocal = {10.0f, 5.0f, 50.0f};
    // Leader at heading 0.3, pitch 0.1, banked b. With f = 1 at b = 0.2:
    //   yaw   = 0.2 x 0.1 + 0.01 x 0.2 + 2 x 0.3 + 0.1 x 0.4 = 0.662
    //   pitch = 0.05 x 0.5 + 0.01 x 0.6 + (-1 x 0.7 + 0.05 x 0.8) x 1 = -0.629
    //   roll  = -(0.2 x 0.9 + 0.03 x 1.0) + 0.2 x 1.1 + 0.01 x 1.2 = 0.022 (a bank short of the
    //           leader's rolls towards it: the stick lowers the bank)
    // At b = 0.6 (f = 1/3) yaw and pitch lie a third of the way from the gains (0.648667,
    // -0.385667) to pointing at the followed point, taken at least 80 m ahead (8 x 10 / 80.7775 =
    // 0.990375, 0.495188); at b = 0.9 (f = 0) they point wholly.
    const struct {
        float bank, yaw, pitch, roll;
    } cases[] = {
        {0.2f, 0.662f, -0.629f, 0.022f},
        {0.6f, 0.762569f, -0.092049f, -0.492667f},
        {0.9f, 0.990375f, 0.495188f, -0.84f},
    };
    for (const auto& c : cases) {
        in.leader = {0.3f, 0.1f, c.bank};
        const FormationSticks sticks = FormationGains(in, g);
        EXPECT_NEAR(sticks.yaw, c.yaw, 1e-5f) << c.bank;
        EXPECT_NEAR(sticks.pitch, c.pitch, 1e-5f) << c.bank;
        EXPECT_NEAR(sticks.roll, c.roll, 1e-5f) << c.bank;
    }
}

TEST_F(MoveCommandsTest, TheFollowStateDrawsItsPlanItsPointAndTheSlot) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-900.0f, 1500.0f, -900.0f}, kPi);
    MakeSquadron({lead, wing}, &g_orderKinds.moveto);
    for (int32_t i = 0; i < 2; ++i)
        wing->Step(kStep);
    PilotBotCmd* command = wing->PilotBot()->TopCommand();
    ASSERT_NE(command, nullptr);
    PilotFollowState follow(*command);
    follow.OnEnter();
    follow.Update(kStep);
    ASSERT_FALSE(follow.Near());
    TakeDebugLines();
    cDebugLogCapture log;
    follow.DebugDraw();
    const std::vector<cDebugLine> lines = TakeDebugLines();
    ASSERT_FALSE(lines.empty());
    // The debug text carries the close formation's two power terms.
    char text[64];
    std::snprintf(text, sizeof text, "follow: %.2f  %.2f", follow.PowerFromSpeed(), follow.PowerFromDistance());
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& line) { return line.rfind(text, 0) == 0; }),
              1);
    // Far from its slot: first the line to the plan's aim point, white to green.
    EXPECT_EQ(lines.front().from, wing->GetWorldPosition());
    EXPECT_EQ(lines.front().to, follow.AimPoint());
    EXPECT_EQ(lines.front().colour, (cVector4{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(lines.front().colourTo, (cVector4{0.0f, 1.0f, 0.0f, 1.0f}));
    // Last the leader's course through the slot, 100 m along its level heading (north).
    EXPECT_EQ(lines.back().from, follow.Slot());
    EXPECT_NEAR(lines.back().to.z - follow.Slot().z, 100.0f, 1e-3f);
    EXPECT_NEAR(lines.back().to.x - follow.Slot().x, 0.0f, 1e-3f);
    follow.OnLeave();
}

TEST_F(MoveCommandsTest, EnteringTheFollowStatePutsTheSquadronInFormationOneAndDealsItsSlotsAfresh) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* a = AddFighter({-30.0f, 1500.0f, -30.0f});
    MPlane* b = AddFighter({30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, a, b}, nullptr);
    squadron->SetFormation(4);
    // Slots a save or a message left muddled: both wingmen in one.
    a->formationIndex = 3;
    b->formationIndex = 3;
    a->PilotBot()->PushCommand(std::make_unique<StopCmd>(a->PilotBot()));
    PilotBotCmd* command = a->PilotBot()->TopCommand();
    PilotFollowState follow(*command);
    follow.OnEnter();
    EXPECT_EQ(squadron->Formation(), 1);
    EXPECT_EQ(lead->formationIndex, 0);
    EXPECT_NE(a->formationIndex, b->formationIndex);
    EXPECT_GT(a->formationIndex, 0);
    EXPECT_GT(b->formationIndex, 0);
    EXPECT_EQ(follow.Leader(), lead);
    follow.OnLeave();
}

namespace {

// A wingman's pilot taking up the follow state in the late pass of list 0, as the world step runs
// it, noting the slots and the formation it finds there.
class cFollowEntry : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cFollowEntry* owner) : cPriorityList(owner, 0), owner(owner) {}
        void AdvanceLate(float) override {
            owner->follow.OnEnter();
            owner->seenSlots = {owner->wingmen[0]->formationIndex, owner->wingmen[1]->formationIndex};
            owner->seenFormation = owner->squadron->Formation();
        }
        cFollowEntry* owner;
    };
    cFollowEntry(PilotBotCmd& command, MPlaneSquadron* squadron, std::array<MPlane*, 2> wingmen)
        : follow(command), squadron(squadron), wingmen(wingmen) {}
    PilotFollowState follow;
    MPlaneSquadron* squadron;
    std::array<MPlane*, 2> wingmen;
    std::array<int32_t, 2> seenSlots{};
    int32_t seenFormation = 0;
    cNode node{this};
};

} // namespace

// Both wingmen take up the follow state in one batch. Each leaves its wish, and the slots are dealt
// once after the batch, the same in either list order and on one, two, four or eight workers.
// Inside the batch both find what was before it (both in slot 3, formation 4). After it the
// formation is 1: the leader is in slot 0, a (slot 3 before, odd) in the lowest free slot 1, and b
// in 2, the lower of the free 2 and 3.
TEST_F(MoveCommandsTest, TwoWingmenEnteringTheFollowStateInOneBatchHaveTheSlotsDealtOnceAfterIt) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* a = AddFighter({-30.0f, 1500.0f, -30.0f});
    MPlane* b = AddFighter({30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, a, b}, nullptr);
    for (MPlane* wingman : {a, b})
        wingman->PilotBot()->PushCommand(std::make_unique<StopCmd>(wingman->PilotBot()));
    for (const int32_t participants : {1, 2, 4, 8})
        for (const bool aFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << participants << " participants, a first: " << aFirst);
            squadron->SetFormation(4);
            a->formationIndex = 3;
            b->formationIndex = 3;
            auto entryA =
                std::make_unique<cFollowEntry>(*a->PilotBot()->TopCommand(), squadron.get(), std::array{a, b});
            auto entryB =
                std::make_unique<cFollowEntry>(*b->PilotBot()->TopCommand(), squadron.get(), std::array{a, b});
            (aFirst ? entryA : entryB)->Activate();
            (aFirst ? entryB : entryA)->Activate();
            AddPendingUpdateNodes();
            std::unique_ptr<cWorkerPool> pool;
            if (participants > 1) pool = std::make_unique<cWorkerPool>(participants - 1);
            SetWorldJobPool(pool.get());
            GetWorldClock().multiThreaded = participants > 1;
            // Each entry alone costs a grain, so that the late pass spreads them.
            entryA->node.passCosts[2] = entryB->node.passCosts[2] = kStepGrain;
            RunStepPasses();
            for (const cFollowEntry* entry : {entryA.get(), entryB.get()}) {
                EXPECT_EQ(entry->seenSlots, (std::array<int32_t, 2>{3, 3}));
                EXPECT_EQ(entry->seenFormation, 4);
            }
            EXPECT_EQ(squadron->Formation(), 1);
            EXPECT_EQ(lead->formationIndex, 0);
            EXPECT_EQ(a->formationIndex, 1);
            EXPECT_EQ(b->formationIndex, 2);
            entryA->follow.OnLeave();
            entryB->follow.OnLeave();
            entryA.reset();
            entryB.reset();
            SetWorldJobPool(nullptr);
            GetWorldClock().multiThreaded = true;
        }
}

TEST_F(MoveCommandsTest, InItsSlotAWingmansPowerComesFromTheShapedSpeedAndDepthDifferences) {
    // A dead band of 0.4 within 5 either way, back to the difference itself at 10.
    const struct {
        float x, shaped;
    } shapes[] = {{7.0f, 5.2f}, {3.0f, 1.2f},   {-7.0f, -5.2f}, {-3.0f, -1.2f},
                  {5.0f, 2.0f}, {-5.0f, -2.0f}, {12.0f, 12.0f}, {-10.0f, -10.0f}};
    for (const auto& c : shapes)
        EXPECT_NEAR(ShapeFollowDifference(c.x), c.shaped, 1e-5f) << c.x;

    // "pwr_spd_meterPerSec" 10, "pwr_back_meter" 5.
    const struct {
        const char* what;
        float behind;
        float extraSpeed;
        float fromSpeed, fromDistance;
        float power, airBrake;
    } cases[] = {
        {"3 m/s slow, 4 m behind", 4.0f, -3.0f, 12.0f, 8.0f, 1.0f, 0.0f},
        {"7 m/s fast, 2 m ahead", -2.0f, 7.0f, -52.0f, -4.0f, 0.0f, 1.0f},
        {"0.05 m/s fast, 0.1 m behind", 0.1f, 0.05f, -0.2f, 0.2f, 0.0f, 0.0f},
        {"0.5 m/s fast, 0.1 m behind", 0.1f, 0.5f, -2.0f, 0.2f, 0.0f, 1.0f},
        {"0.1 m/s slow, on the slot", 0.0f, -0.1f, 0.4f, 0.0f, 0.4f, 0.0f},
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
        MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
        MakeSquadron({lead, wing}, &g_orderKinds.moveto);
        squadron->AssignFormationSlots();
        for (int32_t i = 0; i < 2; ++i)
            wing->Step(kStep);
        PilotBotCmd* command = wing->PilotBot()->TopCommand();
        ASSERT_NE(command, nullptr) << c.what;
        SquadronSlot slot;
        ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot)) << c.what;
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position - cVector3{0.0f, 0.0f, c.behind}));
        wing->Dynamics().SetForwardSpeed(lead->GetSpeed() + c.extraSpeed);
        ASSERT_NEAR(wing->GetSpeed() - lead->GetSpeed(), c.extraSpeed, 1e-3f) << c.what;
        PilotFollowState follow(*command);
        follow.OnEnter();
        follow.Update(kStep);
        ASSERT_TRUE(follow.Near()) << c.what;
        EXPECT_NEAR(follow.PowerFromSpeed(), c.fromSpeed, 1e-2f) << c.what;
        EXPECT_NEAR(follow.PowerFromDistance(), c.fromDistance, 1e-2f) << c.what;
        EXPECT_EQ(command->controls.speedMode, 0) << c.what;
        EXPECT_NEAR(command->controls.power.target, c.power, 1e-2f) << c.what;
        EXPECT_NEAR(command->controls.airBrake.target, c.airBrake, 1e-2f) << c.what;
        follow.OnLeave();
    }
}

TEST_F(MoveCommandsTest, NearTheStallAWingmanInItsSlotKeepsItsPower) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, &g_orderKinds.moveto);
    squadron->AssignFormationSlots();
    for (int32_t i = 0; i < 2; ++i)
        wing->Step(kStep);
    PilotBotCmd* command = wing->PilotBot()->TopCommand();
    ASSERT_NE(command, nullptr);
    SquadronSlot slot;
    ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot));
    // 3 m ahead of the slot: the distance term alone asks for -0.4 x 3 x 5 = -6. The guard runs
    // from 1 at 5.6 m/s below the stall to -1 at 8.3 above: at the stall speed plus 1.39 it is 0,
    // at 2.78 below it is 0.6.
    const float stall = cls->GetStallSpeed();
    const struct {
        float speed, power;
    } cases[] = {{stall + 1.3888893f, 0.0f}, {stall - 2.7777781f, 0.6f}, {stall - 10.0f, 1.0f}};
    for (const auto& c : cases) {
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position + cVector3{0.0f, 0.0f, 3.0f}));
        wing->Dynamics().SetForwardSpeed(c.speed);
        lead->Dynamics().SetForwardSpeed(c.speed);
        PilotFollowState follow(*command);
        follow.OnEnter();
        follow.Update(kStep);
        ASSERT_TRUE(follow.Near());
        EXPECT_NEAR(follow.PowerFromDistance(), -6.0f, 1e-2f);
        EXPECT_NEAR(command->controls.power.target, c.power, 1e-3f) << c.speed;
        EXPECT_EQ(command->controls.airBrake.target, 0.0f) << c.speed;
        follow.OnLeave();
    }
}

TEST_F(MoveCommandsTest, AWingmanFarFromItsSlotPlansAStraightChaseASideTurnOrACircle) {
    constexpr float kHalfPi = 1.5707964f;
    // Across the track: right of it positive; the heading off the track's: right positive.
    const struct {
        float s, o;
        int32_t kind;
    } kinds[] = {{100.0f, 0.3f, 2},   {100.0f, 2.0f, 4},    {100.0f, -0.3f, 1},   {100.0f, -2.0f, 3},
                 {0.0f, 0.0f, 2},     {-100.0f, 0.3f, 1},   {-100.0f, 2.0f, 3},   {-100.0f, -0.3f, 2},
                 {-100.0f, -2.0f, 4}, {100.0f, kHalfPi, 2}, {100.0f, -kHalfPi, 1}};
    for (const auto& c : kinds)
        EXPECT_EQ(RejoinCase(c.s, c.o), c.kind) << c.s << " " << c.o;

    // Turn radius 500 m, 5 s a radian (100 m/s), the slot at 100 m/s.
    const struct {
        const char* what;
        float s, a, o;
        int32_t outcome;
        float time;
    } plans[] = {
        {"on the track behind the slot", 0.0f, -300.0f, 0.0f, RejoinPlan::kStraight, 0.0f},
        // Turning 0.5 rad in carries it to 38.8 m off the track, 760 m behind the slot's 250 m.
        {"closing in from behind", 100.0f, -1000.0f, -0.5f, RejoinPlan::kStraight, 2.5f},
        {"far out to the right, ahead", 400.0f, 600.0f, 0.0f, RejoinPlan::kLeft, 4.0f},
        {"far out to the left, ahead", -400.0f, 600.0f, 0.0f, RejoinPlan::kRight, 4.0f},
        // Joining behind the slot within two turn radii of the track: a chase.
        {"out to the right, level with the slot", 400.0f, 200.0f, 0.0f, RejoinPlan::kStraight, 4.0f},
        {"out to the left, behind", -400.0f, -500.0f, 0.0f, RejoinPlan::kStraight, 4.0f},
        // Further out: the circle. 1.2 km off is more than 5 % of the 3 km to the slot.
        {"far off the track, behind", 1200.0f, -3000.0f, 0.0f, RejoinPlan::kCircle | RejoinPlan::kRight, 12.0f},
        {"far off to the left, behind", -1500.0f, -500.0f, 0.0f, RejoinPlan::kCircle | RejoinPlan::kLeft, 15.0f},
        // Turning 1 rad in overshoots 219.9 m to the left, 1020.7 m ahead of the 500 m the slot makes.
        {"overshooting ahead", 10.0f, 600.0f, -1.0f, RejoinPlan::kRight, 7.1985f},
        // Turning back a quarter circle: 600 m out, crossing back takes 6 s more.
        {"heading out square", 100.0f, -2000.0f, kHalfPi, RejoinPlan::kStraight, 13.853982f},
        {"heading out square further out", 600.0f, -2000.0f, kHalfPi, RejoinPlan::kCircle | RejoinPlan::kRight,
         18.853982f},
    };
    for (const auto& c : plans) {
        const RejoinPlan plan = PlanRejoin(c.s, c.a, c.o, 500.0f, 5.0f, 100.0f);
        EXPECT_EQ(plan.outcome, c.outcome) << c.what;
        EXPECT_NEAR(plan.time, c.time, 1e-3f) << c.what;
    }
}

TEST_F(MoveCommandsTest, AWingmanFarOutSteersForItsPlanAndAsksForTopSpeedOnlyPointingAtItsSlot) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, &g_orderKinds.moveto);
    squadron->AssignFormationSlots();
    for (int32_t i = 0; i < 2; ++i)
        wing->Step(kStep);
    PilotBotCmd* command = wing->PilotBot()->TopCommand();
    ASSERT_NE(command, nullptr);
    SquadronSlot slot;
    ASSERT_TRUE(squadron->GetSlotPosition(wing->formationIndex, slot));
    const sPilotTuning::sFollow& tuning = GetPlaneGlobals()->pilot.follow;
    // 600 m straight behind the slot, on the leader's heading: a straight chase at the top speed.
    wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position - cVector3{0.0f, 0.0f, 600.0f}));
    PilotFollowState follow(*command);
    follow.OnEnter();
    follow.Update(kStep);
    ASSERT_FALSE(follow.Near());
    EXPECT_EQ(follow.Outcome(), RejoinPlan::kStraight);
    // The point: the slot, 600 m along the track, 0.2 of the way back, "FollowedPointDist" on.
    const cVector3 expected = slot.position + cVector3{0.0f, 0.0f, 600.0f - 0.2f * 1200.0f + tuning.followedPointDist};
    EXPECT_NEAR(follow.FollowedPoint().x, expected.x, 0.5f);
    EXPECT_NEAR(follow.FollowedPoint().z, expected.z, 0.5f);
    EXPECT_EQ(command->controls.lateralMode, 2);
    EXPECT_NEAR(command->controls.turnScale, tuning.tightTurn, 1e-6f);
    EXPECT_EQ(command->controls.speedMode, 1);
    const float top = std::max(cls->maxSpd, lead->GetSpeed()) * tuning.turboMultiplier;
    EXPECT_NEAR(command->controls.desiredSpeed, top, 1e-2f);
    // Behind its slot it counts as ready: it catches up by itself.
    EXPECT_EQ(follow.GetReadiness(), 1.0f);
    // Turned away from the slot (0.7 rad is past "MaxFollowSpdTargetDir", acos 0.7, and short of
    // "MinFollowSpdTargetDir", acos -0.2): a speed between.
    Turn(wing, 1.2f, 0.0f, 0.0f);
    follow.Update(kStep);
    const float s1 = top;
    const float expectedSpeed =
        s1 + (1.2f - std::acos(0.7f)) / (std::acos(-0.2f) - std::acos(0.7f)) * (0.9f * cls->GetStallSpeed() - s1);
    EXPECT_NEAR(command->controls.desiredSpeed, expectedSpeed, 0.05f);
    // Out ahead of its slot it is not ready, the less so the further out: 0 beyond "NearbyDist"
    // (200 m), half way at 110 m ("GoodPositionDist" 20 m counts as 1).
    for (const auto& [ahead, readiness] : {std::pair{600.0f, 0.0f}, std::pair{110.0f, 0.5f}}) {
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, slot.position + cVector3{0.0f, 0.0f, ahead}));
        follow.Update(kStep);
        EXPECT_NEAR(follow.GetReadiness(), readiness, 1e-4f) << ahead;
    }
    follow.OnLeave();
}

TEST_F(MoveCommandsTest, ALeaderCruisesAtItsOrdnancesAltitudeUnlessAScriptGaveOne) {
    sPilotTuning tuning = GetPlaneGlobals()->pilot;
    // "TravelAltRandom" 50: the random part below the cruising altitude is made up by 0.6 x 50.
    const struct {
        const char* what;
        bool torpedoes, charges, bombs, large;
        float altitude;
    } cases[] = {
        {"a fighter", false, false, false, false, 400.0f},
        {"a bomber without bombs", false, false, false, true, 800.0f},
        {"torpedoes", true, false, false, false, 330.0f},
        {"depth charges not cruising", false, true, false, false, 400.0f},
        {"a bomber's depth charges", false, true, false, true, 800.0f},
        {"a bomber's bombs", false, false, true, true, 930.0f},
        {"a fighter's bombs", false, false, true, false, 1230.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TravelCruisingAltitude(tuning, c.torpedoes, c.charges, c.bombs, c.large), c.altitude, 1e-3f)
            << c.what;
    tuning.depthCharge.moveOnCruisingAlt = 1.0f;
    EXPECT_NEAR(TravelCruisingAltitude(tuning, false, true, false, false), 330.0f, 1e-3f);
    tuning.torpedo.moveOnCruisingAlt = 0.0f;
    EXPECT_NEAR(TravelCruisingAltitude(tuning, true, false, false, false), 400.0f, 1e-3f);

    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({lead}, nullptr);
    // A height a script gave and holds, or gave within half a second, or just set, stays.
    squadron->SetScriptTravelAltitude(1500.0f, true);
    SetTravelAltitude(*squadron, *lead);
    EXPECT_EQ(squadron->travelAltitude, 1500.0f);
    EXPECT_TRUE(squadron->newTravelAlt);
    squadron->SetScriptTravelAltitude(1500.0f);
    SetTravelAltitude(*squadron, *lead);
    EXPECT_EQ(squadron->travelAltitude, 1500.0f);
    EXPECT_FALSE(squadron->newTravelAlt);
    squadron->Update(0.6f);
    squadron->newTravelAlt = true;
    SetTravelAltitude(*squadron, *lead);
    EXPECT_EQ(squadron->travelAltitude, 1500.0f);
    EXPECT_FALSE(squadron->enableAltRandom);
    // Once it went stale the leader's own choice counts, with a random part.
    SetTravelAltitude(*squadron, *lead);
    EXPECT_EQ(squadron->travelAltitude, 400.0f);
    EXPECT_TRUE(squadron->enableAltRandom);
}

TEST_F(MoveCommandsTest, TheLeaderFliesItsRandomPartBelowTheTravelAltitudeOnlyWhereThePilotsChoseIt) {
    GetPlaneGlobals()->pilot.moveTo.travelAltRandom = 50.0f;
    MPlane* lead = AddFighter({0.0f, 600.0f, 0.0f});
    MakeSquadron({lead}, nullptr);
    Order(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 20000.0f}));
    bool varied = false;
    for (int32_t round = 0; round < 8; ++round) {
        MoveToCmd move(lead->PilotBot(), MoveTargetPoint({0.0f, 0.0f, 20000.0f}));
        move.OnActivate();
        move.UpdateTargetPosition();
        EXPECT_EQ(squadron->travelAltitude, 400.0f);
        EXPECT_GE(move.AltOffset(), 0.0f);
        EXPECT_LE(move.AltOffset(), 50.0f);
        EXPECT_NEAR(move.TargetPosition().y, 400.0f - move.AltOffset(), 1e-3f);
        varied = varied || move.AltOffset() > 1.0f;
    }
    EXPECT_TRUE(varied);
    squadron->SetScriptTravelAltitude(900.0f);
    MoveToCmd given(lead->PilotBot(), MoveTargetPoint({0.0f, 0.0f, 20000.0f}));
    given.OnActivate();
    EXPECT_EQ(given.TargetPosition().y, 900.0f);
    EXPECT_EQ(given.AltOffset(), 0.0f);
}

namespace {

// A pilot's move in the first pass of list 1, where the planes decide: the leader's takes up the
// move, which chooses the squadron's travel altitude; a wingman's aims for its point again and notes
// the height it found.
class cMoveEntry : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cMoveEntry* owner) : cPriorityList(owner, 1), owner(owner) {}
        void Advance(float dt) override {
            if (dt != WorldClock::kStep) return;
            if (owner->activate)
                owner->move.OnActivate();
            else
                owner->move.UpdateTargetPosition();
            owner->seenHeight = owner->move.TargetPosition().y + owner->move.AltOffset();
        }
        cMoveEntry* owner;
    };
    cMoveEntry(MPilotBot* bot, bool activate)
        : move(bot, MoveTargetPoint({0.0f, 0.0f, 20000.0f})), activate(activate) {}
    MoveToCmd move;
    bool activate;
    float seenHeight = 0.0f;
    cNode node{this};
};

} // namespace

// The leader takes up a move while its wingman flies one, in one batch. Inside it the wingman flies
// the travel altitude from before it (1,000 m, less its random part), in either list order and on
// one, two, four or eight workers; after it the leader's choice, a fighter's 400 m.
TEST_F(MoveCommandsTest, AWingmanFliesTheTravelAltitudeFromBeforeTheBatchInWhichItsLeaderChoosesANewOne) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    for (const int32_t participants : {1, 2, 4, 8})
        for (const bool leaderFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << participants << " participants, leader first: " << leaderFirst);
            // The moves aim for their points as they are made, at 700 m; the squadron is at 1,000 m
            // when the step comes.
            squadron->travelAltitude = 700.0f;
            squadron->enableAltRandom = true;
            auto leader = std::make_unique<cMoveEntry>(lead->PilotBot(), true);
            auto wingman = std::make_unique<cMoveEntry>(wing->PilotBot(), false);
            squadron->travelAltitude = 1000.0f;
            (leaderFirst ? leader : wingman)->Activate();
            (leaderFirst ? wingman : leader)->Activate();
            AddPendingUpdateNodes();
            std::unique_ptr<cWorkerPool> pool;
            if (participants > 1) pool = std::make_unique<cWorkerPool>(participants - 1);
            SetWorldJobPool(pool.get());
            GetWorldClock().multiThreaded = participants > 1;
            // Each entry alone costs a grain, so that the first pass spreads them.
            leader->node.passCosts[0] = wingman->node.passCosts[0] = kStepGrain;
            RunStepPasses();
            EXPECT_NEAR(wingman->seenHeight, 1000.0f, 1e-3f);
            EXPECT_EQ(squadron->travelAltitude, 400.0f);
            wingman->move.UpdateTargetPosition();
            EXPECT_NEAR(wingman->move.TargetPosition().y + wingman->move.AltOffset(), 400.0f, 1e-3f);
            leader.reset();
            wingman.reset();
            SetWorldJobPool(nullptr);
            GetWorldClock().multiThreaded = true;
        }
}

// A torpedo attack's release altitude and distance cap, which the leader's pilot sets as it takes up
// the attack: inside a batch the pilots read what was published before it, outside the squadron's.
TEST_F(MoveCommandsTest, PilotsReadTheTorpedoReleaseValuesInsideABatchAsPublishedBeforeIt) {
    MakeSquadron({AddFighter({0.0f, 1500.0f, 0.0f})}, nullptr);
    squadron->torpedoReleaseAltitude = 30.0f;
    squadron->torpedoFarDistanceCap = 800.0f;
    PublishStepValues();
    squadron->torpedoReleaseAltitude = 45.0f;
    squadron->torpedoFarDistanceCap = 900.0f;
    const MSquadronStepRecord& record = squadron->StepRecord();
    {
        cStepBatchScope batch;
        EXPECT_EQ(record.TorpedoReleaseAltitude(), 30.0f);
        EXPECT_EQ(record.TorpedoFarDistanceCap(), 800.0f);
    }
    EXPECT_EQ(record.TorpedoReleaseAltitude(), 45.0f);
    EXPECT_EQ(record.TorpedoFarDistanceCap(), 900.0f);
}

TEST_F(MoveCommandsTest, TheLeaderClosesInOnlyWithinTheClosingDistanceAndATurnCircleBeyond) {
    sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    tuning.moveTo.closingDist = 500.0f;
    // A reference speed above the class's top speed: the speed scale is 1.
    tuning.moveTo.referenceSpeed = 2.0f * cls->maxSpd;
    const float turn = cls->turnCircleRadius;
    ASSERT_GT(turn, 50.0f);
    const struct {
        const char* what;
        float distance;
        // Steps of 0.1 s until closed in; -1 never within 100.
        int32_t steps;
    } cases[] = {
        {"beyond the turn circle", 500.0f + turn + 50.0f, -1},
        {"inside the turn circle beyond", 500.0f + 0.5f * turn, 0},
        {"inside the closing distance", 400.0f, 1},
    };
    for (const auto& c : cases) {
        planes.clear();
        MPlane* lead = AddFighter({0.0f, 600.0f, 0.0f});
        MakeSquadron({lead}, nullptr);
        squadron->SetScriptTravelAltitude(600.0f);
        MoveToCmd move(lead->PilotBot(), MoveTargetPoint({0.0f, 0.0f, c.distance}));
        // The leader's closing time: its turn circle (or the distance, when nearer) at its travel speed.
        const float closing = std::min(turn, c.distance) / cls->travelSpeed;
        EXPECT_NEAR(move.ClosingTime(), closing, 1e-4f) << c.what;
        int32_t steps = 0;
        const int32_t expected = c.steps == 0 ? static_cast<int32_t>(std::ceil(closing / 0.1f + 1e-3f)) : c.steps;
        for (; steps < 100 && !move.ClosingComplete(); ++steps)
            move.Update(0.1f);
        if (c.steps < 0) {
            EXPECT_FALSE(move.ClosingComplete()) << c.what;
            EXPECT_NEAR(move.ClosingTime(), closing, 1e-4f) << c.what;
        } else {
            EXPECT_TRUE(move.ClosingComplete()) << c.what;
            EXPECT_NEAR(steps, expected, 1) << c.what;
        }
    }
}

// A looping path (no end, so no flight levels) with the squadron's travel altitude 800 and the
// pilots' random heights on, from a loaded command whose drawn parts are 40 (over the path) and 30
// (under the travel altitude): a point over the water (height 5) is flown at 800 - 30 = 770, one
// over land at 600 at 600 + 40 = 640. The leader heads for the point at the squadron's speed.
TEST_F(MoveCommandsTest, APathOverTheWaterIsFlownAtTheTravelAltitudeAndOneOverLandAboveItsPoints) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({lead}, nullptr);
    squadron->travelAltitude = 800.0f;
    // Without the random heights (a script chose the height) both parts are dropped.
    const struct {
        float pointHeight;
        bool random;
        float expected;
    } rows[] = {{5.0f, true, 770.0f}, {600.0f, true, 640.0f}, {600.0f, false, 600.0f}, {5.0f, false, 800.0f}};
    for (const auto& row : rows) {
        squadron->enableAltRandom = row.random;
        GamePath path;
        for (cVector3 p : {cVector3{0, row.pointHeight, 1000}, cVector3{500, row.pointHeight, 1500},
                           cVector3{0, row.pointHeight, 2000}})
            path.path.AddPoint(p);
        path.path.EnsureSegments();
        squadron->GameUnit()->ClearCommands();
        MGameUnitMoveOnPathMsg move(path.Id(), PathCursor::kLoop, PathCursor::kStartFirst);
        move.entityId = squadron->Id();
        squadron->GameUnit()->HandleMessage(move);
        squadron->GameUnit()->Update(0.05f);
        ASSERT_NE(squadron->GameUnit()->GetExecutor(0), nullptr);
        ASSERT_EQ(context.DoString("Saved = {avoidFlags = 255, altOffset = 40, travelAltOffset = 30, state = 0}"), 0);
        cScriptTableReader reader(context.Globals().Field("Saved"));
        MoveOnPathCmd command(lead->PilotBot(), reader);
        ASSERT_TRUE(command.IsLoadedSound());
        command.Update(0.1f);
        EXPECT_FLOAT_EQ(command.TargetPoint().y, row.expected) << row.pointHeight << " " << row.random;
        EXPECT_EQ(AltitudeSeparation::Get().Size(), 0u);
        EXPECT_EQ(command.controls.lateralMode, 2);
        EXPECT_EQ(command.controls.speedMode, 1);
        command.LeaveState();
    }
}
