#include "files/SaveFolderPC.h"
#include "platform/file/SysFolder.h"
#include "support/SaveFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using SaveFolderPCTest = tSaveFolderTest<>;

std::vector<std::string> Names(const cStringArray& list) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.Count(); ++i)
        names.push_back(list[i].CStr());
    return names;
}

void SetMarkerTime(const std::string& path, int64_t seconds) {
    ASSERT_EQ(platform::SetModifiedTime(path.c_str(), {seconds, 0}), 0);
}

} // namespace

TEST_F(SaveFolderPCTest, TheSaveFolderIsMadeAmongTheDocuments) {
    EXPECT_EQ(std::string(saves->GetSaveFolder().CStr()), documents.Path() + "Documents/Vardeck-Orelan/save");
    EXPECT_TRUE(std::filesystem::is_directory(saves->GetSaveFolder().CStr()));
    saves->RequestCheckStorage();
    saves->Update();
    EXPECT_TRUE(saves->IsStorageReadyFlag());
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
    EXPECT_FALSE(saves->Poll());
    EXPECT_TRUE(saves->HasFreeSpace());
}

TEST_F(SaveFolderPCTest, SlotsWithoutTheirMarkerAreInvisible) {
    ASSERT_EQ(SaveNewSlot("shown", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    ASSERT_EQ(SaveNewSlot("hidden", "Save = 2", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    std::filesystem::remove(documents.Path() + InSlot("hidden", "valid"));
    documents.Write(InSlot("stray", "quick"), "Save = 3");
    documents.Write("Documents/Vardeck-Orelan/save/file", "not a slot");

    cStringArray list;
    saves->ListSlots(list);
    EXPECT_EQ(Names(list), std::vector<std::string>{"shown"});
    cString newest;
    saves->FindNewestSlot(newest);
    EXPECT_STREQ(newest.CStr(), "shown");
    EXPECT_TRUE(saves->IsValidSlot("shown"));
    EXPECT_FALSE(saves->IsValidSlot("hidden"));
    EXPECT_TRUE(saves->FileExistsInSlot("shown", cSaveData::kKindQuick));
    EXPECT_TRUE(saves->FileExistsInSlot("shown", cSaveData::kKindPlayer));
    EXPECT_FALSE(saves->FileExistsInSlot("shown", cSaveData::kKindGame));
    for (int32_t kind = 0; kind < cSaveData::kKindCount; ++kind) {
        EXPECT_FALSE(saves->FileExistsInSlot("hidden", kind));
        EXPECT_FALSE(saves->FileExistsInSlot("stray", kind));
    }
    EXPECT_FALSE(saves->IsSlotFree("shown"));
    EXPECT_TRUE(saves->IsSlotFree("hidden"));
    EXPECT_TRUE(saves->IsSlotFree("unused"));

    std::filesystem::remove(documents.Path() + InSlot("shown", "valid"));
    saves->FindNewestSlot(newest);
    EXPECT_EQ(newest.Length(), 0);
}

TEST_F(SaveFolderPCTest, LoadingASlotMakesItTheNewest) {
    ASSERT_EQ(SaveNewSlot("first", "Save = 1", "PlayerProfile = {A = 1}"), cSaveData::kStatusIdle);
    ASSERT_EQ(SaveNewSlot("second", "Save = 2", "PlayerProfile = {B = 2}"), cSaveData::kStatusIdle);
    SetMarkerTime(documents.Path() + InSlot("first", "valid"), 1000000000);
    SetMarkerTime(documents.Path() + InSlot("second", "valid"), 1000000100);
    cString newest;
    saves->FindNewestSlot(newest);
    EXPECT_STREQ(newest.CStr(), "second");

    saves->RequestLoad("first", cSaveData::kKindPlayer);
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
    EXPECT_EQ(runner->ran, "PlayerProfile = {A = 1}");
    saves->FindNewestSlot(newest);
    EXPECT_STREQ(newest.CStr(), "first");
}

TEST_F(SaveFolderPCTest, AFailedLoadSaysSo) {
    saves->RequestLoad("missing", cSaveData::kKindPlayer);
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed);
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
    EXPECT_EQ(Message(), "globals.loadfailed 0 0 1");
    EXPECT_FALSE(saves->IsValidSlot("missing"));
}

TEST_F(SaveFolderPCTest, ANewSlotBecomesValidOnlyAfterBothFiles) {
    saves->RequestSaveNewSlot("slot");
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusReadyForText);
    EXPECT_EQ(saves->GetSaveKind(), cSaveData::kKindQuick);
    EXPECT_EQ(Message(), "globals.saving_pc 0 0 0");
    EXPECT_TRUE(std::filesystem::is_directory(documents.Path() + InSlot("slot", "")));
    EXPECT_FALSE(saves->IsValidSlot("slot"));

    saves->AppendText("Save = 1");
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusReadyForText);
    EXPECT_EQ(saves->GetSaveKind(), cSaveData::kKindPlayer);
    EXPECT_FALSE(documents.Exists(InSlot("slot", "quick")));
    EXPECT_FALSE(saves->IsValidSlot("slot"));

    saves->AppendText("PlayerProfile = {}");
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusIdle);
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
    EXPECT_TRUE(saves->IsValidSlot("slot"));
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindQuick, loaded));
    EXPECT_EQ(loaded, "Save = 1");
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {}");
    for (const char* name : {"quick.tmp", "player.tmp", "game.tmp"})
        EXPECT_FALSE(documents.Exists(InSlot("slot", name)));
}

