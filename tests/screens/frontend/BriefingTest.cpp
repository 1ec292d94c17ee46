// The briefing screen over its own layouts, the demo's briefing and real Lua: the entries of the
// objectives and the emphasis that follows the highlight, the game mode's group, the objective
// numbers that stop at a gap, a missing layout, the switch "skipBriefings", the loading bar during
// the preloading, and where "BACK" leads in single play and in a session.
#include "screens/frontend/Briefing.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "net/MultiPlayer.h"
#include "screens/Backgrounds.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/ScreenHelpers.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three missions: the demo's briefing, a layout whose primaries skip number 2, and a layout that
// does not exist. The second mission has only a Japanese side.
constexpr const char* kTree = R"(MissionTree = {
  { name = "training", text = "t", missions = {
    { name = "a", sceneFile = "universe/scenes/a.scn", allied = { briefingGuiLayer = "demo01" },
      japanese = { briefingGuiLayer = "other" } },
    { name = "b", sceneFile = "universe/scenes/a.scn", japanese = { briefingGuiLayer = "gap" } },
    { name = "c", sceneFile = "universe/scenes/a.scn", allied = { briefingGuiLayer = "missing" } },
  } },
})";

// Primary objectives 1 and 3 (no 2) and secondary 1, in the island capture's group only.
constexpr const char* kGapLayout = R"(GuiScreen = {
  Island_Capture_Group = {
    BG_01_Group = {},
    ["1_pri_objective_Group"] = { Text = { Font = DefaultFont } },
    ["1_pri_Group"] = {},
    ["3_pri_objective_Group"] = { Text = { Font = DefaultFont } },
    ["3_pri_Group"] = {},
    ["1_sec_objective_Group"] = { Text = { Font = DefaultFont } },
    ["1_sec_Group"] = {},
  },
})";

class BriefingTest : public ::testing::Test {
protected:
    BriefingTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_Backgrounds", "FE_briefing_listbox", "FE_briefing_grid"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        for (const char* name : {"demo01", "IJN05"})
            folder.Write(std::string("interface/briefings/") + name + ".lua",
                         DataLayout(std::string("briefings/") + name));
        folder.Write("interface/briefings/gap.lua", kGapLayout);
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/missiontree.lua", kTree);
        folder.Write("universe/scenes/a.scn", "{}\n");
        GetGuiManager()->Init();
        GetBackgroundsScreen()->Create();
        GetMissionTree();
    }
    ~BriefingTest() override {
        g_SkipBriefings = false;
        world.session.SetMode(MMultiPlayer::kModeNone);
        screen.reset();
        g_MainMenuView.reset();
        g_MultiMenuView.reset();
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete GIMissionTree::Instance();
            delete GILoading::Instance();
        }
        DestroyBackgroundsScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    const sMissionRecord& Record(int32_t n) const {
        return GetMissionTree()->Groups()[0].missions[static_cast<size_t>(n)];
    }

    // Creates the screen, briefs mission n from the side and shows it.
    void Brief(int32_t n, int32_t side = sMissionRecord::kSideAllied) {
        screen->Create();
        screen->SetMission(Record(n), side);
        screen->Show();
    }

    std::vector<std::string> EntryKeys() const {
        std::vector<std::string> keys;
        cGuiListbox* list = screen->ObjectiveList();
        for (int32_t i = 0; list && list->GetItem(i); ++i)
            keys.push_back(ClassCast<cGuiText>(list->GetItem(i))->GetTextKey().CStr());
        return keys;
    }

    static float Opacity(const cGuiElement* element) { return element->GetNode()->GetDissolve(); }
    static bool TextShown(const cGuiElement* group) { return group->FindChild("Text")->IsShown(); }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    std::unique_ptr<GIBriefing> screen = std::make_unique<GIBriefing>();
};

} // namespace

