#include "app/FrameCapture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class FrameCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture.Reset();
        capture.SetBasePath(cString(folder.Path().c_str()));
    }
    void TearDown() override { capture.Reset(); }

    std::string Base() const { return folder.Path(); }

    cTempFolder folder;
    cFrameCapture& capture = cFrameCapture::Get();
};

} // namespace

TEST_F(FrameCaptureTest, EachSeriesGetsTheNextFreeFolderAndNumbersItsFrames) {
    std::filesystem::create_directory(Base() + "0000");
    std::filesystem::create_directory(Base() + "0001");
    EXPECT_TRUE(capture.Toggle());
    EXPECT_EQ(capture.FolderNumber(), 2);
    EXPECT_TRUE(std::filesystem::is_directory(Base() + "0002"));
    EXPECT_EQ(std::string(capture.NextFileName().CStr()), Base() + "0002/scr0000.png");
    EXPECT_EQ(std::string(capture.NextFileName().CStr()), Base() + "0002/scr0001.png");

    EXPECT_FALSE(capture.Toggle());
    EXPECT_TRUE(capture.Toggle());
    EXPECT_EQ(capture.FolderNumber(), 3);
    EXPECT_EQ(std::string(capture.NextFileName().CStr()), Base() + "0003/scr0000.png");
}

TEST_F(FrameCaptureTest, TheSearchEndsWhenNoFolderCanBeMade) {
    // A base path inside a file: every folder fails with ENOTDIR, not "exists".
    folder.Write("file", "x");
    capture.SetBasePath(cString((Base() + "file/").c_str()));
    EXPECT_FALSE(capture.Toggle());
    EXPECT_FALSE(capture.IsOn());
    EXPECT_EQ(capture.FolderNumber(), 0);
}
