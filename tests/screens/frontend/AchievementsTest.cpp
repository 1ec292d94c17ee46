// The libraries' data tables and the unit catalogue: the grouped loaders with their group names,
// the nose-art and movie lists, the table-text helpers, and the class queries and unlocks read
// from "VehicleClass" in the game's script state, with a profile that unlocks the names it is
// given.
#include "screens/frontend/Achievements.h"

#include "files/FileSystemX86.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "screens/MissionTree.h"
#include "screens/frontend/LibraryHost.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "support/TestPaths.h"
#include "support/TempFolder.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

class cFakeLibraryHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString& names) const override {
        asked.push_back(names.CStr());
        std::string list = names.CStr();
        for (char& c : list)
            if (c == ',') c = ' ';
        size_t at = 0;
        while (at < list.size()) {
            const size_t end = std::min(list.find(' ', at), list.size());
            if (end > at && unlocked.count(list.substr(at, end - at))) return true;
            at = end + 1;
        }
        return false;
    }
    int32_t NoseArtChoice(int32_t side) const override { return side != 0 ? japanChoice : alliedChoice; }
    int32_t LocalPlayerSide() const override { return side; }

    std::set<std::string> unlocked;
    mutable std::vector<std::string> asked;
    int32_t alliedChoice = 1;
    int32_t japanChoice = 1;
    int32_t side = 0;
};

// A game script state registered as the game's, with the given script run in it.
class cGameScript {
public:
    explicit cGameScript(const char* script) {
        context.Open(cScriptContext::kMaskBaseTable);
        EXPECT_EQ(context.DoString(script), 0);
        SetGameScriptContext(&context);
    }
    ~cGameScript() {
        SetGameScriptContext(nullptr);
        context.Close();
    }
    cScriptContext context;
};

std::string Text(const cString& s) {
    return s.CStr();
}

} // namespace

TEST(LibraryTablesTest, GroupedLibrariesKeepGroupIndexesAndNamesAndStopAtAHole) {
    cScriptContext context;
    context.Open(cScriptContext::kMaskBaseTable);
    ASSERT_EQ(context.DoString(R"lua(
UnitLib = {
  { GroupName = "FE.g1",
    { Name = "u.a", VehicleClass = 3.9, GUITextureBackGround = "dd.tga", GUITextureForeGround = "dd_i.tga",
      Description = { "d1", "d2", 33 } },
    { Name = "u.b", VehicleClass = 4, Description = { "e1", "e2", "e3", "e4" } },
    nil,
    { Name = "u.after_hole", VehicleClass = 5 } },
  { GroupName = "FE.g2" },
  { GroupName = 17, { Name = "u.c", VehicleClass = 6, Description = {} } },
  { }, { } }
PowerupClasses = { { GroupName = "p1", { name = "Torpedo", Name = "ignored", description = "fast",
                     GUITextureBackGround = "fe/powerups/t.tga" } }, { }, { GroupName = {} } }
TutorialLib = { { GroupName = "t1", { Name = "tut.a", Index = 2, Movie = "t.bik", Description = "how" } },
                { }, { }, { }, { }, { }, { }, { }, { }, { }, { }, { },
                { GroupName = "t13", { Name = "tut.b", Index = 9, LuaCommand = "Go()" } } }
)lua"),
              0);
    GIAchievements library;
    library.ReadUnitLibrary(context.Globals().Field("UnitLib"));
    library.ReadPowerUpLibrary(context.Globals().Field("PowerupClasses"));
    library.ReadTutorialLibrary(context.Globals().Field("TutorialLib"));

    const auto& units = library.UnitEntries();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(Text(units[0].name), "u.a");
    EXPECT_EQ(units[0].id, 3);
    EXPECT_EQ(units[0].group, 0);
    EXPECT_EQ(Text(units[0].image), "fe/units/dd.tga");
    EXPECT_EQ(Text(units[0].icon), "common/icons/dd_i.tga");
    EXPECT_EQ(Text(units[0].text1), "d1");
    EXPECT_EQ(Text(units[0].text3), "33");
    EXPECT_EQ(Text(units[0].text4), "");
    EXPECT_EQ(Text(units[1].text4), "e4");
    EXPECT_TRUE(units[0].listed);
    EXPECT_FALSE(units[0].locked);
    EXPECT_FALSE(units[0].available);
    EXPECT_EQ(Text(units[2].name), "u.c");
    EXPECT_EQ(units[2].group, 2);
    EXPECT_EQ(Text(units[2].image), "");
    EXPECT_EQ(Text(library.UnitGroupNames()[0]), "FE.g1");
    EXPECT_EQ(Text(library.UnitGroupNames()[1]), "FE.g2");
    EXPECT_EQ(Text(library.UnitGroupNames()[2]), "17");

    ASSERT_EQ(library.PowerUpEntries().size(), 1u);
    EXPECT_EQ(Text(library.PowerUpEntries()[0].name), "Torpedo");
    EXPECT_EQ(Text(library.PowerUpEntries()[0].text3), "fast");
    EXPECT_EQ(Text(library.PowerUpEntries()[0].image), "fe/powerups/t.tga");
    EXPECT_EQ(Text(library.PowerUpGroupNames()[2]), "");
    EXPECT_NE(library.FindPowerUpEntry(cString("torpedo")), nullptr);
    EXPECT_EQ(library.FindPowerUpEntry(cString("Torpedo ")), nullptr);

    const auto& tutorials = library.TutorialEntries();
    ASSERT_EQ(tutorials.size(), 2u);
    EXPECT_EQ(tutorials[0].id, 2);
    EXPECT_EQ(Text(tutorials[0].extra), "t.bik");
    EXPECT_EQ(Text(tutorials[0].command), "");
    EXPECT_EQ(Text(tutorials[0].text3), "how");
    EXPECT_EQ(tutorials[1].group, 12);
    EXPECT_EQ(Text(tutorials[1].command), "Go()");
    EXPECT_EQ(Text(library.TutorialGroupNames()[12]), "t13");
    EXPECT_FALSE(library.IsTutorialUnlisted(12));
    EXPECT_TRUE(library.IsTutorialUnlisted(1));
}

