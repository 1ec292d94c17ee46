#include "ai/ship/SpeedVotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

float Choose(const SpeedVotes& votes, float value, float low, float high) {
    votes.ChooseNear(value, low, high);
    return value;
}

TEST(SpeedVotesTest, EmptyTableOnlyClamps) {
    const SpeedVotes votes;
    EXPECT_FLOAT_EQ(Choose(votes, 0.5f, -1.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Choose(votes, 1.5f, -1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Choose(votes, -1.5f, -1.0f, 1.0f), -1.0f);
    // A reversed range: below low gives low, any other value above high gives high.
    EXPECT_FLOAT_EQ(Choose(votes, 0.3f, 1.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Choose(votes, 1.7f, 1.0f, 0.5f), 0.5f);
}

TEST(SpeedVotesTest, ChoosesTheNearestLeastMarkedCell) {
    SpeedVotes votes;
    // Cells 29 to 35: three cells either side of 0's cell 32.
    votes.Forbid(-0.1875f, 0.1875f);
    EXPECT_FALSE(votes.IsEmpty());
    EXPECT_EQ(votes.GetCount(28), 0);
    EXPECT_EQ(votes.GetCount(29), 1);
    EXPECT_EQ(votes.GetCount(35), 1);
    EXPECT_EQ(votes.GetCount(36), 0);
    struct Case {
        float value, low, high, chosen;
    };
    const Case cases[] = {
        // Four cells free either way: the upper side wins the tie.
        {0.0f, -2.0f, 2.0f, 0.25f},
        // Cell 31: three down to 28, five up to 36.
        {-0.0625f, -2.0f, 2.0f, -0.25f},
        {0.0625f, -2.0f, 2.0f, 0.25f},
        // The upper free cell lies beyond the range: the lower one.
        {0.0f, -2.0f, 0.1f, -0.25f},
        // A free own cell leaves the value, even outside the range.
        {0.5f, -2.0f, 2.0f, 0.5f},
        {-1.9f, -1.0f, 1.0f, -1.9f},
        // A degenerate range on a marked table: its middle.
        {0.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 1.0f, 0.5f, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Choose(votes, c.value, c.low, c.high), c.chosen) << c.value;
    EXPECT_TRUE(std::isnan(Choose(votes, std::numeric_limits<float>::quiet_NaN(), -2.0f, 2.0f)));
    // A far value's cell is clamped to the table's top, which is free: the value stays.
    EXPECT_FLOAT_EQ(Choose(votes, 1e30f, -2.0f, 2.0f), 1e30f);
}

TEST(SpeedVotesTest, EvenlyMarkedRangesTurnToTheirEndsOrWalls) {
    SpeedVotes votes;
    votes.Forbid(-2.0f, 2.0f);
    // Nothing better and nothing worse: the nearer end of [-1, 0.5] (cells 16 and 40) from 32.
    EXPECT_FLOAT_EQ(Choose(votes, 0.0f, -1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Choose(votes, -0.6f, -1.0f, 0.5f), -1.0f);
    // Cells 48 and up carry two marks: the wall at 48 lies 16 from the table's top, as far as the
    // range's lower end lies from its bottom, so the upper wall is taken.
    votes.AddVotes(1.0f, 2.0f, 1);
    EXPECT_FLOAT_EQ(Choose(votes, 0.0f, -1.0f, 1.5f), 1.0f);
}

TEST(SpeedVotesTest, CountsWrapAfter255Votes) {
    SpeedVotes votes;
    for (int32_t i = 0; i < 256; ++i)
        votes.Forbid(0.0f, 0.0f);
    EXPECT_EQ(votes.GetCount(32), 0);
    EXPECT_FALSE(votes.IsEmpty());
    EXPECT_FLOAT_EQ(Choose(votes, 0.0f, -1.0f, 1.0f), 0.0f);
    votes.Clear();
    EXPECT_TRUE(votes.IsEmpty());
    votes.AddVotes(0.5f, 0.0f, 3);
    EXPECT_TRUE(votes.IsEmpty());
}

} // namespace
