// The libraries screen on the demo's own layouts with real Lua: the units page's list and cards,
// the carousel's moves and the arrows at its ends, the remembered entry of the list entry last
// moved in, the 3-D view and the two backs that leave it and then the screen, the achievement
// groups and the secret text, the nose-art side filter and choice, the difficulty page that
// starts the mission once, and the order of battle's rows with the class its carousel replaces.
#include "screens/frontend/Achievements.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/ShaderParameterTable.h"
#include "render/Texture.h"
#include "screens/Backgrounds.h"
#include "screens/MissionTree.h"
#include "screens/ScreenHelpers.h"
#include "screens/frontend/LibraryHost.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/frontend/UnitViewer.h"
#include "screens/views/MainMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "units/classes/IdReplacementTable.h"
#include "script/ScriptValue.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/texture/TextureWriter.h"
#include "world/GameWorld.h"

#include "media/InputActionMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two unit groups: three units, then one.
constexpr const char* kUnitLib = R"lua(UnitLib = {
  { GroupName = "FE.g1",
    { Name = "units.a", VehicleClass = 3, GUITextureBackGround = "a.dds", Description = { "a1", "a2", "a3" } },
    { Name = "units.b", VehicleClass = 4, GUITextureBackGround = "b.dds", Description = { "b1", "b2", "b3", "b4" } },
    { Name = "units.c", VehicleClass = 5, Description = { "c1", "c2", "c3" } } },
  { GroupName = "FE.g2",
    { Name = "units.d", VehicleClass = 6, GUITextureBackGround = "d.dds", Description = { "d1", "d2", "d3" } } },
})lua";

constexpr const char* kLibraryTree = R"(MissionTree = {
  { name = "training", text = "t", missions = {
    { name = "a", sceneFile = "universe/scenes/a.scn", allied = { briefingGuiLayer = "demo01" } },
  } },
})";

class cFakeHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString&) const override { return false; }
    int32_t NoseArtChoice(int32_t side) const override { return side != 0 ? japan : allied; }
    int32_t LocalPlayerSide() const override { return 0; }
    int32_t AchievementCount(const cString& name) const override { return name.EqualsNoCase("SA_found") ? 1 : 0; }
    void SetNoseArtChoice(int32_t side, int32_t id) override { (side != 0 ? japan : allied) = id; }
    int32_t Difficulty() const override { return difficulty; }
    void SetDifficulty(int32_t value) override { difficulties.push_back(value); }

    int32_t allied = 1;
    int32_t japan = 1;
    int32_t difficulty = 2;
    std::vector<int32_t> difficulties;
};

class LibraryScreenTest : public ::testing::Test {
protected:
    LibraryScreenTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_Backgrounds", "FE_tactical", "FE_tactical_text", "FE_tactical_listbox"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/unitlib.lua", kUnitLib);
        folder.Write("scripts/datatables/missiontree.lua", kLibraryTree);
        folder.Write("universe/scenes/a.scn", "{}\n");
        GetGuiManager()->Init();
        GetBackgroundsScreen()->Create();
        GetMissionTree();
        screen->SetHost(&host);
        screen->Create();
    }
    ~LibraryScreenTest() override {
        if (screen->IsShown()) screen->HideNow();
        screen.reset();
        g_MainMenuView.reset();
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cModelLoadQueue::Instance();
            delete GIMissionTree::Instance();
            delete cIdReplacementTable::Instance();
        }
        DestroyBackgroundsScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    void Open(int32_t page, int32_t noseArtSide = GIAchievements::kBothSides) {
        screen->page = page;
        screen->noseArtSide = noseArtSide;
        screen->Show();
    }

    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (const cGuiElement* item : screen->CurrentList()->GetItemList())
            names.push_back(std::string(item->GetName().CStr()) + "=" +
                            ClassCast<cGuiText>(FindBelow(item, "MenuItem_Text"))->GetTextKey().CStr());
        return names;
    }
    std::vector<bool> CardsShown() const {
        std::vector<bool> shown;
        for (const cGuiElement* card : screen->Cards())
            shown.push_back(card && card->IsShown());
        return shown;
    }
    std::string Content() const { return screen->ContentText()->GetTextKey().CStr(); }
    int32_t ArrowState(bool right) const { return screen->SideArrow(right)->GetCurrentState(); }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    cFakeHost host;
    std::unique_ptr<GIAchievements> screen = std::make_unique<GIAchievements>();
};

} // namespace