TEST(LibraryTablesTest, ALibraryFileRunsInAPrivateStateThatLeavesNothingBehind) {
    cTempFolder folder;
    folder.Write("Scripts/datatables/TutorialLib.lua",
                 "TutorialLib = { { GroupName = 'g', { Name = 'tut', Index = 1 } } }\nLeaked = 1\n");
    cFileSystemX86 fileSystem;
    ASSERT_NE(fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1), nullptr);
    cGameScript game("x = 1");
    GIAchievements library;
    library.LoadTutorialLibrary();
    ASSERT_EQ(library.TutorialEntries().size(), 1u);
    EXPECT_TRUE(game.context.Globals().Field("Leaked").IsNil());
    // A missing file adds nothing.
    library.LoadTutorialLibrary("Scripts\\datatables\\Missing.lua");
    EXPECT_EQ(library.TutorialEntries().size(), 1u);
}

TEST(LibraryTablesTest, TheDemosUnitLibraryAndNoseArtsReadWithTheirPicturesAndTexts) {
    cFileSystemX86 fileSystem;
    ASSERT_NE(fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1), nullptr);
    cGameScript game("");
    game.context.RunFileAll(cString("scripts/datatables/autoload/noseart.lua"), false);
    ASSERT_TRUE(game.context.Globals().Field("NoseArt").IsTable());
    GIAchievements library;
    library.LoadUnitLibrary();
    library.LoadNoseArtLibrary();
    for (const cString& name : library.UnitGroupNames())
        EXPECT_NE(name.Length(), 0) << "every one of the five groups has its name";
    const LibraryEntry* destroyer = library.FindUnitEntry(3);
    ASSERT_NE(destroyer, nullptr);
    EXPECT_EQ(destroyer->group, 0);
    EXPECT_EQ(Text(destroyer->name), "units.destroyer");
    EXPECT_EQ(Text(destroyer->image), "fe/units/destroyer.dds");
    EXPECT_EQ(Text(destroyer->text1), "FE.unitlib_destroyer_d1");
    // Every entry's picture is in the data, found where the GUI looks for textures, and its
    // description texts are among the game's texts.
    std::ifstream textsFile(VARDECK_SOURCE_PATH("/tools/gui/texts/english.txt"));
    const std::string texts((std::istreambuf_iterator<char>(textsFile)), std::istreambuf_iterator<char>());
    for (const LibraryEntry& entry : library.UnitEntries()) {
        cString picture = cString("interface/textures/").Concat(entry.image);
        EXPECT_TRUE(fileSystem.FindFile(picture)) << entry.image.CStr();
        for (const cString* key : {&entry.text1, &entry.text2, &entry.text3}) {
            const std::string line = "\nFE " + std::string(key->CStr()).substr(3) + " ";
            EXPECT_NE(texts.find(line), std::string::npos) << key->CStr();
        }
    }
    // One emblem a side, each texture in the data.
    ASSERT_EQ(library.NoseArtEntries().size(), 2u);
    EXPECT_EQ(library.NoseArtEntries()[0].group, 0);
    EXPECT_EQ(library.NoseArtEntries()[1].group, 1);
    for (const LibraryEntry& art : library.NoseArtEntries()) {
        cString texture = art.image;
        EXPECT_TRUE(fileSystem.FindFile(texture)) << art.image.CStr();
    }
}

