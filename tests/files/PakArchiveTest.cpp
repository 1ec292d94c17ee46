#include "files/PakArchive.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "support/ArchiveBytes.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "tools/pak/PakWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

int32_t g_fileErrors = 0;
void CountFileError(int32_t) {
    ++g_fileErrors;
}

// A program folder with the pak factory registered; archives are written into the folder and
// mounted over it.
class PakArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fileErrors = 0;
        folder.Write("loose.txt", "loose");
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->SetFileErrorHook(CountFileError);
        fileSystem->AddDeviceFactory(cPakArchiveFactory::GetOrCreate());
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);
    }
    cPakArchive* Mount(const std::string& name, const std::string& bytes, int32_t deviceId = 5) {
        folder.Write(name, bytes);
        return static_cast<cPakArchive*>(fileSystem->Mount(name.c_str(), ".", 101, false, deviceId));
    }
    std::string Read(const char* name) {
        cRefPtr<cFile> file = Adopt(fileSystem->OpenFile(name, cFileArchive::kModeRead));
        return file ? ContentOf(file.Get()) : "<none>";
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
};

} // namespace

TEST_F(PakArchiveTest, StoredAndPackedEntriesOpenAsMemoryFiles) {
    const std::string big = SampleText(300000);
    cPakWriter writer;
    writer.AddFile("Scripts/Main.lua", "print('hi')", false);
    writer.AddFile("models/big.mmod", big, true);
    writer.AddFile("empty.packed", "", true);
    writer.AddFile("empty.stored", "", false);
    writer.AddFile("a..", "dots", false);
    cPakArchive* pak = Mount("data.mpak", writer.Build());
    ASSERT_NE(pak, nullptr);
    EXPECT_EQ(pak->EntryCount(), 5);
    EXPECT_EQ(Read("scripts/main.lua"), "print('hi')");
    EXPECT_EQ(Read("MODELS\\BIG.MMOD"), big);
    EXPECT_EQ(Read("empty.packed"), "");
    EXPECT_EQ(Read("empty.stored"), "");
    EXPECT_EQ(Read("a.."), "dots");
    // Every open hands out a memory file that outlives the archive.
    cRefPtr<cFile> kept = Adopt(fileSystem->OpenFile("models/big.mmod", 2));
    EXPECT_TRUE(ClassCast<cMemoryFile>(kept.Get()));
    EXPECT_EQ(fileSystem->LastDeviceId(), 5);
    EXPECT_TRUE(fileSystem->Unmount("data.mpak", "."));
    EXPECT_EQ(ContentOf(kept.Get()), big);

    EXPECT_EQ(Read("loose.txt"), "loose");
    EXPECT_EQ(Read("missing.txt"), "<none>");
}

TEST_F(PakArchiveTest, DeviceOperations) {
    cPakWriter writer;
    for (const char* name : {"folder/a.txt", "folder/sub/b.txt", "folder/c.lua", "folderx/d.txt", "top.txt"})
        writer.AddFile(name, name, false);
    writer.AddEntry("nocopy.txt", 0, 0, false, {});
    cPakArchive* pak = Mount("ops.mpak", writer.Build());
    ASSERT_NE(pak, nullptr);
    std::vector<cString> names;
    pak->EnumerateFiles("folder", ".txt", false, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"folder/a.txt"}));
    names.clear();
    pak->EnumerateFiles("folder/", ".TXT", true, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"folder/a.txt", "folder/sub/b.txt"}));
    names.clear();
    pak->EnumerateFiles("", ".txt", false, names); // names without "/" are not listed
    EXPECT_EQ(Texts(names), (std::vector<std::string>{}));

    // An entry without copies exists but has nothing to open.
    EXPECT_TRUE(pak->FileExists("NoCopy.txt"));
    EXPECT_EQ(pak->OpenFile("nocopy.txt", 2), nullptr);
    EXPECT_EQ(pak->OpenFile("top.txt", cFileArchive::kModeWrite), nullptr);
    EXPECT_EQ(pak->OpenEntry(-1), nullptr);
    EXPECT_EQ(pak->OpenEntry(pak->EntryCount()), nullptr);
    cString name("top.txt");
    EXPECT_FALSE(pak->ResolveSystemName(name));
    EXPECT_FALSE(pak->GetFileDate("top.txt").IsKnown());
    EXPECT_FALSE(pak->OpenFileOverlapped("top.txt", "top.txt", nullptr, 2));
}