TEST_F(LibraryScreenTest, TheUnitsPageListsItsGroupsAndTheCarouselStopsAtBothEnds) {
    Open(GIAchievements::kPageUnits);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"0=FE.g1", "1=FE.g2", "2=", "3=", "4="}));
    ASSERT_EQ(screen->carousel.Count(), 3);
    // At the first of three entries: the centre and right cards, the left arrow disabled.
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(ArrowState(false), 3);
    EXPECT_EQ(ArrowState(true), 0);
    EXPECT_EQ(Content(), "UNITS.A|. |####|a3|. |####|");
    EXPECT_EQ(screen->ViewedClass(), 3);

    screen->MoveCarousel(false);
    screen->MoveCarousel(false);
    screen->MoveCarousel(false);
    EXPECT_EQ(screen->carousel.carouselTarget, 2);
    EXPECT_EQ(screen->rowChoice[0], 2);
    EXPECT_EQ(ArrowState(true), 3);
    EXPECT_EQ(Content(), "UNITS.C|. |####|c3|. |####|");
    // The slide reaches the last entry: the left and centre cards.
    for (int32_t frame = 0; frame < 200; ++frame)
        screen->AnimateCarousel(0.05f);
    EXPECT_EQ(screen->carousel.CentredIndex(), 1);
    screen->carousel.carouselPosition = 2.0f;
    screen->RefreshCards();
    EXPECT_EQ(CardsShown(), (std::vector<bool>{true, true, false}));
    screen->MoveCarousel(true);
    EXPECT_EQ(screen->carousel.carouselTarget, 1);

    // A group of one entry: the centre card only, both arrows disabled; the group moved in last
    // keeps its entry when chosen again.
    screen->CurrentList()->SelectIndex(1);
    EXPECT_EQ(screen->currentCategory, 1);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(ArrowState(false), 3);
    EXPECT_EQ(ArrowState(true), 3);
    EXPECT_EQ(Content(), "UNITS.D|. |####|d3|. |####|");
    screen->CurrentList()->SelectIndex(0);
    EXPECT_EQ(screen->carousel.carouselTarget, 1);
    EXPECT_FLOAT_EQ(screen->carousel.carouselPosition, 1.003f);
}

TEST_F(LibraryScreenTest, TheThreeDViewShowsTheTargetUnitAndTwoBacksLeaveItAndThenTheScreen) {
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MainMenuView->Activate();
    g_MainMenuView->SelectInterface(GVMainMenu::INTF_LIBRARIES);
    screen->page = GIAchievements::kPageUnits;
    screen->Show();
    screen->MoveCarousel(false);
    screen->ToggleView();
    EXPECT_EQ(screen->ViewMode(), 1);
    EXPECT_EQ(screen->ViewedClass(), 4);
    EXPECT_EQ(screen->Viewer().ShownClassId(), 4);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(screen->Group("units_Group")->IsShown());

    screen->Back();
    EXPECT_EQ(screen->ViewMode(), 0);
    // The cards come back as the carousel stands: still at its first entry, sliding to the second.
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(g_MainMenuView->startPage, 0);

    // The second back goes to the main menu, whose switch hides the screen it holds (this one is
    // the test's own, hidden here).
    screen->Back();
    EXPECT_EQ(g_MainMenuView->ShownInterface(), GVMainMenu::INTF_MAINMENU);
    EXPECT_EQ(g_MainMenuView->startPage, 11);
    screen->Hide();
    // Hiding lets the unit go and takes the cards down.
    EXPECT_EQ(screen->ViewedClass(), cUnitViewer::kNoClass);
    EXPECT_EQ(screen->Cards()[1], nullptr);
}

// The view key (Tab on the keyboard, action 80) switches the units page to its 3-D view and back
// without a controller too: the button help offers it there. A page without a 3-D view ignores it.
TEST_F(LibraryScreenTest, TheViewKeySwitchesTheThreeDViewOnTheKeyboardToo) {
    const auto press = [this](int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        screen->Update(0.02f);
        input->Update(0.0f);
    };
    Open(GIAchievements::kPageUnits);
    screen->Update(0.02f); // the frame of the press that opened the screen
    press(80);
    EXPECT_EQ(screen->ViewMode(), 1);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, false, false}));
    press(80);
    EXPECT_EQ(screen->ViewMode(), 0);
    EXPECT_TRUE(screen->Cards()[1]->IsShown());
    screen->HideNow();

    Open(GIAchievements::kPagePowerUps);
    screen->Update(0.02f);
    press(80);
    EXPECT_EQ(screen->ViewMode(), 0);
}

