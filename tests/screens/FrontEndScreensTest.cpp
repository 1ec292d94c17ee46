// The front end's screens on the demo's own layouts: the title's blinking line, the main menu's
// list with its entries (Libraries opening the libraries menu and from it the libraries screen), the quit question and
// the automation's entry numbers, the mission tree read from a script table (bad records left out, a missing scene
// greyed), the help line's buttons and the loading screen's bar.
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/frontend/Achievements.h"
#include "screens/views/LibrariesMenu.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/TitleView.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiAnimIcon.h"
#include "gui/core/GuiManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "support/DataLayout.h"
#include "support/DebugLogCapture.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/gui/FontWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Three missions of "training" (the second one's scene is missing), a campaign the load test does
// not know, one without missions and records that are no missions.
constexpr const char* kTree = R"(
MissionTree = {
    { name = "moon", text = "t.moon", missions = { { name = "m1", sceneFile = "universe/scenes/a.scn" } } },
    { name = "training", text = "t.training", missions = {
        { name = "alpha", nameKey = "t.alpha", description = "t.alpha_desc", loadingText = "t.alpha_load",
          picture = "pics/alpha.tga", sceneFile = "universe/scenes/a.scn" },
        { name = "gone", nameKey = "t.gone", sceneFile = "universe/scenes/gone.scn" },
        { name = "notes", sceneFile = "universe/scenes/notes.txt" },
        { nameKey = "t.nameless", sceneFile = "universe/scenes/a.scn" },
        { name = "gamma", nameKey = "t.gamma", sceneFile = "universe/scenes/c.scn" },
    } },
    { name = "usa", text = "t.usa", missions = {} },
    { name = "japan", text = "t.japan", missions = { 7, { name = "kaga", sceneFile = "universe/scenes/c.scn" } } },
}
)";

struct cRecordingLauncher : cMissionLauncher {
    void StartMission(const sMissionRecord& mission) override { started.push_back(mission.name.CStr()); }
    std::vector<std::string> started;
};

// The layouts' font "Main" with every glyph 12 reference pixels wide, the demo's layouts, the test
// tree and its scene files.
class FrontEndScreensTest : public ::testing::Test {
protected:
    FrontEndScreensTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_DialogueBox", "_DialogueFarBlackPlane", "_MainMenu", "_LibrariesMenu",
                                 "_MissionTree", "_Help", "_Backgrounds", "_Title", "_Loading"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/missiontree.lua", kTree);
        folder.Write("universe/scenes/a.scn", "{}\n");
        folder.Write("universe/scenes/c.scn", "{}\n");
        GetGuiManager()->Init();
        texts.SetEntry("FE.glyph_select", u"[Enter]");
        texts.SetEntry("FE.glyph_navigate", u"[Arrows]");
        texts.SetEntry("FE.help_select", u"Select");
        texts.SetEntry("FE.help_navigate", u"Choose");
        help.Create();
    }
    ~FrontEndScreensTest() override {
        g_MainMenuView.reset();
        g_TitleView.reset();
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete GIMissionTree::Instance();
            delete GILoading::Instance();
        }
        DestroyBackgroundsScreen();
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    // The input reads the action as newly pressed until the next input update.
    static void Press(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
    }
    static void Release() { GetInputManager()->Update(0.0f); }
    // One frame of the view with the action pressed in it.
    static void Frame(GVMainMenu& menu, int32_t action) {
        Press(action);
        menu.Update(0.02f);
        if (GIMissionTree* tree = GIMissionTree::Instance()) tree->Update(0.02f);
        Release();
    }

    GVMainMenu& OpenMenu() {
        g_MainMenuView = std::make_unique<GVMainMenu>();
        g_MainMenuView->Init();
        g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
        g_MainMenuView->Activate();
        // The frame that shows the list takes no input.
        g_MainMenuView->Update(0.02f);
        return *g_MainMenuView;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GIHelp help;
};

constexpr int32_t kUp = 70;
constexpr int32_t kDown = 71;
constexpr int32_t kAccept = 74;
constexpr int32_t kBack = 75;

// The red channel tells the three colours of an entry apart: 0.75 normal, 1 highlighted, 0.38
// greyed (0.55 greyed and highlighted).
float Red(const cGuiText* text) {
    return text->GetColor().x;
}

} // namespace

