#include "app/Checkpoint.h"

#include "units/classes/IdReplacementTable.h"
#include "app/PlayerProfile.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "bindings/ScriptFunctionTable.h"
#include "support/ProfileStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

const char* const kUSN01Header = "ZKT_Chk_Save = {\n"
                                 "\t[\"USN01\"] = {\n"
                                 "\t\t[\"__difficulty\"] = 2,\n"
                                 "\t\t[\"__unlockFrom\"] = -1,\n"
                                 "\t\t[\"__unlockTo\"] = -1,\n"
                                 "\t\t[\"__unlockName\"] = \"\",\n"
                                 "\t\t[\"__playTime\"] = 12.500000,\n";

using Texts = std::vector<std::string>;

int32_t Count(const std::string& text, const std::string& piece) {
    int32_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Missions save their checkpoints through the script functions of the game's state; the player
// has a profile named "Ann" and plays "USN01" at difficulty 2.
class CheckpointTest : public tProfileStorageTest {
protected:
    void SetUp() override {
        tProfileStorageTest::SetUp();
        RegisterScriptFunctions(script.Context().State(), ScriptFunctionTable);
        script.Game().SetMissionName("USN01");
        script.Game().scoring = std::make_unique<MScoring>();
        script.Game().scoring->SetPlayTime(12.5f);
        Profile().Create("Ann", nullptr, false);
        Profile().difficulty = 2;
    }

    std::string Stored() { return StoredText("Ann", cSaveData::kKindGame); }
    float PlayTime() { return script.Game().scoring->GetPlayTime(); }
};

} // namespace

TEST_F(CheckpointTest, TheRunningMissionIsStoredFirstAndOnlyOnce) {
    ASSERT_TRUE(script.Run("ok1 = SaveCheckpoint({wave = 3})"));
    script.Game().SetMissionName("USN02");
    ASSERT_TRUE(script.Run("ok2 = SaveCheckpoint({step = 1})"));
    script.Game().SetMissionName("USN01");
    ASSERT_TRUE(script.Run("ok3 = SaveCheckpoint({wave = 4})"));
    EXPECT_EQ(script.Text("ok1 and ok2 and ok3"), "true");

    const std::string stored = Stored();
    EXPECT_EQ(stored.substr(0, std::string(kUSN01Header).size()), kUSN01Header);
    EXPECT_EQ(stored.substr(std::string(kUSN01Header).size(), 30), "\t\t[\"wave\"] = 4,\n\t},\n\t[\"USN02\"]");
    EXPECT_EQ(Count(stored, "USN01"), 1);
    EXPECT_EQ(Count(stored, "[\"step\"] = 1,"), 1);
    EXPECT_EQ(stored.substr(stored.size() - 6), "\t},\n}\n");
    EXPECT_EQ(script.Keys("ZKT_Chk_Save"), "USN01,USN02");
    EXPECT_EQ(script.Keys("ZKT_Chk_Save.USN01"), "__difficulty,__playTime,__unlockFrom,__unlockName,__unlockTo,wave");
    const CheckpointHeader header = Profile().GetCheckpointHeader("USN01");
    EXPECT_EQ(header.difficulty, 2);
    EXPECT_EQ(header.replacingClass, -1);
}

TEST_F(CheckpointTest, WholeNumbersAreKeptAsIntegersAndOtherValuesAsTheyAre) {
    ASSERT_TRUE(script.Run("SaveCheckpoint({a = 3.0, b = 2.5, [1.5] = 'one', [true] = 'no', f = print, "
                           "nested = {[2] = {deep = false}}, text = 'say \"hi\"'})"));
    const std::string stored = Stored();
    EXPECT_EQ(Count(stored, "\t\t[\"a\"] = 3,\n"), 1);
    EXPECT_EQ(Count(stored, "\t\t[\"b\"] = 2.500000,\n"), 1);
    EXPECT_EQ(Count(stored, "\t\t[1] = \"one\",\n"), 1);
    EXPECT_EQ(Count(stored, "\t\t\t[2] = {\n\t\t\t\t[\"deep\"] = false,\n\t\t\t},\n"), 1);
    EXPECT_EQ(Count(stored, "\"f\""), 0);
    // A key of any other type is written as the index 0, as the text format has always done.
    EXPECT_EQ(Count(stored, "\t\t[0] = \"no\",\n"), 1);
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01[1]"), "one");
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01.f"), "nil");
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01.nested[2].deep"), "false");
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01.text"), "say \"hi\"");
}