TEST(LibraryTablesTest, NoseArtsComeFromTheGamesGlobalsAtPositionsZeroTo999) {
    cGameScript game(R"lua(
NoseArt = { [0] = { Texture = "a.tga", IsJapan = 0 }, [5] = { Texture = "b.tga", IsJapan = 1 },
            [7] = "not a table", [999] = { Texture = "c.tga", IsJapan = 1 }, [1000] = { Texture = "d.tga" } }
)lua");
    cFakeLibraryHost host;
    GIAchievements library;
    library.SetHost(&host);
    library.LoadNoseArtLibrary();
    const auto& arts = library.NoseArtEntries();
    ASSERT_EQ(arts.size(), 3u);
    EXPECT_EQ(arts[0].id, 0);
    EXPECT_EQ(arts[1].id, 5);
    EXPECT_EQ(arts[2].id, 999);
    EXPECT_EQ(Text(arts[1].image), "models/Textures/noseart/b.tga");
    EXPECT_EQ(arts[1].group, 1);
    EXPECT_EQ(Text(arts[1].text3), "");

    // The choice of the local player's side picks the entry; an unknown choice gives nothing.
    cString image("kept");
    std::array<float, 4> uv{};
    host.alliedChoice = 0;
    host.japanChoice = 999;
    ASSERT_TRUE(library.GetNoseArtImage(image, uv));
    EXPECT_EQ(Text(image), "models/Textures/noseart/a.tga");
    EXPECT_EQ(uv[2], 1.0f);
    host.side = 1;
    ASSERT_TRUE(library.GetNoseArtImage(image, uv));
    EXPECT_EQ(Text(image), "models/Textures/noseart/c.tga");
    host.japanChoice = 6;
    image = "kept";
    EXPECT_FALSE(library.GetNoseArtImage(image, uv));
    EXPECT_EQ(Text(image), "kept");
}

TEST(LibraryTablesTest, TableTextsReadTextsAndNumbersAndTheDefaultOnlyForNil) {
    cScriptContext context;
    context.Open(cScriptContext::kMaskBaseTable);
    ASSERT_EQ(context.DoString("t = { 'one', 2.5, {}, k = 'v', n = 7 }"), 0);
    const cScriptValue t = context.Globals().Field("t");
    EXPECT_EQ(Text(ReadTableString("k", t)), "v");
    EXPECT_EQ(Text(ReadTableString("n", t)), "7");
    EXPECT_EQ(Text(ReadTableString("missing", t)), "");
    EXPECT_EQ(Text(ReadTableStringAt(1, t)), "one");
    EXPECT_EQ(Text(ReadTableStringAt(2, t)), "2.5");
    EXPECT_EQ(Text(ReadTableStringAt(3, t)), "");
    EXPECT_EQ(Text(ReadTableStringAtOr(3, t, "d")), "");
    EXPECT_EQ(Text(ReadTableStringAtOr(4, t, "d")), "d");
    EXPECT_EQ(Text(ReadTableStringAtOr(1, cScriptValue(), "d")), "d");
}

