// The scoring's point formulas, score totals, award store, score setters and periodic step on a
// small rules file and achievement catalogue written for the test.
#include "mission/Scoring.h"

#include "mission/Achievements.h"
#include "support/ScriptFolder.h"
#include "world/Globals.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// destroyer 1, battleship 3, cruiser 4, cargo 5, fighter 10; relations OWN 0, ENEMY 1, NEUTRAL 2.
constexpr const char* kRules =
    "Scoring = {\n"
    "  kill = {destroyer = {battleship = 100, cruiser = 2.5, cargo = 3.5, fighter = 9}, fighter = {destroyer = 40}},\n"
    "  damage = {fighter = {destroyer = 0.5}, destroyer = {battleship = 0.25}, kamikaze = {destroyer = 2}},\n"
    "  remaining = {destroyer = 50, fighter = 7},\n"
    "  AllyKillMultiplier = -1, NeutralKillMultiplier = 0.5, AllyDamageMultiplier = -2,\n"
    "  NeutralDamageMultiplier = 0.25, RemainingMultiplier = 2, SuicideMultiplier = -3,\n"
    "  CommandMapUsageMultiplier = 0.5, SkirmishScoreMultiplier = 3,\n"
    "}\n";

constexpr const char* kAchievements = "Achievements = {\n"
                                      "  BU_DM = {Score = 25}, BW_X = {Score = -5},\n"
                                      "  GA_AO = {Score = 99, XLastAchievementID = 5},\n"
                                      "  RUA_X = {XLastAchievementID = 120},\n"
                                      "  RANK = {XLastAchievementID = 8}, RANK_ = {XLastAchievementID = 9},\n"
                                      "  RANK_FR = {XLastAchievementID = 7},\n"
                                      "}\n";

class ScoringTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/Scoring.lua", kRules);
        folder.Write("Scripts/datatables/Achievements.lua", kAchievements);
        LoadAchievements();
        scoring.Load();
        globals = MGlobals::GetOrCreate();
        savedFactors = globals->scoreMultipliers;
        globals->scoreMultipliers = {0.5f, 1.0f, 1.5f};
    }
    void TearDown() override {
        globals->scoreMultipliers = savedFactors;
        ReleaseAchievements();
    }

    cScriptFolder folder;
    MScoring scoring;
    MGlobals* globals = nullptr;
    std::vector<float> savedFactors;
};

TEST_F(ScoringTest, PointFormulasRoundHalvesToEvenAndApplyTheirMultipliers) {
    struct Kill {
        int32_t relation, killer, destroyed;
        float count;
        int32_t d;
        bool skirmish;
        int32_t points;
    };
    const Kill kills[] = {
        {2, 1, 3, 3.0f, 1, false, 150},  // 100 x neutral 0.5 x 3
        {1, 1, 4, 1.0f, 1, false, 2},    // 2.5 to the even 2
        {1, 1, 5, 1.0f, 1, false, 4},    // 3.5 to the even 4
        {0, 1, 3, 2.0f, 2, false, -300}, // own: x -1, difficulty 1.5
        {3, 10, 1, 1.0f, 0, false, 20},  // unknown keeps k; difficulty 0.5
        {1, 1, 3, 1.0f, 1, true, 300},   // skirmish multiplier 3
        {1, 3, 1, 1.0f, 1, false, 0},    // no rule
    };
    for (const Kill& k : kills)
        EXPECT_EQ(scoring.GetKillPoints(k.relation, k.killer, k.destroyed, k.count, k.d, k.skirmish), k.points)
            << k.relation << " " << k.killer << " " << k.destroyed;
    struct Damage {
        int32_t attacker, target, relation, amount, d;
        bool skirmish;
        int32_t points;
    };
    const Damage damages[] = {
        {10, 1, 1, 30, 1, false, 15}, {10, 1, 0, 30, 1, false, -30}, {10, 1, 2, 30, 2, false, 6},
        {1, 3, 1, 10, 1, false, 2},   {1, 3, 1, 10, 1, true, 8},     {3, 1, 1, 10, 1, false, 0},
    };
    for (const Damage& k : damages)
        EXPECT_EQ(scoring.GetDamagePoints(k.attacker, k.target, k.relation, k.amount, k.d, k.skirmish), k.points)
            << k.attacker << " " << k.relation << " " << k.amount;
    EXPECT_EQ(scoring.GetRemainingPoints(1, 2), 150);
    EXPECT_EQ(scoring.GetRemainingPoints(10, 0), 7);
    EXPECT_EQ(scoring.GetSuicidePoints(1, 1, 0), -150); // factor 0 counts as 1
    EXPECT_EQ(scoring.GetSuicidePoints(1, 1, 2), -300);
    EXPECT_EQ(scoring.GetMapUsagePoints(5.0f), 2);
    EXPECT_EQ(scoring.GetMapUsagePoints(7.0f), 4);
    EXPECT_EQ(MScoring::GetAwardPoints(cString("BU_DM")), 25);
    EXPECT_EQ(MScoring::GetAwardPoints(cString("GA_AO")), 0);
    EXPECT_EQ(MScoring::GetAwardPoints(cString("BO_NONE")), 0);
    // A tuning list of fewer than three entries gives the factor 1.
    globals->scoreMultipliers = {2.0f, 2.0f};
    EXPECT_EQ(scoring.GetKillPoints(1, 1, 3, 1.0f, 1, false), 100);
    EXPECT_EQ(MScoring::GetDifficultyFactor(0), 1.0f);
}

