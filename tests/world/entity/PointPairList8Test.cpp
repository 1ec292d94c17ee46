#include "world/entity/PointPairList8.h"

#include <gtest/gtest.h>

namespace {

TEST(PointPairList8Test, KeepsTheFirstEightPairs) {
    PointPairList8 list;
    for (int i = 0; i < 9; ++i)
        list.Add({static_cast<float>(i), 0.0f, 0.0f}, {0.0f, static_cast<float>(i), 0.0f});
    ASSERT_EQ(list.count, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list.pairs[i].first.x, static_cast<float>(i));
        EXPECT_EQ(list.pairs[i].second.y, static_cast<float>(i));
    }
}

} // namespace
