#include "platform/file/SysFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using eState = platform::cSysFileReader::eState;

platform::cSysFile OpenForReading(const std::string& path) {
    platform::cSysFile file;
    EXPECT_EQ(file.Open(path.c_str(), platform::kFileRuleOpenExisting), 0) << path;
    return file;
}

} // namespace

TEST(SysFileReaderTest, ReadsWholeFilesAndReportsShortOnes) {
    cTempFolder folder;
    const std::string content(3 << 20, 'r'); // several blocks
    folder.Write("a.bin", content);
    platform::cSysFileReader reader;
    std::vector<char> whole(content.size());
    std::vector<char> tooLong(content.size() + 1);
    auto first = reader.Start(OpenForReading(folder.Path() + "a.bin"), whole.data(), whole.size());
    auto second = reader.Start(OpenForReading(folder.Path() + "a.bin"), tooLong.data(), tooLong.size());
    ASSERT_TRUE(first && second);
    reader.WaitIdle();
    EXPECT_EQ(first->State(), eState::Done);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), content);
    // The file ended before the count asked for: a failure, with what arrived.
    EXPECT_EQ(second->State(), eState::Failed);
    EXPECT_EQ(second->BytesRead(), content.size());
    EXPECT_EQ(second->Error(), 0);
}

TEST(SysFileReaderTest, StopCancelsHeldReadsAndTheReaderStartsAgain) {
    cTempFolder folder;
    folder.Write("a.bin", "abc");
    platform::cSysFileReader reader;
    char buffer[3] = {};
    reader.Hold(true);
    auto held = reader.Start(OpenForReading(folder.Path() + "a.bin"), buffer, sizeof(buffer));
    reader.WaitIdle(); // held reads do not keep it waiting
    EXPECT_EQ(held->State(), eState::Pending);
    reader.Stop();
    EXPECT_EQ(held->State(), eState::Cancelled);
    EXPECT_EQ(buffer[0], 0);

    reader.Hold(false);
    auto again = reader.Start(OpenForReading(folder.Path() + "a.bin"), buffer, sizeof(buffer));
    reader.WaitIdle();
    EXPECT_EQ(again->State(), eState::Done);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}
