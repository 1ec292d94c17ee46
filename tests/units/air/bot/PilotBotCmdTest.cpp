// What every plane AI command answers before a command class overrides it: the avoidance words of
// its debug text, whether it may attack while a player commands the plane, the forced drop, the
// formation test on its current state, and the entities its states watch.
#include "units/air/bot/PilotBotFixture.h"

#include "core/link/LinkRegistry.h"
#include "units/PlayerUnit.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FormationState : public PilotBotState {
public:
    using PilotBotState::PilotBotState;
    bool IsFollow() const override { return true; }
};

// A unit of the network an order can name.
class NetUnit : public SEntity {
public:
    bool IsType(int32_t code) const override { return code == 0 || code == EntityType::kNetEntity; }
};

} // namespace

class PilotBotCmdTest : public PilotBotTest {
protected:
    void TearDown() override {
        SetPlayerUnit(nullptr);
        PilotBotTest::TearDown();
    }
};

TEST(PilotBotCmdDebugText, TheAvoidanceWordsComeGunVehicleTerrain) {
    struct Case {
        int32_t bits;
        const char* words;
    };
    for (const Case& c : {Case{0, ""}, Case{1, "AV_TERR"}, Case{2, "AV_VEH "}, Case{4, "AV_GUN "},
                          Case{5, "AV_GUN AV_TERR"}, Case{7, "AV_GUN AV_VEH AV_TERR"}, Case{8, ""}}) {
        EXPECT_EQ(AvoidanceDebugWords(c.bits), c.words) << c.bits;
        PilotBotCmd command(nullptr, PilotCmdType::kMoveTo);
        command.controls.activeAvoidance = c.bits;
        EXPECT_EQ(command.GetDebugText(), c.words) << c.bits;
    }
}

TEST_F(PilotBotCmdTest, APlayerWhoCommandsThePlaneOrItsSquadronDecidesItsAttacks) {
    MPlane* plane = AddFighter({0.0f, 1000.0f, 0.0f});
    MPlane* other = AddFighter({500.0f, 1000.0f, 0.0f});
    MPlane* stranger = AddFighter({900.0f, 1000.0f, 0.0f});
    MakeSquadron({plane, other}, nullptr);
    PilotBotCmd command(plane->PilotBot(), PilotCmdType::kStrafe);
    EXPECT_TRUE(command.CanAttack());
    SetPlayerUnit(plane);
    EXPECT_FALSE(command.CanAttack());
    SetPlayerUnit(squadron.get());
    EXPECT_FALSE(command.CanAttack());
    SetPlayerUnit(other);
    EXPECT_TRUE(command.CanAttack());
    SetPlayerUnit(stranger);
    EXPECT_TRUE(command.CanAttack());
}

TEST_F(PilotBotCmdTest, AForcedDropReleasesOnlyForAFlyingPlaneOfASquadron) {
    MPlane* alone = AddFighter({0.0f, 1000.0f, 0.0f});
    PilotBotCmd single(alone->PilotBot(), PilotCmdType::kLevelBomb);
    EXPECT_FALSE(single.DropOrdnance());
    EXPECT_EQ(alone->numBombsTriggered, 0);

    MPlane* plane = AddFighter({0.0f, 1000.0f, 500.0f});
    MakeSquadron({plane}, nullptr);
    PilotBotCmd command(plane->PilotBot(), PilotCmdType::kLevelBomb);
    EXPECT_TRUE(command.DropOrdnance());
    EXPECT_EQ(plane->numBombsTriggered, 1);
    // On the deck the plane keeps its load, and the command still answers for the squadron.
    plane->flight.planestate = PlaneState::kFlying - 2;
    EXPECT_TRUE(command.DropOrdnance());
    EXPECT_EQ(plane->numBombsTriggered, 1);
}

TEST_F(PilotBotCmdTest, ACommandFollowsWhileItsFormationStateIsCurrent) {
    MPlane* plane = AddFighter({0.0f, 1000.0f, 0.0f});
    PilotBotCmd command(plane->PilotBot(), PilotCmdType::kMoveTo);
    PilotBotState plain(&command);
    FormationState formation(&command);
    EXPECT_FALSE(command.IsFollowing());
    command.SetState(&plain);
    EXPECT_FALSE(command.IsFollowing());
    command.SetState(&formation);
    EXPECT_TRUE(command.IsFollowing());
    EXPECT_EQ(formation.Owner(), &command);
    EXPECT_FALSE(formation.IsDone());
    command.LeaveState();
}