TEST_F(CheckpointTest, LoadingGivesACopyAndTheStoredPlayTime) {
    ASSERT_TRUE(script.Run("first = LoadCheckpoint()"));
    EXPECT_EQ(script.Text("first"), "nil");
    EXPECT_EQ(PlayTime(), 12.5f);

    ASSERT_TRUE(script.Run("SaveCheckpoint({wave = 3, list = {10, 20}})"));
    script.Game().scoring->SetPlayTime(99.0f);
    ASSERT_TRUE(script.Run("c = LoadCheckpoint() c.list[1] = 11"));
    EXPECT_EQ(PlayTime(), 12.5f);
    EXPECT_EQ(script.Text("c.wave + c.list[2] + c.__difficulty"), "25");
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01.list[1]"), "10");
    // The function returns exactly its copy.
    EXPECT_EQ(script.Text("select('#', LoadCheckpoint())"), "1");
}

TEST_F(CheckpointTest, OnlyTablesAreCheckpoints) {
    ASSERT_TRUE(script.Run("a = SaveCheckpoint(5) b = SaveCheckpoint()"));
    EXPECT_EQ(script.Text("a or b"), "false");
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_FALSE(Profile().HasCheckpoint("USN01"));
    EXPECT_EQ(script.Text("ZKT_Chk_Save"), "nil");
}

TEST_F(CheckpointTest, ClearingTheLastCheckpointLeavesAnEmptyTable) {
    ASSERT_TRUE(script.Run("SaveCheckpoint({wave = 3})"));
    GetCheckpointSave()->Clear(Profile());
    EXPECT_EQ(Stored(), "ZKT_Chk_Save = {\n}\n");
    EXPECT_FALSE(Profile().HasCheckpoint("USN01"));
    EXPECT_EQ(script.Keys("ZKT_Chk_Save"), "");
}

