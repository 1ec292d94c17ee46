#include "support/ShardPlan.h"

#include <gtest/gtest.h>

#include <sstream>

using test_support::cShardPlan;

namespace {

std::vector<cShardPlan::sTest> Tests(std::initializer_list<const char*> names) {
    std::vector<cShardPlan::sTest> tests;
    for (const std::string name : names) {
        const size_t dot = name.find('.');
        tests.push_back({name.substr(0, dot), name.substr(dot + 1)});
    }
    return tests;
}

} // namespace

// Worked by hand. The shares, longest first: A.a2 (its own row, 10 s), B 7, C 5, A's other tests 4,
// then the unlisted E (three tests, 0.45 s) and D (one, 0.15 s). A.a2 fills the first shard, B the
// second, C the third; A goes to the third (5 s, the least), E and then D to the second (7 s and
// 7.45 s against 9). Each shard runs its tests in their registration order, not in the order its
// shares were placed.
TEST(ShardPlanTest, LongestFirstOntoTheLeastLoadedShardAndUnlistedSuitesByTheirCount) {
    const cShardPlan plan(Tests({"A.a1", "A.a2", "A.a3", "B.b1", "C.c1", "C.c2", "D.d1", "E.e1", "E.e2", "E.e3"}),
                          {{"A.a2", 10.0}, {"A", 4.0}, {"B", 7.0}, {"C", 5.0}, {"Gone", 50.0}, {"B.gone", 40.0}}, 3);
    ASSERT_EQ(plan.ShardCount(), 3);
    EXPECT_EQ(plan.ShardTests(0), (std::vector<std::string>{"A.a2"}));
    EXPECT_EQ(plan.ShardTests(1), (std::vector<std::string>{"B.b1", "D.d1", "E.e1", "E.e2", "E.e3"}));
    EXPECT_EQ(plan.ShardTests(2), (std::vector<std::string>{"A.a1", "A.a3", "C.c1", "C.c2"}));
    EXPECT_DOUBLE_EQ(plan.ShardSeconds(0), 10.0);
    EXPECT_DOUBLE_EQ(plan.ShardSeconds(1), 7.6);
    EXPECT_DOUBLE_EQ(plan.ShardSeconds(2), 9.0);
    const auto& second = plan.ShardShares(1);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].name, "B");
    EXPECT_TRUE(second[0].listed);
    EXPECT_EQ(second[1].name, "E");
    EXPECT_FALSE(second[1].listed);
}

// A suite whose tests share one run has a suite row only: however long, it stays on one shard, and
// with more shards than shares the rest stand empty.
TEST(ShardPlanTest, ASuiteWithoutRowsOfItsOwnStaysTogether) {
    const cShardPlan plan(Tests({"Pair.first", "Pair.second", "Pair.third", "Short.one"}), {{"Pair", 300.0}}, 4);
    EXPECT_EQ(plan.ShardTests(0), (std::vector<std::string>{"Pair.first", "Pair.second", "Pair.third"}));
    EXPECT_EQ(plan.ShardTests(1), (std::vector<std::string>{"Short.one"}));
    EXPECT_TRUE(plan.ShardTests(2).empty());
    EXPECT_DOUBLE_EQ(plan.ShardSeconds(3), 0.0);
}

TEST(ShardPlanTest, TheTableKeepsNamesWithATimeAndSkipsTheRest) {
    std::istringstream table("# a comment\n"
                             "#Old 5\n"
                             "A 4\n"
                             "\n"
                             "B x\n"
                             "C -1\n"
                             "D 2 extra\n"
                             "E.case/1 3.5\n"
                             "  F 0\n"
                             "G inf\n"
                             "H nan\n"
                             "I\n");
    const std::map<std::string, double> expected{{"A", 4.0}, {"E.case/1", 3.5}, {"F", 0.0}};
    EXPECT_EQ(cShardPlan::ReadCosts(table), expected);
}