// Pointer events. A disabled side arrow (state 3) neither moves the carousel nor takes the pressed
// look; an enabled one moves it and shows pressed (2), then on release 0 with the pointer away and
// hovered 1. A text whose first character is a button glyph works as that button: 167 (the view
// glyph) switches to the 3-D view, 163 (back) leaves it; it shows alpha 1 when pressed, 0.5 while
// hovered. Activating a list entry brings the slide to 0.0021 short of its target.
TEST_F(LibraryScreenTest, ArrowsAndGlyphTextsAnswerThePointerAndActivatingEndsTheSlide) {
    Open(GIAchievements::kPageUnits);
    cGuiIcon* left = screen->SideArrow(false);
    cGuiIcon* right = screen->SideArrow(true);
    ASSERT_EQ(left->GetCurrentState(), 3);
    screen->OnPress(left);
    EXPECT_EQ(screen->carousel.carouselTarget, 0);
    EXPECT_EQ(left->GetCurrentState(), 3);
    screen->OnRelease(left);
    EXPECT_EQ(left->GetCurrentState(), 3);

    screen->OnPress(right);
    EXPECT_EQ(screen->carousel.carouselTarget, 1);
    EXPECT_EQ(right->GetCurrentState(), 2);
    screen->OnRelease(right);
    EXPECT_EQ(right->GetCurrentState(), 0);
    screen->OnHoverChanged(right, true);
    EXPECT_EQ(right->GetCurrentState(), 1);
    screen->OnHoverChanged(right, false);
    EXPECT_EQ(right->GetCurrentState(), 0);
    // An arrow that shows disabled is not pressed, whatever the carousel could still do.
    SetFrame(left, 3);
    screen->OnPress(left);
    EXPECT_EQ(screen->carousel.carouselTarget, 1);
    EXPECT_EQ(left->GetCurrentState(), 3);

    // The slide from the first entry (position 0.003) toward the second ends 0.0021 short of it.
    const float before = screen->carousel.carouselPosition;
    ASSERT_LT(before, 1.0f);
    screen->OnListActivate(screen->CurrentList()->GetItem(0), screen->CurrentList());
    EXPECT_FLOAT_EQ(screen->carousel.carouselPosition, 1.0f - 0.0021f);
    // From beyond the target it stops 0.0021 past it.
    screen->carousel.carouselPosition = 1.5f;
    screen->OnListActivate(screen->CurrentList()->GetItem(0), screen->CurrentList());
    EXPECT_FLOAT_EQ(screen->carousel.carouselPosition, 1.0f + 0.0021f);

    cGuiText* text = screen->ContentText();
    text->SetAlpha(0.25f);
    text->SetWideText(std::u16string(1, char16_t{167}) + u" 3-D view");
    screen->OnPress(text);
    EXPECT_EQ(screen->ViewMode(), 1);
    EXPECT_FLOAT_EQ(text->GetColor().w, 1.0f);
    screen->OnHoverChanged(text, true);
    EXPECT_FLOAT_EQ(text->GetColor().w, 0.5f);
    screen->OnHoverChanged(text, false);
    EXPECT_FLOAT_EQ(text->GetColor().w, 1.0f);
    // Another glyph (the navigate one) does nothing; the back glyph leaves the 3-D view only.
    text->SetWideText(std::u16string(1, char16_t{179}) + u" navigate");
    screen->OnPress(text);
    EXPECT_EQ(screen->ViewMode(), 1);
    text->SetWideText(std::u16string(1, char16_t{163}) + u" back");
    screen->OnPress(text);
    EXPECT_EQ(screen->ViewMode(), 0);
    EXPECT_TRUE(screen->IsShown());
}