TEST_F(ScoringTest, TotalsSplitPartyPointsByPlaneAndCountEachBadgeOnce) {
    MScoreRecord record;
    record.difficulty = 1;
    record.missionCompleted = 1;
    record.partyDamage[10][1][1] = 30;  // a fighter's: plane, 15
    record.partyDamage[1][1][3] = 20;   // a destroyer's: ship, 5
    record.partyDamage[12][1][1] = 5;   // a kamikaze's, the last of the planes: plane, 10
    record.playerDamage[10][0][1] = 10; // own: -10
    record.playerKills[1][1][3] = 2;    // 200
    record.partyKills[1][10][1] = 1;    // a destroyer died: ship, 40
    record.partyKills[1][1][10] = 1;    // a fighter died: plane, 9
    record.unitsLostByOwnFault[1] = 2;  // 2 x -150
    record.scoreMaps[MScoreRecord::kMission][cString("a")] = 10;
    record.scoreMaps[MScoreRecord::kMission][cString("b")] = 5;
    record.scoreMaps[MScoreRecord::kAction][cString("x")] = 1;
    record.scoreMaps[MScoreRecord::kShip][cString("s")] = 2;
    record.scoreMaps[MScoreRecord::kPlane][cString("p")] = 3;
    record.scoreMaps[MScoreRecord::kCommand][cString("c")] = 4;
    record.awards[cString("BU_DM")] = 7;
    record.awards[cString("GA_AO")] = 1;
    record.awards[cString("BW_X")] = 1;
    record.ComputeTotals(scoring);
    const int32_t expected[7] = {15, 191, 47, -263, 4, 25, 19};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(record.totals[i], expected[i]) << i;
    EXPECT_EQ(record.noMap, 1);
    EXPECT_EQ(record.noPersonalCombat, 0);
    // Computing again gives the same totals.
    record.ComputeTotals(scoring);
    EXPECT_EQ(record.totals[MScoreRecord::kTotalAll], 19);

    MScoreRecord party;
    party.missionCompleted = 1;
    party.mapUsage = 3.0f;
    party.partyKills[1][10][1] = 1;
    party.ComputeTotals(scoring);
    EXPECT_EQ(party.noPersonalCombat, 1);
    EXPECT_EQ(party.noMap, 0);
    // Damage dealt in person is personal combat without a kill.
    MScoreRecord damaged;
    damaged.missionCompleted = 1;
    damaged.playerDamage[10][1][1] = 1;
    damaged.ComputeTotals(scoring);
    EXPECT_EQ(damaged.noPersonalCombat, 0);

    MScoreRecord empty;
    empty.totals[MScoreRecord::kTotalAction] = 70;
    empty.ComputeTotals(scoring);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(empty.totals[i], 0) << i;
    EXPECT_EQ(empty.noPersonalCombat, 0); // not completed
}

