// A ship's repair teams, switches, priority and timer through real Lua.
#include "bindings/BindingGame.h"
#include "net/messages/ShipMsgs.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A ship that keeps the hull-repair switches posted to it.
class SwitchRecordingShip : public MShip {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* body = dynamic_cast<const MShipRepairBodyRepairMsg*>(&message))
            bodyRepair.push_back(body->value);
        return MShip::HandleMessage(message);
    }
    std::vector<bool> bodyRepair;
};

class RepairBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = script.Adopt(new SwitchRecordingShip(), "Ship", EntityType::kShip, {});
        savedTeams = GetShipGlobals()->repair.teamCount;
        GetShipGlobals()->repair.teamCount = 3.0f;
    }
    void TearDown() override { GetShipGlobals()->repair.teamCount = savedTeams; }
    cBindingGame script;
    SwitchRecordingShip* ship = nullptr;
    float savedTeams = 0.0f;
};

} // namespace

TEST_F(RepairBindingsTest, TeamsMoveFromTheFreePoolThenFromTheHighestOtherCategoryByName) {
    ship->repairPreferences = {1, 0, 0, 1, 2, 0};
    EXPECT_EQ(script.Text("GetRepairLevel(Ship, 'Engine')"), "1");
    EXPECT_EQ(script.Text("GetRepairLevel(Ship, 'steering')"), "1");
    EXPECT_EQ(script.Text("GetRepairLevel(Ship, 'WEAPONS')"), "2");
    // Two more on the hull: the free team, then one of the weapons'.
    ASSERT_TRUE(script.Run("SetRepairLevel(Ship, 'hull', 2)")) << script.lastError;
    EXPECT_EQ(ship->repairPreferences, (std::array<int32_t, 6>{0, 2, 0, 1, 1, 0}));
    // Lowered, the teams go back to the pool.
    ASSERT_TRUE(script.Run("SetRepairLevel(Ship, 'Hull', 0)"));
    EXPECT_EQ(ship->repairPreferences, (std::array<int32_t, 6>{2, 0, 0, 1, 1, 0}));
    // Above the team count (3) the level ends at the count, and no further team is taken.
    ASSERT_TRUE(script.Run("SetRepairLevel(Ship, 'runway', 9)"));
    EXPECT_EQ(ship->repairPreferences, (std::array<int32_t, 6>{0, 0, 0, 1, 0, 3}));
    ASSERT_TRUE(script.Run("SetRepairLevel(Ship, 'nonsense', 0)"));
    EXPECT_EQ(script.Text("GetRepairLevel(Ship, 'all')"), std::to_string(ship->repairPreferences[0]));
}

TEST_F(RepairBindingsTest, SwitchesPriorityAndTheTimerReachTheDamageControl) {
    ASSERT_TRUE(script.Run("RepairEnable(Ship, false) FailureRepairEnable(Ship, false) SetRepairPriority(Ship, 3)"))
        << script.lastError;
    EXPECT_EQ(ship->bodyRepair, std::vector<bool>{false});
    EXPECT_EQ(ship->damageControl.GetRepairPriority(), 3);
    ship->repairTimer = 5.0f;
    ASSERT_TRUE(script.Run("RepairAddTimeDelay(Ship, 2.5)"));
    EXPECT_FLOAT_EQ(ship->repairTimer, 7.5f);
    ASSERT_TRUE(script.Run("RepairAddTimeDelay(Ship, -20)"));
    EXPECT_FLOAT_EQ(ship->repairTimer, 0.0f);
    // The two that only read their arguments.
    ASSERT_TRUE(script.Run("AddFire(Ship, 1, 2, 30) SetRepairEffectivity(Ship, 0.5)"));
    EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), 0.0f);
}
