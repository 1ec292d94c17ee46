#include "platform/folders/UserFolders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

// Each case sets the environment the folders are chosen from; the test runner's own headless flag
// is taken away so the environment's choice shows.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("VARDECK_HEADLESS");
        ::unsetenv("XDG_DOCUMENTS_DIR");
        SetDocumentsFolderOverride("");
    }
    void TearDown() override { SetDocumentsFolderOverride(""); }

    cTempFolder folder;
};

bool IsFolder(const std::string& path) {
    return std::filesystem::is_directory(path);
}

} // namespace

TEST_F(UserFoldersTest, XdgDocumentsFolderIsMadeWithItsParents) {
    ::setenv("XDG_DOCUMENTS_DIR", (folder.Path() + "x/y/Docs/").c_str(), 1);
    std::string path;
    ASSERT_TRUE(GetDocumentsFolder(path));
    EXPECT_EQ(path, folder.Path() + "x/y/Docs");
    EXPECT_TRUE(IsFolder(path));
    ASSERT_TRUE(GetSaveFolder(path));
    EXPECT_EQ(path, folder.Path() + "x/y/Docs/Vardeck-Orelan/save");
    EXPECT_TRUE(IsFolder(path));
    ASSERT_TRUE(GetGameFolder(path));
    EXPECT_EQ(path, folder.Path() + "x/y/Docs/Vardeck-Orelan");
}

TEST_F(UserFoldersTest, OtherwiseDocumentsInTheHomeFolder) {
    folder.Write("home/.profile", "");
    ::setenv("HOME", (folder.Path() + "home").c_str(), 1);
    // A relative folder is no answer.
    ::setenv("XDG_DOCUMENTS_DIR", "relative/Docs", 1);
    std::string path;
    ASSERT_TRUE(GetDocumentsFolder(path));
    EXPECT_EQ(path, folder.Path() + "home/Documents");
    EXPECT_TRUE(IsFolder(path));
}

TEST_F(UserFoldersTest, AnOverrideWinsUntilCleared) {
    ::setenv("XDG_DOCUMENTS_DIR", (folder.Path() + "xdg").c_str(), 1);
    SetDocumentsFolderOverride(folder.Path() + "override");
    std::string path;
    ASSERT_TRUE(GetSaveFolder(path));
    EXPECT_EQ(path, folder.Path() + "override/Vardeck-Orelan/save");
    SetDocumentsFolderOverride("");
    ASSERT_TRUE(GetDocumentsFolder(path));
    EXPECT_EQ(path, folder.Path() + "xdg");
}

TEST_F(UserFoldersTest, AHeadlessRunGetsATemporaryFolder) {
    ::setenv("XDG_DOCUMENTS_DIR", (folder.Path() + "xdg").c_str(), 1);
    ::setenv("VARDECK_HEADLESS", "1", 1);
    std::string first, second;
    ASSERT_TRUE(GetDocumentsFolder(first));
    ASSERT_TRUE(GetDocumentsFolder(second));
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("/vardeck-documents-"), std::string::npos);
    EXPECT_TRUE(IsFolder(first));
    EXPECT_FALSE(folder.Exists("xdg"));
}

TEST_F(UserFoldersTest, NoFolderWhenItCannotBeMade) {
    folder.Write("file", "");
    ::setenv("XDG_DOCUMENTS_DIR", (folder.Path() + "file/Docs").c_str(), 1);
    std::string path = "unchanged";
    EXPECT_FALSE(GetDocumentsFolder(path));
    EXPECT_TRUE(path.empty());
    path = "unchanged";
    EXPECT_FALSE(GetSaveFolder(path));
    EXPECT_TRUE(path.empty());
}
