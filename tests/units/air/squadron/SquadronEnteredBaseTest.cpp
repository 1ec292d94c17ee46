// Planes of a squadron going into their base after landing: each goes back into the base's stock
// and leaves the squadron as landed; the last one ends the squadron there and its slot is back in
// the hangar. The message a parked plane's late step posts takes it there.
#include "units/air/bot/PilotBotFixture.h"

#include "net/messages/PlaneMsgs.h"
#include "units/bases/AirBase.h"
#include "units/net/NetEntity.h"

#include <gtest/gtest.h>

class SquadronEnteredBaseTest : public PilotBotTest {};

TEST_F(SquadronEnteredBaseTest, EachPlaneReturnsToTheStockAndTheLastEndsTheSquadronWithItsSlotInTheHangar) {
    SEntity field;
    field.SetName("Field");
    MAirBase base(&field);
    base.SetSlotCount(1);
    AirBaseSlot& slot = *base.Slot(0);
    slot.planeClass = cls.Get();
    slot.count = 2;
    slot.refillCount = 2;
    MPlane* leader = AddFighter({0.0f, 0.0f, 0.0f});
    MPlane* wingman = AddFighter({10.0f, 0.0f, 0.0f});
    MPlaneSquadron& wing = MakeSquadron({leader, wingman}, nullptr);
    slot.SetSquadron(&wing);
    slot.state = kSlotSent;
    ASSERT_EQ(base.GetStockTotal(cls.Get()), 0);
    wing.OnPlaneEnteredBase(&base, wingman);
    EXPECT_EQ(wing.Count(), 1);
    EXPECT_EQ(base.GetStockTotal(cls.Get()), 1);
    EXPECT_EQ(slot.state, kSlotSent);
    EXPECT_EQ(wingman->killReason, KillReason::kLanded);
    EXPECT_TRUE(wing.active);
    // A plane that is not the squadron's changes nothing.
    wing.OnPlaneEnteredBase(&base, wingman);
    EXPECT_EQ(base.GetStockTotal(cls.Get()), 1);
    wing.OnPlaneEnteredBase(&base, leader);
    EXPECT_EQ(wing.Count(), 0);
    EXPECT_EQ(base.GetStockTotal(cls.Get()), 2);
    EXPECT_FALSE(wing.active);
    EXPECT_EQ(slot.state, kSlotInHangar);
    EXPECT_EQ(slot.Squadron(), nullptr);
    EXPECT_EQ(slot.count, 2);
}
