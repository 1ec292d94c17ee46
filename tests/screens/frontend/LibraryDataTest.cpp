// The demo's power-up and tutorial libraries as the libraries screen reads them from data/: every
// group named, the entries in their groups, their pictures where the GUI looks for textures, their
// keys among the game's texts, and the power-ups named as their classes are.
#include "screens/frontend/Achievements.h"

#include "files/FileSystemX86.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The game's texts, one "group key text" a line.
std::string EnglishTexts() {
    std::ifstream file(VARDECK_SOURCE_PATH("/tools/gui/texts/english.txt"));
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Whether a key "group.key" has its line among the texts.
bool HasText(const std::string& texts, const cString& key) {
    const std::string text = key.CStr();
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return false;
    return texts.find("\n" + text.substr(0, dot) + " " + text.substr(dot + 1) + " ") != std::string::npos;
}

class LibraryDataTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1), nullptr); }

    cFileSystemX86 fileSystem;
    const std::string texts = EnglishTexts();
};

} // namespace

TEST_F(LibraryDataTest, ThePowerUpLibraryListsEachDemoPowerUpInItsCategorysGroup) {
    GIAchievements library;
    library.LoadPowerUpLibrary();
    for (const cString& name : library.PowerUpGroupNames())
        EXPECT_TRUE(HasText(texts, name)) << "group name " << name.CStr();

    // The classes' names, by category: the library's group g lists category g + 1.
    cScriptContext classes;
    classes.Open(cScriptContext::kMaskBaseTable);
    classes.RunFileAll(cString("Scripts/datatables/PowerupClasses.lua"), false);
    const cScriptValue categories = classes.Globals().Field("PowerupClasses");
    ASSERT_TRUE(categories.IsTable());
    std::vector<std::set<std::string>> classNames(GIAchievements::kPowerUpGroups);
    for (int32_t category = 1; category <= GIAchievements::kPowerUpGroups; ++category) {
        cScriptValue groupKey, group;
        const cScriptValue groups = categories.Index(category);
        for (bool more = groups.First(groupKey, group); more; more = groups.Next(groupKey, group)) {
            cScriptValue classKey, powerUp;
            for (bool next = group.First(classKey, powerUp); next; next = group.Next(classKey, powerUp)) {
                cString name;
                powerUp.Field("allied").Field("name").ToStringOr(name, "");
                classNames[static_cast<size_t>(category - 1)].insert(name.CStr());
            }
        }
    }
    classes.Close();

    const std::vector<LibraryEntry>& entries = library.PowerUpEntries();
    ASSERT_EQ(entries.size(), 3u);
    std::set<std::string> listed;
    for (const LibraryEntry& entry : entries) {
        ASSERT_GE(entry.group, 0);
        ASSERT_LT(entry.group, GIAchievements::kPowerUpGroups);
        EXPECT_EQ(classNames[static_cast<size_t>(entry.group)].count(entry.name.CStr()), 1u)
            << entry.name.CStr() << " is no class of category " << entry.group + 1;
        listed.insert(entry.name.CStr());
        EXPECT_TRUE(entry.listed);
        EXPECT_FALSE(entry.locked);
        cString picture = cString("interface/textures/").Concat(entry.image);
        EXPECT_TRUE(fileSystem.FindFile(picture)) << entry.image.CStr();
        EXPECT_TRUE(HasText(texts, entry.name)) << entry.name.CStr();
        EXPECT_TRUE(HasText(texts, entry.text3)) << entry.text3.CStr();
    }
    // The rewards screen's look-up by name finds each, in any case.
    EXPECT_NE(library.FindPowerUpEntry(cString("PUP.FULL_STEAM")), nullptr);
    EXPECT_EQ(listed.size(), 3u);
}

TEST_F(LibraryDataTest, TheTutorialLibraryHasThirteenNamedGroupsAndTutorialsWithDistinctIndexes) {
    GIAchievements library;
    library.LoadTutorialLibrary();
    for (const cString& name : library.TutorialGroupNames())
        EXPECT_TRUE(HasText(texts, name)) << "group name " << name.CStr();

    struct sExpected {
        const char* name;
        int32_t group;
        int32_t id;
        const char* movie;
    };
    const sExpected expected[] = {
        {"FE.tutorial_camera", 0, 1, "camera"},   {"FE.tutorial_units", 0, 2, "units"},
        {"FE.tutorial_helm", 1, 3, "helm"},       {"FE.tutorial_gunnery", 1, 4, "gunnery"},
        {"FE.tutorial_diving", 2, 5, "diving"},   {"FE.tutorial_flying", 3, 6, "flying"},
        {"FE.tutorial_bombing", 3, 7, "bombing"}, {"FE.tutorial_orders", 4, 8, "orders"},
    };
    const std::vector<LibraryEntry>& entries = library.TutorialEntries();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        const LibraryEntry& entry = entries[i];
        EXPECT_STREQ(entry.name.CStr(), expected[i].name) << i;
        EXPECT_EQ(entry.group, expected[i].group) << expected[i].name;
        EXPECT_EQ(entry.id, expected[i].id) << expected[i].name;
        EXPECT_STREQ(entry.extra.CStr(), expected[i].movie) << expected[i].name;
        EXPECT_EQ(entry.command.Length(), 0) << expected[i].name;
        EXPECT_TRUE(entry.listed);
        EXPECT_TRUE(HasText(texts, entry.name)) << entry.name.CStr();
        EXPECT_TRUE(HasText(texts, entry.text3)) << entry.text3.CStr();
    }
    // Groups 5 to 12 hold only their names, so the academy lists five groups.
    int32_t listedGroups = 0;
    for (int32_t group = 0; group < GIAchievements::kTutorialGroups; ++group)
        if (!library.IsTutorialUnlisted(group)) ++listedGroups;
    EXPECT_EQ(listedGroups, 5);
    // Outside controller mode the helm's description names the keys.
    EXPECT_TRUE(HasText(texts, cString("FE.tutorial_helm_desc_pc")));
}
