// The rewards screen's paging order and its rank page's arithmetic: the bar's parts and the shown
// points from the profile's rank, points and last shown points against the "RANK" thresholds,
// including a threshold list shorter than the ranks and two equal thresholds.
#include "screens/Rewards.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

TEST(RewardsRankPageTest, TheBarAndThePointsFollowTheThresholds) {
    const std::vector<int32_t> thresholds = {0, 100, 300};
    struct Case {
        const char* what;
        int32_t rank, points, previous;
        std::vector<int32_t> thresholds;
        int32_t rankIndex, next, base, gain;
        float oldShare, newShare;
        const char* text;
    };
    const Case cases[] = {
        {"top rank", 20, 5000, 4000, thresholds, 19, 0, 0, 1000, 1.0f, 1.0f, "5000"},
        {"no rank, first match", 0, 40, -1, thresholds, 0, 100, 0, 40, 0.0f, 0.4f, "40 / 100"},
        {"rank -1", -1, 40, 10, thresholds, 0, 100, 0, 30, 0.1f, 0.4f, "40 / 100"},
        {"rank 2", 2, 250, 150, thresholds, 1, 300, 100, 100, 0.25f, 0.75f, "250 / 300"},
        {"previous below the rank", 2, 250, 50, thresholds, 1, 300, 100, 200, 0.0f, 0.75f, "250 / 300"},
        {"list ends at the rank", 3, 400, 350, thresholds, 2, 0, 300, 50, 1.0f, 1.0f, "400"},
        {"equal thresholds", 2, 150, 120, {0, 100, 100}, 1, 100, 100, 30, 1.0f, 1.0f, "150 / 100"},
        // Rank 1 counts from 0 whatever its own threshold; the top rank has no next one even when
        // the list goes on.
        {"rank 1 from 0", 1, 60, 20, {50, 100, 300}, 0, 100, 0, 40, 0.2f, 0.6f, "60 / 100"},
        {"top rank, longer list", 20, 5000, 4000, std::vector<int32_t>(22, 10), 19, 0, 10, 1000, 1.0f, 1.0f, "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GIRewards::sRankProgress p = GIRewards::RankProgress(c.rank, c.thresholds, c.points, c.previous);
        EXPECT_EQ(p.rankIndex, c.rankIndex);
        EXPECT_EQ(p.next, c.next);
        EXPECT_EQ(p.base, c.base);
        EXPECT_EQ(p.gain, c.gain);
        EXPECT_FLOAT_EQ(p.oldShare, c.oldShare);
        EXPECT_FLOAT_EQ(p.newShare, c.newShare);
        EXPECT_EQ(std::string(p.pointsText.CStr()), c.text);
    }
}

TEST(RewardsRankPageTest, APromotionShowsTheClampedRankAndItsName) {
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 0}, {7, 6}, {20, 19}, {25, 19}};
    for (const auto& [rank, index] : cases)
        EXPECT_EQ(GIRewards::PromotionRankIndex(rank), index) << rank;
    EXPECT_EQ(std::string(GIRewards::RankNameKey(0).CStr()), "FE.playerrank_01");
    EXPECT_EQ(std::string(GIRewards::RankNameKey(9).CStr()), "FE.playerrank_10");
    EXPECT_EQ(std::string(GIRewards::RankNameKey(19).CStr()), "FE.playerrank_20");
}

TEST(RewardsRankPageTest, PagesTurnToTheNextEnabledOneAndWrap) {
    // The screen's start: every page but the detailed score.
    const std::array<bool, GIRewards::kPageCount> start = {true, true, true, false, true, true};
    const std::array<bool, GIRewards::kPageCount> single = {true, false, false, false, false, false};
    struct Case {
        const std::array<bool, GIRewards::kPageCount>* enabled;
        int32_t current, step, page;
    };
    const Case cases[] = {
        {&start, 5, 1, 0}, {&start, 0, -1, 5}, {&start, 2, 1, 4},   {&start, 4, -1, 2},
        {&start, 1, 0, 1}, {&single, 0, 1, 0}, {&single, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GIRewards::NextPage(c.current, c.step, *c.enabled), c.page) << c.current << " by " << c.step;
}
