// The browser's filter set: the filter page's steps with their wrapping, the saved flags of any
// length, the search's mode mask and the one-visit mode restriction.
#include "screens/multiplayer/BrowserFilterSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const BrowserFilterSet& set, int32_t row) {
    const BrowserFilterSet::sValueText text = set.ValueText(row);
    return text.key ? text.key : std::to_string(text.number);
}

} // namespace

TEST(BrowserFilterSetTest, StepsWrapInsideTheirRangesAndSetTheFlagByTheNumber) {
    struct sCase {
        int32_t row;
        int32_t start;
        bool up;
        int32_t number;
        uint8_t flag;
    };
    const sCase cases[] = {
        {kFilterPlayerCount, 0, false, 7, 1}, {kFilterPlayerCount, 7, true, 0, 0}, {kFilterPlayerCount, 3, false, 2, 1},
        {kFilterPlayerCount, 1, false, 0, 0}, {kFilterPlayerCount, 6, true, 7, 1}, {kFilterFreeSlots, 0, true, 1, 1},
        {kFilterFreeSlots, 0, false, 7, 1},   {kFilterLatency, 500, true, 0, 0},   {kFilterLatency, 0, false, 500, 1},
        {kFilterLatency, 200, true, 300, 1},  {kFilterLatency, 100, false, 0, 0},  {kFilterLatency, 520, true, 0, 0},
    };
    for (const sCase& c : cases) {
        BrowserFilterSet set;
        int32_t* number = c.row == kFilterPlayerCount ? &set.playerCount
                          : c.row == kFilterFreeSlots ? &set.freeSlots
                                                      : &set.latency;
        *number = c.start;
        set.on[static_cast<size_t>(c.row)] = c.start != 0;
        int32_t restriction = 4;
        EXPECT_TRUE(c.up ? set.StepUp(c.row, restriction) : set.StepDown(c.row, restriction));
        EXPECT_EQ(*number, c.number) << c.row << " from " << c.start << (c.up ? " up" : " down");
        EXPECT_EQ(set.on[static_cast<size_t>(c.row)], c.flag) << c.row << " from " << c.start;
        EXPECT_EQ(restriction, 4) << "a number row keeps the restriction";
    }
}

TEST(BrowserFilterSetTest, ModeAndDropRateRowsToggleAndOnlyModesLiftTheRestriction) {
    BrowserFilterSet set;
    set.on = {1, 1, 1, 1, 1, 0, 0, 0, 0};
    int32_t restriction = 4;
    ASSERT_TRUE(set.StepDown(kFilterDropRate, restriction));
    EXPECT_EQ(set.on[kFilterDropRate], 1);
    EXPECT_EQ(restriction, 4);
    ASSERT_TRUE(set.StepUp(kFilterEscort, restriction));
    EXPECT_EQ(set.on[kFilterEscort], 0);
    EXPECT_EQ(restriction, -1);
    EXPECT_EQ(set.on[kFilterDuel], 1);

    const BrowserFilterSet before = set;
    EXPECT_FALSE(set.StepUp(9, restriction));
    EXPECT_FALSE(set.StepDown(-1, restriction));
    EXPECT_EQ(set, before);
}

TEST(BrowserFilterSetTest, ValueTextsFollowTheFlags) {
    BrowserFilterSet set;
    set.on = {1, 0, 1, 0, 1, 1, 0, 1, 1};
    set.playerCount = 4;
    set.freeSlots = 3; // flag off: shown as "no" whatever the number
    set.latency = 200;
    const char* expected[] = {"globals.yes", "globals.no", "globals.yes", "globals.no", "globals.yes",
                              "4",           "globals.no", "200",         "globals.yes"};
    for (int32_t row = 0; row < kFilterCount; ++row)
        EXPECT_EQ(Text(set, row), expected[row]) << row;
    EXPECT_EQ(set.ValueText(9).key, nullptr);
}

TEST(BrowserFilterSetTest, SavedFlagsOfAnyLengthGiveNineFlags) {
    BrowserFilterSet set;
    set.on.fill(1);
    set.LoadSaved(3, 2, 300, {true, false, true, true, false, true, false});
    EXPECT_EQ(set.on, (std::array<uint8_t, 9>{1, 0, 1, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(set.playerCount, 3);
    EXPECT_EQ(set.freeSlots, 2);
    EXPECT_EQ(set.latency, 300);
    set.LoadSaved(0, 0, 0, std::vector<bool>(12, true));
    EXPECT_EQ(set.on, (std::array<uint8_t, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
    set.LoadSaved(0, 0, 0, {});
    EXPECT_EQ(set.on, (std::array<uint8_t, 9>{}));
}

TEST(BrowserFilterSetTest, SearchMaskAndRestriction) {
    struct sCase {
        std::array<uint8_t, 5> modes;
        uint32_t mask;
    };
    const sCase cases[] = {
        {{1, 1, 1, 1, 1}, 0xF1}, {{0, 0, 0, 0, 1}, 0x40}, {{1, 0, 0, 0, 0}, 0x01}, {{0, 1, 0, 0, 0}, 0x10},
        {{0, 0, 1, 0, 0}, 0x20}, {{0, 0, 0, 1, 0}, 0x80}, {{0, 0, 0, 0, 0}, 0x00},
    };
    for (const sCase& c : cases) {
        BrowserFilterSet set;
        std::copy(c.modes.begin(), c.modes.end(), set.on.begin());
        set.on[kFilterDropRate] = 1;
        EXPECT_EQ(set.SearchModeFlags(), c.mask);
    }

    const std::pair<int32_t, int32_t> restrictions[] = {{2, kFilterIslandCapture}, {4, kFilterDuel},
                                                        {5, kFilterEscort},        {6, kFilterSiege},
                                                        {7, kFilterCompetitive},   {-3, kFilterIslandCapture}};
    for (const auto& [mode, filter] : restrictions) {
        BrowserFilterSet set;
        set.on.fill(1);
        set.RestrictToMode(mode);
        for (int32_t i = 0; i < kFilterCount; ++i)
            EXPECT_EQ(set.on[static_cast<size_t>(i)], i == filter || i >= kFilterPlayerCount ? 1 : 0)
                << "mode " << mode << " flag " << i;
    }
}
