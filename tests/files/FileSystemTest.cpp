#include "files/FileSystem.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "files/PathName.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>

namespace {

std::string g_visits;

// A device holding a fixed set of names; it logs each question as "<tag>:<name> ".
class cFakeDevice : public cFileArchive {
public:
    cFakeDevice(const cString& systemPath, std::set<std::string> names)
        : cFileArchive(systemPath), names(std::move(names)) {}
    cFile* OpenFile(const cString& name, uint32_t) override {
        Log(name);
        if (!names.count(name.CStr())) return nullptr;
        const std::string content = std::string(SystemPath().CStr()) + ":" + name.CStr();
        return MemoryFileFromBytes(content.data(), static_cast<int32_t>(content.size()));
    }
    bool FileExists(const cString& name) override {
        Log(name);
        return names.count(name.CStr()) > 0;
    }
    void EnumerateFiles(const cString&, const cString&, bool, std::vector<cString>& out) override {
        for (const std::string& name : names)
            out.push_back(name.c_str());
    }
    bool ResolveSystemName(cString& name) override { return FileExists(name); }
    FileDate GetFileDate(const cString&) override { return {}; }

private:
    void Log(const cString& name) { g_visits += std::string(SystemPath().CStr()) + ":" + name.CStr() + " "; }
    std::set<std::string> names;
};

int32_t g_hookCalls = 0;
int32_t g_hookDevice = 0;
void CountingHook(int32_t deviceId) {
    ++g_hookCalls;
    g_hookDevice = deviceId;
}

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_visits.clear();
        g_hookCalls = 0;
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->SetFileErrorHook(CountingHook);
    }
    // Mounts a fake device with names and drops the creator's reference.
    cFakeDevice* MountFake(const char* tag, std::set<std::string> names, const char* prefix, int32_t priority,
                           bool looseFiles = false) {
        auto* device = new cFakeDevice(tag, std::move(names));
        fileSystem->AddMount(device, prefix, priority, looseFiles);
        device->Release();
        return device;
    }
    std::unique_ptr<cFileSystemX86> fileSystem;
};

} // namespace

TEST_F(FileSystemTest, BecomesTheProcesssFileSystem) {
    EXPECT_EQ(GetFileSystem(), fileSystem.get());
    fileSystem.reset();
    EXPECT_EQ(GetFileSystem(), nullptr);
}

TEST_F(FileSystemTest, MountWalkOrderAndPrefixes) {
    MountFake("a", {}, ".", 0);
    MountFake("b", {}, ".", 10);
    MountFake("c", {}, "./", 10); // equal priority: searched after b
    MountFake("d", {}, "Sub\\Folder/", 5);
    fileSystem->FileExists("x");
    EXPECT_EQ(g_visits, "b:x c:x a:x ");
    g_visits.clear();
    fileSystem->FileExists("  SUB/folder\\X ");
    EXPECT_EQ(g_visits, "b:sub/folder/x c:sub/folder/x d:x a:sub/folder/x ");
    g_visits.clear();
    fileSystem->FileExists("sub/folder"); // equal to the prefix: not below it
    fileSystem->FileExists("sub/folderx");
    EXPECT_EQ(g_visits, "b:sub/folder c:sub/folder a:sub/folder b:sub/folderx c:sub/folderx a:sub/folderx ");
    EXPECT_STREQ(fileSystem->Mounts()[2].prefix.CStr(), "sub/folder");
}

TEST_F(FileSystemTest, TheWalkStopsAtTheFirstHit) {
    MountFake("low", {"f"}, ".", 0);
    MountFake("high", {"f"}, ".", 300);
    cRefPtr<cFile> file = Adopt(fileSystem->OpenFile("F", cFileArchive::kModeRead));
    ASSERT_TRUE(file);
    EXPECT_EQ(ContentOf(file.Get()), "high:f");
    EXPECT_EQ(g_visits, "high:f ");
    EXPECT_EQ(fileSystem->FilesOpenedForRead(), 1);
    EXPECT_EQ(fileSystem->BytesOpenedForRead(), 6);
}

TEST_F(FileSystemTest, MountNeedsAFactoryAndAFolderEndingInASlash) {
    cTempFolder folder;
    std::string withoutSlash = folder.Path();
    withoutSlash.pop_back();
    EXPECT_EQ(fileSystem->Mount(withoutSlash.c_str(), ".", 0, true, -1), nullptr);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(g_hookDevice, -1);
    EXPECT_TRUE(fileSystem->Mounts().empty());

    cDebugLogCapture log;
    cFileArchive* device = fileSystem->Mount(folder.Path().c_str(), ".", 0, true, 7);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DeviceId(), 7);
    EXPECT_EQ(device->RefCount(), 1); // the mount's reference only
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("cFileSystem::Mount(deviceid 7) filearchive=", 0), 0u);
    EXPECT_EQ(fileSystem->FindMountedDevice(cString(folder.Path().c_str())), device);
}