TEST_F(LibraryScreenTest, AchievementsGroupByTheirNamesAndALockedSecretHidesItsDescription) {
    screen->ReadAchievementEntries({{cString("RANK_1"), cString("r.tga")},
                                    {cString("ca_usa"), cString()},
                                    {cString("MA_x"), cString()},
                                    {cString("AO_y"), cString()},
                                    {cString("RUA_z"), cString()},
                                    {cString("GA_g"), cString()},
                                    {cString("SA_hidden"), cString()},
                                    {cString("SA_found"), cString()},
                                    {cString("other"), cString()},
                                    {cString("Baward"), cString()}});
    const LibraryEntryList& entries = screen->AchievementEntries();
    const int32_t groups[] = {0, 1, 2, 2, 3, 4, 5, 5, 6, 7};
    ASSERT_EQ(entries.size(), std::size(groups));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].group, groups[i]) << entries[i].name.CStr();
        EXPECT_EQ(entries[i].listed, groups[i] != 7) << entries[i].name.CStr();
    }
    EXPECT_EQ(std::string(entries[0].icon.CStr()), "r.tga");

    Open(GIAchievements::kPageAchievements);
    EXPECT_EQ(ListNames().size(), 6u);
    screen->CurrentList()->SelectIndex(5);
    ASSERT_EQ(screen->carousel.Count(), 2);
    EXPECT_TRUE(screen->carousel.shownEntries[0].locked);
    EXPECT_FALSE(screen->carousel.shownEntries[1].locked);
    EXPECT_EQ(Content(), "FE.achievement_secret_desc");
    screen->MoveCarousel(false);
    EXPECT_EQ(Content(), "SA_FOUND|. |####|");
}

// A group without entries shows no card, text or arrows, not those of the group highlighted before.
TEST_F(LibraryScreenTest, AnAchievementGroupWithoutEntriesShowsNoCard) {
    screen->ReadAchievementEntries({{cString("RANK_1"), cString()}, {cString("RANK_2"), cString()}});
    Open(GIAchievements::kPageAchievements);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Content(), "RANK_1|. |####|");
    screen->CurrentList()->SelectIndex(1);
    EXPECT_EQ(screen->carousel.Count(), 0);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Content(), "");
    EXPECT_FALSE(screen->SideArrow(false)->IsShown());
    EXPECT_FALSE(screen->SideArrow(true)->IsShown());
    // Back on a group with entries, its cards and arrows come back.
    screen->CurrentList()->SelectIndex(0);
    EXPECT_EQ(CardsShown(), (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(screen->SideArrow(true)->IsShown());
}

TEST_F(LibraryScreenTest, TheNoseArtPageListsTheAskedSideAndTheChoiceGoesToTheProfile) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseTable));
    ASSERT_EQ(context.DoString("NoseArt = { [1] = { Texture = 'e.dds', IsJapan = 0 }, "
                               "[2] = { Texture = 't.dds', IsJapan = 1 }, [3] = { Texture = 's.dds', IsJapan = 0 } }"),
              0);
    screen->ReadNoseArtLibrary(context.Globals().Field("NoseArt"));
    context.Close();
    Open(GIAchievements::kPageNoseArt, 1);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"1=FE.taclib_noseart_japanese"}));
    EXPECT_FALSE(FindBelow(screen->Root(0), "INFO_box_Group")->IsShown());
    screen->Hide();

    // Both sides; the American emblems are 1 and 3, and the profile's 3 is the one shown first.
    host.allied = 3;
    Open(GIAchievements::kPageNoseArt);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"0=FE.taclib_noseart_us", "1=FE.taclib_noseart_japanese"}));
    ASSERT_EQ(screen->carousel.Count(), 2);
    EXPECT_EQ(screen->carousel.carouselTarget, 1);
    EXPECT_FLOAT_EQ(screen->carousel.carouselPosition, 1.004f);
    screen->MoveCarousel(true);
    screen->ChooseNoseArt();
    EXPECT_EQ(host.allied, 1);
    EXPECT_EQ(host.japan, 1);
}

TEST_F(LibraryScreenTest, TheDifficultyPageStartsTheMissionOnceAndBackRestoresTheOrderOfBattle) {
    Open(GIAchievements::kPageUnits);
    screen->page = GIAchievements::kPageOrderOfBattle;
    screen->ShowDifficultyPage();
    cGuiListbox* list = screen->DifficultyList();
    ASSERT_EQ(list->GetItemList().size(), 3u);
    EXPECT_EQ(std::string(ClassCast<cGuiText>(list->GetItem(0))->GetTextKey().CStr()), "FE.easy");
    EXPECT_EQ(std::string(ClassCast<cGuiText>(list->GetItem(2))->GetTextKey().CStr()), "FE.hard");
    // The profile's difficulty is highlighted.
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    EXPECT_FALSE(screen->CurrentList()->IsShown());

    // Two presses within half a second start the mission once, with the pressed difficulty.
    screen->OnPress(list->GetItem(0));
    screen->OnPress(list->GetItem(1));
    EXPECT_FLOAT_EQ(screen->startTimer, 0.5f);
    screen->Update(0.3f);
    EXPECT_TRUE(host.difficulties.empty());
    screen->Update(0.3f);
    EXPECT_EQ(host.difficulties, (std::vector<int32_t>{0}));
    EXPECT_FLOAT_EQ(screen->startTimer, -1.0f);

    screen->CloseDifficultyPage();
    EXPECT_EQ(screen->page, GIAchievements::kPageOrderOfBattle);
    EXPECT_FALSE(list->IsShown());
    EXPECT_TRUE(screen->CurrentList()->IsShown());
}

