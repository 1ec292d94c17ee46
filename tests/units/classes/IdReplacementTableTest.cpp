#include "units/classes/IdReplacementTable.h"

#include <gtest/gtest.h>

TEST(IdReplacementTableTest, SubstitutionsRunBothWaysAndSurviveOnlyAReload) {
    cIdReplacementTable table;
    for (int32_t i : {0, 5, 9, 2047}) {
        EXPECT_EQ(table.Forward(i), i);
        EXPECT_FALSE(table.IsClassChanged(i));
    }
    ASSERT_TRUE(table.Replace(5, 9));
    EXPECT_EQ(table.Forward(5), 9);
    EXPECT_EQ(table.Reverse(9), 5);
    EXPECT_TRUE(table.IsClassChanged(9));
    EXPECT_FALSE(table.IsClassChanged(5));
    table.Release(true);
    EXPECT_EQ(table.Forward(5), 9);
    table.Release(false);
    EXPECT_EQ(table.Forward(5), 5);
    EXPECT_FALSE(table.IsClassChanged(9));
}

TEST(IdReplacementTableTest, NumbersOutsideTheTableAreRefused) {
    cIdReplacementTable table;
    const struct { int32_t a, b; } cases[] = {{-1, 3}, {3, -1}, {2048, 3}, {3, 2048}, {INT32_MIN, INT32_MAX}};
    for (const auto& c : cases) {
        EXPECT_FALSE(table.Replace(c.a, c.b)) << c.a << " " << c.b;
        EXPECT_EQ(table.Forward(c.a), c.a);
        EXPECT_EQ(table.Reverse(c.b), c.b);
    }
    EXPECT_EQ(table.Forward(3), 3);
}

TEST(IdReplacementTableTest, ClassSlotsHoldAReferenceUntilReleased) {
    cIdReplacementTable table;
    cRefPtr<MVehicleClass> destroyer;
    destroyer.Attach(new MVehicleClass(3, "units.destroyer"));
    table.ClassSlots().Resize(4);
    table.ClassSlots().Set(3, destroyer.Get());
    table.ClassSlots().Set(9, destroyer.Get());
    EXPECT_EQ(destroyer->RefCount(), 2);
    EXPECT_EQ(table.GetClassSlot(3), destroyer.Get());
    EXPECT_EQ(table.GetClassSlot(9), nullptr);
    int32_t replaced = 0, replacing = 0;
    ASSERT_TRUE(table.Replace(12, 3));
    EXPECT_FALSE(table.FindFirstReplaced(replaced, replacing));
    ASSERT_TRUE(table.Replace(2, 3));
    ASSERT_TRUE(table.FindFirstReplaced(replaced, replacing));
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(replacing, 3);
    table.Release(true);
    EXPECT_EQ(destroyer->RefCount(), 1);
    EXPECT_EQ(table.ClassSlots().Count(), 0);
}