TEST_F(ScoringTest, AwardsNotifyAndReportOnceForTheLocalPlayerOnly) {
    scoring.SetAward(0, cString("GA_AO"), 1, false);
    scoring.SetAward(0, cString("GA_AO"), 4, false);
    scoring.SetAward(0, cString("BU_DM"), 1, false);
    scoring.SetAward(0, cString("bu_dm"), 1, true);
    scoring.SetAward(0, cString("Counter_RUA_MU"), 3, true);
    scoring.SetAward(0, cString("Counter_RUA_MU"), 3, true);
    for (const char* code : {"RANK", "RANK_", "RANK_FR", "RUA_X"})
        scoring.SetAward(0, cString(code), 2, false);
    scoring.SetAward(3, cString("GA_AO"), 1, false);
    scoring.SetAward(3, cString("BW_X"), 1, false);
    for (int32_t slot : {-1, 8, 64})
        scoring.SetAward(slot, cString("GA_AO"), 1, false);

    const MScoreRecord::TextCounts& awards = scoring.GetActiveRecord().awards;
    EXPECT_EQ(awards.at(cString("GA_AO")), 4);
    EXPECT_EQ(awards.at(cString("BU_DM")), 2);
    EXPECT_EQ(awards.at(cString("Counter_RUA_MU")), 6);
    ASSERT_EQ(scoring.awardNotices.size(), 1u);
    EXPECT_STREQ(scoring.awardNotices[0].CStr(), "BU_DM");
    ASSERT_EQ(scoring.reportedAchievements.size(), 2u);
    EXPECT_STREQ(scoring.reportedAchievements[0].first.CStr(), "GA_AO");
    EXPECT_EQ(scoring.reportedAchievements[0].second, 5);
    EXPECT_STREQ(scoring.reportedAchievements[1].first.CStr(), "RANK_FR");
    EXPECT_EQ(scoring.reportedAchievements[1].second, 7);
    EXPECT_TRUE(scoring.HasAward(3, cString("ga_ao")));
    EXPECT_TRUE(scoring.HasAward(3, cString("BW_X")));
    EXPECT_FALSE(scoring.HasAward(2, cString("GA_AO")));
    EXPECT_FALSE(scoring.HasAward(8, cString("GA_AO")));
    EXPECT_FALSE(scoring.HasAward(-1, cString("GA_AO")));
}

TEST_F(ScoringTest, ScoreSettersLossesAndClearingKeepToTheEightRecords) {
    globals->scoreMultipliers = {1.5f, 1.0f, 1.0f}; // the game's difficulty 0 without a world
    scoring.SetScore(MScoreRecord::kMission, 2, cString("sunk"), 10, true);
    EXPECT_EQ(scoring.GetMissionScore(2, cString("SUNK")), 15);
    // The scaled value and the old entry are summed before the truncation: -4.5 + 15 = 10.5 gives
    // 10 (truncating -4.5 first would give 11).
    scoring.SetScore(MScoreRecord::kMission, 2, cString("sunk"), -3, true);
    EXPECT_EQ(scoring.GetMissionScore(2, cString("sunk")), 10);
    globals->scoreMultipliers = {0.5f, 1.0f, 1.0f};
    scoring.SetScore(MScoreRecord::kMission, 2, cString("tiny"), 1, true); // 0.5 truncates to 0
    EXPECT_EQ(scoring.GetMissionScore(2, cString("tiny")), 0);
    scoring.SetScore(MScoreRecord::kShip, 2, cString("s"), 4, false);
    scoring.SetScore(MScoreRecord::kShip, 2, cString("s"), 3, true);
    EXPECT_EQ(scoring.GetShipScore(2, cString("s")), 7);
    EXPECT_EQ(scoring.GetActionScore(2, cString("s")), 0);
    // Each setter redraws the score display; a record outside the eight changes nothing to draw.
    EXPECT_TRUE(scoring.TakeScoreDisplayRefresh());
    for (int32_t slot : {-1, 8})
        scoring.SetScore(MScoreRecord::kAction, slot, cString("x"), 1, false);
    EXPECT_EQ(scoring.GetActionScore(8, cString("x")), 0);
    EXPECT_FALSE(scoring.TakeScoreDisplayRefresh());

    scoring.AddPartyLoss(1, cString("Yamato"), 2);
    EXPECT_TRUE(scoring.TakeScoreDisplayRefresh());
    scoring.AddPartyLoss(2, cString("x"), 1);
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        const MScoreRecord& record = *scoring.GetRecord(slot);
        EXPECT_EQ(record.japaneseLosses.at(cString("Yamato")), 2);
        EXPECT_TRUE(record.alliedLosses.empty());
        EXPECT_EQ(record.japaneseLosses.size(), 1u);
    }

    MScoreRecord& record = *scoring.GetRecord(2);
    record.difficulty = 2;
    record.playerSlot = 2;
    scoring.ClearPlayerScore(2);
    scoring.ClearPlayerScore(9);
    EXPECT_EQ(record.difficulty, 2);
    EXPECT_EQ(record.playerSlot, 2);
    EXPECT_TRUE(record.scoreMaps[MScoreRecord::kShip].empty());
    EXPECT_TRUE(record.japaneseLosses.empty());
    EXPECT_EQ(scoring.GetRecord(8), nullptr);
}