TEST(LibraryTablesTest, TheMoviesAreLockedUntilOneOfTheirNamesIsUnlocked) {
    cFakeLibraryHost host;
    GIAchievements library;
    library.SetHost(&host);
    library.LoadMovieLibrary();
    const auto& movies = library.MovieEntries();
    ASSERT_EQ(movies.size(), 4u);
    EXPECT_EQ(Text(movies[1].image), "fe/movies/JP_outro.tga");
    EXPECT_EQ(Text(movies[3].text3), "FE.movie_BG_US_outro");
    EXPECT_STREQ(GIAchievements::MovieFile(2), "us_intro.bik");
    EXPECT_STREQ(GIAchievements::MovieFile(4), "");
    library.UpdateMovieLocks();
    EXPECT_EQ((std::vector<bool>{movies[0].locked, movies[1].locked, movies[2].locked, movies[3].locked}),
              (std::vector<bool>{false, true, false, true}));
    host.unlocked = {"USN14"};
    library.UpdateMovieLocks();
    EXPECT_EQ((std::vector<bool>{movies[0].locked, movies[1].locked, movies[2].locked, movies[3].locked}),
              (std::vector<bool>{false, true, false, false}));
}

TEST(UnitCatalogueTest, UnlockedClassesFollowUnlockUnlockIdAndRace) {
    cGameScript game(R"lua(
VehicleClass = {
  [1] = { Type = "Destroyer", Unlock = true, UnlockID = "", Race = 4 },
  [2] = { Type = "Cruiser", Unlock = 1, Race = 1 },
  [3] = { Type = "BattleShip", Unlock = true, UnlockID = "IJN3 USN7", Race = 2 },
  [4] = { Type = "Fighter", Unlock = true, UnlockID = "IJN9,USN9", Race = 1 },
  [5] = { Type = "Submarine", Unlock = true, Race = 0 },
  [6] = { Type = "TorpedoBoat", Unlock = true },
  [7] = { Type = 12, Unlock = true, UnlockID = 5, Race = 1 },
  [8] = { Type = "TorpedoBoat", Unlock = true, Race = 3, Name = "FE.tb", HeavyCruiser = 1 },
  [9] = "not a class",
  [10] = { Type = "Cruiser", HeavyCruiser = true, Name = {} },
}
)lua");
    cFakeLibraryHost host;
    host.unlocked = {"USN7"};
    GIAchievements library;
    library.SetHost(&host);
    // The table's own order is the script engine's: the three lists are compared sorted by id.
    const auto collect = [&library] {
        std::vector<int32_t> ids, sides;
        std::vector<cString> types;
        library.CollectUnlockedClasses(ids, types, sides);
        std::vector<std::tuple<int32_t, std::string, int32_t>> rows;
        for (size_t i = 0; i < ids.size(); ++i)
            rows.emplace_back(ids[i], types[i].CStr(), sides[i]);
        EXPECT_EQ(types.size(), ids.size());
        EXPECT_EQ(sides.size(), ids.size());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    using Row = std::tuple<int32_t, std::string, int32_t>;
    EXPECT_EQ(collect(), (std::vector<Row>{{1, "Destroyer", 1}, {3, "BattleShip", 0}, {8, "TorpedoBoat", 0}}));
    // Either name of a comma-separated list unlocks.
    host.unlocked = {"IJN9"};
    EXPECT_EQ(collect(), (std::vector<Row>{{1, "Destroyer", 1}, {4, "Fighter", 1}, {8, "TorpedoBoat", 0}}));

    EXPECT_EQ(Text(GIAchievements::GetClassType(3)), "BattleShip");
    EXPECT_EQ(Text(GIAchievements::GetClassType(7)), "12");
    EXPECT_EQ(Text(GIAchievements::GetClassNameKey(8)), "FE.tb");
    EXPECT_EQ(Text(GIAchievements::GetClassNameKey(10)), "");
    EXPECT_EQ(Text(GIAchievements::GetClassNameKey(-1)), "FE.unitlib_nounlock");
    EXPECT_TRUE(IsHeavyCruiserClass(10));
    EXPECT_FALSE(IsHeavyCruiserClass(8));
    EXPECT_FALSE(IsHeavyCruiserClass(42));
}

TEST(UnitCatalogueTest, LookupsTakeTheFirstEntryOfAClassAndNoClassHasItsPlaceholder) {
    cScriptContext context;
    context.Open(cScriptContext::kMaskBaseTable);
    ASSERT_EQ(context.DoString(R"lua(
UnitLib = { { { Name = "first", VehicleClass = 3, GUITextureBackGround = "a.tga" },
              { Name = "second", VehicleClass = 3, GUITextureBackGround = "b.tga" } }, {}, {}, {}, {} }
)lua"),
              0);
    GIAchievements library;
    library.ReadUnitLibrary(context.Globals().Field("UnitLib"));
    EXPECT_EQ(Text(library.FindUnitEntry(3)->name), "first");
    EXPECT_EQ(GIAchievements::FindEntryIndex(library.UnitEntries(), 3), 0);
    EXPECT_EQ(GIAchievements::FindEntryIndex(library.UnitEntries(), 4), -1);

    cString image("kept");
    std::array<float, 4> uv{};
    EXPECT_FALSE(library.GetSelectedClassImage(image, uv));
    EXPECT_EQ(Text(image), "kept");
    library.selectedClass = 3;
    ASSERT_TRUE(library.GetSelectedClassImage(image, uv));
    EXPECT_EQ(Text(image), "fe/units/a.tga");

    library.UpdateUnitAvailability();
    EXPECT_TRUE(library.UnitEntries()[1].available);

    const LibraryEntry& none = library.NoUnlockEntry();
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.group, -1);
    EXPECT_EQ(Text(none.name), "FE.unitlib_nounlock");
    EXPECT_EQ(Text(none.image), "fe/lobby/unlock_disabled.tga");
    EXPECT_EQ(Text(none.text4), " ");
    EXPECT_TRUE(none.listed && none.available && !none.locked);
}