TEST_F(PakArchiveTest, AliasesResolveThroughFindFile) {
    cPakWriter writer;
    writer.AddFile("textures/real.dds", "pixels", false);
    writer.AddAlias("textures/real.dds", "old/name.dds");
    writer.AddAlias("textures/real.dds", "other.dds");
    cPakArchive* pak = Mount("alias.mpak", writer.Build());
    ASSERT_NE(pak, nullptr);
    cString found("OTHER.DDS");
    ASSERT_TRUE(fileSystem->FindFile(found));
    EXPECT_STREQ(found.CStr(), "textures/real.dds");
    EXPECT_EQ(Read(found.CStr()), "pixels");
    // Aliases are not entries, and an entry is no alias.
    EXPECT_EQ(Read("other.dds"), "<none>");
    cString hit;
    EXPECT_FALSE(pak->FindFile("textures/real.dds", hit));
}

TEST_F(PakArchiveTest, CopiesFollowTheArchivePosition) {
    cPakWriter writer;
    writer.AddFile("a", "A", false);
    const uint32_t first = writer.AddData("first");
    writer.AddFile("b", "B", false);
    const uint32_t later = writer.AddData("later");
    writer.AddFile("c", "C", false);
    writer.AddEntry("multi", 5, 5, false, {first, later});
    // Entries may share their data.
    writer.AddEntry("twin", 5, 5, false, {first});
    ASSERT_NE(Mount("copies.mpak", writer.Build()), nullptr);
    EXPECT_EQ(Read("a"), "A");
    EXPECT_EQ(Read("multi"), "first");
    EXPECT_EQ(Read("b"), "B"); // the archive file now stands between the copies
    EXPECT_EQ(Read("multi"), "later");
    EXPECT_EQ(Read("c"), "C"); // and now after both
    EXPECT_EQ(Read("multi"), "first");
    EXPECT_EQ(Read("multi"), "later");
    EXPECT_EQ(Read("twin"), "first");
}

TEST_F(PakArchiveTest, TheFactoryTakesPakPathsOnly) {
    cPakWriter writer;
    writer.AddFile("x.txt", "x", false);
    const std::string bytes = writer.Build();
    for (const char* name : {".mpak", "Upper.MPAK"})
        EXPECT_NE(Mount(name, bytes), nullptr) << name;
    for (const char* name : {"after.mpak.bak", "mpak", "x.mpa"})
        EXPECT_EQ(Mount(name, bytes), nullptr) << name;
    EXPECT_EQ(fileSystem->Mount("missing.mpak", ".", 101, false, -1), nullptr);

    // An archive opened ahead is handed to the next mount of a pak path.
    cPakArchiveFactory* factory = cPakArchiveFactory::GetOrCreate();
    factory->SetPreopenedArchive(".mpak");
    cFileArchive* preopened = fileSystem->Mount("any.mpak", ".", 102, false, -1);
    ASSERT_NE(preopened, nullptr);
    EXPECT_STREQ(preopened->SystemPath().CStr(), ".mpak");
    factory->SetPreopenedArchive("upper.mpak");
    factory->SetPreopenedArchive("");
    EXPECT_EQ(fileSystem->Mount("any.mpak", ".", 102, false, -1), nullptr);
}