TEST_F(BriefingTest, EachObjectiveGetsAnEntryAndTheHighlightEmphasisesItsTwoGroups) {
    // The demo's first mission: three primary objectives and a secondary one.
    Brief(0);
    EXPECT_EQ(EntryKeys(), (std::vector<std::string>{"PRIMARY OBJECTIVE", "PRIMARY OBJECTIVE", "PRIMARY OBJECTIVE",
                                                     "SECONDARY OBJECTIVE", "BACK"}));
    ASSERT_EQ(screen->ObjectiveGroups().size(), 4u);
    EXPECT_EQ(screen->PrimaryCount(), 3);
    EXPECT_EQ(screen->SecondaryCount(), 1);
    // The first primary is emphasised, the others dimmed with their texts hidden.
    const std::vector<cGuiElement*>& groups = screen->ObjectiveGroups();
    const std::vector<cGuiElement*>& markers = screen->MarkerGroups();
    EXPECT_FLOAT_EQ(Opacity(groups[0]), 1.0f);
    EXPECT_FLOAT_EQ(Opacity(markers[0]), 1.0f);
    EXPECT_TRUE(TextShown(groups[0]));
    for (size_t i : {1u, 2u, 3u}) {
        EXPECT_FLOAT_EQ(Opacity(groups[i]), 0.5f);
        EXPECT_FLOAT_EQ(Opacity(markers[i]), 0.5f);
        EXPECT_FALSE(TextShown(groups[i]));
    }
    // Highlighting the fourth entry emphasises the secondary objective and its marker.
    screen->ObjectiveList()->SelectIndex(3);
    EXPECT_EQ(screen->CurrentObjective(), 3);
    EXPECT_STREQ(groups[3]->GetName().CStr(), "1_sec_objective_Group");
    EXPECT_STREQ(markers[3]->GetName().CStr(), "1_sec_Group");
    EXPECT_FLOAT_EQ(Opacity(groups[3]), 1.0f);
    EXPECT_FLOAT_EQ(Opacity(markers[3]), 1.0f);
    EXPECT_TRUE(TextShown(groups[3]));
    EXPECT_FLOAT_EQ(Opacity(groups[0]), 0.5f);
    EXPECT_FALSE(TextShown(groups[0]));
    // "BACK" emphasises nothing.
    screen->ObjectiveList()->SelectIndex(4);
    EXPECT_EQ(screen->CurrentObjective(), 3);
    EXPECT_TRUE(screen->GridRoot()->IsShown());
    // Hiding forgets the groups and takes the layout down.
    screen->Hide();
    EXPECT_TRUE(screen->ObjectiveGroups().empty());
    EXPECT_FALSE(screen->GridRoot()->IsShown());
    EXPECT_FALSE(screen->Layout(cString("demo01"))->IsShown());
}

TEST_F(BriefingTest, TheGameModeChoosesItsGroupAndSinglePlayShowsTheIslandCapturesGroup) {
    struct Case {
        bool modeFlag;
        int32_t mode;
        const char* group;
    } const cases[] = {{true, 4, "Duel_Group"},           {true, 5, "Escort_Group"},
                       {true, 6, "Siege_Group"},          {true, 7, "Competitive_Group"},
                       {true, 2, "Island_Capture_Group"}, {false, 4, "Island_Capture_Group"}};
    screen->Create();
    screen->SetMission(Record(0), sMissionRecord::kSideAllied);
    for (const Case& c : cases) {
        world.gameModeFlag = c.modeFlag;
        world.gameMode = c.mode;
        screen->Show();
        ASSERT_TRUE(screen->ModeGroup()) << c.mode;
        EXPECT_STREQ(screen->ModeGroup()->GetName().CStr(), c.group) << c.mode;
        for (const char* name :
             {"Duel_Group", "Escort_Group", "Siege_Group", "Competitive_Group", "Island_Capture_Group"})
            EXPECT_EQ(FindBelow(screen->Layout(cString("demo01")), name)->IsShown(), std::string(name) == c.group)
                << c.mode << " " << name;
        screen->Hide();
    }
}