TEST_F(CheckpointTest, ASuccessfulProfileSaveClearsTheRunningMissionsCheckpoint) {
    script.Game().SetMissionName("USN02");
    ASSERT_TRUE(script.Run("SaveCheckpoint({step = 1})"));
    script.Game().SetMissionName("USN01");
    ASSERT_TRUE(script.Run("SaveCheckpoint({wave = 3})"));
    Profile().Save(true, CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_EQ(Count(Stored(), "USN01"), 0);
    EXPECT_EQ(Count(Stored(), "USN02"), 1);
    EXPECT_FALSE(Profile().HasCheckpoint("USN01"));
    EXPECT_TRUE(Profile().HasCheckpoint("USN02"));
}

TEST_F(CheckpointTest, TheFirstClassSubstitutionGoesIntoTheHeader) {
    cIdReplacementTable* table = GetIdReplacementTable();
    ASSERT_TRUE(table->Replace(7, 12));
    ASSERT_TRUE(table->Replace(5, 9));
    table->ClassSlots().Resize(16);
    ASSERT_TRUE(script.Run("SaveCheckpoint({})"));
    CheckpointHeader header = Profile().GetCheckpointHeader("USN01");
    EXPECT_EQ(header.replacedClass, 5);
    EXPECT_EQ(header.replacingClass, 9);
    EXPECT_STREQ(header.replacingName.CStr(), "globals.unknown");
    EXPECT_EQ(Count(Stored(), "[\"__unlockFrom\"] = 5,\n\t\t[\"__unlockTo\"] = 9,\n\t\t[\"__unlockName\"] = "
                              "\"globals.unknown\","),
              1);

    // With the class at hand its name key is shown; without text tables the key is its own text.
    cRefPtr<MVehicleClass> yamato;
    yamato.Attach(new MVehicleClass(9, "units.yamato"));
    table->ClassSlots().Set(9, yamato.Get());
    ASSERT_TRUE(script.Run("SaveCheckpoint({})"));
    header = Profile().GetCheckpointHeader("USN01");
    EXPECT_STREQ(header.replacingName.CStr(), "units.yamato");
    // Substitutions beyond the class slots are not looked at.
    table->ClassSlots().Resize(5);
    ASSERT_TRUE(script.Run("SaveCheckpoint({})"));
    EXPECT_EQ(Profile().GetCheckpointHeader("USN01").replacedClass, -1);
    table->Release(false);
}

TEST_F(CheckpointTest, WithoutASignedInUserNothingIsStored) {
    online.SetSignedInUser("");
    ASSERT_TRUE(script.Run("ok = SaveCheckpoint({wave = 3})"));
    EXPECT_EQ(script.Text("ok"), "true");
    EXPECT_EQ(Stored(), "<none>");
    EXPECT_TRUE(Profile().HasCheckpoint("USN01"));
    EXPECT_EQ(script.Text("LoadCheckpoint().wave"), "3");
}

TEST_F(CheckpointTest, ALoadedProfileBringsItsCheckpointsBack) {
    ASSERT_TRUE(script.Run("SaveCheckpoint({wave = 3, list = {10, 20}})"));
    script.Game().SetMissionName("USN02");
    ASSERT_TRUE(script.Run("SaveCheckpoint({step = 1})"));
    Profile().Save(false, nullptr);
    ASSERT_TRUE(script.Run("ZKT_Chk_Save = nil"));

    Profile().SetNewPlayerDefaults();
    Profile().Load("Ann", CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_EQ(Profile().difficulty, 2);
    EXPECT_EQ(script.Keys("ZKT_Chk_Save"), "USN01,USN02");
    EXPECT_EQ(script.Text("ZKT_Chk_Save.USN01.list[2] + ZKT_Chk_Save.USN02.step"), "21");
    EXPECT_TRUE(Profile().HasCheckpoint("USN01"));
    EXPECT_EQ(Profile().GetCheckpointHeader("USN02").difficulty, 2);
    EXPECT_EQ(GetSaveScriptContext()->State(), nullptr);
    EXPECT_TRUE(host.dialogs.size() >= 1);
}

TEST_F(CheckpointTest, StoredHeadersTakeDefaultsForValuesOfOtherTypes) {
    documents.Write(InSlot("Ann", "game"), "ZKT_Chk_Save = {M1 = {__difficulty = {}, __unlockFrom = '4', "
                                           "__unlockName = 7}, [3] = {__unlockTo = true}, M2 = 5}");
    GetCheckpointSave()->ReadHeader(Profile());
    const CheckpointHeader m1 = Profile().GetCheckpointHeader("M1");
    EXPECT_EQ(m1.difficulty, 0);
    EXPECT_EQ(m1.replacedClass, 4);
    EXPECT_STREQ(m1.replacingName.CStr(), "7");
    EXPECT_EQ(Profile().GetCheckpointHeader("3").replacingClass, -1);
    EXPECT_TRUE(Profile().HasCheckpoint("M2"));
    EXPECT_EQ(script.Text("ZKT_Chk_Save.M2"), "5");
}

TEST_F(CheckpointTest, TablesWithoutEndAreCutDownInsteadOfHangingOrCrashing) {
    // A mission table that holds itself.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(script.Run("t = {x = 1} t.self = t ok = SaveCheckpoint(t)"));
    EXPECT_EQ(script.Text("ok"), "true");
    const std::string stored = Stored();
    EXPECT_LE(Count(stored, "[\"self\"]"), MCheckpoint::kMaxDepth);
    EXPECT_GT(Count(stored, "[\"self\"]"), 10);

    // A stored file whose tables share each other over and over: 2^40 paths through 40 tables.
    documents.Write(InSlot("Ann", "game"), "ZKT_Chk_Save = {} local t = {} for i = 1, 40 do t = {a = t, b = t} "
                                           "end ZKT_Chk_Save.USN01 = t");
    Profile().SetNewPlayerDefaults();
    host.dialogs.clear();
    Profile().Load("Ann", CountCall);
    EXPECT_EQ(Callbacks(), 1);
    EXPECT_EQ(host.dialogs, Texts{});
    EXPECT_TRUE(Profile().HasCheckpoint("USN01"));
    EXPECT_EQ(script.Text("type(ZKT_Chk_Save.USN01)"), "table");
    const std::string loaded = script.Text("LoadCheckpoint() ~= nil");
    EXPECT_EQ(loaded, "true");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(CheckpointTest, WritingAnEntryFollowsTheKeyRules) {
    ASSERT_TRUE(script.Run("e = {n = 1}"));
    cScriptTextBuffer buffer;
    {
        cScriptTextCapture capture(&buffer);
        cScriptTextWriter writer;
        writer.BeginTable("T");
        cScriptValue globals = script.Context().Globals();
        MCheckpoint::WriteEntry(writer, globals.Field("e"), globals.Field("e"));
        writer.EndTable();
    }
    EXPECT_EQ(buffer.Text(), "T = {\n\t[0] = {\n\t\t[\"n\"] = 1,\n\t},\n}\n");
}

TEST_F(CheckpointTest, ADamagedCheckpointFileLeavesTheProfileWithoutCheckpoints) {
    const char* const files[] = {"ZKT_Chk_Save = {", "ZKT_Chk_Save = 5", "\x01\x02garbage"};
    Profile().Save(false, nullptr);
    for (const char* file : files) {
        documents.Write(InSlot("Ann", "game"), file);
        Profile().SetNewPlayerDefaults();
        Profile().Load("Ann", CountCall);
        EXPECT_TRUE(Profile().HasStorageName()) << file;
        EXPECT_EQ(Profile().difficulty, 2) << file;
        EXPECT_TRUE(Profile().checkpointHeaders.empty()) << file;
        EXPECT_EQ(script.Keys("ZKT_Chk_Save"), "") << file;
    }
    EXPECT_EQ(Callbacks(), 3);
}
