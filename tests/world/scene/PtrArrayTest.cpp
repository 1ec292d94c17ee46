#include "world/scene/PtrArray.h"

#include <gtest/gtest.h>

namespace {

TEST(PtrArrayTest, ReserveTakesExactlyWhatIsAskedAndNeverShrinks) {
    cPtrArray array;
    array.Reserve(0);
    EXPECT_EQ(array.Capacity(), 1);
    array.Reserve(5);
    EXPECT_EQ(array.Capacity(), 5);
    array.Reserve(3);
    EXPECT_EQ(array.Capacity(), 5);
    EXPECT_EQ(array.Count(), 0);
}

TEST(PtrArrayTest, ResizeKeepsTheItemsAndZeroesTheNewOnes) {
    cPtrArray array;
    int a = 0, b = 0;
    array.Resize(2);
    EXPECT_EQ(array.Capacity(), 2);
    array.Set(0, &a);
    array.Set(1, &b);
    array.Resize(5);
    ASSERT_EQ(array.Count(), 5);
    EXPECT_EQ(array.Capacity(), 5);
    EXPECT_EQ(array.Get(0), &a);
    EXPECT_EQ(array.Get(1), &b);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(array.Get(i), nullptr);

    // Shrinking keeps the storage; growing again zeroes what comes back into use.
    array.Resize(1);
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(array.Capacity(), 5);
    array.Resize(2);
    EXPECT_EQ(array.Get(1), nullptr);
    array.Resize(-3);
    EXPECT_EQ(array.Count(), 0);
}

} // namespace
