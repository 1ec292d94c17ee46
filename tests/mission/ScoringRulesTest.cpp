#include "mission/ScoringRules.h"

#include "support/TestPaths.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class ScoringRulesTest : public ::testing::Test {
protected:
    cScriptFolder folder;
    MScoringRules scoring;
};

TEST_F(ScoringRulesTest, TheRulesTableIsReadByCaseBlindCategoryNames) {
    folder.Write("Scripts/datatables/Scoring.lua",
                 "Scoring = {\n"
                 "  kill = {Destroyer = {BATTLESHIP = 400, cargo = 30}, fighter = {zeppelin = 7}},\n"
                 "  damage = {submarine = {destroyer = 0.25}},\n"
                 "  remaining = {fighter = 10, Destroyer = 50},\n"
                 "  AllyKillMultiplier = -1.5, SuicideMultiplier = -10, CommandVienTimeLimit = 600,\n"
                 "  SkirmishScoreMultiplier = 3, ReCalcTimeInterval = 2.5,\n"
                 "}\n");
    scoring.Load();
    EXPECT_EQ(scoring.GetKill(1, 3), 400.0f);
    EXPECT_EQ(scoring.GetKill(1, 5), 30.0f);
    EXPECT_EQ(scoring.GetKill(10, 19), 7.0f); // an unknown name counts as "other"
    EXPECT_EQ(scoring.GetKill(3, 1), 0.0f);
    EXPECT_EQ(scoring.GetDamage(13, 1), 0.25f);
    EXPECT_EQ(scoring.GetDamage(1, 13), 0.0f);
    EXPECT_EQ(scoring.GetRemaining(10), 10.0f);
    EXPECT_EQ(scoring.GetRemaining(1), 50.0f);
    EXPECT_EQ(scoring.GetRemaining(13), 0.0f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kAllyKill), -1.5f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kSuicide), -10.0f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kCommandVienTimeLimit), 600.0f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kSkirmishScore), 3.0f);
    // Missing keys keep their defaults.
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kAllyDamage), 0.0f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kActionScore), 1.0f);
    EXPECT_EQ(scoring.GetReCalcInterval(), 2.5f);
    EXPECT_EQ(scoring.GetScoreUpdateInterval(), 1.0f);
}

TEST_F(ScoringRulesTest, AMissingOrBrokenRulesFileLeavesTheDefaults) {
    const char* const texts[] = {"Scoring = 5\n", "error('broken')\n",
                                 "Scoring = {kill = 3, remaining = {fighter = 'x'}, ReCalcTimeInterval = {}}\n"};
    folder.Write("Scripts/datatables/Scoring.lua", "Scoring = {remaining = {fighter = 9}, ReCalcTimeInterval = 1}");
    scoring.Load();
    ASSERT_EQ(scoring.GetRemaining(10), 9.0f);
    for (const char* text : texts) {
        folder.Write("Scripts/datatables/Scoring.lua", text);
        scoring.Load();
        EXPECT_EQ(scoring.GetReCalcInterval(), 5.0f) << text;
        EXPECT_EQ(scoring.GetScoreUpdateInterval(), 1.0f);
        EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kActionScore), 1.0f);
        EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kSkirmishScore), 1.0f);
        EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kRemaining), 0.0f);
        EXPECT_EQ(scoring.GetRemaining(10), 0.0f);
    }
}

TEST_F(ScoringRulesTest, TheShippedRulesScoreTheDemoUnits) {
    std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/scoring.lua");
    std::stringstream text;
    text << file.rdbuf();
    folder.Write("Scripts/datatables/Scoring.lua", text.str());
    scoring.Load();
    // destroyer 1, submarine 13, fighter 10
    for (int32_t category : {1, 13, 10})
        EXPECT_GT(scoring.GetRemaining(category), 0.0f) << category;
    EXPECT_GT(scoring.GetKill(1, 13), 0.0f);
    EXPECT_GT(scoring.GetKill(13, 1), 0.0f);
    EXPECT_GT(scoring.GetKill(10, 10), 0.0f);
    EXPECT_EQ(scoring.GetMultiplier(MScoringRules::kActionScore), 1.0f);
    // The demo mission's scene (uniqueID 1001) has a single-play leaderboard.
    EXPECT_EQ(scoring.FindStatisticsGroup(1001), 0);
}

// Groups are found by any of their numbers, the first group first; a non-whole number is skipped,
// a gap ends a group, and an entry that is not a table ends the list.
TEST_F(ScoringRulesTest, AStatisticsNumberFindsTheFirstGroupThatListsIt) {
    folder.Write("Scripts/datatables/Scoring.lua", "Scoring = {StatisticsGroups = {\n"
                                                   "  {7, 12.5, 9}, {30, 9, 41}, {}, {-2, nil, 55}, 'x', {66}}}\n");
    scoring.Load();
    const struct {
        int32_t number;
        int32_t group;
    } cases[] = {{7, 0}, {9, 0}, {30, 1}, {41, 1}, {-2, 3}, {12, -1}, {55, -1}, {66, -1}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(scoring.FindStatisticsGroup(c.number), c.group) << c.number;
    ASSERT_EQ(scoring.StatisticsGroups().size(), 4u);
    EXPECT_EQ(scoring.StatisticsGroups()[0], (std::vector<int32_t>{7, 9}));
    // A broken table has no groups.
    folder.Write("Scripts/datatables/Scoring.lua", "Scoring = {StatisticsGroups = 5}\n");
    scoring.Load();
    EXPECT_EQ(scoring.FindStatisticsGroup(7), -1);
}

} // namespace