TEST_F(SaveFolderPCTest, AFailedWriteLeavesThePreviousSaveLoadable) {
    ASSERT_EQ(SaveNewSlot("slot", "Save = {Old = 1}", "PlayerProfile = {Old = 1}"), cSaveData::kStatusIdle);
    // A folder where the second file's temporary file goes makes that write fail, after the first
    // file of the request was written.
    documents.Write(InSlot("slot", "player.tmp/blocker"), "");
    EXPECT_EQ(SaveNewSlot("slot", "Save = {New = 1}", "PlayerProfile = {New = 1}"), cSaveData::kStatusFailed);
    EXPECT_EQ(Message(), "globals.savefailed 0 0 1");
    EXPECT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {New = 2}"), cSaveData::kStatusFailed);
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);

    EXPECT_TRUE(saves->IsValidSlot("slot"));
    EXPECT_FALSE(documents.Exists(InSlot("slot", "quick.tmp")));
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindQuick, loaded));
    EXPECT_EQ(loaded, "Save = {Old = 1}");
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {Old = 1}");
}

TEST_F(SaveFolderPCTest, ACrashBetweenWritingAndRenamingLeavesThePreviousSaveLoadable) {
    ASSERT_EQ(SaveNewSlot("slot", "Save = {Old = 1}", "PlayerProfile = {Old = 1}"), cSaveData::kStatusIdle);
    saves->RequestSaveNewSlot("slot");
    saves->Update();
    saves->AppendText("Save = {New = 1}");
    saves->Update();
    saves->AppendText("PlayerProfile = {New = 1}");
    ASSERT_TRUE(documents.Exists(InSlot("slot", "quick.tmp")));
    // The game ends here, with the first new file written and flushed but not in place.
    MakeSaves();

    cStringArray list;
    saves->ListSlots(list);
    EXPECT_EQ(Names(list), std::vector<std::string>{"slot"});
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindQuick, loaded));
    EXPECT_EQ(loaded, "Save = {Old = 1}");
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {Old = 1}");

    // The next save of one file never puts the abandoned one in place.
    ASSERT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {New = 2}"), cSaveData::kStatusIdle);
    EXPECT_FALSE(documents.Exists(InSlot("slot", "quick.tmp")));
    ASSERT_TRUE(Load("slot", cSaveData::kKindQuick, loaded));
    EXPECT_EQ(loaded, "Save = {Old = 1}");
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {New = 2}");
}

