#include "files/PhysicalDirectoryX86.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "platform/thread/SysThread.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program folder "root/" of a temporary folder, mounted at the root of a file system; files
// outside it (in the temporary folder itself) must never be reached.
class PhysicalDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("secret.txt", "outside");
        folder.Write("root/Data/Sub/File.TXT", "inside");
        root = folder.Path() + "root/";
        fileSystem = std::make_unique<cFileSystemX86>();
        device = static_cast<cPhysicalDirectoryX86*>(fileSystem->Mount(root.c_str(), ".", 0, true, -1));
        ASSERT_NE(device, nullptr);
    }
    cTempFolder folder;
    std::string root;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cPhysicalDirectoryX86* device = nullptr;
};

} // namespace

TEST_F(PhysicalDirectoryTest, OpensWithoutRegardToCase) {
    for (const char* name : {"data/sub/file.txt", "DATA\\SUB\\FILE.TXT", " Data/Sub/File.TXT ", "data//sub/./file.txt",
                             "data/other/../sub/file.txt"}) {
        cRefPtr<cFile> file = Adopt(fileSystem->OpenFile(name, cFileArchive::kModeRead));
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(ContentOf(file.Get()), "inside");
        EXPECT_TRUE(fileSystem->FileExists(name)) << name;
    }
    cString systemPath;
    EXPECT_TRUE(device->MakeSystemPath(systemPath, "data/sub/new/x.bin"));
    EXPECT_EQ(std::string(systemPath.CStr()), root + "Data/Sub/new/x.bin");
    // A folder is there but never opens as a file.
    EXPECT_TRUE(fileSystem->FileExists("data/sub"));
    EXPECT_FALSE(Adopt(fileSystem->OpenFile("data/sub", cFileArchive::kModeRead)));
    EXPECT_FALSE(Adopt(fileSystem->OpenFile("data/sub/file.txt/x", cFileArchive::kModeRead)));
}

TEST_F(PhysicalDirectoryTest, EscapingNamesAreRefused) {
    const char* names[] = {
        "../secret.txt",
        "a/../../secret.txt",
        "data/../../secret.txt",
        "..\\secret.txt",
        "data/sub/../../../secret.txt",
        "/etc/passwd",
        "\\etc\\passwd",
        "c:/secret.txt",
        "data/c:x",
        "..",
    };
    for (const char* name : names) {
        EXPECT_FALSE(fileSystem->FileExists(name)) << name;
        EXPECT_FALSE(Adopt(fileSystem->OpenFile(name, cFileArchive::kModeRead))) << name;
        EXPECT_FALSE(Adopt(fileSystem->OpenFile(name, cFileArchive::kModeWrite))) << name;
        cString systemName(name);
        EXPECT_FALSE(fileSystem->ResolveSystemName(systemName)) << name;
        std::vector<cString> listed;
        device->EnumerateFiles(name, "", true, listed);
        EXPECT_TRUE(listed.empty()) << name;
    }
    const std::string withNul("data/x\0/../../secret.txt", 24);
    cString nul;
    nul.Resize(static_cast<int32_t>(withNul.size()), false);
    std::copy(withNul.begin(), withNul.end(), nul.Data());
    EXPECT_FALSE(Adopt(device->OpenFile(nul, cFileArchive::kModeWrite)));
    EXPECT_EQ(folder.Read("secret.txt"), "outside");
    EXPECT_FALSE(folder.Exists("etc"));

    // The persistent flavour claims names, but never those outside its folder.
    cRefPtr<cFileArchive> persistent;
    persistent.Attach(CreatePhysicalDirectory(root.c_str(), "PERSISTENT_DATA"));
    EXPECT_TRUE(persistent->FileExists("no/such/file"));
    EXPECT_FALSE(persistent->FileExists("../secret.txt"));
}

