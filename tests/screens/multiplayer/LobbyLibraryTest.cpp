// The lobby's ways into the libraries screen, over the demo's layouts with real Lua and the world's
// session joined as a client to a host of the in-process loopback network: the unit choice opens
// only while the map offers the local side a class, with the screen's fields written and
// interface 11 pushed on the multiplayer view; leaving pops back to the lobby; the nose art opens
// on the local side; a settings change rebuilds the page while the screen is on the stack; and the
// chosen class and nose art reach the host's records.
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/ScreenHelpers.h"
#include "screens/frontend/Achievements.h"
#include "screens/frontend/LibraryHost.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/SessionPair.h"
#include "support/StubGameFlow.h"
#include "units/classes/IdReplacementTable.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The destroyer 3, the submarine 12 and the torpedo boat 14 are unlocked; the destroyer 5 stays
// locked.
constexpr const char* kClasses = R"lua(VehicleClass = {
  [3] = { Type = "Destroyer", Unlock = true, Race = 2, Name = "units.destroyer" },
  [5] = { Type = "Destroyer", Unlock = true, UnlockID = "never", Race = 2, Name = "units.other" },
  [12] = { Type = "Submarine", Unlock = true, Race = 1, Name = "units.submarine" },
  [14] = { Type = "TorpedoBoat", Unlock = true, Race = 1, Name = "units.torpedoboat" },
})lua";

constexpr const char* kUnitLib = R"lua(UnitLib = {
  { GroupName = "FE.g1",
    { Name = "units.destroyer", VehicleClass = 3, GUITextureBackGround = "destroyer.dds", Description = { "a1", "a2", "a3" } },
    { Name = "units.other", VehicleClass = 5, GUITextureBackGround = "other.dds", Description = { "b1", "b2", "b3" } },
    { Name = "units.submarine", VehicleClass = 12, GUITextureBackGround = "submarine.dds", Description = { "c1", "c2", "c3" } },
    { Name = "units.torpedoboat", VehicleClass = 14, GUITextureBackGround = "tb.dds", Description = { "d1", "d2", "d3" } } },
})lua";

// Map 1001 offers its sides a class in a duel; map 1002 only in island capture.
constexpr const char* kTree = R"(MissionTree = {}
multiMissionInfos = {
  { id = "1001", name = "mp.a", sceneFile = "universe/scenes/a.scn",
    sides = { { multiunitsidDuel = { "3" } }, { multiunitsidDuel = { "12" } } } },
  { id = "1002", name = "mp.b", sceneFile = "universe/scenes/b.scn",
    sides = { { multiunitsidIC1v1 = { "3" } }, { multiunitsidIC1v1 = { "14" } } } },
})";

// Japanese emblems 1 and 7, an American one between them.
constexpr const char* kNoseArt = "NoseArt = { [1] = { Texture = 'a.dds', IsJapan = 1 }, "
                                 "[2] = { Texture = 'b.dds', IsJapan = 0 }, [7] = { Texture = 'c.dds', IsJapan = 1 } }";

constexpr int32_t kLibraryDuel = 4;

class cScenesFlow : public cStubGameFlow {
public:
    cScenesFlow() {
        scenes[0].uniqueId = 1001;
        scenes[1].uniqueId = 1002;
    }
    int32_t State() const override { return kStateMultiFrontEnd; }
    bool IsSceneViewOpen() const override { return false; }
    int32_t SceneCount() const override { return 2; }
    const WorldParams* SceneParams(int32_t index) const override {
        return index >= 0 && index < 2 ? &scenes[static_cast<size_t>(index)] : nullptr;
    }
    int32_t SelectedScene() const override { return selected; }

    std::array<WorldParams, 2> scenes;
    int32_t selected = 0;
};

class cNoseArtHost : public cLibraryHost {
public:
    bool IsAnyUnlocked(const cString&) const override { return false; }
    int32_t NoseArtChoice(int32_t side) const override { return side != 0 ? japan : allied; }
    int32_t LocalPlayerSide() const override { return g_World ? GIMultiGameLobby::LocalSide() : 0; }
    void SetNoseArtChoice(int32_t side, int32_t id) override { (side != 0 ? japan : allied) = id; }

    int32_t allied = 1;
    int32_t japan = 1;
};

