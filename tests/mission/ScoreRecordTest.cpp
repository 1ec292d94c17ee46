#include "mission/ScoreRecord.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "platform/folders/UserFolders.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "support/ScriptText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using R = MScoreRecord;

// The record's saved form as the profile and checkpoint writer produce it, under the global "R".
std::string TextOf(const MScoreRecord& record) {
    cScriptTextBuffer buffer;
    cScriptTextCapture capture(&buffer);
    cScriptTextWriter writer;
    writer.BeginTable("R");
    record.Write(writer);
    writer.EndTable();
    return buffer.Text();
}

// Runs the text in a state of its own, so that its values can be looked at through Lua.
class cSaved {
public:
    explicit cSaved(const std::string& text) {
        context.Open(cScriptContext::kMaskBase);
        ran = RunScriptText(context, text);
    }
    std::string Eval(const std::string& expression) { return ScriptExpressionText(context, expression); }
    void ReadInto(MScoreRecord& record, int32_t version = 2) {
        cScriptTableReader reader(context.Globals());
        reader.EnterTable("R");
        record.Read(reader, version);
        reader.LeaveTable();
    }
    void ReadInto(MScoreFiles& files, int32_t version = 2) {
        cScriptTableReader reader(context.Globals());
        reader.EnterTable("Score");
        files.Read(reader, version);
        reader.LeaveTable();
    }

    cScriptContext context;
    bool ran = false;
};

MScoreRecord ReadBack(const std::string& text) {
    cSaved saved(text);
    EXPECT_TRUE(saved.ran) << text;
    MScoreRecord record;
    saved.ReadInto(record);
    return record;
}

// A record with something in every saved member, each value distinct.
MScoreRecord FullRecord() {
    MScoreRecord r;
    r.missionCompleted = 3;
    r.ranking = 4;
    r.difficulty = 1;
    r.playTime = 95.5f;
    r.completionTime = 80.25f;
    r.mapUsage = 3.5f;
    r.scoreMaps[R::kMission]["Convoy"] = 7;
    r.scoreMaps[R::kAction]["Sink"] = 9;
    r.scoreMaps[R::kShip]["Hull"] = 11;
    r.scoreMaps[R::kPlane]["Wing"] = 13;
    r.scoreMaps[R::kCommand]["Order"] = 15;
    r.actionMedals["Gold"] = 1;
    r.missionMedals["Star"] = 1;
    r.playerKills[1][10][3] = 2;
    r.partyKills[2][1][5] = 6;
    r.playerDamage[4][1][0] = 120;
    r.partyDamage[13][0][19] = 8;
    r.unitsRemaining[0][1] = 3;
    r.unitsLostByOwnFault[10] = 1;
    r.unitUsage[8] = 12.5f;
    r.completedPerDifficulty[2] = 1;
    r.scorePerDifficulty[2] = 640;
    r.gameModesWon = 16;
    for (int32_t i = 0; i < 7; ++i)
        r.totals[i] = 100 * (i + 1);
    r.playedJapanese = 1;
    r.alliedLosses["Fletcher"] = 2;
    r.japaneseLosses["Zero"] = 5;
    r.objectives[0]["obj1"] = {cString("done"), 1};
    r.objectives[5]["obj9"] = {cString("failed"), 0};
    r.playerSlot = 6;
    return r;
}

