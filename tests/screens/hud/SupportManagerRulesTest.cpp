// The support manager's rules that need no layout: the first orders of reinforcements by target,
// the stepping over a shipyard's occupied build slots, the labels of spawn groups and the slot
// messages that do not fit their bits.
#include "screens/hud/SupportManager.h"
#include "units/buildings/SpawnGroups.h"
#include "units/naval/Shipyard.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SupportManagerRulesTest, FirstOrdersFollowTheTargetsSideAndKind) {
    using Order = GISupportManager::FirstOrder;
    const struct {
        const char* what;
        int32_t targetParty, targetType, unitParty;
        bool fighter;
        Order order;
    } cases[] = {
        {"friendly ship", 0, EntityType::kShip, 0, false, Order::kMoveTo},
        {"friendly plane", 0, EntityType::kPlane, 0, true, Order::kNone},
        {"friendly airfield", 0, EntityType::kAirfield, 0, false, Order::kNone},
        {"enemy ship", 1, EntityType::kShip, 0, false, Order::kAttackMove},
        {"enemy airfield", 1, EntityType::kAirfield, 0, false, Order::kAttackMove},
        {"enemy plane, fighter", 1, EntityType::kPlane, 0, true, Order::kAttackMove},
        {"enemy plane, bomber", 1, EntityType::kPlane, 0, false, Order::kNone},
        {"enemy submarine", 1, EntityType::kSubmarine, 0, true, Order::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GISupportManager::FirstOrderFor(c.targetParty, c.targetType, c.unitParty, c.fighter), c.order)
            << c.what;
}

TEST(SupportManagerRulesTest, ShipyardStepsGoToTheNextOccupiedBuildSlot) {
    const auto slots = [](std::vector<bool> occupied) {
        std::vector<ShipyardSlot> out(occupied.size());
        for (size_t i = 0; i < occupied.size(); ++i)
            out[i].state = occupied[i] ? ShipyardSlotState::Chosen : ShipyardSlotState::Empty;
        return out;
    };
    // Four slots, previous from slot 0: slot 3 when occupied, else on to 2, then 1.
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({true, true, true, true}), 0, false), 3);
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({true, false, true, false}), 0, false), 2);
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({true, true, false, false}), 0, false), 1);
    // No other occupied slot: the highlight stays.
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({true, false, false, false}), 0, false), 0);
    // Three slots, previous from slot 1 goes to slot 0.
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({true, true, false}), 1, false), 0);
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot(slots({false, true, false, true}), 1, true), 3);
    EXPECT_EQ(GISupportManager::NextOccupiedBuildSlot({}, 2, true), 2);
}

TEST(SupportManagerRulesTest, GroupLabelsAreTheShortTailOfTheName) {
    const struct {
        const char* name;
        const char* label;
    } cases[] = {{"Base|A", "A"}, {"Airfield|B2", "B2"}, {"Harbour|North", ""}, {"C", "C"},
                 {"Fort", ""},    {"a|b|7", "7"},        {"", ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(SpawnGroupLabel(c.name).CStr(), c.label) << c.name;
}

TEST(SupportManagerRulesTest, SlotStatusesOutsideTheirBitsAreNotSent) {
    // Refused before anything is posted, so no base or network is needed.
    EXPECT_FALSE(GISupportManager::PostSlotStatus(nullptr, 64, 3, nullptr, 0));
    EXPECT_FALSE(GISupportManager::PostSlotStatus(nullptr, -1, 3, nullptr, 0));
    EXPECT_FALSE(GISupportManager::PostSlotStatus(nullptr, 0, 8, nullptr, 0));
    EXPECT_FALSE(GISupportManager::PostSlotStatus(nullptr, 0, 3, nullptr, 16));
}
