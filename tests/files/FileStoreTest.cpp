#include "files/FileStore.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "files/PhysicalDirectoryX86.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> g_loaded;

void RecordLoaded(const cString& name, const cString& requestName) {
    g_loaded.emplace_back(name.CStr(), requestName.CStr());
}

cMemoryFile* Bytes(const std::string& text) {
    return MemoryFileFromBytes(text.data(), static_cast<int32_t>(text.size()));
}

// The store mounted at 300 over a program folder, as the application sets them up.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_loaded.clear();
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        disk = static_cast<cPhysicalDirectoryX86*>(fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1));
        ASSERT_NE(disk, nullptr);
        ASSERT_EQ(fileSystem->Mount("filestore", ".", 300, false, -1), GetFileStore());
        store = GetFileStore();
    }
    void TearDown() override { store->ClearStore(); }
    std::string Read(const char* name) { return ContentOf(Adopt(fileSystem->OpenFile(name, 2)).Get()); }
    // Lets the background reads finish and delivers them.
    void Settle() {
        disk->WaitForPendingReads();
        fileSystem->Tick();
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cPhysicalDirectoryX86* disk = nullptr;
    cFileStore* store = nullptr;
};

} // namespace

TEST(FileStoreFactoryTest, OnlyTheStoreNameYieldsTheStore) {
    cFileStoreFactory* factory = cFileStoreFactory::GetOrCreate();
    for (const char* name : {"filestore", "FileStore"}) {
        cRefPtr<cFileArchive> device;
        device.Attach(factory->Create(name, "."));
        EXPECT_EQ(device.Get(), GetFileStore()) << name;
    }
    for (const char* name : {"", "filestore/", "other"})
        EXPECT_EQ(factory->Create(name, "."), nullptr) << name;
}

TEST_F(FileStoreTest, StoredFilesComeFirstAndShareTheirData) {
    folder.Write("Data/x.txt", "disk");
    EXPECT_EQ(Read("data/x.txt"), "disk");
    store->AddFile("Data/X.txt", Adopt(Bytes("stored")).Get());
    EXPECT_EQ(Read("data/x.txt"), "stored");
    // One key without regard to case: the first entry stays.
    store->AddFile("DATA/x.TXT", Adopt(Bytes("second")).Get());
    EXPECT_EQ(store->StoredCount(), 1);
    EXPECT_EQ(Read("DATA/X.TXT"), "stored");
    EXPECT_EQ(store->OpenFile("data/x.txt", cFileArchive::kModeWrite), nullptr);

    // A file opened before the removal stays readable.
    cRefPtr<cFile> open = Adopt(fileSystem->OpenFile("data/x.txt", 2));
    store->RemoveFile("data/x.txt");
    EXPECT_EQ(ContentOf(open.Get()), "stored");
    EXPECT_EQ(Read("data/x.txt"), "disk");
}

TEST_F(FileStoreTest, DatesListingsAndRemovalByObject) {
    cRefPtr<cMemoryFile> shared = Adopt(Bytes("s"));
    for (const char* name : {"a/x.lua", "a/b/y.lua", "a/x.lua.lua", "b/z.lua", "a/t.txt"})
        store->AddFile(name, shared.Get());
    std::vector<cString> names;
    fileSystem->EnumerateFiles("a/", ".lua", false, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"a/b/y.lua", "a/x.lua"}));
    names.clear();
    store->EnumerateFiles("a/", "", false, names);
    EXPECT_EQ(names.size(), 4u);

    const FileDate stored = store->GetFileDate("A/X.LUA");
    EXPECT_EQ(stored.year, -1);
    EXPECT_EQ(stored.milliseconds, -1);
    EXPECT_FALSE(store->GetFileDate("nope").IsKnown());

    store->RemoveFileObject(shared.Get());
    EXPECT_EQ(store->StoredCount(), 0);
    EXPECT_EQ(shared->RefCount(), 1);
}

TEST_F(FileStoreTest, ClearStoreWarnsAboutFilesStillHeld) {
    cRefPtr<cMemoryFile> held = Adopt(Bytes("h"));
    store->AddFile("held", held.Get());
    store->AddFile("free", Adopt(Bytes("f")).Get());
    cDebugLogCapture log;
    store->ClearStore();
    EXPECT_EQ(store->StoredCount(), 0);
    EXPECT_TRUE(log.Has("WARNING: cFileStore::ClearStore: remove file held with refcount 2! Possible error!"));
    EXPECT_FALSE(log.Has("WARNING: cFileStore::ClearStore: remove file free with refcount 1! Possible error!"));
}