// Escape on the difficulty page goes back to the order of battle with its rows; hidden (the main
// menu shown again), the screen left on the difficulty page takes neither Enter nor Escape: it used
// to take the main menu's Enter and start the mission without the mission list.
TEST_F(LibraryScreenTest, TheDifficultyPagesEscapeGoesBackAndTheHiddenPageTakesNoKeys) {
    Open(GIAchievements::kPageUnits);
    screen->page = GIAchievements::kPageOrderOfBattle;
    screen->ShowDifficultyPage();
    const auto press = [this](int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        screen->Update(0.02f);
        input->Update(0.0f);
    };
    screen->Update(0.02f); // the frame of the press that opened the screen
    press(75);
    EXPECT_EQ(screen->page, GIAchievements::kPageOrderOfBattle);
    EXPECT_TRUE(screen->CurrentList()->IsShown());
    EXPECT_FALSE(screen->DifficultyList()->IsShown());

    screen->ShowDifficultyPage();
    screen->HideNow();
    press(74);
    EXPECT_FLOAT_EQ(screen->startTimer, -1.0f) << "no start from a hidden page";
    press(75);
    EXPECT_EQ(screen->page, GIAchievements::kPageDifficulty) << "the hidden page stays as it was";
    screen->Update(1.0f);
    EXPECT_TRUE(host.difficulties.empty());
}

namespace {

// Destroyers 3 and 4 (4 behind "B"), cruisers 5 (behind "A") and 6 (not unlockable).
constexpr const char* kClasses = R"lua(VehicleClass = {
  [3] = { Type = "Destroyer", Unlock = true, Race = 2, Name = "c3" },
  [4] = { Type = "Destroyer", Unlock = true, UnlockID = "B", Race = 2, Name = "c4" },
  [5] = { Type = "Cruiser", Unlock = true, UnlockID = "A", Race = 2, Name = "c5" },
  [6] = { Type = "Cruiser", Unlock = false, Race = 2, Name = "c6" },
})lua";

class cUnlockingHost : public cFakeHost {
public:
    bool IsAnyUnlocked(const cString& names) const override { return names.EqualsNoCase("B"); }
};

} // namespace

