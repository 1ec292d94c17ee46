#include "ai/ship/ShipTargetSelector.h"

#include "units/UnitTypeId.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// A type test that answers the listed codes.
std::function<bool(int32_t)> Answers(std::initializer_list<int32_t> codes) {
    std::vector<int32_t> list(codes);
    return [list](int32_t code) {
        for (int32_t c : list)
            if (c == code) return true;
        return false;
    };
}

TEST(ShipTargetSelectorTest, PreferenceListsByOwnKind) {
    struct Case {
        const char* what;
        std::initializer_list<int32_t> own;
        float range;
        int32_t first;
        int32_t last;
        bool lastGivesOrder;
    };
    using namespace UnitType;
    const Case cases[] = {
        {"torpedo boat", {6, kTorpedoBoat}, 2500.0f, kSubmarine, kBattleship, true},
        {"destroyer", {6, kDestroyer}, 3500.0f, kMothership, kTorpedoBoat, true},
        {"cruiser", {6, kCruiser}, 3000.0f, kDestroyer, kTorpedoBoat, true},
        {"battleship", {6, kBattleship}, 3500.0f, kBattleship, kTorpedoBoat, false},
        {"submarine", {6, kSubmarine}, 3000.0f, kMothership, kTorpedoBoat, false},
        // The torpedo boat's test comes first.
        {"both kinds", {6, kDestroyer, kTorpedoBoat}, 2500.0f, kSubmarine, kBattleship, true},
    };
    for (const Case& c : cases) {
        float range = -1.0f;
        const auto list = ShipTargetSelector::PreferencesFor(Answers(c.own), range);
        ASSERT_EQ(list.size(), 7u) << c.what;
        EXPECT_FLOAT_EQ(range, c.range) << c.what;
        EXPECT_EQ(list.front().typeCode, c.first) << c.what;
        EXPECT_EQ(list.back().typeCode, c.last) << c.what;
        EXPECT_EQ(list.back().giveOrder, c.lastGivesOrder) << c.what;
    }
    // A battleship fires at submarines but orders no attack move at them.
    float range = 0.0f;
    const auto battleship = ShipTargetSelector::PreferencesFor(Answers({6, kBattleship}), range);
    EXPECT_EQ(battleship[4].typeCode, kSubmarine);
    EXPECT_FALSE(battleship[4].giveOrder);
    EXPECT_TRUE(battleship[3].giveOrder);
    for (auto own : {kCargo, kMothership, kLandingShip}) {
        EXPECT_TRUE(ShipTargetSelector::PreferencesFor(Answers({6, own}), range).empty());
        EXPECT_FLOAT_EQ(range, 0.0f);
    }
}

TEST(ShipTargetSelectorTest, AnEarlierKindBeatsANearerLaterOne) {
    // A destroyer's carrier (first of 7) at 3400 against a cruiser (fifth) at 3000.
    EXPECT_FLOAT_EQ(ShipTargetSelector::Score(7, 1, 3400.0f), 56600.0f);
    EXPECT_FLOAT_EQ(ShipTargetSelector::Score(7, 5, 3000.0f), 17000.0f);
    // Two of a kind: the nearer.
    EXPECT_GT(ShipTargetSelector::Score(7, 2, 900.0f), ShipTargetSelector::Score(7, 2, 1000.0f));
    // The last entry scores below the scan's starting 0: never chosen.
    EXPECT_LT(ShipTargetSelector::Score(7, 7, 1.0f), 0.0f);
}

TEST(ShipTargetSelectorTest, AcceptanceInsideTheUnitsOwnOrder) {
    struct Case {
        float candidate;
        float stored;
        bool accepted;
    };
    const Case cases[] = {
        {-5.0f, ShipTargetSelector::kNoScore, true},
        {1.0f, ShipTargetSelector::kNoScore, true},
        {20000.0f, 16000.0f, false}, // needs more than 20000
        {20001.0f, 16000.0f, true},
        {16000.0f, 16000.0f, false},
        {10000.0f, 16000.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShipTargetSelector::Accepts(c.candidate, c.stored), c.accepted) << c.candidate << " vs " << c.stored;
}

} // namespace
