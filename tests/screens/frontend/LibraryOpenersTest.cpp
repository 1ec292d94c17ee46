// The main menu's openers of the libraries screen on the demo's own layouts: the libraries menu's
// five entries (each its page and context), the mission choice (the order of battle of the chosen
// mission from the side it is played on), where leaving the screen returns to (the libraries menu,
// or the mission choice), and the difficulty page's confirm, which starts the chosen mission with
// the picked difficulty.
#include "screens/frontend/Achievements.h"

#include "core/Automation.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "mission/HintSystem.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/frontend/Briefing.h"
#include "screens/frontend/LibraryHost.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/views/LibrariesMenu.h"
#include "screens/views/MainMenuView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/FakeHintHost.h"
#include "support/MainMenuTeardown.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "units/classes/IdReplacementTable.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "both" describes both sides (the American one with a force of two classes) and names three
// tutorials (one the academy does not hold), "japan" only the Japanese side, "none" neither.
constexpr const char* kOpenersTree = R"(MissionTree = {
  { name = "training", text = "t", missions = {
    { name = "both", sceneFile = "universe/scenes/a.scn", tutorials = { 1, 9, "x", 4 },
      allied = { briefingGuiLayer = "la", allunitsid = { "3", "12" }, allunitsnum = { "2", "1" } },
      japanese = { briefingGuiLayer = "lj", allunitsid = { "20" }, allunitsnum = { "4" } } },
    { name = "japan", sceneFile = "universe/scenes/a.scn",
      japanese = { briefingGuiLayer = "lj", allunitsid = { "20", "21" }, allunitsnum = { "4", "2" } } },
    { name = "none", sceneFile = "universe/scenes/a.scn" },
  } },
})";

// Four tutorials in three groups.
constexpr const char* kTutorials = R"(TutorialLib = {
  { GroupName = "g0", { Name = "t1", Index = 1, Movie = "m", Description = "d" },
                      { Name = "t2", Index = 2, Movie = "m", Description = "d" } },
  { GroupName = "g1", { Name = "t3", Index = 3, Movie = "m", Description = "d" } },
  { GroupName = "g2", { Name = "t4", Index = 4, Movie = "m", Description = "d" } },
})";

class cRecordingHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString&) const override { return false; }
    int32_t NoseArtChoice(int32_t) const override { return 1; }
    int32_t LocalPlayerSide() const override { return 0; }
    int32_t Difficulty() const override { return 0; }
    void SetDifficulty(int32_t value) override { difficulties.push_back(value); }
    std::vector<int32_t> difficulties;
};

struct cRecordingLauncher : cMissionLauncher {
    void StartMission(const sMissionRecord& mission) override { started.push_back(mission.name.CStr()); }
    std::vector<std::string> started;
};

constexpr int32_t kAccept = 74;

class LibraryOpenersTest : public ::testing::Test {
protected:
    LibraryOpenersTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_MainMenu", "_LibrariesMenu", "_MissionTree", "_Help", "_Backgrounds",
                                 "FE_tactical", "FE_tactical_text", "FE_tactical_listbox"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/missiontree.lua", kOpenersTree);
        folder.Write("scripts/datatables/tutoriallib.lua", kTutorials);
        folder.Write("universe/scenes/a.scn", "{}\n");
        GetGuiManager()->Init();
        help.Create();
        g_MainMenuView = std::make_unique<GVMainMenu>();
        g_MainMenuView->Init();
        g_MainMenuView->Activate();
        Library().SetHost(&host);
        GetMissionTree()->SetLauncher(&launcher);
    }
    ~LibraryOpenersTest() override {
        GetMissionTree()->SetLauncher(nullptr);
        DestroyMainMenuView();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    static GVMainMenu& Menu() { return *g_MainMenuView; }
    static GIAchievements& Library() { return *g_MainMenuView->Achievements(); }
    static GILibrariesMenu& LibrariesMenu() { return *g_MainMenuView->LibrariesMenu(); }

    // The mission tree's choice of a training mission, played.
    static void ChooseMission(int32_t index) {
        GIMissionTree* tree = GetMissionTree();
        Menu().SelectInterface(GVMainMenu::INTF_MISSIONTREE);
        tree->Open(cString("training"));
        tree->SelectEntry(index);
        ASSERT_TRUE(tree->StartCurrent());
    }
    static std::vector<int32_t> SlotClasses() {
        std::vector<int32_t> classes;
        for (const OrderOfBattleSlot& slot : Library().FixedSlots())
            classes.push_back(slot.classId);
        return classes;
    }
    static std::vector<int32_t> ListedTutorials() {
        std::vector<int32_t> listed;
        for (const LibraryEntry& entry : Library().TutorialEntries())
            if (entry.listed) listed.push_back(entry.id);
        return listed;
    }
    static std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        for (const cGuiElement* item : Library().CurrentList()->GetItemList())
            names.push_back(item->GetName().CStr());
        return names;
    }
    // One update of the screen with the confirm action pressed in it.
    static void ConfirmFrame() {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(kAccept, {-1}, false);
        input->InjectActionPress(kAccept, 1.0f, cString());
        Library().Update(0.02f);
        input->Update(0.0f);
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    GIHelp help;
    cRecordingHost host;
    cRecordingLauncher launcher;
};

} // namespace

