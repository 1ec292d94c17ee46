#include "units/net/NetEntity.h"

#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NetEntityTest, ARemoteStateIsRecentForThirtySteps) {
    GetWorldClock().stepCounter = 500;
    MNetEntity unit;
    // Nothing stored yet: nothing is recent, even right at the start of a game.
    EXPECT_FALSE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 0;
    EXPECT_FALSE(unit.IsRemoteStateRecent());

    GetWorldClock().stepCounter = 500;
    unit.StoreRemoteState(500, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.5f, 1);
    EXPECT_TRUE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 529;
    EXPECT_TRUE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 530;
    EXPECT_FALSE(unit.IsRemoteStateRecent());

    // A step number from a peer far from ours neither overflows nor counts as recent when old.
    unit.StoreRemoteState(INT_MIN, {}, {}, 0.0f, 0);
    GetWorldClock().stepCounter = INT_MAX;
    EXPECT_FALSE(unit.IsRemoteStateRecent());
    GetWorldClock().stepCounter = 0;
}

} // namespace