TEST_F(FrontEndScreensTest, TheMainMenuWalksItsSixEntriesAndLibrariesOpensTheLibrariesMenu) {
    GVMainMenu& menu = OpenMenu();
    ASSERT_NE(menu.Root(), nullptr);
    EXPECT_TRUE(menu.Root()->IsShown());
    const char* keys[] = {"FE.main_campaign",  "FE.main_multiplayer", "FE.main_options",
                          "FE.main_libraries", "FE.main_rewards",     "FE.main_quit"};
    for (int32_t entry = 0; entry < GVMainMenu::kEntryCount; ++entry) {
        ASSERT_NE(menu.EntryText(entry), nullptr) << entry;
        EXPECT_STREQ(menu.EntryText(entry)->GetTextKey().CStr(), keys[entry]);
        EXPECT_TRUE(menu.IsAvailable(entry)) << entry;
    }
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kCampaign)), 1.0f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kOptions)), 0.75f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kLibraries)), 0.75f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kQuit)), 0.75f);
    EXPECT_TRUE(help.IsShown());
    EXPECT_STREQ(help.Text().CStr(), "");

    // Down onto "Multiplayer", "Options" and "Libraries", each highlighted in turn.
    Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kMultiplayer);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kMultiplayer)), 1.0f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kCampaign)), 0.75f);
    Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kOptions);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kOptions)), 1.0f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kMultiplayer)), 0.75f);
    EXPECT_STREQ(help.Text().CStr(), "");
    Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kLibraries);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kLibraries)), 1.0f);
    EXPECT_FLOAT_EQ(Red(menu.EntryText(GVMainMenu::kOptions)), 0.75f);
    EXPECT_STREQ(help.Text().CStr(), "");
    // Choosing it shows the libraries menu in place of the list (start page 11); its second entry
    // opens the libraries screen on the units page, the main menu's interface brings the libraries
    // menu back and hides the screen, and back returns to the list.
    Frame(menu, kAccept);
    GILibrariesMenu& libraries = *menu.LibrariesMenu();
    EXPECT_TRUE(libraries.IsShown());
    EXPECT_FALSE(menu.Root()->IsShown());
    EXPECT_EQ(menu.startPage, 11);
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE.main_libraries");
    ASSERT_NE(libraries.EntryText(1), nullptr);
    EXPECT_STREQ(libraries.EntryText(1)->GetTextKey().CStr(), "FE.libraries_units");
    // The frame after the menu came up carries the press that opened it.
    Frame(menu, kDown);
    EXPECT_EQ(libraries.Selected(), 0);
    EXPECT_FLOAT_EQ(Red(libraries.EntryText(0)), 1.0f);
    Frame(menu, kDown);
    EXPECT_EQ(libraries.Selected(), 1);
    EXPECT_FLOAT_EQ(Red(libraries.EntryText(0)), 0.75f);
    EXPECT_FLOAT_EQ(Red(libraries.EntryText(1)), 1.0f);
    Frame(menu, kAccept);
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_LIBRARIES);
    ASSERT_NE(menu.Achievements(), nullptr);
    EXPECT_TRUE(menu.Achievements()->IsShown());
    EXPECT_EQ(menu.Achievements()->page, GIAchievements::kPageUnits);
    EXPECT_FALSE(libraries.IsShown());
    menu.SelectInterface(GVMainMenu::INTF_MAINMENU);
    EXPECT_FALSE(menu.Achievements()->IsShown());
    EXPECT_TRUE(libraries.IsShown());
    EXPECT_FALSE(menu.Root()->IsShown());
    Frame(menu, kBack);
    Frame(menu, kBack);
    EXPECT_FALSE(libraries.IsShown());
    EXPECT_TRUE(menu.Root()->IsShown());
    EXPECT_EQ(menu.startPage, 0);
    EXPECT_STREQ(GIBackgrounds::Instance()->Title().CStr(), "FE.main_title");
    EXPECT_EQ(menu.Selected(), GVMainMenu::kLibraries);

    // The list stops at its ends.
    for (int i = 0; i < 6; ++i)
        Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kQuit);
    EXPECT_STREQ(help.Text().CStr(), "");
    Frame(menu, kUp);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kRewards);
    for (int i = 0; i < 7; ++i)
        Frame(menu, kUp);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kCampaign);

    // Enter on "Campaign" opens the mission tree at its campaigns; the list goes.
    Frame(menu, kAccept);
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
    EXPECT_FALSE(menu.Root()->IsShown());
    GIMissionTree* tree = GIMissionTree::Instance();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->IsShown());
    EXPECT_EQ(tree->Page(), GIMissionTree::kPageGroups);
    // Escape on the campaigns goes back to the list, which does not take that press as its own.
    Frame(menu, kBack);
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_MAINMENU);
    EXPECT_TRUE(menu.Root()->IsShown());
    EXPECT_FALSE(tree->IsShown());
    EXPECT_EQ(GIDialogBox::Instance() ? GIDialogBox::Instance()->Current() : nullptr, nullptr);
}