TEST_F(LibraryOpenersTest, EachOpenerWritesItsPageAndContextAndLeavingReturnsToWhereItCameFrom) {
    // A mission record the screen may still point to from an earlier mission choice.
    sMissionRecord stale;
    stale.sides[0].present = true;
    stale.sides[0].orderOfBattle = {{"allunitsid", {cString("3")}}, {"allunitsnum", {cString("1")}}};
    const struct {
        int32_t entry;
        int32_t page;
        // Only the units entry forgets the mission (and the multiplayer lobby's unit-choice mode).
        bool forgetsMission;
    } openers[] = {{0, 4, false}, {1, 2, true}, {2, 1, false}, {3, 3, false}, {4, 0, false}};
    for (const auto& opener : openers) {
        Menu().OpenLibrariesMenu();
        ASSERT_TRUE(LibrariesMenu().IsShown());
        EXPECT_FALSE(Menu().Root()->IsShown());
        Library().noseArtSide = 1;
        Library().unitChoiceMode = true;
        if (opener.forgetsMission) {
            Library().mission = &stale;
            Library().missionSide = 0;
        }
        LibrariesMenu().Highlight(opener.entry);
        LibrariesMenu().Choose();
        EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_LIBRARIES) << opener.entry;
        ASSERT_TRUE(Library().IsShown()) << opener.entry;
        EXPECT_FALSE(LibrariesMenu().IsShown()) << opener.entry;
        // Kept, a stale mission would have turned the units page into the lobby's unit choice.
        EXPECT_EQ(Library().page, opener.page) << opener.entry;
        EXPECT_EQ(Library().noseArtSide, GIAchievements::kBothSides) << opener.entry;
        EXPECT_EQ(Library().unitChoiceMode, !opener.forgetsMission) << opener.entry;
        EXPECT_EQ(Library().mission, nullptr) << opener.entry;
        EXPECT_EQ(Library().missionSide, GIAchievements::kNoSide) << opener.entry;

        // Leaving comes back to the libraries menu (start page 11), not to the main list.
        Library().LeaveScreen();
        EXPECT_FALSE(Library().IsShown()) << opener.entry;
        EXPECT_EQ(Menu().startPage, 11) << opener.entry;
        EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MAINMENU) << opener.entry;
        EXPECT_TRUE(LibrariesMenu().IsShown()) << opener.entry;
        EXPECT_FALSE(Menu().Root()->IsShown()) << opener.entry;
    }
    // The menu's own back entry returns to the list.
    LibrariesMenu().Highlight(GILibrariesMenu::kBackEntry);
    LibrariesMenu().Choose();
    EXPECT_FALSE(LibrariesMenu().IsShown());
    EXPECT_TRUE(Menu().Root()->IsShown());
    EXPECT_EQ(Menu().startPage, 0);

    // The mission choice: the order of battle of the chosen mission's record, from its American
    // side; the briefing takes the same side.
    Library().noseArtSide = 1;
    Library().unitChoiceMode = true;
    ChooseMission(0);
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_LIBRARIES);
    ASSERT_NE(Menu().SelectedMission(), nullptr);
    EXPECT_STREQ(Menu().SelectedMission()->name.CStr(), "both");
    EXPECT_EQ(Library().mission, Menu().SelectedMission());
    EXPECT_EQ(Library().page, GIAchievements::kPageOrderOfBattle);
    EXPECT_EQ(Library().missionSide, 0);
    EXPECT_FALSE(Library().unitChoiceMode);
    EXPECT_EQ(Library().noseArtSide, GIAchievements::kBothSides);
    EXPECT_EQ(SlotClasses(), (std::vector<int32_t>{3, 12}));
    EXPECT_STREQ(Menu().Briefing()->Mission().briefingLayout.CStr(), "la");
    EXPECT_TRUE(launcher.started.empty());

    // Leaving it comes back to the mission choice (start page 12): the tree on the chosen mission.
    GetMissionTree()->SelectEntry(0);
    Library().LeaveScreen();
    EXPECT_EQ(Menu().startPage, 12);
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
    EXPECT_TRUE(GetMissionTree()->IsShown());
    EXPECT_EQ(GetMissionTree()->Page(), GIMissionTree::kPageMissions);
    EXPECT_EQ(GetMissionTree()->SelectedMission(), 0);
    EXPECT_FALSE(Library().IsShown());
    EXPECT_FALSE(LibrariesMenu().IsShown());
    // Out of the tree the list comes back.
    GetMissionTree()->Back();
    GetMissionTree()->Back();
    EXPECT_EQ(Menu().startPage, 0);
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MAINMENU);
    EXPECT_TRUE(Menu().Root()->IsShown());
}

