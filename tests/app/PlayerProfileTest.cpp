#include "app/PlayerProfile.h"

#include "app/Checkpoint.h"
#include "app/Options.h"
#include "core/Automation.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "support/ProfileStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kNewPlayerText = "PlayerProfile = {\n"
                                   "\t[\"Name\"] = \"globals.newplayer\",\n"
                                   "\t[\"Version\"] = 2,\n"
                                   "\t[\"Voice\"] = true,\n"
                                   "\t[\"Difficulty\"] = 1,\n"
                                   "\t[\"SelectedDifficulty\"] = 1,\n"
                                   "\t[\"JapanNoseArt\"] = 1,\n"
                                   "\t[\"AlliedNoseArt\"] = 1,\n"
                                   "\t[\"DropRateTC\"] = 0,\n"
                                   "\t[\"DropRateDC\"] = 0,\n"
                                   "\t[\"SelectedMissionID\"] = \"\",\n"
                                   "\t[\"Bonus\"] = {\n"
                                   "\t},\n"
                                   "\t[\"Unlocks\"] = {\n"
                                   "\t},\n"
                                   "\t[\"SavedLobbyFilters\"] = {\n"
                                   "\t\t[\"filterPlayerCount\"] = 0,\n"
                                   "\t\t[\"filterFreeSlots\"] = 0,\n"
                                   "\t\t[\"filterLatency\"] = 0,\n"
                                   "\t\t[\"arraySize\"] = 9,\n"
                                   "\t\t[0] = true,\n"
                                   "\t\t[1] = true,\n"
                                   "\t\t[2] = true,\n"
                                   "\t\t[3] = true,\n"
                                   "\t\t[4] = true,\n"
                                   "\t\t[5] = false,\n"
                                   "\t\t[6] = false,\n"
                                   "\t\t[7] = false,\n"
                                   "\t\t[8] = false,\n"
                                   "\t},\n"
                                   "\t[\"Achievements\"] = {\n"
                                   "\t\t[\"RANK\"] = 1,\n"
                                   "\t},\n"
                                   "\t[\"Score\"] = {\n"
                                   "\t\t[\"singleBestScores\"] = {\n"
                                   "\t\t},\n"
                                   "\t\t[\"MultiScores\"] = {\n"
                                   "\t\t},\n"
                                   "\t\t[\"missionScores\"] = {\n"
                                   "\t\t},\n"
                                   "\t},\n"
                                   "}\n";

// The profile's text as Write produces it.
std::string TextOf(MPlayerProfile& profile) {
    cScriptTextBuffer buffer;
    cScriptTextCapture capture(&buffer);
    cScriptTextWriter writer;
    profile.Write(writer);
    return buffer.Text();
}

// Runs the text in a state of its own and reads the profile from its globals.
void ReadText(MPlayerProfile& profile, const std::string& text) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString(text.c_str()), 0) << text;
    cScriptTableReader reader(context.Globals());
    profile.Read(reader);
}

template <class Container> std::vector<std::string> Strings(const Container& list) {
    std::vector<std::string> strings;
    for (const cString& text : list)
        strings.emplace_back(text.CStr());
    return strings;
}

std::string Awards(const MPlayerProfile& profile) {
    std::string text;
    for (const auto& [code, count] : profile.awards)
        text += std::string(code.CStr()) + "=" + std::to_string(count) + " ";
    return text;
}

using Texts = std::vector<std::string>;

// The bytes of a literal, zeros included.
template <size_t N> std::string Bytes(const char (&bytes)[N]) {
    return std::string(bytes, N - 1);
}

class PlayerProfileTest : public ::testing::Test {
protected:
    MPlayerProfile& Profile() { return script.Game().Profile(); }

    cGameScript script;
};

} // namespace

TEST_F(PlayerProfileTest, ANewPlayerIsWrittenAsTheStoredTextStartsOut) {
    MPlayerProfile& profile = Profile();
    EXPECT_EQ(profile.version, 0);
    EXPECT_EQ(TextOf(profile), kNewPlayerText);
    EXPECT_EQ(profile.version, 2);
    // The text reads back to the same profile.
    MPlayerProfile copy;
    ReadText(copy, kNewPlayerText);
    EXPECT_EQ(TextOf(copy), kNewPlayerText);
    EXPECT_EQ(copy.totalScore, 0);
}