namespace {

// American destroyers 3 and 10 (8 without a unit entry), a Japanese one (7), cruisers 5 (heavy)
// and 6, a battleship outside the unlocks (9) and destroyer 4 locked behind "USN4".
constexpr const char* kOrderOfBattleClasses = R"lua(
VehicleClass = {
  [3] = { Type = "Destroyer", Unlock = true, UnlockID = "", Race = 2, Name = "c3" },
  [4] = { Type = "Destroyer", Unlock = true, UnlockID = "USN4", Race = 2 },
  [5] = { Type = "Cruiser", Unlock = true, HeavyCruiser = true, Race = 2 },
  [6] = { Type = "cruiser", Unlock = true, Race = 2 },
  [7] = { Type = "Destroyer", Unlock = true, Race = 1 },
  [8] = { Type = "Destroyer", Unlock = true, Race = 2 },
  [9] = { Type = "BattleShip", Unlock = false, Race = 2 },
  [10] = { Type = "DESTROYER", Unlock = true, Race = 4 - 2 },
}
UnitLib = { { { Name = "u3", VehicleClass = 3 }, { Name = "u4", VehicleClass = 4 }, { Name = "u5", VehicleClass = 5 },
              { Name = "u6", VehicleClass = 6 }, { Name = "u7", VehicleClass = 7 }, { Name = "u9", VehicleClass = 9 },
              { Name = "u10", VehicleClass = 10 } }, {}, {}, {}, {} }
)lua";

std::vector<cString> Texts(std::initializer_list<const char*> texts) {
    return std::vector<cString>(texts.begin(), texts.end());
}

OrderOfBattleLists MissionLists() {
    return {
        {"allunitsid", Texts({"3", "9", "5", "8"})}, {"allunitsnum", Texts({"2", "1", "4", "1"})},
        {"changeables", Texts({"3", "5"})},          {"allunitslockid", Texts({"4", "USN4", "6", "IJN1 USN6"})},
        {"allunitslocknum", Texts({"1", "2"})},      {"allunitslockhint", Texts({"hint.a", "hint.b"})},
        {"multiunitsidIC1v1", Texts({"3", "6"})},    {"multiunitsidDuel", Texts({"5", "3"})},
    };
}

class OrderOfBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.unlocked = {"USN6"};
        library.SetHost(&host);
        library.ReadUnitLibrary(game.context.Globals().Field("UnitLib"));
    }
    std::vector<int32_t> SortedChoice(int32_t side, int32_t mode, int32_t duelClass) {
        library.BuildOrderOfBattleChoice(MissionLists(), side, mode, duelClass);
        std::vector<int32_t> offer = library.ChoiceSlots().front().alternatives;
        EXPECT_EQ(offer.front(), -1);
        std::sort(offer.begin(), offer.end());
        return offer;
    }

    cGameScript game{kOrderOfBattleClasses};
    cFakeLibraryHost host;
    GIAchievements library;
};

} // namespace