TEST_F(FrontEndScreensTest, QuitAsksThroughTheDialogBoxFromTheEntryEscapeOrTheMouse) {
    GVMainMenu& menu = OpenMenu();
    // Escape on the list asks; the answer "no" leaves the menu as it was, and the frame the box
    // closed in is not the list's.
    Frame(menu, kBack);
    GIDialogBox* box = GIDialogBox::Instance();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->Current(), nullptr);
    EXPECT_STREQ(box->Current()->key.CStr(), "FE_pc.main_quit_confirm");
    EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kYesNo);
    // While the box is up the list takes no input.
    Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kCampaign);
    box->Answer(GIDialogBox::kAnswerNo);
    Frame(menu, kDown);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kCampaign);
    EXPECT_EQ(box->Current(), nullptr);

    // The mouse: hovering highlights, a click chooses.
    menu.OnHoverChanged(menu.EntryText(GVMainMenu::kLibraries), true);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kLibraries);
    menu.OnPress(menu.EntryText(GVMainMenu::kQuit));
    ASSERT_NE(box->Current(), nullptr);
    EXPECT_STREQ(box->Current()->key.CStr(), "FE_pc.main_quit_confirm");
    box->Answer(GIDialogBox::kAnswerNo);
    menu.OnPress(menu.EntryText(GVMainMenu::kCampaign));
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
}

TEST_F(FrontEndScreensTest, TheAutomationsEntryNumbersNameCampaignsTheMultiplayerMenuAndLeaving) {
    GVMainMenu& menu = OpenMenu();
    EXPECT_TRUE(menu.IsListReady());
    struct sCase {
        int32_t automationEntry;
        int32_t entry;
        const char* campaign;
    };
    const sCase cases[] = {
        {0, GVMainMenu::kCampaign, "japan"}, {1, GVMainMenu::kCampaign, "usa"}, {4, GVMainMenu::kCampaign, "training"},
        {5, GVMainMenu::kMultiplayer, ""},   {6, GVMainMenu::kQuit, ""},
    };
    for (const sCase& c : cases) {
        menu.SelectEntry(c.automationEntry);
        EXPECT_EQ(menu.Selected(), c.entry) << c.automationEntry;
        EXPECT_STREQ(menu.PendingCampaign().CStr(), c.campaign) << c.automationEntry;
        EXPECT_EQ(menu.CurrentEntry(), c.automationEntry);
    }
    // The add-on campaigns have no entry: the selection stays.
    menu.SelectEntry(2);
    EXPECT_EQ(menu.Selected(), GVMainMenu::kQuit);
    // Moving by hand forgets the campaign: "Campaign" is then no campaign of the automation's.
    menu.SelectEntry(4);
    Frame(menu, kDown);
    Frame(menu, kUp);
    EXPECT_EQ(menu.CurrentEntry(), -1);

    // Entry 4 activated opens the training missions; the tree's steps choose the second one that
    // can start (the missing one is passed over by its number: it cannot start), whose order of
    // battle comes first; the main menu then starts it.
    cRecordingLauncher launcher;
    GIMissionTree* tree = GetMissionTree();
    tree->SetLauncher(&launcher);
    menu.SelectEntry(4);
    menu.ActivateEntry();
    EXPECT_EQ(tree->Page(), GIMissionTree::kPageMissions);
    EXPECT_TRUE(tree->IsListReady());
    EXPECT_FALSE(menu.IsListReady());
    tree->SelectEntry(2);
    EXPECT_EQ(tree->CurrentEntry(), 2);
    tree->ActivateEntry();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_LIBRARIES);
    EXPECT_EQ(menu.Achievements()->page, GIAchievements::kPageOrderOfBattle);
    EXPECT_TRUE(menu.StartSelectedMission());
    EXPECT_EQ(launcher.started, std::vector<std::string>{"gamma"});
    // Leaving the order of battle returns to the mission choice; the back step returns to the
    // campaigns, the open step to the list's campaign, leave asks.
    menu.Achievements()->LeaveScreen();
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_MISSIONTREE);
    menu.AutomationStep(6);
    EXPECT_EQ(tree->Page(), GIMissionTree::kPageGroups);
    menu.AutomationStep(6);
    EXPECT_EQ(menu.ShownInterface(), GVMainMenu::INTF_MAINMENU);
    menu.LeaveStep();
    ASSERT_NE(GIDialogBox::Instance()->Current(), nullptr);
    EXPECT_STREQ(GIDialogBox::Instance()->Current()->key.CStr(), "FE_pc.main_quit_confirm");
}