TEST_F(FileStoreTest, AddFileByNameKeepsACopy) {
    folder.Write("table.lua", "return {}");
    EXPECT_TRUE(store->AddFileByName("table.lua", 2));
    folder.Write("table.lua", "changed");
    EXPECT_EQ(Read("table.lua"), "return {}");
    EXPECT_FALSE(store->AddFileByName("missing.lua", 2));
    EXPECT_EQ(store->StoredCount(), 1);
}

TEST_F(FileStoreTest, RequestedFilesArriveInTickOnce) {
    folder.Write("sound/a.wav", "wave");
    EXPECT_TRUE(store->RequestFile("sound/a.wav", RecordLoaded));
    EXPECT_TRUE(store->IsRequested("SOUND/A.WAV"));
    // A second request of a pending name starts nothing and is never called.
    EXPECT_TRUE(store->RequestFile("SOUND/A.WAV", RecordLoaded));
    EXPECT_EQ(disk->PendingReadCount(), 1);
    disk->WaitForPendingReads();
    EXPECT_TRUE(g_loaded.empty());
    fileSystem->Tick();
    ASSERT_EQ(g_loaded.size(), 1u);
    EXPECT_EQ(g_loaded[0], (std::pair<std::string, std::string>{"sound/a.wav", "sound/a.wav"}));
    EXPECT_FALSE(store->IsRequested("sound/a.wav"));
    folder.Write("sound/a.wav", "changed on disk");
    EXPECT_EQ(Read("sound/a.wav"), "wave");
    // Stored already: true, nothing new.
    EXPECT_TRUE(store->RequestFile("sound/a.wav", RecordLoaded));
    Settle();
    EXPECT_EQ(g_loaded.size(), 1u);
    EXPECT_FALSE(store->RequestFile("sound/missing.wav", RecordLoaded));
}

TEST_F(FileStoreTest, ARequestIsStoredUnderTheNameFound) {
    folder.Write("textures/icon.tga", "tga");
    fileSystem->AddSearchGroupExtension("textures", "dds");
    fileSystem->AddSearchGroupExtension("textures", "tga");
    fileSystem->AddSearchGroupFolder("textures", "textures");
    ASSERT_TRUE(store->RequestFile("icon.dds", RecordLoaded));
    Settle();
    ASSERT_EQ(g_loaded.size(), 1u);
    EXPECT_EQ(g_loaded[0], (std::pair<std::string, std::string>{"textures/icon.tga", "icon.dds"}));
    EXPECT_TRUE(store->FileExists("textures/icon.tga"));
}

TEST_F(FileStoreTest, AFailedLoadSettlesTheRequestAndCallsTheRequester) {
    folder.Write("big.bin", std::string(4096, 'b'));
    disk->HoldReads(true);
    ASSERT_TRUE(store->RequestFile("big.bin", RecordLoaded));
    std::filesystem::resize_file(folder.Path() + "big.bin", 1);
    disk->HoldReads(false);
    Settle();
    ASSERT_EQ(g_loaded.size(), 1u);
    EXPECT_EQ(g_loaded[0].first, "big.bin");
    EXPECT_FALSE(store->FileExists("big.bin"));
    EXPECT_FALSE(store->IsRequested("big.bin"));
    // The requester may simply ask again.
    EXPECT_TRUE(store->RequestFile("big.bin", RecordLoaded));
    Settle();
    EXPECT_EQ(g_loaded.size(), 2u);
    EXPECT_TRUE(store->FileExists("big.bin"));
}

TEST_F(FileStoreTest, ARequestThatCannotStartIsForgotten) {
    // A persistent folder claims every name below its prefix, so FindFile finds the name, but no
    // device can read it.
    cRefPtr<cFileArchive> persistent;
    persistent.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "persistent_data"));
    fileSystem->AddMount(persistent.Get(), "elsewhere", 50, true);
    EXPECT_FALSE(store->RequestFile("elsewhere/missing.txt", RecordLoaded));
    EXPECT_FALSE(store->IsRequested("elsewhere/missing.txt"));
}
