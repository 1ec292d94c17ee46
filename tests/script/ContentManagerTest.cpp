#include "script/ContentManager.h"

#include "files/FileSystemX86.h"
#include "files/PackageArchive.h"
#include "platform/online/ContentService.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/PackageFiles.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

MContentPackage Package(const char* name, bool damaged = false, bool mounted = false) {
    MContentPackage package;
    package.name = name;
    package.damaged = damaged;
    package.mounted = mounted;
    return package;
}

cStringArray Names(std::initializer_list<const char*> names) {
    cStringArray array;
    for (const char* name : names)
        array.Add(cString(name));
    return array;
}

std::string Joined(const cStringArray& names) {
    std::string out;
    for (int32_t i = 0; i < names.Count(); ++i)
        out += std::string(i ? "," : "") + names[i].CStr();
    return out;
}

TEST(ContentManager, LookUpsIgnoreCase) {
    MContentManager manager;
    manager.Packages() = {Package("Pack1", false, true), Package("Pack2")};
    EXPECT_TRUE(manager.IsPackageMounted("PACK1"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack2"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack3"));
    EXPECT_FALSE(manager.IsPackageDamaged("pack2"));
    EXPECT_TRUE(manager.IsPackageDamaged("Pack3"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack")); // same length needed
}

TEST(ContentManager, SwitchingPackages) {
    MContentManager manager;
    manager.Packages() = {Package("Same", true), Package("Same"), Package("Other"), Package("Broken", true)};
    auto enabled = [&manager] {
        std::string flags;
        for (const MContentPackage& package : manager.Packages())
            flags += package.enabled ? '1' : '0';
        return flags;
    };
    manager.SetPackageEnabled("same", true); // the damaged first entry is passed over
    EXPECT_EQ(enabled(), "0100");

    manager.EnableAllExcept(Names({}));
    EXPECT_EQ(enabled(), "0110");
    manager.EnableAllExcept(Names({"OTHER", "Broken"}));
    EXPECT_EQ(enabled(), "0100");
    manager.EnableOnly(Names({"Other", "Broken", "Unknown"}));
    EXPECT_EQ(enabled(), "0010");
    manager.SetPackageEnabledAt(3, true); // damaged stays off
    manager.SetPackageEnabledAt(1, true);
    EXPECT_EQ(enabled(), "0110");
}

TEST(ContentManager, DropUnknownNamesKeepsPrefixes) {
    MContentManager manager;
    manager.Packages() = {Package("Pack1"), Package("Pack2")};
    cStringArray names = Names({"Pa", "Zed", "Pack1x", "Pack2"});
    manager.DropUnknownNames(names);
    EXPECT_EQ(Joined(names), "Pa,Pack2");

    names = Names({"pack1", "", "Pack1"}); // letter case counts; the empty name begins every name
    manager.DropUnknownNames(names);
    EXPECT_EQ(Joined(names), "Pack1,");

    manager.Packages() = {Package("")}; // an entry without text matches nothing
    names = Names({"", "a"});
    manager.DropUnknownNames(names);
    EXPECT_EQ(names.Count(), 0);
}

// Installed content in a temporary content root, served by the local content service, and a file
// system that mounts packages.
class ContentManagerMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HasTool(kPythonTool)) GTEST_SKIP() << "needs " << kPythonTool;
        platform::InstallContentService(std::make_unique<platform::cContentService>(Root()));
        fileSystem.AddDeviceFactory(cPackageArchiveFactory::GetOrCreate());
        baseMounts = fileSystem.Mounts().size();
    }
    void TearDown() override { platform::InstallContentService(nullptr); }

    std::string Root() const { return folder.Path() + "installed"; }

    // A package in the item's content folder holding {name, text} entries.
    void WritePackage(const std::string& item, const std::string& file,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
        ASSERT_TRUE(WritePackageFile(folder, "installed/" + item + "/content/" + file, entries));
    }
    void WriteFile(const std::string& item, const std::string& file, const std::string& text) {
        folder.Write("installed/" + item + "/content/" + file, text);
    }

    std::string Content(const char* name) {
        cRefPtr<cFile> file = Adopt(fileSystem.OpenFile(name, cFileArchive::kModeRead));
        return file ? ContentOf(file.Get()) : "<none>";
    }
    std::vector<std::string> Variants(const char* name) {
        std::vector<cString> variants;
        fileSystem.GetContentFileName(name, variants);
        return Texts(variants);
    }
    std::string Flags(const MContentManager& manager) {
        std::string flags;
        for (const MContentPackage& package : manager.Packages())
            flags += std::string(package.name.CStr()) + ":" + (package.enabled ? "e" : "-") +
                     (package.mounted ? "m" : "-") + (package.damaged ? "d" : "-") + " ";
        return flags;
    }

    cTempFolder folder;
    cFileSystemX86 fileSystem;
    size_t baseMounts = 0;
};

