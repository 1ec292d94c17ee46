// The commands that the pilot builds from its squadron's order: which order builds which command,
// the move to a point with its arrival and circling, the path flown by leader and wingmen, and the
// move saved halfway and loaded again.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/PartyRecon.h"
#include "units/PlaneGlobals.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"
#include "units/air/bot/RocketCmd.h"
#include "units/air/bot/StopCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    squadron->travelAltitude = 1500.0f;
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

TEST_F(MoveCommandsTest, AMoveSavedHalfwayComesBackWithItsTargetStateAndArrival) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({lead}, nullptr);
    squadron->travelAltitude = 1500.0f;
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
    const struct {
        const char* what;
        bool leaderFires;
        cVector3 enemyOffset;
        bool fires;
    } cases[] = {
        {"ahead of the firing leader", true, {0.0f, 0.0f, 400.0f}, true},
        {"the leader holds its fire", false, {0.0f, 0.0f, 400.0f}, false},
        {"off to the side", true, {100.0f, 0.0f, 400.0f}, false},
        {"beyond the guns' reach", true, {0.0f, 0.0f, 1.2f * PilotFollowState::kGunRange + 50.0f}, false},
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
        PilotFollowState follow(*command);
        follow.OnEnter();
        // The first scan comes within its interval.
        for (int32_t i = 0; i < 13; ++i)
            follow.Update(kStep);
        EXPECT_TRUE(follow.Near()) << c.what;
        EXPECT_EQ(follow.WingFire(), c.fires) << c.what;
        EXPECT_EQ(command->controls.gunFire, c.fires) << c.what;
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