TEST_F(PhysicalDirectoryTest, WritesCreateMissingFoldersAndAreFoundAtOnce) {
    EXPECT_FALSE(fileSystem->FileExists("data/new1/new2/out.bin"));
    {
        cRefPtr<cFile> out = Adopt(fileSystem->OpenFile("DATA/New1/new2/Out.bin", cFileArchive::kModeWrite));
        ASSERT_TRUE(out);
        out->WriteText("written");
    }
    EXPECT_EQ(folder.Read("root/Data/new1/new2/out.bin"), "written"); // existing folders keep their spelling
    EXPECT_TRUE(fileSystem->FileExists("data/new1/new2/out.bin"));
    cRefPtr<cFile> in = Adopt(fileSystem->OpenFile("data/NEW1/new2/out.bin", cFileArchive::kModeRead));
    ASSERT_TRUE(in);
    EXPECT_EQ(ContentOf(in.Get()), "written");
    EXPECT_EQ(fileSystem->FilesOpenedForWrite(), 1);
    // Writing truncates.
    Adopt(fileSystem->OpenFile("data/new1/new2/out.bin", cFileArchive::kModeWrite))->WriteText("w");
    EXPECT_EQ(folder.Read("root/Data/new1/new2/out.bin"), "w");
}

TEST_F(PhysicalDirectoryTest, FilesMadeByOthersAreSeen) {
    EXPECT_FALSE(fileSystem->FileExists("data/later.txt"));
    EXPECT_FALSE(fileSystem->FileExists("data/newfolder/later.txt"));
    folder.Write("root/Data/Later.txt", "later");
    folder.Write("root/Data/NewFolder/Later.txt", "deeper");
    EXPECT_TRUE(fileSystem->FileExists("data/later.txt"));
    cRefPtr<cFile> file = Adopt(fileSystem->OpenFile("data/newfolder/later.txt", cFileArchive::kModeRead));
    ASSERT_TRUE(file);
    EXPECT_EQ(ContentOf(file.Get()), "deeper");
    // A name that differs only in case from another picks the lower-case one, whatever the order.
    folder.Write("root/Data/CASE.txt", "upper");
    folder.Write("root/Data/case.txt", "lower");
    EXPECT_EQ(ContentOf(Adopt(fileSystem->OpenFile("Data/Case.TXT", cFileArchive::kModeRead)).Get()), "lower");
}

TEST_F(PhysicalDirectoryTest, EnumerateFilesIsSortedWithoutRegardToCase) {
    for (const char* name :
         {"Scripts/b.lua", "Scripts/A.lua", "Scripts/c.LUA", "Scripts/.hidden.lua", "Scripts/.lua", "Scripts/notes.txt",
          "Scripts/TessmarkDL_Content", "Scripts/Sub/Z.lua", "Scripts/Sub/y.lua", "Scripts/.git/x.lua"})
        folder.Write(std::string("root/") + name, "");
    std::filesystem::create_directory_symlink("..", root + "Scripts/Sub/loop");
    std::vector<cString> names;
    fileSystem->EnumerateFiles("scripts", ".lua", true, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"scripts/a.lua", "scripts/b.lua", "scripts/c.lua",
                                                      "scripts/sub/y.lua", "scripts/sub/z.lua"}));
    names.clear();
    fileSystem->EnumerateFiles("SCRIPTS", "", false, names);
    EXPECT_EQ(Texts(names),
              (std::vector<std::string>{"scripts/a.lua", "scripts/b.lua", "scripts/c.lua", "scripts/notes.txt"}));
    names.clear();
    // A name must be longer than the suffix it ends with.
    fileSystem->EnumerateFiles("scripts", "Notes.txt", false, names);
    EXPECT_TRUE(names.empty());
    fileSystem->EnumerateFiles("scripts", "s.txt", false, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"scripts/notes.txt"}));
    names.clear();
    device->EnumerateFiles("missing", "", true, names);
    EXPECT_TRUE(names.empty());
}

namespace {

// What an overlapped callback was told.
struct Completion {
    bool delivered = false;
    std::string content;
    std::string name;
    std::string requestName;
    uint32_t threadId = 0;
};
std::vector<Completion> g_completions;

void RecordCompletion(cMemoryFile* file, const cString& name, const cString& requestName) {
    Completion done;
    done.delivered = file != nullptr;
    if (file) done.content = ContentOf(file);
    done.name = name.CStr();
    done.requestName = requestName.CStr();
    done.threadId = platform::GetCurrentThreadId();
    g_completions.push_back(done);
}

class OverlappedReadTest : public PhysicalDirectoryTest {
protected:
    void SetUp() override {
        PhysicalDirectoryTest::SetUp();
        g_completions.clear();
    }
    bool Request(const char* name, const char* requestName, uint32_t mode = cFileArchive::kModeRead) {
        return fileSystem->OpenFileOverlapped(name, requestName, RecordCompletion, mode);
    }
};

} // namespace