TEST_F(LibraryScreenTest, TheOrderOfBattleListsItsThreeGroupsAndItsCarouselReplacesTheRowsClass) {
    cScriptContext game;
    ASSERT_TRUE(game.Open(cScriptContext::kMaskBaseTable));
    ASSERT_EQ(game.DoString(kClasses), 0);
    SetGameScriptContext(&game);
    cUnlockingHost unlocking;
    screen->SetHost(&unlocking);
    cIdReplacementTable& replacements = *GetIdReplacementTable();
    sMissionRecord record;
    auto texts = [](std::initializer_list<const char*> list) { return std::vector<cString>(list.begin(), list.end()); };
    record.sides[0].orderOfBattle = {{"allunitsid", texts({"3", "6"})},
                                     {"allunitsnum", texts({"2", "1"})},
                                     {"changeables", texts({"3"})},
                                     {"allunitslockid", texts({"5", "A", "4", "B", "9", "C"})},
                                     {"allunitslocknum", texts({"1", "3", "1"})}};
    screen->page = GIAchievements::kPageOrderOfBattle;
    screen->mission = &record;
    screen->missionSide = 0;
    screen->Show();

    // The fixed class, the changeable one, then the unlocked and the two locked unlockables.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"1=c6", "0=c3", "2=c4", "3=c5", "4="}));
    const std::vector<cGuiElement*>& rows = screen->CurrentList()->GetItemList();
    // Both gaps stay once every row is in (the fixed row, the changeable one, the bonus rows), and
    // each heading stands between the last row before it and its group's first row.
    const float pitch = rows[4]->GetAbsolutePosition().y - rows[3]->GetAbsolutePosition().y;
    EXPECT_GT(rows[1]->GetAbsolutePosition().y - rows[0]->GetAbsolutePosition().y, pitch + 0.04f);
    EXPECT_GT(rows[2]->GetAbsolutePosition().y - rows[1]->GetAbsolutePosition().y, pitch + 0.04f);
    for (const char* name : {"Changeable_Text", "Bonus_Text"}) {
        const cGuiElement* heading = nullptr;
        for (int32_t n = 0; n < 3 && !heading; ++n)
            heading = FindBelow(screen->Root(n), name);
        ASSERT_NE(heading, nullptr) << name;
        const size_t first = std::string(name) == "Changeable_Text" ? 1 : 2;
        const float top = heading->GetAbsolutePosition().y;
        EXPECT_LT(top, rows[first]->GetAbsolutePosition().y) << name;
        const auto* before = ClassCast<cGuiText>(FindBelow(rows[first - 1], "MenuItem_Text"));
        ASSERT_NE(before, nullptr);
        EXPECT_GT(top, before->GetAbsolutePosition().y + before->GetTextHeight()) << name << " over the row before";
    }
    const char* counts[] = {"x1", "x2", "x3", "", ""};
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(std::string(ClassCast<cGuiText>(FindBelow(rows[r], "NumUnits_Text"))->GetTextKey().CStr()), counts[r])
            << r;
        EXPECT_EQ(rows[r]->IsDisabled(), r >= 3) << r;
    }
    for (const char* heading : {"Fixed_Text", "Changeable_Text", "Bonus_Text"})
        EXPECT_TRUE(FindBelow(screen->Root(2), heading)->IsShown()) << heading;
    EXPECT_EQ(screen->FindRowOfSlot(0), 1);
    EXPECT_EQ(screen->FindRowOfSlot(4), 4);

    // The changeable row offers its own destroyer, then the unlocked one; moving on replaces it.
    screen->CurrentList()->SelectIndex(screen->FindRowOfSlot(0));
    ASSERT_EQ(screen->carousel.Count(), 2);
    EXPECT_EQ(screen->carousel.shownEntries[1].id, 4);
    screen->MoveCarousel(false);
    EXPECT_EQ(replacements.Forward(3), 4);
    EXPECT_EQ(replacements.Reverse(4), 3);
    EXPECT_EQ(std::string(ClassCast<cGuiText>(FindBelow(rows[1], "MenuItem_Text"))->GetTextKey().CStr()), "|.* |c4");
    EXPECT_EQ(screen->rowChoice[0], 1);

    // The difficulty page and back: every replacement and remembered choice is undone.
    screen->ShowDifficultyPage();
    screen->CloseDifficultyPage();
    EXPECT_EQ(replacements.Forward(3), 3);
    EXPECT_EQ(screen->rowChoice[0], 0);
    screen->HideNow();
    SetGameScriptContext(nullptr);
    game.Close();
}

// The screen's viewer has no world: made, it maps every texture substitution to white and the
// shader definitions take their textures again through the new names.
TEST_F(LibraryScreenTest, MakingTheScreenTurnsEveryTextureSubstitutionWhite) {
    folder.Write("shaderfx/hull.shfx", "-- shader\n");
    const auto tga = texturewriter::TgaBytes(texturewriter::MakePattern("checker", 2, 2));
    folder.Write("white.tga", std::string(tga.begin(), tga.end()));
    cShaderParameterTable* table = cShaderParameterTable::Instance();
    ASSERT_NE(table, nullptr);
    table->SetString(cString("CausticsTextureSource"), cString("caustics_day.tga"));
    cRefPtr<cShaderDefinition> hull;
    hull.Attach(cRenderer::Instance()->GetShader(cString("shaderfx/hull.mshd")));
    ASSERT_NE(hull.Get(), nullptr);
    hull->SetTextureName(0, cString("CausticsTextureSource"));
    EXPECT_EQ(hull->GetTextureCount(), 0);
    GIAchievements another;
    EXPECT_STREQ(table->GetString(cString("CausticsTextureSource")).CStr(), "white.tga");
    ASSERT_EQ(hull->GetTextureCount(), 1);
    ASSERT_NE(hull->GetTexture(0), nullptr);
    EXPECT_STREQ(hull->GetTexture(0)->GetName().CStr(), "white.tga");
}