TEST_F(ContentManagerMountTest, WithoutInstalledContentNothingMounts) {
    MContentManager manager;
    EXPECT_TRUE(manager.IsCreated());
    EXPECT_TRUE(manager.RefreshEntries());
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    EXPECT_TRUE(manager.Packages().empty());
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
    cStringArray names;
    manager.GetMountedPackageNames(names);
    EXPECT_EQ(names.Count(), 0);
}

TEST_F(ContentManagerMountTest, AnEnabledItemMountsItsLastPackageBelowTheGameData) {
    WritePackage("Harbour Pack", "pack001.mpkg",
                 {{"scripts/globals_pack001.lua", "harbour"}, {"maps/harbour.scn", "scene"}});
    WritePackage("Harbour Pack", "other02.mpkg", {{"maps/other.scn", "other"}});
    WriteFile("Harbour Pack", "readme.txt", "loose file");
    fileSystem.Mount((folder.Path() + "game/").c_str(), ".", 0, true, -1);
    folder.Write("game/scripts/globals.lua", "base");
    baseMounts = fileSystem.Mounts().size();

    cDebugLogCapture log;
    MContentManager manager;
    ASSERT_TRUE(manager.RefreshEntries());
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    EXPECT_EQ(Flags(manager), "Harbour Pack:em- ");
    // Listed by name, so pack001 is the package listed last and the one taken.
    EXPECT_TRUE(log.Has("0    other02.mpkg"));
    EXPECT_TRUE(log.Has("1    pack001.mpkg"));
    EXPECT_TRUE(log.Has("2    readme.txt"));
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts + 2);
    EXPECT_EQ(Content("maps/harbour.scn"), "scene");
    EXPECT_EQ(Content("maps/other.scn"), "<none>");
    EXPECT_EQ(Content("readme.txt"), "loose file");
    EXPECT_EQ(Variants("scripts/globals.lua"), (std::vector<std::string>{"scripts/globals_pack001.lua"}));
    cStringArray names;
    manager.GetMountedPackageNames(names);
    EXPECT_EQ(Joined(names), "pack001");
    EXPECT_TRUE(manager.IsPackageMounted("harbour pack"));

    manager.MountAll(); // mounted items are not mounted twice
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts + 2);
}

TEST_F(ContentManagerMountTest, DamagedItemsNeverMount) {
    WriteFile("Empty", "readme.txt", "no package here");
    folder.Write("installed/No Content Folder/readme.txt", "x");
    WriteFile("Broken", "broken1.mpkg", "these bytes are no package");
    WritePackage("Good", "good001.mpkg", {{"good.txt", "good"}});

    cDebugLogCapture log;
    MContentManager manager;
    ASSERT_TRUE(manager.RefreshEntries());
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    // Verification fails for the item without a content folder before anything is tried.
    EXPECT_EQ(Flags(manager), "Broken:e-d Empty:e-d Good:em- No Content Folder:e-d ");
    EXPECT_TRUE(log.Has("Damaged content Empty"));
    EXPECT_TRUE(log.Has("Damaged content Broken"));
    EXPECT_FALSE(log.Has("Damaged content No Content Folder"));
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts + 2); // only Good's folder and package
    EXPECT_EQ(Content("good.txt"), "good");
    EXPECT_EQ(Variants("x.txt"), std::vector<std::string>{});

    // While damaged an item cannot be enabled. Every mount step verifies afresh: the two that pass
    // verification lose the mark, can be enabled again, and fail their mount again.
    manager.EnableOnly(Names({"Broken", "Empty", "Good", "No Content Folder"}));
    EXPECT_EQ(Flags(manager), "Broken:--d Empty:--d Good:em- No Content Folder:--d ");
    manager.MountAll();
    EXPECT_EQ(Flags(manager), "Broken:--- Empty:--- Good:em- No Content Folder:--d ");
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    EXPECT_EQ(Flags(manager), "Broken:e-d Empty:e-d Good:em- No Content Folder:--d ");
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts + 2);
}

TEST_F(ContentManagerMountTest, SwitchingAnItemOffUnmountsIt) {
    WritePackage("Strait", "strait1.mpkg", {{"strait.txt", "strait"}});
    MContentManager manager;
    manager.RefreshEntries();
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    ASSERT_EQ(Content("strait.txt"), "strait");

    manager.EnableAllExcept(Names({"strait"}));
    manager.MountAll();
    EXPECT_EQ(Flags(manager), "Strait:--- ");
    EXPECT_EQ(Content("strait.txt"), "<none>");
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
    EXPECT_EQ(Variants("a.txt"), std::vector<std::string>{});
}

