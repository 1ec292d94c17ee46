// The scoring of the demo mission, with its shipped scoring rules and achievements: the escort
// destroyer is destroyed by the script function Kill, the scene is ended through the game's
// EndScene, and the escort's loss, a kill credited to the raider's player, the units remaining,
// the totals, the end-of-game log line and the profile's score files follow from the records.
// The application runs demo01 headless in this process with "fixfps" (one 50 ms step a frame).
#include "app/Game.h"

#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class DemoScoringTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
};

TEST_F(DemoScoringTest, TheEscortsLossAndTheEndOfGameStepReachTheProfilesScoreFiles) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MScoring& scoring = *g_Game->scoring;
    ASSERT_TRUE(scoring.IsScoringActive());
    const int32_t difficulty = GetDifficultyIndex();
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        EXPECT_EQ(scoring.GetRecord(slot)->playerSlot, slot);
        EXPECT_EQ(scoring.GetRecord(slot)->difficulty, difficulty);
    }
    auto* escort = dynamic_cast<MVehicle*>(FindEntity("escort"));
    SEntity* raider = FindEntity("raider");
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(raider, nullptr);
    ASSERT_EQ(escort->party, 0);
    const cString escortClass(escort->GetClassName());
    const uint16_t escortId = escort->Id();
    const uint16_t raiderId = raider->Id();
    // The last hit came from the raider, a destroyer of player 1's party 1, which a computer plays:
    // the kill is the party's.
    MNetEntity* net = escort->GetNetEntity();
    ASSERT_NE(net, nullptr);
    net->lastBantoPlayerIndex = 1;
    net->attackerParty = 1;
    net->attackerClass = 1;
    net->SetLastAttacker(raiderId);

    // The mission's script scores through the scoring's functions; its final scoring function runs
    // at the end of the game.
    ASSERT_EQ(g_Game->Context().DoString("function demoFinal() Scoring_AddMissionScore('end', 10) end\n"
                                         "Scoring_SetFinalScoringFunctionName('demoFinal')\n"
                                         "Scoring_SetShipScore('hull', 4) Scoring_AddShipScore('hull', 3)\n"
                                         "SetAchievements('BU_DM') SetAchievements(9, 'BU_DM') SetAchievements('GA_AO')\n"
                                         "Scoring_AddPartyLoss(1, 'Fubuki', 2) Scoring_AddPartyLoss(2, 'Neutral')\n"
                                         "Kill(FindEntity('escort'))"),
              0);
    for (int32_t i = 0; i < 5 && !escort->deadMeat; ++i)
        Frame();
    ASSERT_TRUE(escort->deadMeat);
    // The achievement went into the profile and the frame took it for the upload queue.
    EXPECT_EQ(g_Game->Profile().awards.count(cString("GA_AO")), 1u);
    EXPECT_TRUE(scoring.reportedAchievements.empty());

    // A party-0 loss is its owner's and every other party's.
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
        const bool counts = escort->ownerSlot == slot || !player || player->party != 0;
        const MScoreRecord::TextCounts& losses = scoring.GetRecord(slot)->alliedLosses;
        const auto found = losses.find(escortClass);
        EXPECT_EQ(found != losses.end() ? found->second : 0, counts ? 1 : 0) << slot;
    }
    EXPECT_EQ(g_World->players[0]->party, 0);
    EXPECT_EQ(g_World->players[1]->party, 1);
    MScoreRecord& second = *scoring.GetRecord(1);
    EXPECT_EQ(second.partyKills[1][1][1], 1);
    EXPECT_TRUE(second.playerKills.empty());
    ASSERT_EQ(second.engagements.count(uint32_t{escortId} * 65536u + raiderId), 1u);
    const MScoreRecord::Engagement& engagement = second.engagements.at(uint32_t{escortId} * 65536u + raiderId);
    EXPECT_EQ(engagement.killerPlayer, 1);
    EXPECT_EQ(engagement.destroyedMark, 1);
    EXPECT_TRUE(scoring.GetRecord(0)->partyKills.empty());

    // The living units of player 0 at the end.
    int32_t owned = 0;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
        const auto* vehicle = dynamic_cast<const MVehicle*>(entity);
        if (vehicle && vehicle->ownerSlot == 0 && entity->CheckStateFlags()) ++owned;
    }

    cDebugLogCapture log;
    g_Game->SetMissionName(cString("demo01"));
    g_Game->EndScene(false);
    EXPECT_TRUE(scoring.EndOfGameHandled());
    int32_t remaining = 0;
    for (const auto& [category, count] : scoring.GetRecord(0)->unitsRemaining[0])
        remaining += count;
    EXPECT_EQ(remaining, owned);
    // destroyer kills destroyer: 150 by the shipped rules, times the difficulty's factor.
    const float factor = MGlobals::ForDifficulty(GetGlobals()->scoreMultipliers, difficulty);
    EXPECT_EQ(second.totals[MScoreRecord::kTotalShip], static_cast<int32_t>(std::nearbyint(150.0f * factor)));
    const MScoreRecord& first = *scoring.GetRecord(0);
    EXPECT_EQ(first.scoreMaps[MScoreRecord::kMission].at(cString("end")), static_cast<int32_t>(10.0f * factor));
    EXPECT_EQ(first.japaneseLosses.at(cString("Fubuki")), 2);
    EXPECT_EQ(first.japaneseLosses.size(), 1u);
    ASSERT_EQ(scoring.awardNotices.size(), 1u);
    EXPECT_STREQ(scoring.awardNotices[0].CStr(), "BU_DM");
    // The shipped catalogue gives the destroyer badge 100 points.
    const int32_t total = first.totals[MScoreRecord::kTotalAll];
    EXPECT_EQ(first.totals[MScoreRecord::kTotalBadge], 100);
    EXPECT_EQ(total, static_cast<int32_t>(10.0f * factor) + 7 + 100);
    const std::string line = "MScoring: end of game, player 0 total " + std::to_string(total);
    const std::vector<std::string> lines = cDebugLogCapture::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The script's view of the record is rebuilt on request; single play names no player index.
    const std::string check = "Scoring_ForceRefreshScoringTable()\n"
                              "assert(scoring.total.total == " +
                              std::to_string(total) +
                              ")\n"
                              "assert(scoring.ScoreMaps.ship.hull == 7 and scoring.playerIndex == nil)";
    EXPECT_EQ(g_Game->Context().DoString(check.c_str()), 0);
    const MScoreFiles& files = g_Game->Profile().Scores();
    ASSERT_EQ(files.missionScores.count(cString("demo01")), 1u);
    EXPECT_EQ(files.missionScores.at(cString("demo01")).count, 1);
    EXPECT_EQ(files.singleBestScores.at(cString("demo01")), std::max(total, 0));
}

} // namespace