TEST_F(LibraryOpenersTest, AMissionIsPlayedFromItsAmericanSideWhenItDescribesOneElseFromItsJapaneseSide) {
    const struct {
        int32_t mission;
        int32_t side;
        std::vector<int32_t> classes;
    } cases[] = {{0, 0, {3, 12}}, {1, 1, {20, 21}}, {2, 1, {}}};
    for (const auto& c : cases) {
        ChooseMission(c.mission);
        EXPECT_EQ(GVMainMenu::MissionSide(*Menu().SelectedMission()), c.side) << c.mission;
        EXPECT_EQ(Library().missionSide, c.side) << c.mission;
        EXPECT_EQ(Library().page, GIAchievements::kPageOrderOfBattle) << c.mission;
        EXPECT_EQ(SlotClasses(), c.classes) << c.mission;
        Library().LeaveScreen();
    }
}

TEST_F(LibraryOpenersTest, TheDifficultyConfirmStartsTheChosenMissionOnceWithThePickedDifficulty) {
    ChooseMission(0);
    // The frame the screen was opened in carries the press that chose the mission: it stays.
    ConfirmFrame();
    EXPECT_EQ(Library().page, GIAchievements::kPageOrderOfBattle);
    ConfirmFrame();
    ASSERT_EQ(Library().page, GIAchievements::kPageDifficulty);
    cGuiListbox* list = Library().DifficultyList();
    ASSERT_EQ(list->GetItemList().size(), 3u);
    // The tree's choice moving on meanwhile does not change the mission that starts.
    GetMissionTree()->SelectEntry(2);

    Library().OnPress(list->GetItem(2));
    Library().Update(0.3f);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(host.difficulties.empty());
    ConfirmFrame();
    Library().Update(0.3f);
    EXPECT_EQ(launcher.started, std::vector<std::string>{"both"});
    EXPECT_EQ(host.difficulties, std::vector<int32_t>{2});
    Library().Update(1.0f);
    EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(LibraryOpenersTest, TheAutomationConfirmsTheOrderOfBattleAndThenTheDifficulty) {
    ChooseMission(1);
    // Each step acts only on its own page.
    Library().AutomationStep(7);
    EXPECT_EQ(Library().page, GIAchievements::kPageOrderOfBattle);
    EXPECT_FLOAT_EQ(Library().startTimer, -1.0f);
    Library().AutomationStep(6);
    ASSERT_EQ(Library().page, GIAchievements::kPageDifficulty);
    Library().AutomationStep(6);
    EXPECT_EQ(Library().page, GIAchievements::kPageDifficulty);
    EXPECT_FLOAT_EQ(Library().startTimer, -1.0f);
    Library().CloseDifficultyPage();
    // The frame the screen came up in takes no input and reports nothing.
    Library().Update(0.02f);

    // An automated run reaches the steps through the pages' reports (its next action due at once).
    cAutomation* automation = GetAutomation();
    automation->mode = cAutomation::kModeLoadTest;
    automation->countdown = 1;
    Library().Update(0.02f);
    ASSERT_EQ(Library().page, GIAchievements::kPageDifficulty);
    automation->countdown = 1;
    Library().Update(0.02f);
    EXPECT_FLOAT_EQ(Library().startTimer, 0.5f);
    automation->mode = cAutomation::kModeOff;
    Library().Update(0.6f);
    EXPECT_EQ(launcher.started, std::vector<std::string>{"japan"});
    // The profile's difficulty (easy) was highlighted and is the one stored.
    EXPECT_EQ(host.difficulties, std::vector<int32_t>{0});
}

TEST_F(LibraryOpenersTest, TheMissionChoicesNavalAcademyListsOnlyTheMissionsTutorials) {
    GIMissionTree* tree = GetMissionTree();
    Menu().SelectInterface(GVMainMenu::INTF_MISSIONTREE);
    tree->Open(cString("training"));
    // A mission without tutorials offers no academy.
    tree->SelectEntry(1);
    EXPECT_EQ(std::string(help.PlaceText(2).CStr()).find("FE.help_academy"), std::string::npos);
    EXPECT_FALSE(tree->OpenAcademy());
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MISSIONTREE);

    tree->SelectEntry(0);
    EXPECT_EQ(tree->CurrentMission()->tutorials, (std::vector<int32_t>{1, 9, 4}));
    // Tab opens it, not Left and Right, which step values elsewhere.
    EXPECT_NE(std::string(help.PlaceText(2).CStr()).find("FE.glyph_tab|. |FE.help_academy"), std::string::npos);
    // The view action on the list asks for it (the frame the list came up in takes no input).
    Library().unitChoiceMode = true;
    Library().noseArtSide = 1;
    tree->Update(0.02f);
    cInputActionMap* input = GetInputManager();
    input->DefineAction(GIMissionTree::kAcademyAction, {-1}, false);
    input->InjectActionPress(GIMissionTree::kAcademyAction, 1.0f, cString());
    tree->Update(0.02f);
    input->Update(0.0f);
    ASSERT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_LIBRARIES);
    EXPECT_EQ(Library().page, GIAchievements::kPageTutorials);
    EXPECT_EQ(Library().mission, Menu().SelectedMission());
    EXPECT_EQ(Library().missionSide, GIAchievements::kNoSide);
    EXPECT_FALSE(Library().unitChoiceMode);
    EXPECT_EQ(Library().noseArtSide, GIAchievements::kBothSides);
    // Only the mission's tutorials, and so only their groups.
    EXPECT_EQ(ListedTutorials(), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"0", "2"}));
    // The group of the last tutorial found is the one shown.
    EXPECT_EQ(Library().CurrentList()->GetSelectedIndex(), 1);
    EXPECT_EQ(Library().currentCategory, 2);
    ASSERT_EQ(Library().carousel.Count(), 1);
    EXPECT_EQ(Library().carousel.shownEntries[0].id, 4);
    EXPECT_TRUE(launcher.started.empty());

    // Leaving returns to the mission choice; the libraries menu's academy lists every tutorial.
    Library().LeaveScreen();
    EXPECT_EQ(Menu().startPage, 12);
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
    Menu().OpenLibrariesMenu();
    LibrariesMenu().Highlight(0);
    LibrariesMenu().Choose();
    EXPECT_EQ(Library().page, GIAchievements::kPageTutorials);
    EXPECT_EQ(ListedTutorials(), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(LibraryOpenersTest, TheMissionChoicesBriefingKeyBriefsTheMissionAndBackReturnsToItsList) {
    GIMissionTree* tree = GetMissionTree();
    Menu().SelectInterface(GVMainMenu::INTF_MISSIONTREE);
    tree->Open(cString("training"));
    // A mission that names no briefing layout offers none.
    tree->SelectEntry(2);
    EXPECT_EQ(std::string(help.PlaceText(2).CStr()).find("FE.help_briefing"), std::string::npos);
    EXPECT_FALSE(tree->OpenBriefing());
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MISSIONTREE);

    // "japan" is played from its Japanese side, so its briefing is that side's layout. B (the
    // briefing action) asks for it; the frame the list came up in takes no input.
    tree->SelectEntry(1);
    EXPECT_NE(std::string(help.PlaceText(2).CStr()).find("FE.glyph_briefing|. |FE.help_briefing"), std::string::npos);
    tree->Update(0.02f);
    cInputActionMap* input = GetInputManager();
    input->DefineAction(GIMissionTree::kBriefingAction, {-1}, false);
    input->InjectActionPress(GIMissionTree::kBriefingAction, 1.0f, cString());
    tree->Update(0.02f);
    input->Update(0.0f);
    ASSERT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_BRIEFING);
    GIBriefing* briefing = Menu().Briefing();
    ASSERT_NE(briefing, nullptr);
    EXPECT_TRUE(briefing->IsShown());
    EXPECT_FALSE(tree->IsShown());
    EXPECT_STREQ(briefing->Mission().name.CStr(), "japan");
    EXPECT_STREQ(briefing->Mission().briefingLayout.CStr(), "lj");
    EXPECT_EQ(GIBackgrounds::Instance()->LoadedSet(), GIBriefing::kBackgroundSet);
    // The briefing names its own keys: the list's arrows and the way back.
    EXPECT_STREQ(help.PlaceText(2).CStr(), "FE.glyph_navigate|. |FE.help_navigate|.   |FE.glyph_back|. |FE.help_back");
    EXPECT_TRUE(launcher.started.empty());

    // Back: the list of missions again, on the same mission, over the front end's own pictures.
    briefing->GoBack();
    Menu().SelectInterface(Menu().RequestedInterface());
    EXPECT_EQ(Menu().ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
    EXPECT_FALSE(briefing->IsShown());
    EXPECT_TRUE(tree->IsListReady());
    ASSERT_NE(tree->CurrentMission(), nullptr);
    EXPECT_STREQ(tree->CurrentMission()->name.CStr(), "japan");
    EXPECT_EQ(GIBackgrounds::Instance()->LoadedSet(), GIBackgrounds::kFrontEndSet);
    EXPECT_TRUE(launcher.started.empty());
}