TEST_F(SaveFolderPCTest, OnlyPlainSlotNamesAreAccepted) {
    const std::string badNames[] = {
        "", ".", "..", "../escape", "a/b", "a\\b", "/abs", std::string("x\x01y"), std::string(256, 'n')};
    for (const std::string& name : badNames) {
        const cString slot(name.c_str());
        EXPECT_FALSE(cSaveFolderPC::IsPlainSlotName(slot)) << name;
        EXPECT_FALSE(saves->CreateSlotFolder(slot)) << name;
        EXPECT_TRUE(saves->HasFailed());
        EXPECT_EQ(SaveNewSlot(name, "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusFailed) << name;
        EXPECT_EQ(Save(name, cSaveData::kKindGame, "Save = 1"), cSaveData::kStatusFailed) << name;
        std::string loaded;
        EXPECT_FALSE(Load(name, cSaveData::kKindQuick, loaded)) << name;
        EXPECT_FALSE(saves->DeleteSlot(slot)) << name;
        EXPECT_FALSE(saves->IsValidSlot(slot)) << name;
    }
    // Nothing was made outside the save folder, nor in it.
    EXPECT_FALSE(documents.Exists("Documents/Vardeck-Orelan/escape"));
    EXPECT_TRUE(std::filesystem::is_empty(saves->GetSaveFolder().CStr()));
    for (const std::string& name : {std::string(255, 'n'), std::string("..."), std::string(".hidden")}) {
        EXPECT_TRUE(cSaveFolderPC::IsPlainSlotName(name.c_str()));
        EXPECT_EQ(SaveNewSlot(name, "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle) << name;
    }
}

TEST_F(SaveFolderPCTest, ADeepDocumentsFolderHoldsSaves) {
    std::string deep = documents.Path() + "deep";
    while (deep.size() < 700)
        deep += "/a-rather-long-folder-name-for-a-documents-folder";
    platform::SetDocumentsFolderOverride(deep);
    MakeSaves();
    EXPECT_GT(saves->GetSaveFolder().Length(), 700);
    ASSERT_EQ(SaveNewSlot("slot", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {}");
}

TEST_F(SaveFolderPCTest, WithoutADocumentsFolderEveryOperationFails) {
    documents.Write("file", "a file where a folder should be");
    platform::SetDocumentsFolderOverride(documents.Path() + "file/Documents");
    MakeSaves();
    EXPECT_EQ(saves->GetSaveFolder().Length(), 0);
    EXPECT_EQ(SaveNewSlot("slot", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusFailed);
    EXPECT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {}"), cSaveData::kStatusFailed);
    EXPECT_FALSE(saves->HasFreeSpace());
    EXPECT_FALSE(saves->IsSlotFree("slot"));
    cStringArray list;
    saves->ListSlots(list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SaveFolderPCTest, DeletingASlotAsksFirst) {
    ASSERT_EQ(SaveNewSlot("slot", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    documents.Write(InSlot("slot", "game.tmp"), "left by a crash");
    for (const int32_t answer : {cSaveData::kAnswerNo, cSaveData::kAnswerSeen, cSaveData::kAnswerYes}) {
        saves->RequestDelete("slot");
        saves->Update();
        EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusAwaitingAnswer);
        EXPECT_EQ(Message(), "globals.deleteslot 1 1 0");
        saves->SetAnswer(answer);
        saves->Update();
        EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
        const bool deleted = answer == cSaveData::kAnswerYes;
        EXPECT_EQ(saves->GetStatus(), deleted ? cSaveData::kStatusIdle : cSaveData::kStatusFailed);
        EXPECT_EQ(saves->IsValidSlot("slot"), !deleted);
    }
    EXPECT_FALSE(documents.Exists(InSlot("slot", "")));
}