// The screens' small operations: a score scaled by the difficulty's multiplier and rounded (where
// the mission setter truncates), the map-use total and the order counter of one record, and whether
// a record holds a result. Players outside the eight change nothing.
TEST_F(ScoringTest, ScaledScoresRoundAndTheRecordOperationsKeepToTheEightRecords) {
    const struct {
        float multiplier;
        int32_t value;
        int32_t scaled;
    } cases[] = {{1.5f, 10, 15}, {1.5f, 3, 5}, {0.5f, 1, 1}, {0.5f, -3, -2}, {0.25f, 1, 0}};
    for (const auto& c : cases) {
        globals->scoreMultipliers = {c.multiplier, 1.0f, 1.0f};
        EXPECT_EQ(scoring.ScaledScore(c.value), c.scaled) << c.multiplier << " " << c.value;
    }
    scoring.AddToTotal(3, 2.5f);
    scoring.AddToTotal(3, 1.25f);
    scoring.IncrementCount(3);
    scoring.IncrementCount(3);
    for (int32_t slot : {-1, 8}) {
        scoring.AddToTotal(slot, 100.0f);
        scoring.IncrementCount(slot);
    }
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        const MScoreRecord& record = *scoring.GetRecord(slot);
        EXPECT_FLOAT_EQ(record.mapUsage, slot == 3 ? 3.75f : 0.0f) << slot;
        EXPECT_EQ(record.formationUses, slot == 3 ? 2 : 0) << slot;
    }
    MScoreRecord& record = *scoring.GetRecord(4);
    EXPECT_FALSE(MScoring::IsSet(record));
    record.missionCompleted = -1;
    EXPECT_TRUE(MScoring::IsSet(record));
}

TEST_F(ScoringTest, ThePeriodicStepComputesTotalsOnlyWhileRealPlayTimeRuns) {
    scoring.StartMission();
    EXPECT_TRUE(scoring.IsScoringActive());
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot)
        EXPECT_EQ(scoring.GetRecord(slot)->playerSlot, slot);
    scoring.SetScore(MScoreRecord::kAction, 2, cString("x"), 7, false);
    scoring.Update(1.0f);
    EXPECT_EQ(scoring.GetRecord(2)->totals[MScoreRecord::kTotalAll], 0);
    EXPECT_EQ(scoring.GetPlayTime(), 0.0f);
    scoring.SetRealPlayTimeRunning(true);
    scoring.Update(0.5f);
    EXPECT_EQ(scoring.GetRecord(2)->totals[MScoreRecord::kTotalAll], 0); // the countdown has 0.5 s left
    scoring.Update(0.5f);
    EXPECT_EQ(scoring.GetRecord(2)->totals[MScoreRecord::kTotalAction], 7);
    EXPECT_EQ(scoring.GetRecord(2)->totals[MScoreRecord::kTotalAll], 7);
    EXPECT_EQ(scoring.GetPlayTime(), 1.0f);
}

} // namespace