TEST_F(ContentManagerMountTest, ARefreshKeepsTheFlagsOfKnownItemsAndAddsNewOnesDisabled) {
    WritePackage("Bravo", "bravo01.mpkg", {{"b.txt", "b"}});
    MContentManager manager;
    manager.RefreshEntries();
    manager.EnableAllExcept(Names({}));
    manager.MountAll();

    WritePackage("Alpha", "alpha01.mpkg", {{"a.txt", "a"}});
    const int32_t before = GetNewContentNames().Count();
    EXPECT_TRUE(manager.HasNewContent());
    EXPECT_EQ(GetNewContentNames().Count(), before + 1);
    EXPECT_STREQ(GetNewContentNames()[before].CStr(), "Alpha");

    ASSERT_TRUE(manager.RefreshEntries());
    EXPECT_EQ(Flags(manager), "Alpha:--- Bravo:em- ");
    EXPECT_FALSE(manager.HasNewContent());
    manager.MountAll(); // the records follow the entries: Bravo stays mounted, Alpha stays off
    EXPECT_EQ(Flags(manager), "Alpha:--- Bravo:em- ");
    EXPECT_EQ(Content("b.txt"), "b");
    EXPECT_EQ(Content("a.txt"), "<none>");

    // An item that is removed takes its mounts along.
    std::filesystem::remove_all(Root() + "/Bravo");
    ASSERT_TRUE(manager.RefreshEntries());
    EXPECT_EQ(Flags(manager), "Alpha:--- ");
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
}

TEST_F(ContentManagerMountTest, TheManagerUnmountsEverythingWhenItGoes) {
    WritePackage("Strait", "strait1.mpkg", {{"strait.txt", "strait"}});
    {
        cDebugLogCapture log;
        MContentManager manager;
        EXPECT_EQ(MContentManager::Instance(), &manager);
        manager.RefreshEntries();
        manager.EnableAllExcept(Names({}));
        manager.MountAll();
        ASSERT_EQ(fileSystem.Mounts().size(), baseMounts + 2);
        log.Clear();
    }
    EXPECT_EQ(MContentManager::Instance(), nullptr);
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
    EXPECT_EQ(Variants("a.txt"), std::vector<std::string>{});
    EXPECT_EQ(Content("strait.txt"), "<none>");
}

TEST_F(ContentManagerMountTest, PackageNamesAreTheSevenCharactersBeforeTheSuffix) {
    const struct {
        const char* item;
        const char* file;
        const char* name;
    } cases[] = {{"One", "x.mpkg", "x"}, {"Two", "harbour01.MPKG", "rbour01"}, {"Three", "pack003.mpkg", "pack003"}};
    for (const auto& c : cases)
        WritePackage(c.item, c.file, {{std::string(c.item) + ".txt", c.item}});
    MContentManager manager;
    manager.RefreshEntries();
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    cStringArray names;
    manager.GetMountedPackageNames(names);
    EXPECT_EQ(Joined(names), "x,pack003,rbour01"); // entries in folder-name order: One, Three, Two
}

TEST_F(ContentManagerMountTest, AnInactiveServiceChangesNothing) {
    WritePackage("Strait", "strait1.mpkg", {{"strait.txt", "strait"}});
    platform::InstallContentService(std::make_unique<platform::cContentService>(""));
    MContentManager manager;
    EXPECT_TRUE(manager.Records().empty());
    EXPECT_FALSE(manager.RefreshEntries());
    EXPECT_FALSE(manager.HasNewContent());
    manager.MountAll();
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
}

TEST_F(ContentManagerMountTest, AnInstallPathTooLongForTheServiceTextsLeavesTheItemDamaged) {
    // A root deep enough that the install path passes 256 characters.
    std::string deep = "installed";
    while (deep.size() < 300)
        deep += "/deeper_folder_name";
    platform::InstallContentService(std::make_unique<platform::cContentService>(folder.Path() + deep));
    folder.Write(deep + "/Far/content/readme.txt", "x");
    MContentManager manager;
    ASSERT_TRUE(manager.RefreshEntries());
    manager.EnableAllExcept(Names({}));
    manager.MountAll();
    EXPECT_EQ(Flags(manager), "Far:e-d ");
    EXPECT_EQ(fileSystem.Mounts().size(), baseMounts);
}

} // namespace