TEST_F(FrontEndScreensTest, TheTreeListsOnlyKnownCampaignsWithMissionsAndOnlyRecordsWithAScene) {
    cDebugLogCapture log;
    GIMissionTree tree;
    tree.Load("scripts/datatables/missiontree.lua");
    ASSERT_EQ(tree.Groups().size(), 2u);
    EXPECT_STREQ(tree.Groups()[0].name.CStr(), "training");
    EXPECT_STREQ(tree.Groups()[1].name.CStr(), "japan");
    const auto& missions = tree.Groups()[0].missions;
    ASSERT_EQ(missions.size(), 3u);
    EXPECT_STREQ(missions[0].name.CStr(), "alpha");
    EXPECT_STREQ(missions[0].nameKey.CStr(), "t.alpha");
    EXPECT_STREQ(missions[0].descriptionKey.CStr(), "t.alpha_desc");
    EXPECT_STREQ(missions[0].loadingTextKey.CStr(), "t.alpha_load");
    EXPECT_STREQ(missions[0].picture.CStr(), "pics/alpha.tga");
    EXPECT_STREQ(missions[0].sceneFile.CStr(), "universe/scenes/a.scn");
    EXPECT_TRUE(missions[0].sceneExists);
    EXPECT_STREQ(missions[1].name.CStr(), "gone");
    EXPECT_FALSE(missions[1].sceneExists);
    EXPECT_STREQ(missions[2].name.CStr(), "gamma");
    EXPECT_TRUE(missions[2].sceneExists);
    ASSERT_EQ(tree.Groups()[1].missions.size(), 1u);
    EXPECT_TRUE(log.Has("GIMissionTree: campaign 1 \"moon\" is not one of training, usa, japan: left out"));
    EXPECT_TRUE(log.Has("GIMissionTree: campaign usa holds no missions: left out"));
    EXPECT_TRUE(log.Has("GIMissionTree: mission 3 of training has no name or no .scn scene file: left out"));
    EXPECT_TRUE(log.Has("GIMissionTree: mission 4 of training has no name or no .scn scene file: left out"));
    EXPECT_TRUE(log.Has("GIMissionTree: the scene file universe/scenes/gone.scn of mission gone is missing"));
    EXPECT_TRUE(log.Has("GIMissionTree: mission 1 of japan is no table: left out"));

    // A file that is not there, or holds no table, gives an empty tree, and nothing starts.
    folder.Write("scripts/broken.lua", "MissionTree = 3 + {}");
    for (const char* file : {"scripts/none.lua", "scripts/broken.lua"}) {
        GIMissionTree empty;
        empty.Load(file);
        EXPECT_TRUE(empty.Groups().empty()) << file;
        empty.Open(cString("training"));
        empty.Accept();
        EXPECT_FALSE(empty.StartCurrent());
    }
}

