#include "online/stdnet/FileWriter.h"
#include "online/stdnet/Log.h"
#include "online/stdnet/NetSocket.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/Utf8Buffer.h"

#include "tests/online/stdnet/LibraryPool.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace xqstdnet;

namespace {

// Runs the test in a temporary current folder (the log writes "log.txt" there).
class InTempFolder {
public:
    InTempFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(folder.Path()); }
    ~InTempFolder() { std::filesystem::current_path(previous); }
    const cTempFolder& Folder() const { return folder; }

private:
    cTempFolder folder;
    std::filesystem::path previous;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(ZLog, StartLinesAreWrittenOncePerSwitchOn) {
    cLibraryPool pool;
    InTempFolder here;
    LogLine(ZString("before"));
    EXPECT_FALSE(here.Folder().Exists("log.txt"));
    EnableLog(true);
    EnableLog(true);
    LogLine(ZString(u"caf\u00E9"));
    EnableLog(false);
    LogLine(ZString("while off"));
    EnableLog(true);
    const std::string text = here.Folder().Read("log.txt");
    EXPECT_EQ(Count(text, "Log started on "), 2u);
    EXPECT_EQ(Count(text, std::string(69, '-') + "\r\n"), 2u);
    EXPECT_NE(text.find("caf\xC3\xA9\r\n"), std::string::npos);
    EXPECT_EQ(text.find("while off"), std::string::npos);
    EXPECT_LT(text.find("caf"), text.rfind("Log started on "));
    // The library's shut-down deletes the log, which switches it off.
    xqstdnet::DestroySingletons();
    EXPECT_FALSE(IsLogEnabled());
    xqstdnet::DestroySingletons();
}

TEST(ZFileWriter, SeekingPastTheEndGrowsTheSize) {
    cLibraryPool pool;
    cTempFolder folder;
    {
        ZFileWriter writer((folder.Path() + "out.bin").c_str(), false);
        ASSERT_FALSE(writer.HasFailed());
        EXPECT_TRUE(writer.Seek(10));
        writer.Write("abcd", 4);
        EXPECT_EQ(writer.GetSize(), 14u);
    }
    ZFileWriter appended((folder.Path() + "out.bin").c_str(), true);
    EXPECT_EQ(appended.GetSize(), 14u);
    EXPECT_EQ(appended.GetPosition(), 14u);
    ZFileWriter missing((folder.Path() + "no/such/folder/x").c_str(), true);
    EXPECT_TRUE(missing.HasFailed());
}

TEST(StdnetRuntime, SocketStartsAreCounted) {
    EXPECT_TRUE(StartSockets());
    EXPECT_TRUE(StartSockets());
    StopSockets();
    EXPECT_TRUE(IsNetStarted());
    StopSockets();
    EXPECT_FALSE(IsNetStarted());
    EXPECT_EQ(GetSocketStartCount(), 0);
    // The socket layer's memory callbacks answer null while no allocator is installed.
    EXPECT_EQ(SocketLayerAllocate(16), nullptr);
    cLibraryPool pool;
    void* block = SocketLayerAllocate(16);
    EXPECT_NE(block, nullptr);
    SocketLayerFree(block);
}