TEST_F(FileSystemTest, UnmountRemovesTheFirstMatchingMount) {
    cFakeDevice* first = MountFake("Arch.mpak", {}, ".", 101);
    MountFake("arch.MPAK", {}, ".", 102);
    first->AddRef();
    EXPECT_FALSE(fileSystem->Unmount("arch.mpak", "other"));
    EXPECT_TRUE(fileSystem->Unmount("ARCH.mpak", "./"));
    ASSERT_EQ(fileSystem->Mounts().size(), 1u);
    EXPECT_STREQ(fileSystem->Mounts()[0].device->SystemPath().CStr(), "Arch.mpak");
    EXPECT_TRUE(fileSystem->RemoveDevice(fileSystem->Mounts()[0].device.Get()));
    EXPECT_FALSE(fileSystem->RemoveDevice(first));
    EXPECT_EQ(first->RefCount(), 1);
    first->Release();
}

TEST_F(FileSystemTest, DestructionDropsOnlyTheMountsReferences) {
    cFakeDevice* device = MountFake("kept", {}, ".", 0);
    device->AddRef();
    fileSystem.reset();
    EXPECT_EQ(device->RefCount(), 1);
    device->Release();
}

TEST_F(FileSystemTest, OpenFileAppliesRedirectsAndFileExistsDoesNot) {
    MountFake("dev", {"new/b.txt"}, ".", 0);
    fileSystem->AddRedirect(" Old\\A.TXT", "NEW/B.txt ");
    fileSystem->AddRedirect("old/a.txt", "never/used.txt");
    EXPECT_FALSE(fileSystem->FileExists("old/a.txt"));
    cRefPtr<cFile> file = Adopt(fileSystem->OpenFile("OLD/a.txt", cFileArchive::kModeRead));
    ASSERT_TRUE(file);
    EXPECT_EQ(ContentOf(file.Get()), "dev:new/b.txt");
    fileSystem->ClearRedirects();
    cDebugLogCapture log;
    EXPECT_FALSE(Adopt(fileSystem->OpenFile("old/a.txt", cFileArchive::kModeRead)));
    EXPECT_TRUE(log.Has("ERROR: Failed to open old/a.txt"));
    EXPECT_EQ(g_hookCalls, 1);
    // A failed write open is silent.
    EXPECT_FALSE(Adopt(fileSystem->OpenFile("old/a.txt", cFileArchive::kModeWrite)));
    EXPECT_EQ(g_hookCalls, 1);
}

TEST_F(FileSystemTest, TraceLinesAndArchiveBlockLines) {
    MountFake("disk", {"a.lua", "part_1234567.dat", "folder/x.dds"}, ".", 0, true);
    MountFake("store", {"s.lua"}, ".", 300, false);
    cDebugLogCapture log;
    Adopt(fileSystem->OpenFile("a.lua", cFileArchive::kModeRead));
    EXPECT_TRUE(log.Lines().empty()); // no file-access log: no trace
    fileSystem->SetFileAccessLog(true);
    Adopt(fileSystem->OpenFile("A.lua", cFileArchive::kModeRead));
    Adopt(fileSystem->OpenFile("s.lua", cFileArchive::kModeRead));            // not a loose file
    Adopt(fileSystem->OpenFile("part_1234567.dat", cFileArchive::kModeRead)); // numbered part
    cString name("X.dds");
    fileSystem->AddToSearchGroup("textures", "dds", cFileSystem::kSearchExtension);
    fileSystem->AddToSearchGroup("textures", "Folder", cFileSystem::kSearchFolder);
    EXPECT_TRUE(fileSystem->FindFile(name));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"<FILE><a.lua>", "<SRCH><x.dds|folder/x.dds>"}));
    log.Clear();
    fileSystem->SetTraceEnabled(false);
    fileSystem->SetArchiveBlockFlag(true);
    Adopt(fileSystem->OpenFile("a.lua", cFileArchive::kModeRead));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ERROR: Missing file from pak files:a.lua"}));
}