TEST(ScoreRecordTest, ANewRecordWritesOnlyTheAlwaysPresentKeys) {
    const std::string text = TextOf(MScoreRecord());
    cSaved saved(text);
    ASSERT_TRUE(saved.ran) << text;
    const char* const cases[][2] = {
        {"R.play_time", "0"},
        {"R.mission_completed", "nil"},
        {"R.ranking", "nil"},
        {"R.difficulty", "nil"},
        {"R.TotalScores[0].completed", "0"},
        {"R.TotalScores[1].score", "0"},
        {"R.TotalScores[2].completed", "0"},
        {"R.TotalScores[3]", "nil"},
        {"R.TotalScores.winnerMode", "0"},
        {"R.total.mission .. R.total.action .. R.total.ship .. R.total.plane .. R.total.command .. R.total.badge "
         ".. R.total.total",
         "0000000"},
        {"next(R.ScoreMaps)", "nil"},
        {"next(R.trace)", "nil"},
        {"next(R.objective)", "nil"},
        {"R.map_usage", "0"},
        {"R.usedSlot", "0"},
        {"R.CheckPointData", "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved.Eval(c[0]), c[1]) << c[0] << "\n" << text;
    // Nothing beyond those eight keys.
    EXPECT_EQ(saved.Eval("(function() local n = 0 for _ in pairs(R) do n = n + 1 end return n end)()"), "8");
    EXPECT_EQ(TextOf(ReadBack(text)), text);
}

TEST(ScoreRecordTest, EverySavedMemberComesBackUnderItsKey) {
    MScoreRecord record = FullRecord();
    const std::string text = TextOf(record);
    cSaved saved(text);
    ASSERT_TRUE(saved.ran) << text;
    const char* const cases[][2] = {
        {"R.mission_completed", "3"},
        {"R.ranking", "4"},
        {"R.completion_time", "80.25"},
        {"R.difficulty", "1"},
        {"R.TotalScores[2].score", "640"},
        {"R.TotalScores.winnerMode", "16"},
        {"R.total.ship", "300"},
        {"R.total.total", "700"},
        {"R.ScoreMaps.plane.Wing", "13"},
        {"R.ScoreMaps.ship.Hull", "11"},
        {"R.ScoreMaps.actionMedals.Gold", "1"},
        {"R.ScoreMaps.missionMedals.Star", "1"},
        {"R.trace.player_kills.ENEMY.fighter.battleship", "2"},
        {"R.trace.party_kills.NEUTRAL.destroyer.cargo", "6"},
        {"R.trace.player_damages.cruiser.ENEMY.mothership", "120"},
        {"R.trace.party_damages.submarine.OWN.other", "8"},
        {"R.trace.unit_remaining.OWN.destroyer", "3"},
        {"R.trace.unit_suicide.fighter", "1"},
        {"R.trace.unit_usage.divebomber", "12.5"},
        {"R.objective.japanese_party", "1"},
        {"R.objective.allied_party", "nil"},
        {"R.objective.allied_losses.Fletcher", "2"},
        {"R.objective.japanese_losses.Zero", "5"},
        {"R.objective.allied_primary_objectives.obj1.done", "1"},
        {"R.objective.japanese_hidden_objectives.obj9.failed", "0"},
        {"R.map_usage", "3.5"},
        {"R.usedSlot", "6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saved.Eval(c[0]), c[1]) << c[0] << "\n" << text;

    MScoreRecord back;
    saved.ReadInto(back);
    EXPECT_EQ(back.playerKills[1][10][3], 2);
    EXPECT_EQ(back.partyDamage[13][0][19], 8);
    EXPECT_STREQ(back.objectives[5]["obj9"].state.CStr(), "failed");
    EXPECT_EQ(TextOf(back), text);
}

TEST(ScoreRecordTest, ZeroEntriesAndAnUnfinishedPlayLeaveTheirKeysOut) {
    MScoreRecord record;
    record.ranking = 5;
    record.completionTime = 30.0f;
    record.scoreMaps[R::kMission]["a"] = 0;
    record.scoreMaps[R::kMission]["B"] = 7;
    record.scoreMaps[R::kAction]["a"] = 0;
    record.unitUsage[10] = 0.0f;
    record.unitUsage[11] = 2.0f;
    record.alliedLosses["x"] = 0;
    cSaved saved(TextOf(record));
    EXPECT_EQ(saved.Eval("R.ranking"), "nil");
    EXPECT_EQ(saved.Eval("R.completion_time"), "nil");
    EXPECT_EQ(saved.Eval("R.ScoreMaps.mission.B"), "7");
    EXPECT_EQ(saved.Eval("R.ScoreMaps.mission.a"), "nil");
    EXPECT_EQ(saved.Eval("next(R.ScoreMaps.action)"), "nil");
    EXPECT_EQ(saved.Eval("R.trace.unit_usage.fighter"), "nil");
    EXPECT_EQ(saved.Eval("R.trace.unit_usage.reconplane"), "2");
    EXPECT_EQ(saved.Eval("next(R.objective.allied_losses)"), "nil");

    // The reader gives a missing ranking 0 over what the record held.
    MScoreRecord back;
    back.ranking = 9;
    saved.ReadInto(back);
    EXPECT_EQ(back.ranking, 0);
}

TEST(ScoreRecordTest, ReadingIsCaseBlindAndAddsToTheMaps) {
    MScoreRecord record;
    record.scoreMaps[R::kMission]["Kept"] = 4;
    record.scoreMaps[R::kMission]["alpha"] = 1;
    record.playerKills[0][0][0] = 9;
    cSaved saved("R = {ScoreMaps = {mission = {ALPHA = 5}}, trace = {player_kills = {enemy = {FIGHTER = "
                 "{BattleShip = 2, [7] = 3}}}, unit_remaining = {own = {LANDFORT = 1}}}}");
    saved.ReadInto(record);
    EXPECT_EQ(record.scoreMaps[R::kMission].size(), 2u);
    EXPECT_EQ(record.scoreMaps[R::kMission]["Alpha"], 5);
    EXPECT_EQ(record.scoreMaps[R::kMission]["Kept"], 4);
    EXPECT_EQ(record.playerKills[1][10][3], 2);
    EXPECT_EQ(record.playerKills[0][0][0], 9);
    EXPECT_EQ(record.playerKills[1][10].size(), 1u);
    EXPECT_EQ(record.unitsRemaining[0][15], 1);
    // The last named category before "other".
    EXPECT_EQ(ScoreCategoryFromName("PATH"), 18);
    EXPECT_EQ(ScoreCategoryFromName("other"), kScoreCategoryOther);
    EXPECT_EQ(ScoreCategoryFromName("no such"), kScoreCategoryOther);
}

TEST(ScoreRecordTest, HostileSavedRecordsReadWithoutHarm) {
    // An unknown relation is kept under 4, which the writer has no name for: it is left out.
    MScoreRecord unknown = ReadBack("R = {trace = {player_kills = {FRIEND = {fighter = {cargo = 1}}, ENEMY = {nonsense "
                                    "= {cargo = 2}}}, unit_remaining = {x = {fighter = 1}}}}");
    EXPECT_EQ(unknown.playerKills[kScoreRelationUnknown][10][5], 1);
    EXPECT_EQ(unknown.playerKills[1][19][5], 2);
    cSaved rewritten(TextOf(unknown));
    EXPECT_EQ(rewritten.Eval("R.trace.player_kills.ENEMY.other.cargo"), "2");
    EXPECT_EQ(rewritten.Eval("(function() local n = 0 for _ in pairs(R.trace.player_kills) do n = n + 1 end return n "
                             "end)()"),
              "1");
    EXPECT_EQ(rewritten.Eval("next(R.trace.unit_remaining)"), "nil");
    // In the damage tables the relation is the second key: an unknown one is left out there too.
    MScoreRecord damage =
        ReadBack("R = {trace = {party_damages = {destroyer = {FRIEND = {cargo = 4}, ENEMY = {cargo = 5}}}}}");
    EXPECT_EQ(damage.partyDamage[1][kScoreRelationUnknown][5], 4);
    cSaved damageRewritten(TextOf(damage));
    EXPECT_EQ(damageRewritten.Eval("R.trace.party_damages.destroyer.ENEMY.cargo"), "5");
    EXPECT_EQ(damageRewritten.Eval("(function() local n = 0 for _ in pairs(R.trace.party_damages.destroyer) do n = n "
                                   "+ 1 end return n end)()"),
              "1");

    // Without "trace", with tables where values belong and values where tables belong.
    const MScoreRecord odd = ReadBack("R = {play_time = 'x', total = 5, ScoreMaps = {mission = 3, plane = {x = {}}}, "
                                      "objective = {allied_losses = 1, allied_primary_objectives = {o = 2}}}");
    EXPECT_EQ(odd.playTime, 0.0f);
    EXPECT_EQ(odd.totals[R::kTotalAll], 0);

    // A profile older than version 2 holds nothing that can be read.
    MScoreRecord old;
    old.ranking = 3;
    cSaved("R = {ranking = 8, play_time = 4}").ReadInto(old, 1);
    EXPECT_EQ(old.ranking, 3);
    EXPECT_EQ(old.playTime, 0.0f);
}

TEST(ScoreRecordTest, ClearEmptiesThePlayButKeepsTheBestPlays) {
    MScoreRecord record = FullRecord();
    record.awards["BU_X"] = 2;
    record.conditionMessage = "won";
    record.engagements[7].damage = 3.0f;
    record.Clear();
    EXPECT_EQ(record.scorePerDifficulty[2], 640);
    EXPECT_EQ(record.completedPerDifficulty[2], 1);
    record.scorePerDifficulty[2] = 0;
    record.completedPerDifficulty[2] = 0;
    EXPECT_EQ(TextOf(record), TextOf(MScoreRecord()));
    EXPECT_TRUE(record.awards.empty());
    EXPECT_TRUE(record.engagements.empty());
    EXPECT_TRUE(record.conditionMessage.Length() == 0);
}

MScoreRecord Play(int32_t completed, int32_t difficulty, int32_t total) {
    MScoreRecord play;
    play.missionCompleted = completed;
    play.difficulty = difficulty;
    play.totals[R::kTotalAll] = total;
    return play;
}

TEST(ScoreRecordTest, AccumulatingKeepsTheFirstBestCompletedPlay) {
    struct cCase {
        const char* name;
        MScoreRecord first, second;
        int32_t difficulty, completed, score, completedSum;
    };
    const cCase cases[] = {
        // A second completed play does not raise the completed value: its higher total is not kept.
        {"500 then 900", Play(1, 1, 500), Play(1, 1, 900), 1, 1, 500, 2},
        {"unfinished then finished", Play(0, 1, 900), Play(1, 1, 500), 1, 1, 500, 1},
        {"finished below the stored score", Play(0, 0, 0), Play(1, 0, -5), 0, 0, 0, 1},
        // Saved plays can name any difficulty; the table has three entries.
        {"difficulty 7", Play(0, 0, 0), Play(1, 7, 300), 2, 1, 300, 1},
        {"difficulty -3", Play(0, 0, 0), Play(1, -3, 200), 0, 1, 200, 1},
    };
    for (const cCase& c : cases) {
        MScoreSum sum;
        sum.sum.Accumulate(c.first);
        sum.sum.Accumulate(c.second);
        EXPECT_EQ(sum.sum.completedPerDifficulty[c.difficulty], c.completed) << c.name;
        EXPECT_EQ(sum.sum.scorePerDifficulty[c.difficulty], c.score) << c.name;
        EXPECT_EQ(sum.sum.missionCompleted, c.completedSum) << c.name;
        EXPECT_EQ(sum.sum.totals[R::kTotalAll], c.first.totals[R::kTotalAll] + c.second.totals[R::kTotalAll]) << c.name;
    }
}

TEST(ScoreRecordTest, AccumulatingAddsTheMapsAndTalliesOfAPlay) {
    MScoreRecord first = FullRecord();
    first.ranking = 6;
    first.noMap = 1;
    first.gamesWon = 1;
    MScoreRecord second = FullRecord();
    second.missionCompleted = 0;
    second.ranking = 9; // an unfinished play's ranking and flags are not taken
    second.noMap = 1;
    second.gameModesWon = 1;
    second.difficulty = 2;
    second.scoreMaps[R::kPlane]["Wing"] = 4;
    second.objectives[1]["new"] = {cString("done"), 2};
    MScoreRecord sum;
    sum.scoreMaps[R::kAction]["Own"] = 1;
    sum.Accumulate(first);
    sum.Accumulate(second);
    EXPECT_EQ(sum.scoreMaps[R::kPlane]["Wing"], 17);
    EXPECT_EQ(sum.scoreMaps[R::kAction]["Sink"], 18);
    EXPECT_EQ(sum.scoreMaps[R::kAction]["Own"], 1);
    EXPECT_EQ(sum.actionMedals["Gold"], 2);
    EXPECT_EQ(sum.ranking, 6);
    EXPECT_EQ(sum.noMap, 1);
    EXPECT_EQ(sum.gameModesWon, 16);
    EXPECT_EQ(sum.gamesWon, 1);
    EXPECT_EQ(sum.difficulty, 2);
    EXPECT_EQ(sum.missionCompleted, 3);
    EXPECT_FLOAT_EQ(sum.playTime, 191.0f);
    EXPECT_FLOAT_EQ(sum.completionTime, 160.5f);
    EXPECT_FLOAT_EQ(sum.mapUsage, 7.0f);
    EXPECT_FLOAT_EQ(sum.unitUsage[8], 25.0f);
    EXPECT_EQ(sum.playerKills[1][10][3], 4);
    EXPECT_EQ(sum.partyDamage[13][0][19], 16);
    EXPECT_EQ(sum.unitsRemaining[0][1], 6);
    EXPECT_EQ(sum.unitsLostByOwnFault[10], 2);
    EXPECT_EQ(sum.totals[R::kTotalShip], 600);
    EXPECT_EQ(sum.playedJapanese, 2);
    EXPECT_EQ(sum.japaneseLosses["zero"], 10);
    EXPECT_EQ(sum.objectives[0]["obj1"].count, 2);
    EXPECT_EQ(sum.objectives[1]["new"].count, 2);
    EXPECT_TRUE(sum.objectives[1]["new"].state.Length() == 0);
    EXPECT_EQ(sum.playerSlot, 0);

    // A sum read from a profile can hold anything: adding saturates.
    MScoreRecord big;
    big.totals[R::kTotalAll] = INT32_MAX;
    big.scoreMaps[R::kMission]["m"] = INT32_MIN;
    MScoreRecord more = Play(0, 0, 5);
    more.scoreMaps[R::kMission]["m"] = -1;
    big.Accumulate(more);
    EXPECT_EQ(big.totals[R::kTotalAll], INT32_MAX);
    EXPECT_EQ(big.scoreMaps[R::kMission]["m"], INT32_MIN);

    // A later finished play of a lower ranking keeps the best one.
    MScoreRecord lower = FullRecord();
    lower.ranking = 2;
    sum.Accumulate(lower);
    EXPECT_EQ(sum.ranking, 6);
}

// --- The profile's score files ---

std::string FilesText(const MScoreFiles& files) {
    cScriptTextBuffer buffer;
    cScriptTextCapture capture(&buffer);
    cScriptTextWriter writer;
    writer.BeginTable("Score");
    files.Write(writer);
    writer.EndTable();
    return buffer.Text();
}

MScoreRecord Finished(int32_t total, float seconds) {
    MScoreRecord play = Play(1, 0, total);
    play.playTime = seconds;
    return play;
}

TEST(ScoreFilesTest, FinishedPlaysKeepTheBestSingleScoreAndTheirSum) {
    MScoreFiles files;
    cSaved fresh(FilesText(files));
    EXPECT_EQ(fresh.Eval("next(Score.singleBestScores) == nil and next(Score.MultiScores) == nil and "
                         "next(Score.missionScores) == nil"),
              "true");

    const MScoreFiles::PlayKind single;
    files.StoreResult("USN01", Finished(800, 60.0f), single);
    files.StoreResult("usn01", Finished(600, 30.5f), single);
    EXPECT_EQ(files.singleBestScores["USN01"], 800);
    EXPECT_EQ(files.missionScores["USN01"].count, 2);
    EXPECT_FLOAT_EQ(files.missionScores["USN01"].sum.playTime, 90.5f);
    EXPECT_TRUE(files.multiScores.empty());

    // A multiplayer play adds to the summed score only in a ranked match of session kind 0.
    struct cCase {
        int32_t kind;
        bool ranked;
        int32_t sum;
    };
    for (const cCase& c : {cCase{0, true, 350}, cCase{0, false, 0}, cCase{1, true, 0}}) {
        MScoreFiles multi;
        MScoreFiles::PlayKind kind;
        kind.multiplayer = true;
        kind.sessionKind = c.kind;
        kind.ranked = c.ranked;
        multi.StoreResult("IC1", Finished(200, 1.0f), kind);
        multi.StoreResult("IC1", Finished(150, 1.0f), kind);
        EXPECT_EQ(multi.GetMultiScoresSum(), c.sum) << c.kind << c.ranked;
        EXPECT_TRUE(multi.singleBestScores.empty());
        EXPECT_EQ(multi.missionScores["IC1"].count, 2);
    }

    cSaved saved(FilesText(files));
    EXPECT_EQ(saved.Eval("Score.singleBestScores.USN01"), "800");
    EXPECT_EQ(saved.Eval("Score.missionScores.USN01.count"), "2");
    EXPECT_EQ(saved.Eval("Score.missionScores.USN01.sum.TotalScores[0].score"), "800");
    MScoreFiles back;
    saved.ReadInto(back);
    EXPECT_EQ(FilesText(back), FilesText(files));
}

TEST(ScoreFilesTest, HasScoreWantsACompletedPlayAndAddsNoEntry) {
    MScoreFiles files;
    files.StoreResult("Played", Play(0, 0, 10), {});
    files.StoreResult("Won", Play(1, 0, 10), {});
    EXPECT_FALSE(files.HasScore("played"));
    EXPECT_TRUE(files.HasScore("WON"));
    EXPECT_FALSE(files.HasScore("Never"));
    EXPECT_EQ(files.missionScores.size(), 2u);
}

TEST(ScoreFilesTest, ReadsTheOlderLayoutAndALayoutWithoutBestScores) {
    MScoreFiles older;
    cSaved("Score = {USN01 = {sum = {mission_completed = 1}, count = 4}, IJN02 = {count = 1}}").ReadInto(older);
    EXPECT_TRUE(older.HasScore("USN01"));
    EXPECT_EQ(older.missionScores["USN01"].count, 4);
    EXPECT_EQ(older.missionScores.size(), 2u);
    EXPECT_TRUE(older.singleBestScores.empty());
    EXPECT_TRUE(older.multiScores.empty());

    MScoreFiles partial;
    cSaved("Score = {MultiScores = {IC1 = 20}, missionScores = {M = {sum = {mission_completed = 2}}}}")
        .ReadInto(partial);
    EXPECT_EQ(partial.GetMultiScoresSum(), 20);
    EXPECT_TRUE(partial.HasScore("m"));
    EXPECT_EQ(partial.missionScores["M"].count, 0);
}

TEST(ScoreFilesTest, TheCampaignTotalAddsTheBestDifficultyOfEveryCompletedMission) {
    MScoreFiles files;
    auto set = [&](const char* name, float time, int32_t completed, int32_t s0, int32_t s1, int32_t s2) {
        MScoreRecord& sum = files.missionScores[name].sum;
        sum.playTime = time;
        sum.missionCompleted = completed;
        sum.scorePerDifficulty[0] = s0;
        sum.scorePerDifficulty[1] = s1;
        sum.scorePerDifficulty[2] = s2;
    };
    set("IJN01", 10.0f, 1, 100, 300, 200); // 300
    set("IJN07", 10.0f, 2, 50, 0, 0);      // 50
    set("IJN12", 10.0f, 1, 0, 0, 1000);    // 1000
    set("IJN05", 10.0f, 0, 900, 0, 0);     // never completed
    set("IJN06", 0.0f, 1, 900, 0, 0);      // no play time
    set("IJN13", 10.0f, 1, 900, 0, 0);     // past the campaign's length
    set("USN01", 10.0f, 1, 70, 0, 0);

    const MScoreFiles::CampaignTotal japanese = files.GetCampaignTotal("IJN04", 3, 12);
    EXPECT_TRUE(japanese.valid);
    EXPECT_EQ(japanese.total, 1350);
    EXPECT_EQ(japanese.second, 0);
    EXPECT_EQ(files.missionScores.size(), 14u); // the missing IJN names were added
    EXPECT_EQ(files.GetCampaignTotal("USN02", 3, 12).total, 70);
    const MScoreFiles::CampaignTotal other = files.GetCampaignTotal("demo01", 3, 12);
    EXPECT_FALSE(other.valid);
    EXPECT_EQ(other.total, 0);
}

TEST(ScoreFilesTest, TheEarlierGameIsSeenByItsSaveFolderWhichOnlyItsParentMakesPossible) {
    cTempFolder documents;
    platform::SetDocumentsFolderOverride(documents.Path());
    const std::filesystem::path parent = documents.Path() + "Vardeck-Tessmark";
    EXPECT_FALSE(MScoring::HasEarlierGameSaveFolder());
    EXPECT_FALSE(std::filesystem::exists(parent)); // nothing new without the earlier game
    std::filesystem::create_directory(parent);
    EXPECT_FALSE(MScoring::HasEarlierGameSaveFolder()); // this call makes the folder
    EXPECT_TRUE(std::filesystem::is_directory(parent / "save"));
    EXPECT_TRUE(MScoring::HasEarlierGameSaveFolder());
    platform::SetDocumentsFolderOverride(std::string());
}

} // namespace
