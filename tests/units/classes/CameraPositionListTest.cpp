// The film camera's places on a unit: reading past the end grows the list with default records,
// a shorter size drops the last ones, a negative index is refused, and growing keeps what the
// records held.
#include "units/classes/CameraPositionList.h"

#include <gtest/gtest.h>

TEST(CameraPositionListTest, ReadingPastTheEndGrowsWithDefaultRecordsAndKeepsTheOldOnes) {
    CameraPositionList list;
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.Count(), 0) << "a refused index grows nothing";

    MMovieCameraPosition* first = list.At(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.Count(), 1);
    first->name = cString("bridge");
    first->minHorzAngle = -1.0f;
    first->present = true;
    first->frame.SetTranslation({1.0f, 2.0f, 3.0f});

    // Record 3 makes four; the two between are new defaults.
    MMovieCameraPosition* fourth = list.At(3);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(list.Count(), 4);
    const MMovieCameraPosition& between = list[2];
    EXPECT_EQ(between.name.Length(), 0);
    EXPECT_FLOAT_EQ(between.minHorzAngle, -3.1415927f);
    EXPECT_FLOAT_EQ(between.maxHorzAngle, 3.1415927f);
    EXPECT_FLOAT_EQ(between.minVertAngle, -1.5707964f);
    EXPECT_FLOAT_EQ(between.maxVertAngle, 1.5707964f);
    EXPECT_FALSE(between.present);
    // The first record came through the growth whole.
    EXPECT_STREQ(list[0].name.CStr(), "bridge");
    EXPECT_FLOAT_EQ(list[0].minHorzAngle, -1.0f);
    EXPECT_TRUE(list[0].present);
    EXPECT_FLOAT_EQ(list[0].frame.Translation().z, 3.0f);
    // An index within the list returns the record without growing.
    EXPECT_EQ(list.At(1), &list[1]);
    EXPECT_EQ(list.Count(), 4);

    list.Resize(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_STREQ(list[0].name.CStr(), "bridge");
    // A reservation below 1 still makes room for one.
    CameraPositionList empty;
    empty.Reserve(0);
    EXPECT_GE(empty.Capacity(), 1);
    EXPECT_EQ(empty.Count(), 0);
    // A negative size empties the list.
    list.Resize(-3);
    EXPECT_EQ(list.Count(), 0);
}
