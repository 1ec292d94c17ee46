// The support manager's rules that need no layout: the first orders of reinforcements by target,
// the stepping over a shipyard's occupied build slots, the labels of spawn groups and the slot
// messages that do not fit their bits.
#include "screens/hud/SupportManager.h"
#include "units/buildings/SpawnGroups.h"
#include "units/classes/VehicleClass.h"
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

// The class wheel opens on the class chosen last at the spawn point while the point still offers
// it; a class no longer offered gives way to the first, and the wheel keeps its place.
TEST(SupportManagerRulesTest, TheWheelOpensOnTheRememberedClassWhileTheListStillOffersIt) {
    MVehicleClass a, b, c, d, e, gone;
    const std::vector<MVehicleClass*> list{&a, &b, &c, &d, &e};
    const struct {
        const char* what;
        MVehicleClass* remembered;
        bool withEquipment;
        MVehicleClass* chosen;
        int32_t index, slot;
    } cases[] = {
        {"second class", &b, true, &b, 1, 1},
        {"fourth class", &d, true, &d, 3, 3},
        {"fifth class: highlight at 3", &e, true, &e, 4, 3},
        {"left the list", &gone, true, &a, 7, 2},
        {"nothing remembered", &d, false, &a, 7, 2},
    };
    for (const auto& k : cases) {
        GISupportManager::ClassMemory memory;
        memory.lastClass = k.remembered;
        if (k.withEquipment) memory.equipment[k.remembered] = 2;
        int32_t index = 7, slot = 2;
        EXPECT_EQ(GISupportManager::ChooseRememberedClass(list, memory, index, slot), k.chosen) << k.what;
        EXPECT_EQ(index, k.index) << k.what;
        EXPECT_EQ(slot, k.slot) << k.what;
    }
    int32_t index = 0, slot = 0;
    EXPECT_EQ(GISupportManager::ChooseRememberedClass({}, GISupportManager::ClassMemory{}, index, slot), nullptr);
}

// The equipment comes back from the spawn point's memory, else the class's default; at the unit
// level the wheel keeps its class.
TEST(SupportManagerRulesTest, EquipmentIsRecalledPerClassAndTheUnitLevelKeepsItsChoice) {
    MVehicleClass fighter, bomber;
    fighter.defaultEquipment = 1;
    bomber.defaultEquipment = 3;
    GISupportManager screen;
    screen.RecallEquipmentForClass(&bomber);
    EXPECT_EQ(screen.equipment, 3);
    screen.currentMemory.lastClass = &fighter;
    screen.currentMemory.equipment[&fighter] = 2;
    screen.RecallEquipmentForClass(&fighter);
    EXPECT_EQ(screen.equipment, 2);
    screen.RecallEquipmentForClass(&bomber);
    EXPECT_EQ(screen.equipment, 3);

    screen.selectedClass = &bomber;
    screen.level = GISupportManager::kUnitLevel;
    screen.SelectRememberedClass();
    EXPECT_EQ(screen.selectedClass, &bomber);
    // At the sources the (here empty) class list decides.
    screen.level = GISupportManager::kSpawnPointLevel;
    screen.SelectRememberedClass();
    EXPECT_EQ(screen.selectedClass, nullptr);
    EXPECT_EQ(screen.equipment, 0);
}