TEST_F(PilotBotCmdTest, AStatesWatchedEntitiesLetGoWhenTheyAreDeletedOrShrunkAway) {
    MPlane* plane = AddFighter({0.0f, 1000.0f, 0.0f});
    MPlane* first = AddFighter({100.0f, 1000.0f, 0.0f});
    MPlane* second = AddFighter({200.0f, 1000.0f, 0.0f});
    PilotBotCmd command(plane->PilotBot(), PilotCmdType::kDogfight);
    PilotBotState state(&command);
    EXPECT_EQ(state.LinkCount(), 0);
    state.ResizeLinks(3);
    EXPECT_EQ(state.LinkCount(), 3);
    state.SetLink(0, first);
    state.SetLink(2, second);
    state.SetLink(3, first);
    EXPECT_EQ(state.LinkedEntity(0), first);
    EXPECT_EQ(state.LinkedEntity(1), nullptr);
    EXPECT_EQ(state.LinkedEntity(2), second);
    EXPECT_EQ(state.LinkedEntity(3), nullptr);
    EXPECT_EQ(state.LinkedEntity(-1), nullptr);
    // Growing keeps the links there are; shrinking drops those from the end.
    state.ResizeLinks(4);
    EXPECT_EQ(state.LinkedEntity(2), second);
    state.ResizeLinks(1);
    EXPECT_EQ(state.LinkCount(), 1);
    EXPECT_EQ(state.LinkedEntity(0), first);
    // A deleted entity leaves its slot empty (the world tells the links before it deletes it).
    GetLinkRegistry()->NotifyDeleted(first);
    for (auto& owned : planes)
        if (owned.get() == first) owned.reset();
    EXPECT_EQ(state.LinkedEntity(0), nullptr);
}

TEST_F(PilotBotCmdTest, AnAttackCommandServesItsOwnOrderOrAnAttackMoveAtItsTarget) {
    MPlane* alone = AddFighter({0.0f, 1000.0f, 0.0f});
    NetUnit ship;
    NetUnit other;
    EXPECT_EQ(PilotBotCmd(alone->PilotBot(), 0).MatchesAttackOrder(g_orderKinds.torpedo, {&ship}), 2);

    MPlane* plane = AddFighter({0.0f, 1000.0f, 500.0f});
    MSquadronGameUnit* unit = MakeSquadron({plane}, nullptr).GameUnit();
    PilotBotCmd command(plane->PilotBot(), PilotCmdType::kTorpedo);
    UnitOrderKinds& k = g_orderKinds;
    const struct {
        UnitOrderType* order;
        const SEntity* first;
        const SEntity* second;
        bool untargetedMatches;
        int32_t answer;
    } rows[] = {
        {&k.torpedo, &ship, nullptr, true, 1},
        {&k.torpedo, &other, nullptr, true, 0},
        // The second of two targets counts as much as the first.
        {&k.torpedo, &other, &ship, false, 1},
        // A command without a target serves any, unless it must name one.
        {&k.torpedo, nullptr, nullptr, true, 1},
        {&k.torpedo, nullptr, nullptr, false, 0},
        {&k.attackmove, &ship, nullptr, true, 1},
        {&k.attackmove, &other, nullptr, true, 0},
        {&k.strafe, &ship, nullptr, true, 0},
        {&k.strafe, nullptr, nullptr, true, 0},
    };
    for (const auto& row : rows) {
        // Put straight at the head of the queue: a fighter squadron would refuse a torpedo order.
        unit->orders[0].type = row.order;
        unit->orders[0].target = OrderTarget(&ship, cVector3{});
        unit->commandMode = 1;
        ASSERT_EQ(unit->GetCurrentOrder(), row.order);
        ASSERT_EQ(unit->GetCurrentTarget().GetEntity(), &ship);
        EXPECT_EQ(command.MatchesAttackOrder(k.torpedo, {row.first, row.second}, row.untargetedMatches), row.answer)
            << row.order->GetName() << " " << (row.first == &other);
    }
}
