#include "bindings/ScriptFunctionTable.h"

#include "support/GameScript.h"

#include <gtest/gtest.h>

namespace {

class GameScriptFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterScriptFunctions(script.Context().State(), ScriptFunctionTable); }

    MPlayerProfile& Profile() { return script.Game().Profile(); }

    cGameScript script;
};

} // namespace

TEST_F(GameScriptFunctionsTest, ScoringFunctionsReachTheProfile) {
    ASSERT_TRUE(script.Run("Scoring_GrantUnlock('Yamato') Scoring_GrantUnlock(nil) Scoring_GrantUnlock({})"));
    EXPECT_EQ(Profile().pendingUnlocks.size(), 1u);
    EXPECT_EQ(script.Text("Scoring_IsUnlocked('Kongo, yamato')"), "true");
    EXPECT_EQ(script.Text("Scoring_IsUnlocked('Kongo')"), "false");
    EXPECT_EQ(script.Text("Scoring_IsUnlocked()"), "false");

    ASSERT_TRUE(script.Run("Scoring_GrantBonus('radar', 'bonus.radar', 'bonus.radar_d', 3.9)"
                           "Scoring_GrantBonus('sonar', 'bonus.sonar', 'bonus.sonar_d', 'extra')"
                           "Scoring_GrantBonus('RADAR', 't', 'b', 1)"));
    ASSERT_EQ(Profile().bonusNotices.size(), 2u);
    EXPECT_EQ(Profile().bonusNotices[0].number, 3);
    EXPECT_STREQ(Profile().bonusNotices[0].title.CStr(), "bonus.radar");
    EXPECT_STREQ(Profile().bonusNotices[1].extra.CStr(), "extra");
    EXPECT_EQ(Profile().bonusNotices[1].number, 0);
}

TEST_F(GameScriptFunctionsTest, OtherStatesReachNothing) {
    cScriptContext other;
    ASSERT_TRUE(other.Open(cScriptContext::kMaskBase));
    RegisterScriptFunctions(other.State(), ScriptFunctionTable);
    ASSERT_EQ(other.DoString("a = SaveCheckpoint({}) b = LoadCheckpoint() Scoring_GrantUnlock('x')"), 0);
    EXPECT_TRUE(Profile().pendingUnlocks.empty());
    EXPECT_EQ(script.Text("ZKT_Chk_Save"), "nil");
}
