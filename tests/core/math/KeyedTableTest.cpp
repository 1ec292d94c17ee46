#include "core/math/KeyedTable.h"

#include <gtest/gtest.h>

namespace {

struct cLayer {
    int32_t key;
};

} // namespace

TEST(KeyedTable, LookupsByKey) {
    cLayer layers[] = {{10}, {20}, {30}};
    cKeyedTable<cLayer> table;
    EXPECT_EQ(table.FindAtOrBelow(5), nullptr);
    EXPECT_EQ(table.FirstKey(), 0);
    EXPECT_EQ(table.LastKey(), 0);
    EXPECT_EQ(table.KeyAbove(5), 0);
    for (cLayer& layer : layers)
        ASSERT_TRUE(table.Add(&layer));

    struct Case {
        int32_t key;
        int32_t found;
        int32_t above;
    };
    const Case cases[] = {{25, 20, 30}, {5, 10, 10}, {30, 30, 30}, {10, 10, 20}, {99, 30, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.FindAtOrBelow(c.key)->key, c.found) << c.key;
        EXPECT_EQ(table.KeyAbove(c.key), c.above) << c.key;
    }
    EXPECT_EQ(table.FirstKey(), 10);
    EXPECT_EQ(table.LastKey(), 30);
}

TEST(KeyedTable, HoldsTwentyEntries) {
    cLayer layers[21];
    cKeyedTable<cLayer> table;
    for (int32_t i = 0; i < 20; ++i) {
        layers[i].key = i;
        EXPECT_TRUE(table.Add(&layers[i]));
    }
    EXPECT_FALSE(table.Add(&layers[20]));
    EXPECT_EQ(table.GetCount(), 20);
}