TEST_F(FrontEndScreensTest, AMissingSceneIsListedGreyedAndStartingItOnlySaysWhy) {
    cDebugLogCapture log;
    cRecordingLauncher launcher;
    GIMissionTree& tree = *GIMissionTree::GetOrCreate();
    tree.Load("scripts/datatables/missiontree.lua");
    tree.Create();
    tree.SetLauncher(&launcher);
    tree.Open(cString());
    ASSERT_NE(tree.RowText(0), nullptr);
    EXPECT_STREQ(tree.RowText(0)->GetTextKey().CStr(), "t.training");
    EXPECT_STREQ(tree.RowText(1)->GetTextKey().CStr(), "t.japan");
    EXPECT_FALSE(tree.RowText(2)->IsShown());

    // Enter opens the campaign; the first mission is highlighted and shows its texts.
    tree.Update(0.02f); // the frame it was shown in carries the press that opened it
    Press(kAccept);
    tree.Update(0.02f);
    Release();
    EXPECT_EQ(tree.Page(), GIMissionTree::kPageMissions);
    EXPECT_STREQ(tree.RowText(0)->GetTextKey().CStr(), "t.alpha");
    EXPECT_STREQ(tree.RowText(1)->GetTextKey().CStr(), "t.gone");
    EXPECT_STREQ(tree.RowText(2)->GetTextKey().CStr(), "t.gamma");
    EXPECT_FLOAT_EQ(Red(tree.RowText(0)), 1.0f);
    EXPECT_FLOAT_EQ(Red(tree.RowText(1)), 0.38f);
    EXPECT_FLOAT_EQ(Red(tree.RowText(2)), 0.75f);
    EXPECT_FALSE(tree.ReasonText()->IsShown());

    // Down onto the missing one: still greyed, with the reason beside it and in the help line.
    Press(kDown);
    tree.Update(0.02f);
    Release();
    EXPECT_EQ(tree.SelectedMission(), 1);
    EXPECT_FLOAT_EQ(Red(tree.RowText(1)), 0.38f);
    EXPECT_FLOAT_EQ(Red(tree.RowText(0)), 0.75f);
    EXPECT_TRUE(tree.ReasonText()->IsShown());
    EXPECT_STREQ(tree.ReasonText()->GetTextKey().CStr(), "FE.mission_scene_missing");
    EXPECT_STREQ(help.Text().CStr(), "FE.mission_scene_missing");
    // Starting it starts nothing and says why.
    Press(kAccept);
    tree.Update(0.02f);
    Release();
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(log.Has("GIMissionTree: gone not started: the scene file universe/scenes/gone.scn is missing"));
    EXPECT_TRUE(tree.IsShown());

    // A click on the third row starts it.
    tree.OnPress(tree.RowText(2));
    EXPECT_EQ(launcher.started, std::vector<std::string>{"gamma"});
    EXPECT_STREQ(help.Text().CStr(), "");

    // The choice outlives a new reading of the tree; Escape goes back to the campaigns, then out.
    tree.Load("scripts/datatables/missiontree.lua");
    EXPECT_EQ(tree.SelectedGroup(), 0);
    EXPECT_EQ(tree.SelectedMission(), 2);
    bool left = false;
    tree.SetBackHandler([&left] { left = true; });
    Press(kBack);
    tree.Update(0.02f);
    Release();
    EXPECT_EQ(tree.Page(), GIMissionTree::kPageGroups);
    EXPECT_FALSE(left);
    Press(kBack);
    tree.Update(0.02f);
    Release();
    EXPECT_TRUE(left);
    EXPECT_FALSE(tree.IsShown());
    tree.SetBackHandler(nullptr);
}