TEST_F(PakArchiveTest, AnEmptyArchiveMounts) {
    cPakArchive* pak = Mount("empty.mpak", cPakWriter().Build());
    ASSERT_NE(pak, nullptr);
    EXPECT_EQ(pak->EntryCount(), 0);
    std::vector<cString> names;
    pak->EnumerateFiles("", "", true, names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(Read("loose.txt"), "loose");
}

TEST_F(PakArchiveTest, BadArchivesAreRefusedAndTheGameGoesOn) {
    cPakWriter writer;
    writer.AddFile("a.txt", "alpha", false);
    writer.AddFile("b.bin", SampleText(5000), true);
    writer.AddAlias("a.txt", "alias.txt");
    const std::string good = writer.Build();
    ASSERT_NE(Mount("good.mpak", good), nullptr);
    // Entry 0 ("a.txt", name field of 6 bytes) starts at 20: packed size at 22, size at 26, name
    // at 32, copy count at 38, its position at 40.
    ASSERT_EQ(writer.EntryOffset(0), 20u);
    const size_t entry1 = writer.EntryOffset(1);
    const size_t stoc = good.find("STOC");
    const size_t rawd = good.find("RAWD");
    const uint32_t tableA = static_cast<uint32_t>(stoc - 16);
    auto patched = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut in the header", good.substr(0, 10)},
        {"cut in the table", good.substr(0, 30)},
        {"cut in the data", good.substr(0, good.size() - 10)},
        {"wrong magic", patched([](std::string& b) { b[3] = 'X'; })},
        {"wrong TOC tag", patched([](std::string& b) { b[16] = 'X'; })},
        {"wrong STOC tag", patched([&](std::string& b) { b[stoc] = 'X'; })},
        {"wrong RAWD tag", patched([&](std::string& b) { b[rawd + 3] = 'X'; })},
        {"table past the end", patched([&](std::string& b) { PatchU32(b, 4, tableA + 100000); })},
        {"table a byte short", patched([&](std::string& b) { PatchU32(b, 4, tableA - 1); })},
        {"table sizes that overflow", patched([](std::string& b) {
             PatchU32(b, 4, 0xFFFFFFFF);
             PatchU32(b, 8, 0xFFFFFFFF);
         })},
        {"more entries than the table holds", patched([](std::string& b) { PatchU16(b, 12, 3); })},
        {"more groups than the table holds", patched([](std::string& b) { PatchU16(b, 14, 2); })},
        {"data overlapping the table", patched([](std::string& b) { PatchU32(b, 40, 0); })},
        {"data past the end", patched([](std::string& b) { PatchU32(b, 40, 0xFFFFFFF0); })},
        {"stored sizes that disagree", patched([](std::string& b) { PatchU32(b, 26, 6); })},
        {"packed size beyond what deflate yields",
         patched([&](std::string& b) { PatchU32(b, entry1 + 6, 0x7FFFFFFF); })},
        {"empty name", patched([](std::string& b) { b[32] = '\0'; })},
        {"zero byte inside a name", patched([](std::string& b) { b[34] = '\0'; })},
        {"name without its zero byte", patched([](std::string& b) { b[37] = 'x'; })},
        {"copy count beyond the table", patched([](std::string& b) { PatchU16(b, 38, 0xFFFF); })},
        {"alias count beyond the table", patched([&](std::string& b) { PatchU16(b, stoc + 11, 500); })},
        {"an empty file", std::string()},
    };
    for (const auto& c : cases) {
        g_fileErrors = 0;
        cDebugLogCapture log;
        EXPECT_EQ(Mount("bad.mpak", c.bytes), nullptr) << c.what;
        EXPECT_EQ(g_fileErrors, 1) << c.what;
        bool reported = false;
        for (const std::string& line : log.Lines())
            reported |= line.rfind("ERROR: cPakArchive bad.mpak: ", 0) == 0;
        EXPECT_TRUE(reported) << c.what;
    }
    EXPECT_EQ(Read("loose.txt"), "loose");
    EXPECT_EQ(Read("a.txt"), "alpha");
}

TEST_F(PakArchiveTest, DamagedPackedDataFailsTheOpenOnly) {
    const std::string content = SampleText(100000, 4);
    std::string packed = cPakWriter::Deflate(content);
    cPakWriter writer;
    writer.AddEntry("garbage", 3000, 10000, true, {writer.AddData(std::string(3000, '\xFF'))});
    writer.AddEntry("short", static_cast<uint32_t>(packed.size() / 2), static_cast<uint32_t>(content.size()), true,
                    {writer.AddData(packed.substr(0, packed.size() / 2))});
    writer.AddEntry("long", static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(content.size() + 1), true,
                    {writer.AddData(packed)});
    writer.AddFile("fine", "fine", true);
    ASSERT_NE(Mount("damaged.mpak", writer.Build()), nullptr);
    cDebugLogCapture log;
    for (const char* name : {"garbage", "short", "long"}) {
        EXPECT_EQ(Read(name), "<none>") << name;
        EXPECT_TRUE(log.Has(std::string("ERROR: cPakArchive damaged.mpak: entry ") + name + " cannot be read"));
    }
    EXPECT_EQ(Read("fine"), "fine");
}