TEST_F(FileSystemTest, EnumerateFilesKeepsTheFirstOfEqualNames) {
    MountFake("high", {"a.lua", "B.lua"}, ".", 10);
    MountFake("low", {"b.lua", "c.lua"}, ".", 0);
    cDebugLogCapture log;
    std::vector<cString> names;
    fileSystem->EnumerateFiles("", ".lua", false, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"B.lua", "a.lua", "c.lua"}));
    EXPECT_TRUE(log.Has("FIND:rejected duplicate filename b.lua"));
}

TEST_F(FileSystemTest, ReadWholeFile) {
    MountFake("dev", {"f"}, ".", 0);
    uint32_t size = 0;
    uint8_t* data = fileSystem->ReadWholeFile("f", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "dev:f");
    fileSystem->FreeFileData(data);
    EXPECT_EQ(fileSystem->ReadWholeFile("missing", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(FileSystemTest, FindFileSearchRules) {
    fileSystem->AddExtensionFolder("DDS", "Registered\\Dds");
    fileSystem->AddExtensionFolder("dds", "registered/dds/"); // the same pair: ignored
    fileSystem->AddExtensionFolder("tga", "tga_folder");
    // A second folder of an extension is asked after the first, even when another extension's
    // folder was registered in between.
    fileSystem->AddExtensionFolder("dds", "later/dds");
    fileSystem->AddSearchGroupExtension("Textures", "DDS");
    fileSystem->AddSearchGroupExtension("textures", "tga");
    fileSystem->AddSearchGroupExtension("textures", "Tga"); // already there
    fileSystem->AddSearchGroupFolder("textures", "Textures\\");
    fileSystem->AddSearchGroupFolder("textures", "models/textures");
    ASSERT_NE(fileSystem->FindSearchGroup("TEXTURES"), nullptr);
    EXPECT_EQ(fileSystem->FindSearchGroup("textures")->extensions.size(), 2u);
    EXPECT_STREQ(fileSystem->FindSearchGroup("textures")->folders[1].CStr(), "models/textures/");
    EXPECT_EQ(fileSystem->FindGroupForExtension("TGA"), fileSystem->FindSearchGroup("textures"));

    const struct {
        std::set<std::string> files;
        const char* asked;
        const char* found; // null: not found, the name stays cleaned
    } rows[] = {
        {{"textures/name.tga"}, " Name.DDS", "textures/name.tga"},
        {{"textures/models/a.dds", "textures/a.dds"}, "models/a.dds", "textures/models/a.dds"},
        {{"registered/dds/models/a.dds", "textures/models/a.dds"}, "models/a.dds", "registered/dds/models/a.dds"},
        {{"registered/dds/a.dds", "textures/a.dds"}, "models/a.dds", "registered/dds/a.dds"},
        {{"tga_folder/models/a.tga", "models/a.tga"}, "models/a.dds", "tga_folder/models/a.tga"},
        {{"models/a.tga", "textures/models/a.tga"}, "models/a.dds", "models/a.tga"},
        {{"tga_folder/a.tga", "textures/a.tga"}, "models/a.dds", "tga_folder/a.tga"},
        {{"models/textures/a.tga"}, "models/a.dds", "models/textures/a.tga"},
        {{"later/dds/b.dds", "registered/dds/b.dds"}, "b.dds", "registered/dds/b.dds"},
        {{"later/dds/b.dds", "textures/b.dds"}, "b.dds", "later/dds/b.dds"},
        {{"textures/noext"}, "noext", nullptr},
        {{"noext"}, "NoExt", "noext"},
        {{"textures/a.wav"}, "a.wav", nullptr},
        {{"textures/a.b.dds"}, "A.B.dds", nullptr}, // the extension is "b.dds"
        {{"textures/.dds"}, ".dds", nullptr},
        {{}, "Some\\Missing.dds", nullptr},
    };
    for (const auto& row : rows) {
        fileSystem->Unmount("dev", ".");
        MountFake("dev", row.files, ".", 0);
        cString name(row.asked);
        const bool found = fileSystem->FindFile(name);
        EXPECT_EQ(found, row.found != nullptr) << row.asked;
        cString cleaned(row.asked);
        CleanPathName(cleaned);
        EXPECT_STREQ(name.CStr(), row.found ? row.found : cleaned.CStr()) << row.asked;
    }
}

TEST_F(FileSystemTest, FindResolvedNameGivesTheFullVirtualName) {
    cFakeDevice* device = MountFake("dev", {"x.mpak"}, "Mpak/Scenes", 0);
    device->SetDeviceId(42);
    cString found;
    EXPECT_TRUE(fileSystem->FindResolvedName("mpak\\scenes\\X.MPAK", found));
    EXPECT_STREQ(found.CStr(), "mpak/scenes/x.mpak");
    EXPECT_EQ(fileSystem->GetDeviceId("mpak/scenes/x.mpak"), 42);
    EXPECT_EQ(fileSystem->GetDeviceId("x.mpak"), -1);
    cString name("Mpak/scenes/x.mpak");
    EXPECT_TRUE(fileSystem->FindFile(name));
    EXPECT_STREQ(name.CStr(), "mpak/scenes/x.mpak");
}

TEST_F(FileSystemTest, ContentVariantsInPackageOrder) {
    MountFake("dev", {"scripts/x_pack2.lua", "scripts/x_pack1.lua", "scripts/y_pack1"}, ".", 0);
    fileSystem->AddContentName("pack1");
    fileSystem->AddContentName("pack2");
    fileSystem->AddContentName("pack3");
    cDebugLogCapture log;
    std::vector<cString> variants;
    fileSystem->GetContentFileName("scripts/x.lua", variants);
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_STREQ(variants[0].CStr(), "scripts/x_pack1.lua");
    EXPECT_STREQ(variants[1].CStr(), "scripts/x_pack2.lua");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Content file name for scripts/x.lua", "              scripts/x_pack1.lua",
                                        "              scripts/x_pack2.lua"}));
    variants.clear();
    fileSystem->GetContentFileName("scripts/y", variants);
    ASSERT_EQ(variants.size(), 1u);
    fileSystem->RemoveContentName("PACK1");
    variants.clear();
    fileSystem->GetContentFileName("scripts/x.lua", variants);
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_STREQ(variants[0].CStr(), "scripts/x_pack2.lua");
}

