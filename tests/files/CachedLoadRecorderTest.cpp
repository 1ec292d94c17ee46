#include "files/CachedLoadRecorder.h"
#include "files/FileBlock.h"
#include "files/FileSystemX86.h"
#include "files/PakArchive.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "tools/pak/PakWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A program folder with a loose "shared.txt" and the archives of two blocks, each holding its own
// "shared.txt"; the recorder listens to the file system.
class CachedLoadRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("shared.txt", "loose");
        WritePak("Outer.mpak", "outer");
        WritePak("inner.mpak", "inner");
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->AddDeviceFactory(cPakArchiveFactory::GetOrCreate());
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);
        recorder = GetCachedLoadRecorder();
        fileSystem->SetFileBlockListener(recorder);
        fileSystem->EnableFileBlockListener(true);
    }
    void WritePak(const std::string& name, const std::string& content) {
        cPakWriter writer;
        writer.AddFile("shared.txt", content, true);
        writer.AddFile(content + ".txt", content, false);
        ASSERT_TRUE(writer.WriteTo(folder.Path() + name));
    }
    std::string Shared() { return ContentOf(Adopt(fileSystem->OpenFile("shared.txt", 2)).Get()); }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cCachedLoadRecorder* recorder = nullptr;
};

} // namespace

TEST(CachedLoadRecorderNameTest, ArchiveNameFor) {
    EXPECT_STREQ(cCachedLoadRecorder::ArchiveNameFor("block").CStr(), "block.mpak");
    EXPECT_STREQ(cCachedLoadRecorder::ArchiveNameFor("block.mpak").CStr(), "block.mpak");
    EXPECT_STREQ(cCachedLoadRecorder::ArchiveNameFor("a.mpak_b").CStr(), "a.mpak_b.mpak");
}

TEST_F(CachedLoadRecorderTest, NestedBlocksStackTheirArchives) {
    EXPECT_EQ(Shared(), "loose");
    {
        cFileBlock outer("outer", true);
        EXPECT_EQ(recorder->NextPriority(), 101);
        EXPECT_EQ(Shared(), "outer");
        {
            cFileBlock inner("inner", true);
            EXPECT_EQ(recorder->NextPriority(), 102);
            EXPECT_EQ(recorder->MountedArchiveCount(), 2);
            EXPECT_EQ(fileSystem->ArchiveBlockCount(), 2);
            EXPECT_EQ(Shared(), "inner");
            // Block archives stand from 101 up, the innermost first.
            ASSERT_EQ(fileSystem->Mounts().size(), 3u);
            EXPECT_EQ(fileSystem->Mounts()[0].priority, 102);
            EXPECT_EQ(fileSystem->Mounts()[1].priority, 101);
            EXPECT_FALSE(fileSystem->Mounts()[0].looseFiles);
            EXPECT_EQ(ContentOf(Adopt(fileSystem->OpenFile("outer.txt", 2)).Get()), "outer");
        }
        EXPECT_EQ(Shared(), "outer");
        EXPECT_FALSE(fileSystem->FileExists("inner.txt"));
        EXPECT_TRUE(fileSystem->IsArchiveBlockActive());
    }
    EXPECT_EQ(Shared(), "loose");
    EXPECT_EQ(recorder->NextPriority(), 100);
    EXPECT_EQ(recorder->MountedArchiveCount(), 0);
    EXPECT_EQ(fileSystem->ArchiveBlockCount(), 0);
    EXPECT_FALSE(fileSystem->IsArchiveBlockActive());
    EXPECT_EQ(fileSystem->Mounts().size(), 1u);
}

TEST_F(CachedLoadRecorderTest, BlocksEndedWithoutANameUnmountTheirOwnArchives) {
    fileSystem->BeginFileBlock("outer", true);
    fileSystem->BeginFileBlock("inner", true);
    fileSystem->EndFileBlock("");
    EXPECT_EQ(Shared(), "outer");
    fileSystem->EndFileBlock("");
    EXPECT_EQ(Shared(), "loose");
    EXPECT_EQ(fileSystem->Mounts().size(), 1u);
    EXPECT_EQ(recorder->NextPriority(), 100);
}

TEST_F(CachedLoadRecorderTest, LooseReadsInsideAnArchiveBlockAreReported) {
    folder.Write("only_loose.txt", "x");
    cDebugLogCapture log;
    cFileBlock outer("outer", true);
    Adopt(fileSystem->OpenFile("only_loose.txt", 2));
    EXPECT_TRUE(log.Has("ERROR: Missing file from pak files:only_loose.txt"));
    log.Clear();
    Adopt(fileSystem->OpenFile("outer.txt", 2));
    EXPECT_FALSE(log.Has("ERROR: Missing file from pak files:outer.txt"));
}

TEST_F(CachedLoadRecorderTest, ABlockWithoutAGoodArchiveRunsFromTheOtherMounts) {
    folder.Write("broken.mpak", "MPAX and nothing else of an archive");
    cDebugLogCapture log;
    {
        cFileBlock broken("broken", true);
        cFileBlock none("no_archive", true);
        EXPECT_EQ(Shared(), "loose");
        // A refused archive leaves no trace: no archive block, no priority taken.
        EXPECT_EQ(recorder->NextPriority(), 100);
        EXPECT_EQ(fileSystem->ArchiveBlockCount(), 0);
        EXPECT_FALSE(fileSystem->IsArchiveBlockActive());
        cFileBlock outer("outer", true);
        EXPECT_EQ(recorder->NextPriority(), 101);
        EXPECT_EQ(Shared(), "outer");
    }
    EXPECT_TRUE(log.Has("ERROR: cPakArchive broken.mpak: wrong magic; the archive is not mounted"));
    EXPECT_EQ(fileSystem->Mounts().size(), 1u);
    EXPECT_EQ(recorder->NextPriority(), 100);
}

TEST_F(CachedLoadRecorderTest, ResolveArchiveNames) {
    std::vector<cString> names{"Outer", "missing", "inner.mpak"};
    recorder->ResolveArchiveNames(names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"outer.mpak", "missing.mpak", "inner.mpak"}));
}