class LobbyLibraryTest : public ::testing::Test {
protected:
    LobbyLibraryTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_Backgrounds", "_MainMenu", "_MissionTree", "FE_tactical",
                                 "FE_tactical_text", "FE_tactical_listbox", "FE_lobby", "FE_lobby_settings"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/unitlib.lua", kUnitLib);
        folder.Write("scripts/datatables/missiontree.lua", kTree);
        folder.Write("universe/scenes/a.scn", "{}\n");
        folder.Write("universe/scenes/b.scn", "{}\n");
        EXPECT_TRUE(game.Open(cScriptContext::kMaskBaseTable));
        EXPECT_EQ(game.DoString(kClasses), 0);
        EXPECT_EQ(game.DoString(kNoseArt), 0);
        SetGameScriptContext(&game);
        GetGuiManager()->Init();
        GetBackgroundsScreen()->Create();

        world.flow = &flow;
        world.currentScene = &flow.scenes[0];
        world.gameMode = kLibraryDuel;
        GIMultiGameLobby::Settings().values[kSettingGameMode] = kLibraryDuel;

        g_MainMenuView = std::make_unique<GVMainMenu>();
        g_MainMenuView->Init();
        Library().SetHost(&libraryHost);
        g_MultiMenuView = std::make_unique<GVMultiMenu>();
        g_MultiMenuView->Activate();
        g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
        g_MultiMenuView->Update(0.0f);
        lobby = std::make_unique<GIMultiGameLobby>();
        lobby->Create();

        // The world's session joins the host and plays the Japanese side (the game gives a seated
        // record its position's side).
        pair = std::make_unique<cSessionPair>();
        pair->host->game.localSlot = 0;
        pair->host->game.localPosition = 0;
        pair->host->game.Seat(0, 0);
        pair->host->game.slots[0].used = true;
        pair->AddClient(world.session, "Client");
        joined = pair->Join();
        if (PlayerRecord* local = ClientGame().LocalPlayerRecord()) local->party = 1;
    }
    ~LobbyLibraryTest() override {
        if (Library().IsShown()) Library().HideNow();
        pair.reset();
        lobby.reset();
        g_MultiMenuView.reset();
        g_MainMenuView.reset();
        world.flow = nullptr;
        world.currentScene = nullptr;
        {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cModelLoadQueue::Instance();
            delete GIMissionTree::Instance();
            delete cIdReplacementTable::Instance();
            delete MMultiGlobals::Instance();
            delete MMultiMenuValues::Instance();
        }
        DestroyDialogBoxScreen();
        DestroyBackgroundsScreen();
        DestroyGuiManager();
        SetGameScriptContext(nullptr);
        game.Close();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }

    static GIAchievements& Library() { return *g_MainMenuView->Achievements(); }
    cTestSessionGame& ClientGame() { return pair->Client().game; }
    PlayerRecord& HostRecordOfClient() { return pair->host->game.slots[static_cast<size_t>(ClientGame().localSlot)]; }
    // One frame of the multiplayer view (its switch to the requested interface) and of the network.
    void Frame() {
        g_MultiMenuView->Update(0.02f);
        pair->Frames(5);
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    cScriptContext game;
    GameWorld world;
    cScenesFlow flow;
    cNoseArtHost libraryHost;
    std::unique_ptr<GIMultiGameLobby> lobby;
    std::unique_ptr<cSessionPair> pair;
    bool joined = false;
};

} // namespace