TEST_F(OrderOfBattleTest, TheForceComesFirstThenTheUnlockedThenTheLockedUnlockables) {
    library.BuildOrderOfBattle(MissionLists(), 0);
    const auto& slots = library.FixedSlots();
    ASSERT_EQ(slots.size(), 6u);
    struct Expected {
        int32_t classId, count, kind;
        bool changeable, reached;
        const char* state;
        std::vector<int32_t> alternatives;
    };
    const Expected expected[] = {
        {3, 2, OrderOfBattleSlot::kChangeable, true, true, "change", {10}},
        {9, 1, OrderOfBattleSlot::kFixed, false, true, "fixed", {}},
        {5, 4, OrderOfBattleSlot::kChangeable, true, true, "change", {6}},
        {8, 1, OrderOfBattleSlot::kFixed, false, true, "fixed", {}},
        {6, 2, OrderOfBattleSlot::kUnlockable, false, true, "hint.b_reached", {}},
        {4, -1, OrderOfBattleSlot::kUnlockable, false, false, "hint.a", {}},
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(slots[i].classId, e.classId) << i;
        EXPECT_EQ(slots[i].count, e.count) << i;
        EXPECT_EQ(slots[i].kind, e.kind) << i;
        EXPECT_EQ(slots[i].changeable, e.changeable) << i;
        EXPECT_EQ(slots[i].reached, e.reached) << i;
        EXPECT_EQ(Text(slots[i].state), e.state) << i;
        EXPECT_EQ(slots[i].alternatives, e.alternatives) << i;
    }

    // The Japanese side's destroyer offers the Japanese destroyer; unlocking USN4 makes its slot a
    // reached one among the unlocked.
    host.unlocked = {"USN4"};
    library.BuildOrderOfBattle(MissionLists(), 1);
    EXPECT_EQ(library.FixedSlots()[0].alternatives, (std::vector<int32_t>{7}));
    EXPECT_EQ(library.FixedSlots()[4].classId, 4);
    EXPECT_EQ(Text(library.FixedSlots()[4].state), "hint.a_reached");
    EXPECT_EQ(library.FixedSlots()[5].classId, 6);
    EXPECT_EQ(library.FixedSlots()[5].count, -1);

    // Without hints the states stay empty.
    OrderOfBattleLists noHints = MissionLists();
    noHints.erase("allunitslockhint");
    library.BuildOrderOfBattle(noHints, 0);
    EXPECT_EQ(Text(library.FixedSlots()[4].state), "");
    EXPECT_EQ(Text(library.FixedSlots()[5].state), "");
}

TEST_F(OrderOfBattleTest, TheCarouselOfARowShowsItsClassThenItsAlternativesAndAPlaceholderForAClassWithoutEntry) {
    library.BuildOrderOfBattle(MissionLists(), 0);
    std::vector<LibraryEntry> shown;
    library.FillSlotEntries(0, shown);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, 3);
    EXPECT_EQ(shown[1].id, 10);
    library.FillSlotEntries(3, shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 8);
    EXPECT_EQ(Text(shown[0].name), "FE.unitlib_nounlock");
    library.FillSlotEntries(6, shown);
    EXPECT_TRUE(shown.empty());

    // A mission of 45 slots lists 40.
    OrderOfBattleLists many;
    for (int32_t i = 0; i < 45; ++i) {
        many["allunitsid"].emplace_back("9");
        many["allunitsnum"].emplace_back("1");
    }
    library.BuildOrderOfBattle(many, 0);
    EXPECT_EQ(library.FixedSlots().size(), 40u);
}

