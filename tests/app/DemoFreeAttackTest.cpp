// The demo's dive bombers "dive", given a plain move by the mission and set free to attack: the
// squadron's free attack picks the enemy raider and sends the pilots after it as an internal
// order while the "moveto" stays at the head of the queue, and once the squadron holds fire again
// the internal order ends and the pilots fly the head order on.
#include "app/Game.h"
#include "support/DemoGameFixture.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "world/OrderTarget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DemoFreeAttackTest : public cDemoGameFixture {
protected:
    // The demo mission running until the "dive" squadron flies its scene's dive-bombing order on the
    // raider (within 40 frames). Call through ASSERT_NO_FATAL_FAILURE.
    void StartOnTheDive() {
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, "singlethread "));
        dive = MPlaneSquadron::FromEntity(FindEntity("dive"));
        raider = FindEntity("raider");
        ASSERT_NE(dive, nullptr);
        ASSERT_NE(raider, nullptr);
        unit = dive->GameUnit();
        ASSERT_NE(unit, nullptr);
        for (int32_t frames = 0; frames < 40 && unit->GetCurrentOrder() != &g_orderKinds.divebomb; ++frames)
            Frame(50000);
    }
    MPlaneSquadron* dive = nullptr;
    SEntity* raider = nullptr;
    MSquadronGameUnit* unit = nullptr;
};

} // namespace

TEST_F(DemoFreeAttackTest, AnAttackTheSquadronPicksItselfLeavesTheHeadOrderQueuedAndItIsFlownAfterwards) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheDive());
    // Under its scene's "divebomb" the squadron holds fire. A move to the west, free to attack
    // without a guard, with the raider made known to the party as a script may do (the party's own
    // lookouts have not identified it this early).
    unit->ClearCommands();
    unit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{-3000.0f, 900.0f, -4600.0f}));
    // Both orders are messages: they take effect in the frame's walk of the session's queue.
    Frame(50000);
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.moveto);
    unit->fireStanceFree = true;
    unit->fireStanceChase = true;
    ASSERT_NE(GetReconData(raider), nullptr);
    GetReconData(raider)->GetReconState(dive->party).ForceLevel(DetectionLevel::kIdentified);
    int32_t frames = 0;
    for (; frames < 400 && unit->commandMode != 2; ++frames)
        Frame(50000);
    ASSERT_EQ(unit->commandMode, 2) << "after " << frames << " frames";
    EXPECT_EQ(unit->GetCurrentOrder(), &g_orderKinds.divebomb);
    EXPECT_EQ(unit->GetCurrentTarget().GetEntity(), raider);
    EXPECT_EQ(unit->orders[0].type, &g_orderKinds.moveto);
    EXPECT_EQ(unit->GetOrderCount(), 1);
    // The pilots take the attack up.
    MPilotBot* lead = dive->Leader()->PilotBot();
    bool attacking = false;
    for (frames = 0; frames < 40 && !attacking; ++frames) {
        Frame(50000);
        attacking = lead->TopCommand() && lead->TopCommand()->GetOrderType() == &g_orderKinds.divebomb;
    }
    EXPECT_TRUE(attacking);
    // Holding fire ends the internal order: the head order drives the squadron again and the
    // leader flies it.
    unit->fireStanceFree = false;
    bool resumed = false;
    for (frames = 0; frames < 40 && !resumed; ++frames) {
        Frame(50000);
        resumed =
            unit->commandMode == 1 && lead->TopCommand() && lead->TopCommand()->GetOrderType() == &g_orderKinds.moveto;
    }
    EXPECT_TRUE(resumed);
    EXPECT_EQ(unit->GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(unit->internalCommand.type, nullptr);
}

// A squadron told to stop that finds a target of its own first gets a move to where it is, so that
// it has a head order to come back to, and then the attack as an internal order.
TEST_F(DemoFreeAttackTest, AStoppedSquadronThatPicksATargetFirstGetsAMoveToWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheDive());
    unit->ClearCommands();
    unit->SetCommand(&g_orderKinds.stop, OrderTarget(dive->GetWorldPosition()));
    Frame(50000);
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.stop);
    unit->fireStanceFree = true;
    unit->fireStanceChase = true;
    GetReconData(raider)->GetReconState(dive->party).ForceLevel(DetectionLevel::kIdentified);
    int32_t frames = 0;
    for (; frames < 400 && unit->commandMode != 2; ++frames)
        Frame(50000);
    ASSERT_EQ(unit->commandMode, 2) << "after " << frames << " frames";
    EXPECT_EQ(unit->GetCurrentOrder(), &g_orderKinds.divebomb);
    EXPECT_EQ(unit->GetCurrentTarget().GetEntity(), raider);
    ASSERT_EQ(unit->orders[0].type, &g_orderKinds.moveto);
    EXPECT_EQ(unit->GetOrderCount(), 1);
    // The move leads to the squadron's own place when it picked the raider (it has flown on
    // since by at most a few seconds of travel).
    const cVector3 point = unit->orders[0].target.GetPosition();
    const cVector3 at = dive->GetWorldPosition();
    const cVector3 enemy = raider->GetWorldPosition();
    EXPECT_LT(std::hypot(point.x - at.x, point.z - at.z), 1000.0f);
    EXPECT_LT(std::hypot(point.x - at.x, point.z - at.z), std::hypot(point.x - enemy.x, point.z - enemy.z));
}