TEST_F(OverlappedReadTest, WholeFilesArriveInTickInStartOrder) {
    const std::string big(65536, 'b');
    folder.Write("root/One.bin", "1");
    folder.Write("root/Data/Big.bin", big);
    folder.Write("root/Empty.bin", "");
    ASSERT_TRUE(Request("one.bin", "one-request"));
    ASSERT_TRUE(Request("data/big.bin", "big-request"));
    ASSERT_TRUE(Request("empty.bin", "empty.bin"));
    EXPECT_EQ(device->PendingReadCount(), 3);
    // Finished reads wait for the tick, which delivers them all on this thread, in start order.
    device->WaitForPendingReads();
    EXPECT_TRUE(g_completions.empty());
    fileSystem->Tick();
    ASSERT_EQ(g_completions.size(), 3u);
    EXPECT_EQ(device->PendingReadCount(), 0);
    EXPECT_EQ(g_completions[0].content, "1");
    EXPECT_EQ(g_completions[0].name, "one.bin");
    EXPECT_EQ(g_completions[0].requestName, "one-request");
    EXPECT_EQ(g_completions[1].content, big);
    EXPECT_EQ(g_completions[1].requestName, "big-request");
    EXPECT_TRUE(g_completions[2].delivered);
    EXPECT_EQ(g_completions[2].content, "");
    for (const Completion& done : g_completions)
        EXPECT_EQ(done.threadId, platform::GetCurrentThreadId());
    fileSystem->Tick();
    EXPECT_EQ(g_completions.size(), 3u);
}

TEST_F(OverlappedReadTest, RefusedRequestsQueueNothing) {
    folder.Write("root/File.bin", "x");
    EXPECT_FALSE(Request("file.bin", "file.bin", cFileArchive::kModeWrite));
    EXPECT_FALSE(Request("file.bin", "file.bin", 0));
    EXPECT_FALSE(Request("missing.bin", "missing.bin"));
    EXPECT_FALSE(Request("../secret.txt", "x"));
    EXPECT_FALSE(Request("data", "data"));
    EXPECT_EQ(device->PendingReadCount(), 0);
}

TEST_F(OverlappedReadTest, AFileThatShrankIsReportedAsFailed) {
    folder.Write("root/Shrinking.bin", std::string(1000, 's'));
    device->HoldReads(true);
    ASSERT_TRUE(Request("shrinking.bin", "shrinking.bin"));
    std::filesystem::resize_file(root + "Shrinking.bin", 10);
    device->HoldReads(false);
    device->WaitForPendingReads();
    fileSystem->Tick();
    ASSERT_EQ(g_completions.size(), 1u);
    EXPECT_FALSE(g_completions[0].delivered);
    EXPECT_EQ(g_completions[0].name, "shrinking.bin");
    EXPECT_EQ(device->PendingReadCount(), 0);
}

TEST_F(OverlappedReadTest, ReadsPendingAtDestructionAreDroppedSafely) {
    folder.Write("root/Large.bin", std::string(8 << 20, 'l'));
    folder.Write("root/Small.bin", "s");
    ASSERT_TRUE(Request("large.bin", "large.bin"));
    device->HoldReads(true);
    ASSERT_TRUE(Request("small.bin", "small.bin"));
    // The device goes with its mount while reads are queued or under way: they are cancelled and
    // the reader stopped before the buffers go; nobody is called.
    fileSystem.reset();
    EXPECT_TRUE(g_completions.empty());
}

TEST_F(OverlappedReadTest, ACallbackMayUnmountTheDeviceThatCallsIt) {
    static cFileSystem* s_fileSystem = nullptr;
    static std::string s_root;
    s_fileSystem = fileSystem.get();
    s_root = root;
    folder.Write("root/A.bin", "a");
    folder.Write("root/B.bin", "b");
    auto unmountingCallback = [](cMemoryFile* file, const cString& name, const cString& requestName) {
        RecordCompletion(file, name, requestName);
        s_fileSystem->Unmount(s_root.c_str(), ".");
    };
    ASSERT_TRUE(fileSystem->OpenFileOverlapped("a.bin", "a.bin", unmountingCallback, 2));
    ASSERT_TRUE(fileSystem->OpenFileOverlapped("b.bin", "b.bin", unmountingCallback, 2));
    device->WaitForPendingReads();
    fileSystem->Tick();
    EXPECT_EQ(g_completions.size(), 2u);
    EXPECT_TRUE(fileSystem->Mounts().empty());
}