TEST_F(OrderOfBattleTest, TheUnitChoiceOffersEachMatchingUnlockedClassOnceAndTheDuelSettingPicksOneType) {
    // Island capture 1v1: the destroyers (3, 10) for 3, the light cruiser (6) for 6.
    EXPECT_EQ(SortedChoice(0, 0, 0), (std::vector<int32_t>{-1, 3, 6, 10}));
    EXPECT_EQ(SortedChoice(1, 0, 0), (std::vector<int32_t>{-1, 7}));
    // Duel: setting 2 (heavy cruiser) takes 5 alone; setting 1 (light cruiser) matches nothing in
    // the offer, which stays whole; setting 0 the destroyer 3.
    EXPECT_EQ(SortedChoice(0, 4, 2), (std::vector<int32_t>{-1, 5}));
    EXPECT_EQ(SortedChoice(0, 4, 1), (std::vector<int32_t>{-1, 3, 5, 10}));
    EXPECT_EQ(SortedChoice(0, 4, 0), (std::vector<int32_t>{-1, 3, 10}));
    // Escort has no offer in the mission: nothing to choose.
    EXPECT_FALSE(library.HasOrderOfBattleChoice(MissionLists(), 0, 5, 0));
    EXPECT_EQ(library.ChoiceSlots().front().classId, -10);
    EXPECT_TRUE(library.HasOrderOfBattleChoice(MissionLists(), 0, 0, 0));

    // Two offered destroyers add each class once.
    OrderOfBattleLists twice = MissionLists();
    twice["multiunitsidIC2v2"] = Texts({"3", "10"});
    library.BuildOrderOfBattleChoice(twice, 0, 1, 0);
    EXPECT_EQ(library.ChoiceSlots().front().alternatives.size(), 3u);
    std::vector<LibraryEntry> shown;
    library.FillChoiceEntries(shown);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].id, -1);
    EXPECT_EQ(Text(shown[0].name), "FE.unitlib_nounlock");
}

TEST(OrderOfBattleListsTest, AMissionSideKeepsItsListsWithEachTextAtItsPlace) {
    cScriptContext context;
    context.Open(cScriptContext::kMaskBaseTable);
    ASSERT_EQ(context.DoString(R"lua(
MissionTree = { { name = "training", missions = { { name = "m1", sceneFile = "m1.scn",
  allied = { allunitsid = { "3", 5 }, allunitslockhint = { "h.a", {}, "h.c" }, multiunitsidDuel = {} },
  japanese = { changeables = "3" } } } } }
)lua"),
              0);
    GIMissionTree tree;
    tree.Read(context.Globals().Field("MissionTree"));
    ASSERT_EQ(tree.Groups().size(), 1u);
    const sMissionRecord& record = tree.Groups()[0].missions.at(0);
    const auto& allied = record.sides[0].orderOfBattle;
    ASSERT_EQ(allied.count("allunitsid"), 1u);
    EXPECT_EQ(Text(allied.at("allunitsid")[1]), "5");
    // A value that is no text keeps its place as an empty text.
    const auto& hints = allied.at("allunitslockhint");
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(Text(hints[1]), "");
    EXPECT_EQ(Text(hints[2]), "h.c");
    EXPECT_TRUE(allied.at("multiunitsidDuel").empty());
    EXPECT_EQ(allied.count("changeables"), 0u);
    EXPECT_TRUE(record.sides[1].orderOfBattle.empty());
}

TEST_F(OrderOfBattleTest, AChoiceIsTakenAtOnceOutsideAClientAndWithdrawnOnceNoLongerOffered) {
    GameWorld world;
    // The message names the session slot, not the lobby row the player sits on.
    world.SetLocalSlot(2);
    world.SetLocalPosition(5);
    PlayerRecord* record = world.SlotRecord(2);
    ASSERT_NE(record, nullptr);
    library.BuildOrderOfBattleChoice(MissionLists(), 0, 0, 0);
    library.SendOrderOfBattleChoice(10, 3);
    EXPECT_EQ(record->unlockedClass, 10);
    EXPECT_EQ(library.selectedClass, 10);
    EXPECT_EQ(library.choiceValue, 3);
    library.ValidateOrderOfBattleChoice(true);
    EXPECT_EQ(library.selectedClass, 10);

    // The Japanese side offers only its destroyer: the choice goes.
    library.BuildOrderOfBattleChoice(MissionLists(), 1, 0, 0);
    library.ValidateOrderOfBattleChoice(true);
    EXPECT_EQ(library.selectedClass, -1);
    EXPECT_EQ(library.choiceValue, 0);
    EXPECT_EQ(record->unlockedClass, -1);
    library.SendOrderOfBattleChoice(7, 1);
    library.ValidateOrderOfBattleChoice(false);
    EXPECT_EQ(record->unlockedClass, -1);

    // A client's choice goes to the host, which sets the record.
    world.session.SetMode(MMultiPlayer::kModeClient);
    library.SendOrderOfBattleChoice(7, 1);
    EXPECT_EQ(record->unlockedClass, -1);
    EXPECT_EQ(library.selectedClass, 7);
    world.session.SetMode(MMultiPlayer::kModeNone);
}