TEST_F(FrontEndScreensTest, TheHelpLineJoinsTheButtonsOfEachPlaceWithTheirGlyphs) {
    // -94 is the signed code of glyph 162; a place outside 0 to 2 counts as the right.
    help.SetButtons({{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
                      {-94, cString("FE.help_select"), 7},
                      {GIHelp::kGlyphBack, cString("FE.help_back"), 0},
                      {0, cString("FE.help_middle"), 1},
                      {}}});
    EXPECT_STREQ(help.PlaceText(2).CStr(),
                 "FE.glyph_navigate|. |FE.help_navigate|.   |FE.glyph_select|. |FE.help_select");
    EXPECT_STREQ(help.PlaceText(0).CStr(), "FE.glyph_back|. |FE.help_back");
    EXPECT_STREQ(help.PlaceText(1).CStr(), "FE.help_middle");
    ASSERT_NE(help.Root(), nullptr);
    auto* right = ClassCast<cGuiText>(help.Root()->FindChild("Right_Text"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetWideText(), u"[Arrows] Choose   [Enter] Select");
    EXPECT_STREQ(GIHelp::GlyphKey(170), "");
    help.SetInGameStyle(true);
    EXPECT_TRUE(help.IsInGameStyle());
}

// A click on a button's name acts as that button. The right place is 403 reference pixels wide and
// right-aligned; its glyphs are 12 pixels wide and its spaces 9: "[Arrows] Choose" (14 glyphs and
// a space, 177 pixels) from 34 to 211, the gap of three spaces to 238, then "[Enter] Select" to 403.
TEST_F(FrontEndScreensTest, AClickOnAHelpButtonsNamePressesItsActionAndTheGapsPressNothing) {
    texts.SetEntry("FE.glyph_back", u"[Esc]");
    texts.SetEntry("FE.help_back", u"Back");
    help.SetButtons({{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
                      {GIHelp::kGlyphSelect, cString("FE.help_select"), 2},
                      {GIHelp::kGlyphBack, cString("FE.help_back"), 0},
                      {},
                      {}}});
    const std::vector<std::pair<float, int32_t>> cases = {
        {30.0f, 0}, {35.0f, GIHelp::kGlyphNavigate}, {210.0f, GIHelp::kGlyphNavigate}, {225.0f, 0},
        {239.0f, GIHelp::kGlyphSelect}, {402.0f, GIHelp::kGlyphSelect}, {405.0f, 0}};
    for (const auto& [x, glyph] : cases)
        EXPECT_EQ(help.GlyphAt(2, x), glyph) << x;
    EXPECT_EQ(help.GlyphAt(0, 5.0f), GIHelp::kGlyphBack);
    EXPECT_EQ(help.GlyphAt(1, 5.0f), 0);

    auto* right = ClassCast<cGuiText>(help.Root()->FindChild("Right_Text"));
    ASSERT_NE(right, nullptr);
    cInputActionMap* input = GetInputManager();
    sGuiMouseState& mouse = GetGuiManager()->MouseState();
    mouse.x = right->GetCorner().x + 100.0f / 960.0f;
    help.OnPress(right);
    EXPECT_FALSE(input->IsInputHacked(GIHelp::GlyphAction(GIHelp::kGlyphSelect)));
    mouse.x = right->GetCorner().x + 300.0f / 960.0f;
    help.OnPress(right);
    EXPECT_TRUE(input->IsInputHacked(74));
    EXPECT_EQ(GIHelp::GlyphAction(GIHelp::kGlyphBack), 75);
    EXPECT_EQ(GIHelp::GlyphAction(GIHelp::kGlyphNavigate), -1);
}

TEST_F(FrontEndScreensTest, TheLoadingBarFillsEachSectionsStretchAndNeverGoesBack) {
    GILoading& loading = *GetLoadingScreen();
    int32_t draws = 0;
    static int32_t* counter = nullptr;
    counter = &draws;
    loading.SetDrawHook([] { ++*counter; });
    loading.ShowMode("loading_screen_scene");
    EXPECT_TRUE(IsLoadingScreenShown());
    struct sCase {
        int32_t step;
        float fraction;
        float bar;
    };
    // The scene file 0.35-0.55, the entities 0.55-0.8, the precache 0.8-0.9, the messages
    // 0.9-0.98; a step count without a stretch and a step behind the bar leave it.
    const sCase cases[] = {
        {2, 0.0f, 0.35f},
        {2, 0.5f, 0.45f},
        {7, 0.9f, 0.45f},
        {3, 0.0f, 0.55f},
        {3, 1.0f / 3.0f, 0.55f + 0.25f / 3.0f},
        {2, 0.9f, 0.55f + 0.25f / 3.0f},
        {1, 0.5f, 0.85f},
        {4, 1.0f, 0.98f},
        {4, 2.0f, 0.98f},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(loading.ProgressStep(c.step, c.fraction), c.step);
        EXPECT_NEAR(loading.Fraction(), c.bar, 1e-5f) << c.step << " " << c.fraction;
    }
    loading.Progress(std::nanf(""));
    EXPECT_NEAR(loading.Fraction(), 0.98f, 1e-5f);
    // The first move drew a frame at once (later ones wait for the redraw interval).
    EXPECT_GE(draws, 1);
    EXPECT_EQ(loading.FramesDrawn(), draws);
    // A new showing starts empty with the mission's text.
    loading.SetMissionData(cString("t.alpha_load"), -1);
    loading.ShowMode("loading_screen_scene");
    EXPECT_FLOAT_EQ(loading.Fraction(), 0.0f);
    loading.SetDrawHook(nullptr);
    loading.Hide();
    EXPECT_FALSE(IsLoadingScreenShown());
}

TEST_F(FrontEndScreensTest, TheTitlesPromptBlinksOverTheFrontEndPicture) {
    GVTitle title;
    title.Init();
    ASSERT_NE(title.Root(), nullptr);
    EXPECT_TRUE(title.Root()->IsShown());
    EXPECT_TRUE(GetBackgroundsScreen()->IsShown());
    EXPECT_TRUE(GetBackgroundsScreen()->IsPictureShown());
    EXPECT_FALSE(GetBackgroundsScreen()->IsFrameShown());
    cGuiElement* prompt = title.Root()->FindChild("PressAnyKey_Text");
    ASSERT_NE(prompt, nullptr);
    // Shown for 0.8 s of every 1.2 s.
    const struct {
        float step;
        bool shown;
    } steps[] = {{0.5f, true}, {0.29f, true}, {0.02f, false}, {0.38f, false}, {0.02f, true}, {1.2f, true}};
    for (const auto& s : steps) {
        title.Update(s.step);
        EXPECT_EQ(title.IsPromptShown(), s.shown) << s.step;
        EXPECT_EQ(prompt->IsShown(), s.shown) << s.step;
    }
    // The signal lamp under the prompt is a flip-book of four frames, three a second.
    cGuiElement* lamp = title.Root()->FindChild("SignalLamp_AnimIcon");
    ASSERT_NE(lamp, nullptr);
    ASSERT_EQ(lamp->GetKind(), kGuiAnimIcon);
    EXPECT_EQ(static_cast<cGuiAnimIcon*>(lamp)->GetStateCount(), 4);
    EXPECT_FLOAT_EQ(static_cast<cGuiAnimIcon*>(lamp)->GetFPS(), 3.0f);
    EXPECT_TRUE(lamp->IsShown());
}

TEST(FrontEndTextsTest, ThePromptAndTheMenuAreInEnglishAndInGerman) {
    const auto fileOf = [](const std::string& name) {
        std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/lockit/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    cScriptFolder folder;
    for (const char* name : {"english.lan", "english.lanx", "german.lan", "german.lanx"})
        folder.Write(std::string("lockit/") + name, fileOf(name));
    const struct {
        const char* language;
        const char* key;
        std::u16string text;
    } cases[] = {
        {"english", "FE.title_press_any_key", u"Press any key"},
        {"german", "FE.title_press_any_key", u"Beliebige Taste dr\u00fccken"},
        {"english", "FE.main_campaign", u"Campaign"},
        {"german", "FE.main_campaign", u"Kampagne"},
        {"german", "FE.mission_scene_missing", u"Die Szenendatei der Mission fehlt"},
    };
    for (const auto& c : cases) {
        cLocText texts;
        texts.SetLanguage(cString(c.language));
        texts.Load(true);
        std::u16string text;
        texts.GetText(text, cString(c.key));
        EXPECT_EQ(text, c.text) << c.language << " " << c.key;
    }
}

TEST_F(FrontEndScreensTest, EachLoadingShowsTheNextOfTheMapsHintsAndNoneHidesTheLine) {
    GILoading& loading = *GetLoadingScreen();
    loading.SetMissionData(cString("t.load"), 1, {cString("h.one"), cString("h.two")});
    const auto hintLine = [&]() -> const cGuiText* {
        return loading.Root() ? ClassCast<cGuiText>(loading.Root()->FindChild("Hint_Text")) : nullptr;
    };
    for (const char* expected : {"h.one", "h.two", "h.one"}) {
        loading.ShowMode("loading_screen_scene");
        EXPECT_STREQ(loading.ShownHint().CStr(), expected);
        ASSERT_NE(hintLine(), nullptr);
        EXPECT_STREQ(hintLine()->GetTextKey().CStr(), expected);
        loading.Hide();
    }
    loading.SetMissionData(cString("t.load"), 1);
    loading.ShowMode("loading_screen_scene");
    EXPECT_STREQ(loading.ShownHint().CStr(), "");
    EXPECT_FALSE(hintLine()->IsVisibleAsRead() && hintLine()->IsShown());
}