TEST_F(LobbyLibraryTest, TheUnitChoiceOpensOnTheLocalSideAndItsConfirmedClassReachesTheHost) {
    ASSERT_TRUE(joined);
    ASSERT_GE(ClientGame().localSlot, 1);
    ASSERT_EQ(GIMultiGameLobby::LocalSide(), 1);

    lobby->UpdateUnlockIcon();
    EXPECT_TRUE(lobby->UnitLibraryAvailable());
    // No class chosen yet: the plain state.
    EXPECT_EQ(ClassCast<cGuiIcon>(lobby->Element("lock_Icon"))->GetCurrentState(), 0);

    Library().page = GIAchievements::kPageDifficulty;
    lobby->OpenUnitLibrary();
    EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::INTF_ACHIEVEMENTS);
    ASSERT_NE(Library().mission, nullptr);
    EXPECT_STREQ(Library().mission->name.CStr(), "1001");
    EXPECT_EQ(Library().missionSide, 1);
    EXPECT_TRUE(Library().unitChoiceMode);
    Frame();
    ASSERT_TRUE(Library().IsShown());
    EXPECT_EQ(Library().page, GIAchievements::kPageUnitChoice);
    // No class, then the Japanese submarine.
    ASSERT_EQ(Library().carousel.Count(), 2);
    EXPECT_EQ(Library().carousel.shownEntries[1].id, 12);

    Library().MoveCarousel(false);
    ASSERT_TRUE(Library().ConfirmOrderOfBattleChoice());
    Library().Back();
    EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::INTF_MULTIGAMELOBBY);
    Frame();
    EXPECT_FALSE(Library().IsShown());
    EXPECT_EQ(HostRecordOfClient().unlockedClass, 12);

    // The lobby's icon shows the chosen class's picture.
    lobby->UpdateUnlockIcon();
    auto* lock = ClassCast<cGuiIcon>(lobby->Element("lock_Icon"));
    EXPECT_EQ(lock->GetCurrentState(), 2);
    EXPECT_STREQ(lock->GetState(2)->textureName.CStr(), Library().FindUnitEntry(12)->image.CStr());

    // Map 1002 offers nothing in a duel: the choice is withdrawn and nothing opens.
    flow.selected = 1;
    world.currentScene = &flow.scenes[1];
    lobby->UpdateUnlockIcon();
    EXPECT_FALSE(lobby->UnitLibraryAvailable());
    EXPECT_EQ(lock->GetCurrentState(), 1);
    pair->Frames(5);
    EXPECT_EQ(HostRecordOfClient().unlockedClass, -1);
    lobby->OpenUnitLibrary();
    EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::INTF_MULTIGAMELOBBY);
}

TEST_F(LobbyLibraryTest, TheNoseArtOpensOnTheLocalSideAndItsChoiceReachesTheHost) {
    ASSERT_TRUE(joined);
    lobby->OnDoubleClick(lobby->Element("noseart_FrameBox"));
    EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::INTF_ACHIEVEMENTS);
    EXPECT_EQ(Library().page, GIAchievements::kPageNoseArt);
    EXPECT_EQ(Library().noseArtSide, 1);
    Frame();
    ASSERT_TRUE(Library().IsShown());
    ASSERT_EQ(Library().carousel.Count(), 2);

    Library().MoveCarousel(false);
    Library().ChooseNoseArt();
    EXPECT_EQ(libraryHost.japan, 7);
    EXPECT_EQ(g_MultiMenuView->Top(), GVMultiMenu::INTF_MULTIGAMELOBBY);
    pair->Frames(5);
    EXPECT_EQ(HostRecordOfClient().customisation, (std::array<int32_t, 3>{1, 7, 0}));

    // The lobby's icon shows the side's nose art.
    lobby->UpdateNoseArtIcon();
    EXPECT_STREQ(ClassCast<cGuiIcon>(lobby->Element("noseart_Icon"))->GetState(0)->textureName.CStr(),
                 "models/Textures/noseart/c.dds");
}

TEST_F(LobbyLibraryTest, ASettingsChangeRebuildsTheUnitChoiceOnlyWhileTheScreenIsOnTheStack) {
    ASSERT_TRUE(joined);
    lobby->OpenUnitLibrary();
    Frame();
    ASSERT_EQ(Library().carousel.Count(), 2);

    // The host moves the match to island capture 1v1 on map 1002, which offers the torpedo boat.
    flow.selected = 1;
    world.currentScene = &flow.scenes[1];
    std::array<int32_t, kLobbySettingIds> values = GIMultiGameLobby::Settings().values;
    values[kSettingGameMode] = 0;
    values[kSettingMapSize] = 0;
    GIMultiGameLobby::OnSettingsReceived(values);
    ASSERT_NE(Library().mission, nullptr);
    EXPECT_STREQ(Library().mission->name.CStr(), "1002");
    EXPECT_EQ(Library().page, GIAchievements::kPageUnitChoice);
    ASSERT_EQ(Library().carousel.Count(), 2);
    EXPECT_EQ(Library().carousel.shownEntries[1].id, 14);

    // Back in the lobby the screen is left alone.
    Library().Back();
    Frame();
    const sMissionRecord* shown = Library().mission;
    flow.selected = 0;
    world.currentScene = &flow.scenes[0];
    values[kSettingGameMode] = kLibraryDuel;
    GIMultiGameLobby::OnSettingsReceived(values);
    EXPECT_EQ(Library().mission, shown);
    EXPECT_FALSE(Library().IsShown());
}