TEST_F(BriefingTest, AGapInTheNumbersEndsThePrimariesAndAMissingLayoutLeavesOnlyBack) {
    // Mission b has only a Japanese side: the layout name comes from it.
    Brief(1, sMissionRecord::kSideJapanese);
    EXPECT_EQ(screen->PrimaryCount(), 1);
    EXPECT_EQ(screen->SecondaryCount(), 1);
    EXPECT_EQ(EntryKeys(), (std::vector<std::string>{"PRIMARY OBJECTIVE", "SECONDARY OBJECTIVE", "BACK"}));
    screen->Hide();
    // Mission c names a layout that does not exist: an empty layout, no groups, only "BACK".
    screen->SetMission(Record(2), sMissionRecord::kSideAllied);
    screen->Show();
    EXPECT_EQ(screen->ModeGroup(), nullptr);
    EXPECT_EQ(EntryKeys(), (std::vector<std::string>{"BACK"}));
    EXPECT_TRUE(screen->GridRoot()->IsShown());
    // A side the record lacks gives no layout name at all.
    screen->Hide();
    screen->SetMission(Record(1), sMissionRecord::kSideAllied);
    screen->Show();
    EXPECT_EQ(EntryKeys(), (std::vector<std::string>{"BACK"}));
}

TEST_F(BriefingTest, ThePreloadRaisesTheLoadingBarAndSkipBriefingsShowsOneLayoutWhole) {
    GILoading* loading = GILoading::GetOrCreate();
    g_SkipBriefings = true;
    screen->Create();
    // Three layouts (demo01, gap, missing; "other" is the second side's): the bar at the last.
    EXPECT_EQ(screen->Layouts().size(), 3u);
    EXPECT_FLOAT_EQ(loading->Fraction(), 0.55f + 0.005f * 2.0f);
    // Every name holds the skip layout, which is shown as a whole: its root is the mode's group,
    // and its objectives stand at its top level.
    screen->SetMission(Record(1), sMissionRecord::kSideJapanese);
    screen->Show();
    EXPECT_EQ(screen->ModeGroup(), screen->Layout(cString("gap")));
    EXPECT_STREQ(screen->Layout(cString("gap"))->GetName().CStr(), "briefings/IJN05");
    EXPECT_EQ(screen->PrimaryCount(), 2);
    EXPECT_EQ(screen->SecondaryCount(), 1);
    // A second Create loads nothing again.
    screen->Create();
    EXPECT_EQ(screen->Layouts().size(), 3u);
}

TEST_F(BriefingTest, BackLeadsToTheMissionTreeInSinglePlayAndBackDownTheMenuStackInASession) {
    g_MainMenuView = std::make_unique<GVMainMenu>();
    g_MultiMenuView = std::make_unique<GVMultiMenu>();
    Brief(0);
    screen->ObjectiveList()->SelectIndex(4);
    screen->OnItemActivated(screen->ObjectiveList()->GetItem(4), screen->ObjectiveList());
    EXPECT_EQ(g_MainMenuView->RequestedInterface(), GVMainMenu::INTF_MISSIONTREE);
    // An objective's entry does nothing.
    g_MainMenuView->RequestInterface(GVMainMenu::INTF_BRIEFING);
    screen->ObjectiveList()->SelectIndex(0);
    screen->OnItemActivated(screen->ObjectiveList()->GetItem(0), screen->ObjectiveList());
    EXPECT_EQ(g_MainMenuView->RequestedInterface(), GVMainMenu::INTF_BRIEFING);
    // In a session the multiplayer menus go back to what they showed before.
    world.session.SetMode(MMultiPlayer::kModeHost);
    g_MultiMenuView->PushRequestInterface(20);
    g_MultiMenuView->PushRequestInterface(GIBriefing::INTF_BRIEFING);
    screen->GoBack();
    EXPECT_EQ(g_MultiMenuView->RequestedInterface(), 20);
    EXPECT_EQ(g_MainMenuView->RequestedInterface(), GVMainMenu::INTF_BRIEFING);
}
