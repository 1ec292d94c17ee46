// The demo's fighters "patrol", set free to attack on their way to the cape: the squadron's free
// attack picks an enemy and sends the pilots after it as an internal order while the scene's
// "moveto" stays at the head of the queue, and once the squadron holds fire again the internal
// order ends and the pilots fly the head order on.
#include "app/Game.h"
#include "support/DemoGameFixture.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/squadron/SquadronGameUnit.h"

#include <gtest/gtest.h>

namespace {

class DemoFreeAttackTest : public cDemoGameFixture {};

} // namespace

TEST_F(DemoFreeAttackTest, AnAttackTheSquadronPicksItselfLeavesTheSceneOrderQueuedAndItIsFlownAfterwards) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, "singlethread "));
    MPlaneSquadron* patrol = MPlaneSquadron::FromEntity(FindEntity("patrol"));
    ASSERT_NE(patrol, nullptr);
    MSquadronGameUnit* unit = patrol->GameUnit();
    ASSERT_NE(unit, nullptr);
    int32_t frames = 0;
    for (; frames < 40 && unit->GetCurrentOrder() != &g_orderKinds.moveto; ++frames)
        Frame(50000);
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.moveto);
    // Free fire without the guard round the cape.
    unit->fireStanceFree = true;
    unit->fireStanceChase = true;
    for (frames = 0; frames < 1200 && unit->commandMode != 2; ++frames)
        Frame(50000);
    ASSERT_EQ(unit->commandMode, 2) << "after " << frames << " frames";
    UnitOrderType* attack = unit->GetCurrentOrder();
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->IsAttack()) << attack->GetName();
    SEntity* target = unit->GetCurrentTarget().GetEntity();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target->party, patrol->party);
    EXPECT_EQ(unit->orders[0].type, &g_orderKinds.moveto);
    EXPECT_EQ(unit->GetOrderCount(), 1);
    // The pilots take the attack up.
    MPilotBot* lead = patrol->Leader()->PilotBot();
    bool attacking = false;
    for (frames = 0; frames < 40 && !attacking; ++frames) {
        Frame(50000);
        attacking = lead->TopCommand() && lead->TopCommand()->GetOrderType() == attack;
    }
    EXPECT_TRUE(attacking);
    // Holding fire ends the internal order: the scene's order drives the squadron again and the
    // leader flies it.
    unit->fireStanceFree = false;
    bool resumed = false;
    for (frames = 0; frames < 40 && !resumed; ++frames) {
        Frame(50000);
        resumed = unit->commandMode == 1 && lead->TopCommand() &&
                  lead->TopCommand()->GetOrderType() == &g_orderKinds.moveto;
    }
    EXPECT_TRUE(resumed);
    EXPECT_EQ(unit->GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_EQ(unit->internalCommand.type, nullptr);
}
