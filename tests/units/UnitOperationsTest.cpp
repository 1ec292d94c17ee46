#include "units/UnitOperations.h"
#include "units/HitRecordList.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HitRecordList, GrowsByTwiceThePlusTwoAndKeepsTheRecordsInOrder) {
    HitRecordList list;
    EXPECT_EQ(list.Capacity(), 0);
    const int32_t capacities[] = {2, 2, 6, 6, 6, 6, 14};
    for (int32_t i = 0; i < 7; ++i) {
        HitRecordEntry record;
        record.values[0] = i;
        record.distance = static_cast<float>(i) * 0.5f;
        HitRecordEntry* stored = list.Append(record);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->values[0], i);
        EXPECT_EQ(list.Capacity(), capacities[i]) << i;
    }
    ASSERT_EQ(list.Count(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(list[i].values[0], i);
        EXPECT_EQ(list[i].distance, static_cast<float>(i) * 0.5f);
    }
}

TEST(UnitOperations, ArtilleryFunctionsAndPositionKeys) {
    for (int32_t f = -1; f <= 11; ++f)
        EXPECT_EQ(IsArtilleryFunction(f), f == 2 || f == 3 || f == 4 || f == 6) << f;

    EXPECT_FALSE(PositionKeyLess({1, 2, 3}, {1, 2, 3}));
    EXPECT_TRUE(PositionKeyLess({0, 5, 0}, {1, 0, 0}));
    EXPECT_TRUE(PositionKeyLess({1, 0, 2}, {1, 1, 0}));
    EXPECT_FALSE(PositionKeyLess({1, 1, 0}, {1, 0, 2}));
    EXPECT_TRUE(PositionKeyLess({1, 1, 0}, {1, 1, 1}));
    const float nan = std::nanf("");
    EXPECT_FALSE(PositionKeyLess({nan, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(PositionKeyLess({1, 0, 0}, {nan, 0, 0}));
    // A NaN x is not equal either: the later parts are never looked at.
    EXPECT_FALSE(PositionKeyLess({nan, 0, 0}, {1, 1, 0}));
    EXPECT_FALSE(PositionKeyLess({1, nan, 0}, {1, 2, 0}));
}