TEST_F(FileSystemTest, PersistentFolderClaimsEveryNameBelowItsPrefix) {
    cTempFolder folder;
    folder.Write("persistent_data", "a file named like the prefix");
    folder.Write("Saved.txt", "saved");
    ASSERT_TRUE(fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1));
    ASSERT_TRUE(fileSystem->Mount(folder.Path().c_str(), "Persistent_Data", 99, true, -1));
    EXPECT_TRUE(fileSystem->FileExists("persistent_data/anything/at/all"));
    EXPECT_FALSE(Adopt(fileSystem->OpenFile("persistent_data/anything", cFileArchive::kModeRead)));
    cRefPtr<cFile> file = Adopt(fileSystem->OpenFile("persistent_data/saved.txt", cFileArchive::kModeRead));
    ASSERT_TRUE(file);
    EXPECT_EQ(ContentOf(file.Get()), "saved");
    // The bare prefix is no name below it: the root mount answers.
    cRefPtr<cFile> same = Adopt(fileSystem->OpenFile("persistent_data", cFileArchive::kModeRead));
    ASSERT_TRUE(same);
    EXPECT_EQ(ContentOf(same.Get()), "a file named like the prefix");
    EXPECT_FALSE(fileSystem->FileExists("persistent_data/../../escape"));
}

TEST_F(FileSystemTest, FileDatesAndSystemNames) {
    cTempFolder folder;
    folder.Write("Data/File.TXT", "x");
    // 2021-03-04 05:06:07.089 UTC.
    const timespec times[2] = {{1614834367, 89000000}, {1614834367, 89000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder.Path() + "Data/File.TXT").c_str(), times, 0), 0);
    ASSERT_TRUE(fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1));
    // A device that knows no date does not end the walk.
    MountFake("front", {}, ".", 10);
    const FileDate date = fileSystem->GetFileInfo("data/file.txt");
    EXPECT_EQ(date.year, 2021);
    EXPECT_EQ(date.month, 3);
    EXPECT_EQ(date.day, 4);
    EXPECT_EQ(date.secondsOfDay, 5 * 3600 + 6 * 60 + 7);
    EXPECT_EQ(date.milliseconds, 89);
    EXPECT_FALSE(fileSystem->GetFileInfo("data/missing.txt").IsKnown());
    fileSystem->EnableFileBlockListener(true);
    EXPECT_FALSE(fileSystem->GetFileInfo("data/file.txt").IsKnown());

    cString name("DATA\\file.txt");
    EXPECT_TRUE(fileSystem->ResolveSystemName(name));
    EXPECT_EQ(std::string(name.CStr()), folder.Path() + "Data/File.TXT");
    cString missing("data/none.txt");
    EXPECT_FALSE(fileSystem->ResolveSystemName(missing));
    EXPECT_STREQ(missing.CStr(), "data/none.txt");
}