TEST_F(PlayerProfileTest, AFilledProfileReadsBackAsItWasWritten) {
    MPlayerProfile& profile = Profile();
    profile.SetName("Ann");
    profile.voice = false;
    profile.difficulty = 2;
    profile.selectedDifficulty = 0;
    profile.JapanNoseArt = 4;
    profile.AlliedNoseArt = 7;
    profile.DropRateTC = 11;
    profile.DropRateDC = 12;
    profile.selectedMissionId = "USN03";
    profile.GrantBonus("bonus_b", "t", "b", 1);
    profile.GrantBonus("bonus_a", "t", "b", 2);
    profile.unlocks = {"Yamato", "mission_7"};
    profile.seenUnlocks = {"Yamato"};
    profile.AddSeenHint("BASICSHIP");
    profile.AddSeenHint("BASICPLANE");
    const uint8_t flags[] = {0, 1, 1};
    profile.SetLobbyFilters(2, 3, 1, flags, 3);
    profile.awards = {{"RANK", 6}, {"BU_PTM", 12}, {"GA_HM", 1}};
    profile.Scores().multiScores["IC1"] = 250;
    profile.Scores().multiScores["Duel"] = 50;
    profile.Scores().singleBestScores["USN01"] = 800;
    profile.Scores().missionScores["USN01"].sum.missionCompleted = 2;
    profile.Scores().missionScores["USN01"].sum.playTime = 90.5f;
    profile.Scores().missionScores["USN01"].count = 3;
    const std::string text = TextOf(profile);

    MPlayerProfile copy;
    ReadText(copy, text);
    // The name is written but not read back.
    EXPECT_STREQ(copy.Name().CStr(), "globals.newplayer");
    copy.SetName("Ann");
    EXPECT_EQ(TextOf(copy), text);
    EXPECT_FALSE(copy.voice);
    EXPECT_EQ(copy.difficulty, 2);
    EXPECT_EQ(copy.selectedDifficulty, 0);
    EXPECT_EQ(Strings(copy.bonusList), (Texts{"bonus_b", "bonus_a"}));
    EXPECT_EQ(Strings(copy.seenHints), (Texts{"BASICSHIP", "BASICPLANE"}));
    EXPECT_EQ(copy.lobbyFlags, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(copy.arraySize, 3);
    EXPECT_EQ(Awards(copy), "BU_PTM=12 GA_HM=1 RANK=6 ");
    EXPECT_EQ(copy.totalScore, 300);
    EXPECT_TRUE(copy.Scores().HasScore("usn01"));
    EXPECT_EQ(copy.Scores().missionScores["USN01"].count, 3);
    EXPECT_FALSE(copy.HasBonusNotices());
}

TEST_F(PlayerProfileTest, StoredTextsReadByTheRules) {
    const char* const kScore = "Score = {missionScores = {M = {sum = {play_time = 5, mission_completed = 1}, count = "
                               "1}}, singleBestScores = {}}";
    const struct {
        std::string text;
        int32_t version, difficulty, selectedDifficulty;
        Texts bonus;
        bool hasScore;
    } cases[] = {
        // Without a version the score records are not read.
        {std::string("PlayerProfile = {Difficulty = 2, ") + kScore + "}", 0, 2, 2, {}, false},
        {std::string("PlayerProfile = {Version = 2, Difficulty = 2, ") + kScore + "}", 2, 2, 2, {}, true},
        {"PlayerProfile = {Version = 3, Difficulty = 0, SelectedDifficulty = 2}", 3, 0, 2, {}, false},
        // Reading stops at the first missing index; a list from index 1 reads as empty.
        {"PlayerProfile = {Bonus = {[0] = 'a', [2] = 'c'}}", 0, 0, 0, {"a"}, false},
        {"PlayerProfile = {Bonus = {'a', 'b'}}", 0, 0, 0, {}, false},
    };
    for (const auto& c : cases) {
        MPlayerProfile profile;
        ReadText(profile, c.text);
        EXPECT_EQ(profile.version, c.version) << c.text;
        EXPECT_EQ(profile.difficulty, c.difficulty) << c.text;
        EXPECT_EQ(profile.selectedDifficulty, c.selectedDifficulty) << c.text;
        EXPECT_EQ(Strings(profile.bonusList), c.bonus) << c.text;
        EXPECT_EQ(profile.Scores().HasScore("m"), c.hasScore) << c.text;
    }
}

TEST_F(PlayerProfileTest, TheOlderScoreLayoutKeepsItsVersionRule) {
    MPlayerProfile profile;
    ReadText(profile, "PlayerProfile = {Version = 2, Score = {M = {sum = {mission_completed = 1}, count = 4}}}");
    EXPECT_EQ(profile.version, 2);
    EXPECT_TRUE(profile.Scores().HasScore("m"));
    EXPECT_EQ(profile.Scores().missionScores["M"].count, 4);
    // Written again, a profile without a version stores 2.
    MPlayerProfile old;
    ReadText(old, "PlayerProfile = {}");
    EXPECT_EQ(old.version, 0);
    EXPECT_NE(TextOf(old).find("[\"Version\"] = 2,"), std::string::npos);
}

TEST_F(PlayerProfileTest, AwardsReadFromTheMapAndTheListForm) {
    const struct {
        const char* table;
        const char* expected;
    } cases[] = {
        {"{[0] = 'CA_duel', [1] = 'SA_OC'}", "CA_duel=1 SA_OC=1 "},
        {"{RANK = 4, BU_PTM = 12}", "BU_PTM=12 RANK=4 "},
        // The list form's codes are taken by a running index, whatever the keys are.
        {"{[5] = 'x', [0] = 'first'}", "first=1 "},
        {"{}", ""},
    };
    for (const auto& c : cases) {
        MPlayerProfile profile;
        ReadText(profile, std::string("PlayerProfile = {Achievements = ") + c.table + "}");
        EXPECT_EQ(Awards(profile), c.expected) << c.table;
    }
    MPlayerProfile missing;
    ReadText(missing, "PlayerProfile = {}");
    EXPECT_EQ(Awards(missing), "");
    // An empty award map is stored as the first rank.
    EXPECT_NE(TextOf(missing).find("\t[\"Achievements\"] = {\n\t\t[\"RANK\"] = 1,\n\t},\n"), std::string::npos);
}

TEST_F(PlayerProfileTest, AnAwardTableOfMoreKeysThanTheReaderListsKeepsTheFirstOnes) {
    std::string table = "PlayerProfile = {Achievements = {";
    for (int i = 0; i < 300; ++i)
        table += "C" + std::to_string(i) + " = 1, ";
    table += "}}";
    MPlayerProfile profile;
    ReadText(profile, table);
    EXPECT_EQ(profile.awards.size(), 250u);
}

TEST_F(PlayerProfileTest, SeenHintsAppendOnEveryReadAndTooLongAListIsDropped) {
    MPlayerProfile profile;
    ReadText(profile, "PlayerProfile = {AllSeenHints = {[0] = 'A', [1] = 'B'}}");
    ReadText(profile, "PlayerProfile = {AllSeenHints = {[0] = 'A', [1] = 'B'}}");
    EXPECT_EQ(Strings(profile.seenHints), (Texts{"A", "B", "A", "B"}));
    std::string many = "PlayerProfile = {AllSeenHints = {";
    for (int i = 0; i < 999; ++i)
        many += "[" + std::to_string(i) + "] = 'h" + std::to_string(i) + "', ";
    many += "}}";
    ReadText(profile, many);
    EXPECT_TRUE(profile.seenHints.empty());
    // An automated run forgets the seen hints before it reads.
    ReadText(profile, "PlayerProfile = {AllSeenHints = {[0] = 'A'}}");
    GetAutomation()->SetScenesMode();
    ReadText(profile, "PlayerProfile = {AllSeenHints = {[0] = 'B'}}");
    EXPECT_EQ(Strings(profile.seenHints), (Texts{"B"}));
}

TEST_F(PlayerProfileTest, LobbyFiltersDefaultWhenMissingAndAreLeftOutWithoutFlags) {
    MPlayerProfile profile;
    ReadText(profile, "PlayerProfile = {SavedLobbyFilters = {filterLatency = 2, arraySize = 2, [0] = false, [1] = "
                      "true, [2] = true}}");
    EXPECT_EQ(profile.filterLatency, 2);
    EXPECT_EQ(profile.lobbyFlags, (std::vector<bool>{false, true}));
    ReadText(profile, "PlayerProfile = {}");
    EXPECT_EQ(profile.arraySize, 9);
    EXPECT_EQ(profile.filterLatency, 0);
    EXPECT_EQ(profile.lobbyFlags, (std::vector<bool>{true, true, true, true, true, false, false, false, false}));
    profile.SetLobbyFilters(1, 1, 1, nullptr, 0);
    EXPECT_EQ(TextOf(profile).find("SavedLobbyFilters"), std::string::npos);
}

TEST_F(PlayerProfileTest, DamagedOrHandEditedTablesReadAsEmpty) {
    const char* const texts[] = {
        "Nothing = 1",
        "PlayerProfile = 5",
        "PlayerProfile = {Unlocks = 'x', Score = 7, Bonus = 3, AllSeenHints = true, SavedLobbyFilters = 'y'}",
        ("PlayerProfile = {Version = 'two', Voice = {}, Difficulty = {1}, SelectedMissionID = {}, Achievements = "
         "{[{}] = 1, [1.5] = 'x', RANK = 'high'}}"),
        "PlayerProfile = {Score = {missionScores = 1, MultiScores = 'a'}, DropRateTC = 1e300}",
    };
    for (const char* text : texts) {
        MPlayerProfile profile;
        profile.unlocks = {"old"};
        profile.difficulty = 2;
        ReadText(profile, text);
        EXPECT_TRUE(profile.unlocks.empty()) << text;
        EXPECT_EQ(profile.difficulty, 0) << text;
        EXPECT_TRUE(profile.bonusList.empty()) << text;
        EXPECT_EQ(profile.totalScore, 0) << text;
        // Whatever was read writes out as a text that loads again.
        MPlayerProfile copy;
        ReadText(copy, TextOf(profile));
    }
}

TEST_F(PlayerProfileTest, TheShownNameIsTheOnlineNameWhenThereIsOneAndKeeps31Characters) {
    MPlayerProfile& profile = Profile();
    GGame& game = script.Game();
    profile.SetName("Ann");
    EXPECT_STREQ(game.playerName, "Ann");
    profile.SetOnlineName("Online Ann");
    EXPECT_STREQ(game.playerName, "Online Ann");
    profile.SetName("Bob");
    EXPECT_STREQ(game.playerName, "Online Ann");
    profile.SetOnlineName("");
    EXPECT_STREQ(game.playerName, "Bob");
    profile.SetName("0123456789012345678901234567890123456789");
    EXPECT_STREQ(game.playerName, "0123456789012345678901234567890");
}

TEST_F(PlayerProfileTest, NewPlayerDefaultsKeepTheBonusNoticesAndTheVersion) {
    MPlayerProfile profile;
    profile.GrantBonus("b", "t", "x", 1);
    profile.version = 2;
    profile.unlocks = {"u"};
    profile.awards = {{"GA_HM", 1}};
    profile.SetNewPlayerDefaults();
    EXPECT_TRUE(profile.HasBonusNotices());
    EXPECT_TRUE(profile.bonusList.empty());
    EXPECT_EQ(profile.version, 2);
    EXPECT_TRUE(profile.unlocks.empty());
    EXPECT_EQ(Awards(profile), "RANK=1 ");
    EXPECT_EQ(profile.totalScore, -1);
}

TEST_F(PlayerProfileTest, UnlockListsTestEachNameInTurn) {
    MPlayerProfile profile;
    profile.unlocks = {"Yamato"};
    profile.pendingUnlocks = {"Nagato"};
    profile.awards = {{"GA_ZERO", 0}, {"GA_ONE", 1}};
    profile.Scores().missionScores["USN01"].sum.missionCompleted = 1;
    profile.Scores().missionScores["USN02"].count = 1;
    std::string longList(300, ',');
    longList += "Yamato";
    const struct {
        std::string list;
        bool unlocked;
    } cases[] = {
        {"", false},
        {" , ,, ", false},
        {"Kongo, Hiei,yamato", true},
        {"Kongo Nagato", true}, // pending before the debriefing commits it
        {"GA_ZERO", false},
        {"GA_ONE", true},
        {"USN01", true}, // a mission with a completed play
        {"USN02", false},
        {"Kongo", false},
        {longList, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile.IsAnyUnlocked(c.list.c_str()), c.unlocked) << c.list;
    EXPECT_TRUE(profile.AreAllUnlocked({}));
    EXPECT_TRUE(profile.AreAllUnlocked({"Yamato", "Kongo Nagato"}));
    EXPECT_FALSE(profile.AreAllUnlocked({"Yamato", "Kongo"}));
}

TEST_F(PlayerProfileTest, PendingUnlocksAreNewUntilCommitted) {
    MPlayerProfile profile;
    profile.unlocks = {"Yamato"};
    profile.AddPendingUnlock("YAMATO");
    EXPECT_FALSE(profile.HasNewUnlocks());
    profile.AddPendingUnlock("Nagato");
    EXPECT_TRUE(profile.HasNewUnlocks());
    profile.CommitPendingUnlocks();
    EXPECT_FALSE(profile.HasNewUnlocks());
    EXPECT_TRUE(profile.pendingUnlocks.empty());
    EXPECT_EQ(Strings(profile.unlocks), (Texts{"Nagato", "Yamato"}));
}

TEST_F(PlayerProfileTest, MergedAwardsAddBadgesTakeAwardsAndOnlyRaiseTheRank) {
    MPlayerProfile& profile = Profile();
    script.Game().scoring = std::make_unique<MScoring>();
    MScoreRecord* record = script.Game().GetActivePlayerRecord();
    ASSERT_NE(record, nullptr);
    const struct {
        cStringNoCaseMap<int32_t> record;
        bool overwrite;
        const char* expected;
    } cases[] = {
        {{{"BU_PTM", 3}, {"SA_OC", 1}, {"RANK", 2}}, false, "BU_PTM=13 RANK=4 SA_OC=1 "},
        {{{"BU_PTM", 3}, {"SA_OC", 1}, {"RANK", 2}}, true, "BU_PTM=10 RANK=4 SA_OC=1 "},
        // Badge codes are told by their capital prefix; "RANK" without case.
        {{{"rank", 9}, {"BW_X", 2}, {"bu_lower", 5}}, true, "bu_lower=5 BU_PTM=10 RANK=9 SA_OC=5 "},
        {{{"rank", 1}, {"BW_X", 2}, {"GA_NEW", 0}}, false, "BU_PTM=10 BW_X=2 GA_NEW=0 RANK=4 SA_OC=5 "},
    };
    for (const auto& c : cases) {
        profile.awards = {{"BU_PTM", 10}, {"SA_OC", 5}, {"RANK", 4}};
        record->awards = c.record;
        profile.MergeAwards(c.overwrite);
        EXPECT_EQ(Awards(profile), c.expected);
    }
    // Without a scoring there is nothing to merge.
    script.Game().scoring.reset();
    profile.MergeAwards(false);
    EXPECT_EQ(Awards(profile), "BU_PTM=10 BW_X=2 GA_NEW=0 RANK=4 SA_OC=5 ");
}

TEST_F(PlayerProfileTest, RaisedAwardsKeepTheLargerCount) {
    MPlayerProfile profile;
    profile.RaiseAward("GA_HM", 1);
    profile.RaiseAward("BU_X", 5);
    profile.RaiseAward("bu_x", 3);
    profile.RaiseAward("GA_HM", 2);
    EXPECT_EQ(Awards(profile), "BU_X=5 GA_HM=2 RANK=1 ");
    EXPECT_EQ(profile.GetAward("missing"), 0);
    profile.awards.clear();
    EXPECT_EQ(profile.GetRankEntry(), 0);
    EXPECT_EQ(Awards(profile), "RANK=0 ");
}

TEST_F(PlayerProfileTest, ABonusIsGrantedOnce) {
    MPlayerProfile profile;
    profile.GrantBonus("Radar", "title", "body", 3);
    profile.GrantBonusWithText("radar", "t2", "b2", "extra");
    profile.GrantBonusWithText("Sonar", "t3", "b3", "more");
    ASSERT_EQ(profile.bonusNotices.size(), 2u);
    EXPECT_EQ(Strings(profile.bonusList), (Texts{"Radar", "Sonar"}));
    EXPECT_EQ(profile.bonusNotices[0].number, 3);
    EXPECT_STREQ(profile.bonusNotices[0].extra.CStr(), "");
    EXPECT_STREQ(profile.bonusNotices[1].extra.CStr(), "more");
    profile.ClearBonusNotices();
    EXPECT_FALSE(profile.HasBonusNotices());
}

TEST_F(PlayerProfileTest, SeenHintsMoveToTheEnd) {
    MPlayerProfile profile;
    profile.AddSeenHint("A");
    profile.AddSeenHint("B");
    profile.AddSeenHint("a");
    EXPECT_EQ(Strings(profile.seenHints), (Texts{"B", "a"}));
    EXPECT_TRUE(profile.IsHintSeen("A"));
    EXPECT_FALSE(profile.IsHintSeen("AB"));
    profile.RemoveSeenHint("b");
    EXPECT_EQ(Strings(profile.seenHints), (Texts{"a"}));
}

TEST_F(PlayerProfileTest, DifficultyNames) {
    const struct {
        const char* name;
        int32_t difficulty;
    } cases[] = {
        {"globals.diff_rookie", 0}, {"GLOBALS.DIFF_REGULAR", 1}, {"globals.diff_veteran", 2}, {"veteran", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MPlayerProfile::DifficultyFromName(c.name), c.difficulty) << c.name;
}

TEST_F(PlayerProfileTest, CheckpointHeadersByMission) {
    MPlayerProfile& profile = Profile();
    EXPECT_FALSE(profile.HasCheckpoint("m1"));
    EXPECT_EQ(profile.GetCheckpointHeader("m1").replacingClass, -1);
    EXPECT_TRUE(profile.HasCheckpoint("M1"));
    EXPECT_EQ(profile.RemoveCheckpointHeader("m1"), 1);
    EXPECT_EQ(profile.RemoveCheckpointHeader("m1"), 0);
    EXPECT_FALSE(profile.IsCheckpointUnitAvailable("m1"));
    profile.SetCheckpointHeader("m1", {1, -1, -1, ""});
    EXPECT_TRUE(profile.IsCheckpointUnitAvailable("m1"));
    profile.SetCheckpointHeader("m2", {1, 5, 9, "Yamato"});
    EXPECT_FALSE(profile.IsCheckpointUnitAvailable("m2"));
    ASSERT_TRUE(script.Run("VehicleClass = {[9] = {Name = 'Yamato'}}"));
    EXPECT_TRUE(profile.IsCheckpointUnitAvailable("m2"));
}

namespace {

class PlayerProfileStorageTest : public tProfileStorageTest {};

} // namespace

TEST_F(PlayerProfileStorageTest, ACreatedProfileLoadsBackWithItsOptionsFileBesideIt) {
    MPlayerProfile& profile = Profile();
    profile.difficulty = 2;
    profile.unlocks = {"Yamato"};
    profile.awards["GA_HM"] = 1;
    g_Options.hints = 0;
    profile.Create("Ann", CountCall, false);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_STREQ(profile.StorageName().CStr(), "Ann");
    EXPECT_TRUE(saves->IsValidSlot("Ann"));
    EXPECT_NE(StoredText("Ann", cSaveData::kKindQuick).find("Options = {\n\t[\"hints\"] = 0,"), std::string::npos);
    const std::string stored = StoredText("Ann", cSaveData::kKindPlayer);
    EXPECT_EQ(stored, TextOf(profile));

    profile.SetNewPlayerDefaults();
    EXPECT_EQ(g_Options.hints, 2);
    profile.Load("Ann", CountCall);
    EXPECT_EQ(Callbacks(), 2);
    EXPECT_EQ(g_Options.hints, 0);
    EXPECT_STREQ(profile.StorageName().CStr(), "Ann");
    EXPECT_EQ(profile.difficulty, 2);
    EXPECT_EQ(profile.GetAward("GA_HM"), 1);
    EXPECT_TRUE(profile.IsAnyUnlocked("Yamato"));
    EXPECT_EQ(TextOf(profile), stored);
    // The loaded text's state is closed again.
    ASSERT_NE(GetSaveScriptContext(), nullptr);
    EXPECT_EQ(GetSaveScriptContext()->State(), nullptr);
    EXPECT_EQ(host.dialogs, (Texts{"globals.saving_pc"}));
}

TEST_F(PlayerProfileStorageTest, ASaveWritesOnlyTheProfileText) {
    MPlayerProfile& profile = Profile();
    profile.Create("Ann", nullptr, false);
    const std::string options = StoredText("Ann", cSaveData::kKindQuick);
    profile.selectedMissionId = "IJN02";
    profile.Save(false, CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_EQ(StoredText("Ann", cSaveData::kKindQuick), options);
    EXPECT_NE(StoredText("Ann", cSaveData::kKindPlayer).find("[\"SelectedMissionID\"] = \"IJN02\""), std::string::npos);
}

TEST_F(PlayerProfileStorageTest, CreatingUnderTheSameNameStartsNothingUnlessForced) {
    MPlayerProfile& profile = Profile();
    profile.Create("Ann", CountCall, false);
    ASSERT_EQ(Callbacks(), 1);
    profile.difficulty = 0;
    profile.Create("ANN", CountCall, false);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_EQ(StoredText("Ann", cSaveData::kKindPlayer).find("[\"Difficulty\"] = 0"), std::string::npos);
    profile.Create("Ann", CountCall, true);
    EXPECT_EQ(Callbacks(), 2);
    EXPECT_NE(StoredText("Ann", cSaveData::kKindPlayer).find("[\"Difficulty\"] = 0"), std::string::npos);
}

TEST_F(PlayerProfileStorageTest, LoadingANameWithoutAProfileStartsANewPlayerThatSavesNothing) {
    MPlayerProfile& profile = Profile();
    profile.difficulty = 0;
    profile.Load("Nobody", CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_FALSE(profile.HasStorageName());
    EXPECT_EQ(profile.difficulty, 1);
    profile.Save(false, CountCall);
    EXPECT_EQ(Callbacks(), 2);
    EXPECT_FALSE(documents.Exists(InSlot("Nobody", "player")));
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(PlayerProfileStorageTest, ASaveWithoutAStorageNameStillClearsTheCheckpoint) {
    MPlayerProfile& profile = Profile();
    script.Game().SetMissionName("USN01");
    profile.SetCheckpointHeader("USN01", {});
    profile.Save(true, CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_FALSE(profile.HasCheckpoint("USN01"));
}

TEST_F(PlayerProfileStorageTest, AFailedSaveKeepsTheCheckpointAndCallsBack) {
    MPlayerProfile& profile = Profile();
    profile.Create("Ann", nullptr, false);
    script.Game().SetMissionName("USN01");
    profile.SetCheckpointHeader("USN01", {});
    // The slot's folder is gone: the file cannot be written.
    std::filesystem::remove_all(documents.Path() + InSlot("Ann", ""));
    profile.Save(true, CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_TRUE(profile.HasCheckpoint("USN01"));
    EXPECT_EQ(host.dialogs.back(), "globals.savefailed");
    EXPECT_TRUE(profile.HasStorageName());
}

TEST_F(PlayerProfileStorageTest, AFailedCreateForgetsTheStorageName) {
    MPlayerProfile& profile = Profile();
    // A name that cannot be a folder of the save folder.
    profile.Create("../escape", CountCall, false);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_FALSE(profile.HasStorageName());
    EXPECT_FALSE(documents.Exists("Documents/Vardeck-Orelan/escape"));
}

TEST_F(PlayerProfileStorageTest, DamagedProfileFilesFailCleanlyToANewPlayer) {
    const std::string valid = "PlayerProfile = {Difficulty = 2, Unlocks = {[0] = 'Yamato'}, Score = {}}";
    const struct {
        const char* what;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"random bytes", Bytes("\x13\x37\x00\xff\x10\x00\x00\x00garbage"), false},
        {"a cut container", Bytes("\x40\x00\x00\x00\x78\x9c"), false},
        {"broken text", "PlayerProfile = {", false},
        {"code that never ends", "PlayerProfile = {} while true do end", false},
        {"a precompiled chunk", Bytes("\x1bLua\x51"), false},
        {"wrong shapes", "PlayerProfile = {Unlocks = 3, Score = 'x', Achievements = {RANK = {}}, Bonus = {[0] = {}}}",
         true},
        {"a valid text", valid, true},
    };
    for (const auto& c : cases) {
        documents.Write(InSlot("Ann", "player"), c.bytes);
        documents.Write(InSlot("Ann", "valid"), "");
        MPlayerProfile& profile = Profile();
        profile.difficulty = 0;
        host.dialogs.clear();
        profile.Load("Ann", CountCall);
        EXPECT_EQ(profile.HasStorageName(), c.loads) << c.what;
        EXPECT_EQ(host.dialogs.empty(), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(host.dialogs, Texts{"globals.loadfailed"}) << c.what;
        }
        EXPECT_EQ(profile.difficulty, std::string(c.what) == "a valid text" ? 2 : c.loads ? 0 : 1) << c.what;
    }
    EXPECT_EQ(Callbacks(), 7);
}

// A finished play goes into the profile as its last result and comes back from the file in a new
// run: the first debriefing save of a player who never named a profile creates the default slot,
// and the game's start loads the slot used last.
TEST_F(PlayerProfileStorageTest, TheLastResultOfANewPlayerIsStoredAndLoadedByTheNextRun) {
    MPlayerProfile& profile = Profile();
    MScoreRecord play;
    play.missionCompleted = 0;
    play.playTime = 75.5f;
    play.conditionMessage = "demo01.lost_hq";
    play.objectives[0][cString("@demo01.obj_hq")] = {cString("demo01_hq"), 0};
    play.objectives[0][cString("@demo01.obj_escort")] = {cString("demo01_escort"), 1};
    play.scoreMaps[MScoreRecord::kMission][cString("demo01_escort")] = 1000;
    profile.KeepLastResult("command_line_mission", "universe/scenes/demo01.scn", play);
    profile.SaveOrCreate(false, CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_STREQ(profile.StorageName().CStr(), MPlayerProfile::kDefaultStorageName);
    ASSERT_TRUE(saves->IsValidSlot(MPlayerProfile::kDefaultStorageName));

    // A new run: a new player until the start loads the slot used last.
    profile.SetNewPlayerDefaults();
    EXPECT_FALSE(profile.HasLastResult());
    MakeSaves();
    saves->SetTextRunner(std::make_unique<cSaveScriptState>());
    profile.LoadLast(CountCall);
    EXPECT_EQ(Callbacks(), 2);
    EXPECT_STREQ(profile.StorageName().CStr(), MPlayerProfile::kDefaultStorageName);
    ASSERT_TRUE(profile.HasLastResult());
    EXPECT_STREQ(profile.LastMission().CStr(), "command_line_mission");
    EXPECT_STREQ(profile.LastScene().CStr(), "universe/scenes/demo01.scn");
    const MScoreRecord& kept = profile.LastResult();
    EXPECT_EQ(kept.missionCompleted, 0);
    EXPECT_FLOAT_EQ(kept.playTime, 75.5f);
    EXPECT_STREQ(kept.conditionMessage.CStr(), "demo01.lost_hq");
    ASSERT_EQ(kept.objectives[0].size(), 2u);
    EXPECT_STREQ(kept.objectives[0].at(cString("@demo01.obj_hq")).state.CStr(), "demo01_hq");
    EXPECT_EQ(kept.objectives[0].at(cString("@demo01.obj_hq")).count, 0);
    EXPECT_EQ(kept.objectives[0].at(cString("@demo01.obj_escort")).count, 1);
    EXPECT_EQ(kept.scoreMaps[MScoreRecord::kMission].at(cString("demo01_escort")), 1000);

    // Once named, a save writes over the same slot; an empty save folder leaves a new player.
    profile.SaveOrCreate(false, CountCall);
    EXPECT_EQ(Callbacks(), 3);
    profile.SetNewPlayerDefaults();
    ASSERT_TRUE(saves->DeleteSlot(MPlayerProfile::kDefaultStorageName));
    profile.LoadLast(CountCall);
    EXPECT_EQ(Callbacks(), 4);
    EXPECT_FALSE(profile.HasStorageName());
    EXPECT_FALSE(profile.HasLastResult());
}