// The main menu's pages list the hints the profile has seen as it is now: a hint seen since the
// hints were read shows in its group once a page is set up.
TEST_F(LibraryOpenersTest, APageOfTheMainMenuListsTheHintsTheProfileHasSeenNow) {
    folder.Write("scripts/datatables/hintsystemmessages.lua",
                 "HintSystemMessages = { SYSTEM = { Weapon = { { id = 'gun', Title = 'G', "
                 "Description = 'g', Type = 'hints.weapons' } }, Unit = {}, Gameplay = {} }, "
                 "OTHER = { Single = {}, Multi = {} } }\n");
    FakeHintHost profile;
    MHintSystem* hints = GetHintSystem();
    cHintHost* before = hints->Host();
    hints->SetHost(&profile);
    hints->Load();
    ASSERT_NE(hints->Find(cString("gun")), nullptr);
    EXPECT_EQ(hints->KnownHintsByType().count(cString("hints.weapons")), 0u);
    profile.AddSeenHint(cString("gun"));
    Menu().SelectInterface(GVMainMenu::INTF_MAINMENU);
    const auto known = hints->KnownHintsByType();
    hints->SetHost(before);
    ASSERT_EQ(known.count(cString("hints.weapons")), 1u);
    EXPECT_EQ(known.at(cString("hints.weapons")).size(), 1u);
}
