#include "platform/online/ContentService.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string Names(const std::vector<sContentRecord>& records) {
    std::string names;
    for (const sContentRecord& record : records)
        names += record.folderName + ";";
    return names;
}

} // namespace

TEST(ContentService, EveryFolderUnderTheRootIsOneItemInNameOrder) {
    cTempFolder folder;
    folder.Write("root/Beta/content/a.mpkg", "x");
    folder.Write("root/Alpha/content/b.mpkg", "x");
    folder.Write("root/.hidden/content/c.mpkg", "x");
    folder.Write("root/loose.txt", "not an item");
    const cContentService service(folder.Path() + "root");
    ASSERT_TRUE(service.IsActive());

    std::unique_ptr<cContentEnumerator> enumerator;
    ASSERT_EQ(service.CreateEnumerator(64, enumerator), kContentSuccess);
    std::vector<sContentRecord> records;
    EXPECT_EQ(enumerator->Enumerate(records), kContentSuccess);
    EXPECT_EQ(Names(records), "Alpha;Beta;");
    EXPECT_EQ(enumerator->Enumerate(records), kContentNoMoreItems);
    EXPECT_TRUE(records.empty());

    ASSERT_EQ(service.CreateEnumerator(1, enumerator), kContentSuccess);
    enumerator->Enumerate(records);
    EXPECT_EQ(Names(records), "Alpha;");
}

TEST(ContentService, AnEmptyOrMissingRootHasNoMoreItems) {
    cTempFolder folder;
    std::unique_ptr<cContentEnumerator> enumerator;
    std::vector<sContentRecord> records;
    const cContentService missing(folder.Path() + "nothing");
    ASSERT_EQ(missing.CreateEnumerator(64, enumerator), kContentSuccess);
    EXPECT_EQ(enumerator->Enumerate(records), kContentNoMoreItems);

    const cContentService inactive("");
    EXPECT_FALSE(inactive.IsActive());
    EXPECT_EQ(inactive.CreateEnumerator(64, enumerator), kContentFileNotFound);
    EXPECT_EQ(enumerator, nullptr);
}

TEST(ContentService, VerificationAndTexts) {
    cTempFolder folder;
    folder.Write("root/Good/content/a.mpkg", "x");
    folder.Write("root/Bare/readme.txt", "x");
    const std::string root = folder.Path() + "root";
    const cContentService service(root);
    EXPECT_EQ(service.Verify({"Good"}), kContentSuccess);
    EXPECT_EQ(service.Verify({"Bare"}), kContentFileNotFound);
    EXPECT_EQ(service.Verify({"Missing"}), kContentFileNotFound);
    for (const char* hostile : {"", ".", "..", "../root/Good", "Good/content"})
        EXPECT_EQ(service.Verify({hostile}), kContentFileNotFound) << hostile;

    uint32_t size = 0;
    EXPECT_EQ(service.GetDisplayName({"Good"}, nullptr, size), kContentInsufficientBuffer);
    EXPECT_EQ(size, 5u);
    char16_t small[4] = {};
    size = 4;
    EXPECT_EQ(service.GetDisplayName({"Good"}, small, size), kContentInsufficientBuffer);
    char16_t name[5] = {};
    size = 5;
    ASSERT_EQ(service.GetDisplayName({"Good"}, name, size), kContentSuccess);
    EXPECT_EQ(std::u16string(name), u"Good");

    size = 0;
    service.GetInstallPath({"Good"}, nullptr, size);
    std::u16string path(size, u'\0');
    ASSERT_EQ(service.GetInstallPath({"Good"}, path.data(), size), kContentSuccess);
    path.resize(size - 1);
    EXPECT_EQ(path, std::u16string(root.begin(), root.end()) + u"/Good");
    EXPECT_EQ(service.GetInstallPath({".."}, nullptr, size), kContentFileNotFound);
}
