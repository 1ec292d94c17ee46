// The game object end to end: the application starts with the null backends and "fixfps" (every
// frame 0.05 s), and the tests drive its frames, presses and requests.
#include "app/Game.h"

#include "app/FrameCapture.h"
#include "app/GameMissionLauncher.h"
#include "app/SkeletonAppTessmark.h"
#include "core/Profiler.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/folders/UserFolders.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Renderer.h"
#include "render/ShaderParameterTable.h"
#include "screens/DialogBox.h"
#include "screens/Fmv.h"
#include "screens/Loading.h"
#include "screens/views/InGameView.h"
#include "screens/views/LogoPlayer.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/OptionsView.h"
#include "screens/views/TitleView.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"
#include "support/DebugLogCapture.h"
#include "support/InputDriver.h"
#include "support/TempFolder.h"
#include "units/classes/IdReplacementTable.h"
#include "world/update/WorldClock.h"

#include "script/ContentManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        savedFolder = cwd;
        free(cwd);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        platform::InstallWindowSystem(std::make_unique<platform::cNullWindowSystem>());
        platform::UseFakePerformanceCounter(1000000, 0);
        g_QuitRequested = false;
        cFrameCapture::Get().Reset();
    }
    void TearDown() override {
        app.reset();
        DestroySingletons();
        platform::ShutdownWindowSystem();
        platform::UseRealPerformanceCounter();
        cFrameCapture::Get().Reset();
        g_QuitRequested = false;
        EXPECT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // Starts the application with "cachedload fixfps" and the given switches.
    void Start(const std::string& switches) {
        ASSERT_NE(app->Init(0, cString(("cachedload fixfps " + switches).c_str())), nullptr);
        ASSERT_NE(g_Game, nullptr);
    }
    void Frame() {
        platform::AdvanceFakePerformanceCounter(12345);
        cWin32Window::Get()->Frame();
    }
    // The space bar goes down for one frame and up in the next.
    void PressKey() {
        input.HoldKey(kSpace, true);
        Frame();
        input.HoldKey(kSpace, false);
        Frame();
    }
    // To the front end (state 5) without logos and title.
    void StartAtFrontEnd(const std::string& switches = "") {
        Start("skipLogos skipTitle " + switches);
        Frame();
        ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    }
    // From the front end to a loaded scene and on into the game with a press.
    void StartInGame() {
        StartAtFrontEnd();
        QueueMissionStart();
        Frame();
        ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
        PressKey();
        ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
    }
    // The states traced since the capture began.
    static std::vector<int32_t> States() {
        std::vector<int32_t> states;
        const std::string prefix = "GGame::state ";
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.rfind(prefix, 0) == 0) states.push_back(std::atoi(line.c_str() + prefix.size()));
        return states;
    }

    cTempFolder folder;
    std::string savedFolder;
    static constexpr int32_t kSpace = 57;
    // Declared before the application, so that its devices go first.
    cInputDriver input;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};

} // namespace

TEST_F(GameTest, LogosThenTitleThenAPressLoadsTheFrontEnd) {
    cDebugLogCapture log;
    Start("");
    EXPECT_EQ(g_Game->State(), GGame::kStateLogos);
    // No logo movies in this folder: the first frame ends the logos and sets up the title.
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    input.HoldKey(kSpace, true);
    Frame();
    EXPECT_EQ(States(), (std::vector<int32_t>{1, 2, 4, 3, 5}));
    ASSERT_NE(g_MainMenuView, nullptr);
    EXPECT_TRUE(g_MainMenuView->IsActive());
    EXPECT_EQ(g_TitleView, nullptr);
    EXPECT_FALSE(GetLoadingScreen()->IsShown());
}

TEST_F(GameTest, TheTitleTakesOnlyANewPress) {
    Start("");
    input.HoldKey(kSpace, true); // held from before the title
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateTitle);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    input.HoldKey(kSpace, false);
    Frame();
    input.HoldKey(kSpace, true);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
}

TEST_F(GameTest, FramesThreeQuitQuitsOnTheSixthFrameOfTheFrontEnd) {
    // Frame 1 loads the front end and reads the commands; frames 2 to 5 count 3, 2, 1, 0; frame 6
    // quits.
    StartAtFrontEnd("frames 3 quit");
    for (int frame = 2; frame <= 5; ++frame) {
        Frame();
        EXPECT_FALSE(g_QuitRequested) << frame;
        EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    }
    Frame();
    EXPECT_TRUE(g_QuitRequested);
    EXPECT_TRUE(cWin32Window::Get()->quitRequested);
    EXPECT_TRUE(g_Game->AutomationCommands().Empty());
}

namespace {

struct sQueueCase {
    const char* name;
    std::vector<int32_t> requests;
    int32_t frames;
    int32_t state;
    std::vector<int32_t> left;
    bool quit;
};

void PrintTo(const sQueueCase& c, std::ostream* out) {
    *out << c.name;
}

class GameRequestTest : public GameTest, public ::testing::WithParamInterface<sQueueCase> {};

} // namespace

TEST_P(GameRequestTest, RequestQueuesLeadToTheirState) {
    const sQueueCase& c = GetParam();
    StartAtFrontEnd();
    for (int32_t request : c.requests)
        g_Game->RequestState(request);
    for (int32_t i = 0; i < c.frames; ++i)
        Frame();
    EXPECT_EQ(g_Game->State(), c.state);
    EXPECT_EQ(std::vector<int32_t>(g_Game->StateRequests().begin(), g_Game->StateRequests().end()), c.left);
    EXPECT_EQ(g_QuitRequested.load(), c.quit);
    if (c.state == GGame::kStateFrontEnd) {
        ASSERT_NE(g_MainMenuView, nullptr);
        EXPECT_TRUE(g_MainMenuView->IsActive());
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, GameRequestTest,
                         ::testing::Values(sQueueCase{"MainMenuOffThenLoad", {6, 10}, 1, 12, {}, false},
                                           sQueueCase{"QuitLeavesTheRest", {19, 4}, 1, 19, {4}, true},
                                           sQueueCase{"TerminateWithoutAScene", {16}, 1, 5, {}, false},
                                           sQueueCase{"InGameStopsTheFrame", {13, 4}, 1, 13, {4}, false},
                                           sQueueCase{"TheNextFrameTakesTheRest", {13, 4}, 2, 5, {}, false},
                                           sQueueCase{"OptionsAndBack", {6, 20, 22, 4}, 1, 5, {}, false},
                                           sQueueCase{"MultiplayerMenu", {6, 7}, 1, 8, {}, false}),
                         [](const ::testing::TestParamInfo<sQueueCase>& c) { return std::string(c.param.name); });

TEST_F(GameTest, ASceneLoadsStartsOnAPressAndEndsInTheFrontEnd) {
    StartAtFrontEnd();
    QueueMissionStart();
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    ASSERT_NE(g_InGameView, nullptr);
    EXPECT_EQ(g_MainMenuView, nullptr);
    EXPECT_TRUE(g_Game->paused);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    input.HoldKey(kSpace, true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
    EXPECT_FALSE(g_Game->paused);
    ASSERT_NE(g_Game->LocalPlayerRecord(), nullptr);
    EXPECT_EQ(g_Game->LocalPlayerRecord()->count, 1);
    // The world set-up wrote the scene's water tracer colour (none given: 0) for the shaders, where
    // a name never written reads (1, 1, 1, 1).
    float tracer[4] = {};
    ASSERT_NE(cShaderParameterTable::Instance(), nullptr);
    cShaderParameterTable::Instance()->GetVec4(cString("WaterTracerColor"), tracer);
    EXPECT_EQ(std::vector<float>(tracer, tracer + 4), (std::vector<float>{0, 0, 0, 0}));

    // The termination queues the front end's loading, which the same frame takes.
    cDebugLogCapture log;
    g_Game->EndScene(false);
    Frame();
    // The scene's end logs what the textures hold.
    const auto& lines = cDebugLogCapture::Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("PostScnTermTextures: ", 0) == 0 && line.find(" textures, ") != std::string::npos &&
               line.find(" KiB") != std::string::npos;
    }));
    EXPECT_EQ(States(), (std::vector<int32_t>{16, 4, 3, 5}));
    EXPECT_EQ(g_InGameView, nullptr);
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    EXPECT_TRUE(g_MainMenuView->IsActive());
    EXPECT_EQ(g_ReturnToMainMenu, 1);
    // A game without a session tells the online session manager that it ended.
    EXPECT_EQ(CSessionManager::Instance()->SinglePlayerGamesEnded(), 1);
}

// A mission chosen in the mission tree starts as every front-end start does: the main menu steps
// aside (6), then the scene loads (10); a second choice in the same frame starts nothing.
TEST_F(GameTest, TheMissionTreesStartLeavesTheMainMenuThenLoads) {
    StartAtFrontEnd();
    sMissionRecord mission;
    mission.name = cString("demo01");
    mission.sceneFile = cString("demo01.scn");
    cGameMissionLauncher launcher;
    launcher.StartMission(mission);
    const auto& requests = g_Game->StateRequests();
    EXPECT_EQ(std::vector<int32_t>(requests.begin(), requests.end()),
              (std::vector<int32_t>{GGame::kStateLeaveMainMenu, GGame::kStateLoadScene}));
    launcher.StartMission(mission);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(GameTest, APauseRequestPausesTheRunningGame) {
    StartInGame();
    ASSERT_NE(g_InGameView, nullptr);
    ASSERT_FALSE(g_Game->paused);
    g_Game->RequestState(GGame::kStatePause);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateInGame);
    EXPECT_TRUE(g_Game->paused);
    EXPECT_TRUE(g_InGameView->pauseRequest);
    EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
    EXPECT_TRUE(g_Game->StateRequests().empty());
}

TEST_F(GameTest, TheFrontEndGrantsTheEarlierGamesAwardOnce) {
    std::string documents;
    ASSERT_TRUE(platform::GetDocumentsFolder(documents));
    std::filesystem::create_directories(documents + "/Vardeck-Tessmark/save");
    folder.Write("Scripts/datatables/Achievements.lua",
                 "Achievements = { GA_HM = { XLastAchievementID = 12, Unlock = { Index = {} } } }");
    cOnlineService::Install(std::make_unique<cOnlineService>());
    Start("skipLogos skipTitle");
    XenonSystemManager::Instance()->SetSignedInUser(cString("Ann"));
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_EQ(g_Game->Profile().GetAward(cString("GA_HM")), 1);
    EXPECT_EQ(XenonSystemManager::Instance()->AchievementQueue(), std::vector<uint32_t>{12});
    // The profile holds it now: a second loading of the front end grants nothing, and the first
    // one's upload has reached the service meanwhile.
    g_Game->RequestState(GGame::kStateLoadFrontEnd);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    Frame();
    EXPECT_TRUE(XenonSystemManager::Instance()->AchievementQueue().empty());
    EXPECT_EQ(cOnlineService::Get().StoredAchievements(), std::vector<uint32_t>{12});
    EXPECT_EQ(cOnlineService::Get().achievementWrites, 1);
}

TEST_F(GameTest, WithoutTheEarlierGamesSavesThereIsNoAward) {
    // Only the save folder is made, never its parent.
    std::string documents;
    ASSERT_TRUE(platform::GetDocumentsFolder(documents));
    StartAtFrontEnd();
    EXPECT_EQ(g_Game->Profile().awards.count(cString("GA_HM")), 0u);
    EXPECT_FALSE(std::filesystem::exists(documents + "/Vardeck-Tessmark"));
}

TEST_F(GameTest, AChangedProfileGoesBackToTheTitle) {
    // While the front end loads: its loading stops and the title comes back.
    Start("");
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateTitle);
    XenonSystemManager* online = XenonSystemManager::Instance();
    online->SetSignedInUser(cString("Ann"));
    online->SetSignedInUser(cString("Bob"));
    Frame();
    EXPECT_TRUE(online->IsProfileChanged()); // the title itself asks for a user
    PressKey();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    EXPECT_EQ(g_MainMenuView, nullptr);
    EXPECT_FALSE(GetLoadingScreen()->IsShown());
    EXPECT_FALSE(online->IsProfileChanged());
    GIDialogBox* dialog = GetDialogBoxScreen();
    ASSERT_NE(dialog->Current(), nullptr);
    EXPECT_STREQ(dialog->Current()->key.CStr(), "FE_xbox.xsm_profilechanged");
    dialog->Answer(0);

    // During a mission: the scene ends and the title comes back.
    PressKey();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    QueueMissionStart();
    Frame();
    PressKey();
    ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
    g_Game->Profile().SetName(cString("Ann"));
    new MContentManager();
    online->SetSignedInUser(cString());
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    EXPECT_EQ(g_MainMenuView, nullptr);
    // The title starts a new player; what the front end's start-up made is gone until it runs again.
    EXPECT_STREQ(g_Game->Profile().Name().CStr(), MPlayerProfile::kNewPlayerName);
    EXPECT_EQ(g_Game->scoring, nullptr);
    EXPECT_EQ(g_Game->managers.missionSave, nullptr);
    EXPECT_EQ(MContentManager::Instance(), nullptr);
    ASSERT_NE(dialog->Current(), nullptr);
    EXPECT_STREQ(dialog->Current()->key.CStr(), "FE_xbox.xsm_profilechanged");
}

TEST_F(GameTest, APostMissionMoviePlaysBeforeTheFrontEnd) {
    StartInGame();
    g_Game->SetPostMissionMovie(cString("movies/end.bik"), false);
    g_Game->EndScene(false);
    Frame();
    // The movie started in the termination and ended in the same frame's screen pass.
    EXPECT_EQ(g_Game->State(), GGame::kStatePostMission);
    EXPECT_STREQ(g_MovieScreen->MovieName().CStr(), "movies/end.bik");
    EXPECT_EQ(g_MovieScreen->StartTime(), 1000.0f);
    EXPECT_FALSE(g_Game->moviePlaying);
    EXPECT_EQ(g_Game->postMission, nullptr);
    Frame();
    EXPECT_FALSE(g_Game->holdRequests);
    EXPECT_EQ(std::vector<int32_t>(g_Game->StateRequests().begin(), g_Game->StateRequests().end()),
              std::vector<int32_t>{4});
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_EQ(g_ReturnToMainMenu, 1);
}

TEST_F(GameTest, TwoEndScenesStillEndInAUsableFrontEnd) {
    StartInGame();
    g_Game->EndScene(false);
    g_Game->EndScene(false);
    EXPECT_EQ(g_Game->StateRequests().size(), 2u);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    ASSERT_NE(g_MainMenuView, nullptr);
    EXPECT_TRUE(g_MainMenuView->IsActive());
}

TEST_F(GameTest, TheEndSceneActionEndsTheScene) {
    StartInGame();
    input.HoldAction(8, true);
    Frame();
    EXPECT_EQ(std::vector<int32_t>(g_Game->StateRequests().begin(), g_Game->StateRequests().end()),
              std::vector<int32_t>{16});
}

TEST_F(GameTest, ASceneOnTheCommandLineLoadsOnce) {
    Start("mission.scn");
    EXPECT_EQ(g_Game->State(), GGame::kStateLoadScene);
    EXPECT_EQ(std::vector<int32_t>(g_Game->StateRequests().begin(), g_Game->StateRequests().end()),
              (std::vector<int32_t>{14, 10}));
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_TRUE(g_Game->StateRequests().empty());
    EXPECT_EQ(GetLoadingScreen()->TimesShown(), 1);
    // The list holds the scene twice and request 14 selected the second entry.
    ASSERT_EQ(g_Game->Scenes().size(), 2u);
    EXPECT_EQ(g_Game->sceneIndex, 1);
    EXPECT_STREQ(g_World->currentScene->path.CStr(), "universe/scenes/mission.scn");
    EXPECT_STREQ(g_Game->missionKey.CStr(), "command_line_mission");
}

TEST_F(GameTest, TheSceneAHostOffersIsNotPlayedAtOnce) {
    // The session starts from the front end; only its own steps load the offered scene.
    Start("skipLogos skipTitle host mission.scn");
    EXPECT_NE(g_Game->State(), GGame::kStateLoadScene);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    for (const int32_t request : g_Game->StateRequests())
        EXPECT_NE(request, GGame::kStateLoadScene);
}

TEST_F(GameTest, CommandLineTokens) {
    StartAtFrontEnd("replace 5 9 replace 7 4000 replace -1 3 diff:globals.diff_veteran siege SubScene:north");
    cIdReplacementTable* table = GetIdReplacementTable();
    EXPECT_EQ(table->Forward(5), 9);
    EXPECT_EQ(table->Reverse(9), 5);
    EXPECT_TRUE(table->IsClassChanged(9));
    EXPECT_FALSE(table->IsClassChanged(5));
    // Class numbers outside the table are refused.
    EXPECT_EQ(table->Forward(7), 7);
    EXPECT_EQ(table->Reverse(3), 3);
    EXPECT_EQ(g_Game->Profile().difficulty, 2);
    EXPECT_EQ(g_World->gameMode, 6);
    EXPECT_TRUE(g_World->gameModeFlag);
    EXPECT_EQ(g_Game->GetGameMode(), 6);
    EXPECT_STREQ(g_Game->subSceneName.CStr(), "north");
    EXPECT_EQ(g_Game->CommandLine().Length(), 0);
}

TEST_F(GameTest, TheFrontEndLoadsThePropertyLibraryAndDeinitReleasesIt) {
    folder.Write("universe/library/sides.enums", "enum Side { Ally = 0, Axis = 1 }\n");
    folder.Write("universe/library/ships.props", "properties Vessel { Side = E Side:Axis; Speed = F 12; }\n");
    StartAtFrontEnd();
    ASSERT_NE(GetPropTreeLibrary(), nullptr);
    EXPECT_NE(GetPropTreeLibrary()->Find("Vessel"), nullptr);
    ASSERT_NE(GetEnumLibrary(), nullptr);
    EXPECT_NE(GetEnumLibrary()->Find("side"), nullptr);
    g_Game->Deinit();
    EXPECT_EQ(GetPropTreeLibrary(), nullptr);
    EXPECT_EQ(GetEnumLibrary(), nullptr);
    EXPECT_FALSE(g_Game->onInitDone);
    EXPECT_EQ(g_Game->fpsDisplay, nullptr);
    // OnInit builds them again.
    g_Game->OnInit();
    EXPECT_NE(GetPropTreeLibrary()->Find("Vessel"), nullptr);
    EXPECT_NE(g_Game->fpsDisplay, nullptr);
}

TEST_F(GameTest, ShutDownDeletesTheOnlineSessionManager) {
    StartAtFrontEnd();
    ASSERT_NE(CSessionManager::Instance(), nullptr);
    g_Game->OnDestroy();
    EXPECT_EQ(CSessionManager::Instance(), nullptr);
}

// The online session manager is active from the game's initialisation to its shut-down, which
// ends what the manager still holds (its local players among it).
TEST_F(GameTest, TheSessionManagerIsActiveFromTheInitialisationToTheShutDown) {
    StartAtFrontEnd();
    CSessionManager* manager = CSessionManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsActive());
    g_Game->OnDestroy();
    EXPECT_EQ(CSessionManager::Instance(), nullptr) << "the shut-down deletes the manager, which ends its session";
}

TEST_F(GameTest, HeldActionsRepeatAfterFourTenthsThenEveryTenth) {
    StartAtFrontEnd();
    const int32_t action = 80;
    input.HoldAction(action, true);
    std::vector<float> times;
    for (int i = 0; i < 30; ++i) {
        Frame();
        if (g_Game->IsActionTriggered(action)) times.push_back(g_World->gameTime);
    }
    // Game time grows by 0.05 s a frame: a repeat falls on the first frame past its time.
    ASSERT_GE(times.size(), 4u);
    EXPECT_GT(times[1] - times[0], 0.4f);
    EXPECT_LE(times[1] - times[0], 0.45f + 1e-4f);
    for (size_t i = 2; i < times.size(); ++i) {
        EXPECT_GT(times[i] - times[i - 1], 0.1f);
        EXPECT_LE(times[i] - times[i - 1], 0.15f + 1e-4f);
    }
    input.HoldAction(action, false);
    Frame();
    EXPECT_FALSE(g_Game->IsActionTriggered(action));
}

TEST_F(GameTest, PauseGivesNoGameTimeButTheStepActionGivesOneStep) {
    StartInGame();
    Frame();
    EXPECT_FLOAT_EQ(g_Game->gameFrameTime, 0.05f);
    input.HoldAction(1, true); // the pause action
    Frame();
    input.HoldAction(1, false);
    ASSERT_TRUE(g_Game->paused);
    EXPECT_TRUE(g_Game->pauseOverlay);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
        EXPECT_EQ(g_Game->frameTime, 0.05f);
    }
    input.HoldAction(11, true);
    Frame();
    EXPECT_EQ(g_Game->gameFrameTime, 1.0f / 30.0f);
    Frame(); // held: no further step
    EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
}

TEST_F(GameTest, AScriptsInputListenerHearsEachPressOnlyWhileTheGameTimeRuns) {
    StartInGame();
    ASSERT_EQ(g_Game->Context().DoString("heard = 0\n"
                                         "function Heard(action, value) heard = heard + 1; heardAction = action end\n"
                                         "AddListener('input', 'recentre', {callback = 'Heard', inputID = {117}})\n"),
              0);
    // A press is heard once, however long it is held.
    const auto press = [&] {
        input.HoldAction(117, true);
        Frame();
        Frame();
        input.HoldAction(117, false);
        Frame();
    };
    press();
    EXPECT_EQ(g_Game->Context().DoString("assert(heard == 1 and heardAction == 117)\n"), 0);
    press();
    EXPECT_EQ(g_Game->Context().DoString("assert(heard == 2)\n"), 0);
    input.HoldAction(1, true); // the pause action
    Frame();
    input.HoldAction(1, false);
    ASSERT_TRUE(g_Game->paused);
    press();
    EXPECT_EQ(g_Game->Context().DoString("assert(heard == 2)\n"), 0) << "paused";
}

TEST_F(GameTest, ASecondRenderInOneFrameDoesNothing) {
    StartAtFrontEnd();
    cRenderer* renderer = cRenderer::Instance();
    cGuiManager* gui = GetGuiManager();
    const int32_t renders = gui->Renders();
    const uint32_t presented = renderer->FramesPresented();
    ASSERT_TRUE(g_Game->BeginRenderFrame());
    g_Game->Render();
    g_Game->Render();
    EXPECT_EQ(gui->Renders(), renders + 1);
    g_Game->EndFrame();
    g_Game->EndFrame();
    EXPECT_EQ(renderer->FramesPresented(), presented + 1);
    EXPECT_EQ(g_Game->frameState, 0);
    // A frame that was not begun is neither drawn nor presented.
    g_Game->Render();
    g_Game->EndFrame();
    EXPECT_EQ(gui->Renders(), renders + 1);
    EXPECT_EQ(renderer->FramesPresented(), presented + 1);
}

TEST_F(GameTest, TheFrameIsTimedAndTheTimingDisplayLogsTheCounters) {
    StartAtFrontEnd();
    Frame();
    cProfiler* profiler = GetProfiler();
    for (int32_t section : {cProfiler::PERF_APP_UPDATE, cProfiler::PERF_GAME_ONMOVE, cProfiler::PERF_GAME_RENDER,
                            cProfiler::PERF_GAME_ENDRENDER})
        EXPECT_EQ(profiler->LastFrameCalls(section), 1) << section;
    EXPECT_EQ(profiler->Colour(cProfiler::PERF_APP_UPDATE), cProfiler::kAppUpdateColour);
    EXPECT_EQ(profiler->Colour(cProfiler::PERF_GAME_ENDRENDER), cProfiler::kEndRenderColour);

    cDebugLogCapture log;
    Frame();
    EXPECT_FALSE(log.Has("PERF_GAME_ONMOVE 0.00 ms count:1"));
    g_Game->statsFlags[1] = true;
    Frame();
    // Drawn in the middle of the frame: the game's update has been counted, its drawing not yet.
    EXPECT_TRUE(log.Has("PERF_GAME_ONMOVE 0.00 ms count:1"));
    EXPECT_TRUE(log.Has("PERF_GAME_RENDER 0.00 ms count:1"));
    EXPECT_TRUE(log.Has("PERF_GAME_ENDRENDER 0.00 ms count:0"));
}

TEST_F(GameTest, FrameTimesThatAreNoTimeCountAsZeroAndAreReportedOnce) {
    StartAtFrontEnd();
    cDebugLogCapture log;
    const float before = g_World->gameTime;
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.5f}) {
        g_Game->OnMove(bad);
        EXPECT_EQ(g_Game->gameFrameTime, 0.0f);
        EXPECT_EQ(g_Game->frameTime, 0.0f);
        EXPECT_EQ(g_World->gameTime, before);
    }
    int reports = 0;
    for (const std::string& line : log.Lines())
        if (line.find("treated as 0") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    g_Game->OnMove(0.05f);
    EXPECT_EQ(g_Game->gameFrameTime, 0.05f);
}

TEST_F(GameTest, ASessionWithoutALocalSlotNeverReadsAPlayerRecord) {
    StartInGame();
    g_World->session.SetMode(MMultiPlayer::kModeHost);
    g_World->session.skirmish = true;
    g_World->localPlayer = -1;
    EXPECT_EQ(g_Game->LocalPlayerRecord(), nullptr);
    input.HoldAction(1, true);
    Frame();
    EXPECT_TRUE(g_Game->paused);
}

TEST_F(GameTest, TheLogoPlayerPlaysItsMoviesInTurnBeforeTheTitle) {
    folder.Write("Scripts/datatables/Logos.lua", "Logos = { \"movies/first.bik\", \"movies/second.bik\" }");
    Start("");
    ASSERT_NE(g_LogoPlayer, nullptr);
    ASSERT_EQ(g_LogoPlayer->Movies().size(), 2u);
    // Each movie starts in one frame; the movie screen, whose layout this folder lacks, reports
    // its end in the same frame's screen pass.
    Frame();
    EXPECT_STREQ(g_MovieScreen->MovieName().CStr(), "movies/first.bik");
    EXPECT_EQ(g_Game->State(), GGame::kStateLogos);
    Frame();
    EXPECT_STREQ(g_MovieScreen->MovieName().CStr(), "movies/second.bik");
    EXPECT_EQ(g_Game->State(), GGame::kStateLogos);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateTitle);
    EXPECT_TRUE(g_LogoPlayer->IsFinished());
    EXPECT_FALSE(g_Game->moviePlaying);
}

// A scene of a session that ended for every player, host or client, leads back to the lobby; one
// the player left, one that ended by a session loss, and a single-play scene do not.
TEST_F(GameTest, AMatchThatEndedForEveryPlayerGoesBackToTheLobby) {
    StartInGame();
    const struct {
        int32_t mode;
        int32_t endReason;
        bool leftByPlayer;
        bool toLobby;
    } cases[] = {
        {MMultiPlayer::kModeNone, 0, false, false},  {MMultiPlayer::kModeHost, 3, false, false},
        {MMultiPlayer::kModeHost, 0, true, false},   {MMultiPlayer::kModeHost, 0, false, true},
        {MMultiPlayer::kModeClient, 0, false, true}, {MMultiPlayer::kModeClient, 2, false, false},
    };
    for (const auto& c : cases) {
        g_World->session.SetMode(c.mode);
        ASSERT_EQ(g_World->session.Mode(), c.mode);
        g_Game->SetStartOverride(c.endReason);
        g_Game->endSceneDone = false;
        g_Game->returnToLobby = false;
        g_Game->EndScene(c.leftByPlayer);
        EXPECT_EQ(g_Game->returnToLobby, c.toLobby) << c.mode << " " << c.endReason << " " << c.leftByPlayer;
    }
    g_Game->SetStartOverride(0);
}

// A hosted match ends after its loss was answered: the termination forgets the answer, so that
// a later loss in the menus shows its error screen again.
TEST_F(GameTest, TheTerminationOfAMatchForgetsTheAnsweredLoss) {
    StartInGame();
    g_World->session.SetMode(MMultiPlayer::kModeHost);
    g_Game->wasMultiplayer = true;
    g_MultiError = 2;
    g_Game->RequestState(GGame::kStateTerminate);
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateMultiFrontEnd);
    EXPECT_EQ(g_MultiError, 0);
}

TEST_F(GameTest, LeavingTheSessionDuringASceneWaitsForTheFrontEnd) {
    StartInGame();
    g_World->session.SetMode(MMultiPlayer::kModeHost);
    g_World->session.SetMode(MMultiPlayer::kModeNone);
    EXPECT_EQ(g_World->session.Mode(), MMultiPlayer::kModeHost);
    EXPECT_TRUE(g_World->session.deferredLeave);
    g_Game->EndScene(true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_EQ(g_World->session.Mode(), MMultiPlayer::kModeNone);
    EXPECT_FALSE(g_World->session.deferredLeave);
    // The player left: the main menu is not told that a mission ended, nor is the online session
    // manager.
    EXPECT_EQ(g_ReturnToMainMenu, 0);
    EXPECT_EQ(CSessionManager::Instance()->SinglePlayerGamesEnded(), 0);
}

TEST_F(GameTest, TheCloseButtonQuitsOnTheTitleAndAsksInTheFrontEnd) {
    Start("");
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateTitle);
    cWin32Window::Get()->closeRequested = true;
    Frame();
    EXPECT_TRUE(g_QuitRequested);
    g_QuitRequested = false;
    cWin32Window::Get()->quitRequested = false;

    input.HoldKey(kSpace, true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    cWin32Window::Get()->closeRequested = true;
    Frame();
    EXPECT_FALSE(g_QuitRequested);
    GIDialogBox* dialog = GetDialogBoxScreen();
    ASSERT_NE(dialog->Current(), nullptr);
    EXPECT_STREQ(dialog->Current()->key.CStr(), "FE_pc.main_quit_confirm");
    EXPECT_EQ(dialog->SelectedOption(), 1);
    dialog->Answer(0);
    EXPECT_FALSE(g_QuitRequested);
    cWin32Window::Get()->closeRequested = true;
    Frame();
    GetDialogBoxScreen()->Answer(1);
    EXPECT_TRUE(g_QuitRequested);
}

TEST_F(GameTest, EnteringTheOptionsTwiceKeepsOneViewAndActivatesItEachTime) {
    StartAtFrontEnd();
    const GVOptions* view = g_OptionsView.get();
    for (int i = 0; i < 2; ++i) {
        g_Game->RequestState(GGame::kStateEnterOptions);
        Frame();
        EXPECT_EQ(g_Game->State(), GGame::kStateOptions) << i;
        EXPECT_EQ(g_OptionsView.get(), view) << i;
        ASSERT_NE(g_OptionsView, nullptr);
        EXPECT_TRUE(g_OptionsView->IsActive()) << i;
        g_Game->RequestState(GGame::kStateLeaveOptions);
        Frame();
        EXPECT_FALSE(g_OptionsView->IsActive()) << i;
    }
}

TEST_F(GameTest, TheCaptureActionSavesEveryFrameIntoANewFolder) {
    StartAtFrontEnd();
    cRenderer* renderer = cRenderer::Instance();
    input.HoldAction(29, true);
    Frame();
    input.HoldAction(29, false);
    EXPECT_TRUE(cFrameCapture::Get().IsOn());
    EXPECT_TRUE(folder.Exists("0000"));
    Frame();
    EXPECT_STREQ(renderer->LastCaptureName().CStr(), "0000/scr0001.png");
    EXPECT_EQ(renderer->FramesCaptured(), 2u);
    input.HoldAction(29, true);
    Frame();
    EXPECT_FALSE(cFrameCapture::Get().IsOn());
    EXPECT_EQ(renderer->FramesCaptured(), 2u);
}

namespace {

// Notes the threads that drew the scene.
class cThreadNote : public cDrawCallback {
public:
    void Draw() override { threads.insert(std::this_thread::get_id()); }
    std::set<std::thread::id> threads;
};

} // namespace

TEST_F(GameTest, TheSceneIsDrawnOnTheThreadThatOwnsTheDrawingContext) {
    setenv("NUMBER_OF_PROCESSORS", "8", 1);
    StartInGame();
    cThreadNote note;
    g_Game->AddDrawCallback(&note);
    for (int i = 0; i < 50; ++i)
        Frame();
    g_Game->RemoveDrawCallback(&note);
    unsetenv("NUMBER_OF_PROCESSORS");
    EXPECT_EQ(note.threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

namespace {

class GameTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        DestroySingletons();
    }
    cInputDriver input;
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GameTimeTest, SinglePlayAndSessionFrameTimes) {
    GGame& game = *this->game;
    float t = 0.2f;
    game.UpdateGameTime(t);
    EXPECT_EQ(t, 0.05f);
    EXPECT_EQ(game.gameFrameTime, 0.05f);
    EXPECT_EQ(game.frameTime, 0.05f);

    input.HoldAction(9, true);
    GetInputManager()->Update(0.0f);
    t = 0.2f;
    game.UpdateGameTime(t);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 0.5f);
    EXPECT_FLOAT_EQ(game.world.gameTime, 0.1f);
    input.HoldAction(9, false);
    input.HoldAction(12, true);
    GetInputManager()->Update(0.0f);
    t = 0.02f;
    game.UpdateGameTime(t);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 0.006f);

    // A client before the first world step: capped at 0.25 s, then scaled.
    game.world.session.SetMode(MMultiPlayer::kModeClient);
    game.world.session.clientTimeScale = 2.0f;
    t = 1.0f;
    game.UpdateGameTime(t);
    EXPECT_EQ(game.gameFrameTime, 0.5f);
    // The session path takes neither the debug actions nor the pause.
    game.paused = true;
    t = 0.1f;
    game.UpdateGameTime(t);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 0.2f);

    // A host whose other slots are computer players is timed like single play.
    game.world.session.SetMode(MMultiPlayer::kModeHost);
    game.ResetPlayerSlots();
    game.paused = false;
    input.HoldAction(12, false);
    GetInputManager()->Update(0.0f);
    t = 0.2f;
    game.UpdateGameTime(t);
    EXPECT_EQ(game.gameFrameTime, 0.05f);
}

// A game object with nothing started.
using GameClassTablesTest = GameTimeTest;

// A scene's end keeps the class substitutions only when the scene is about to be reloaded (a
// restart from a checkpoint); any other end returns every class to itself.
TEST_F(GameClassTablesTest, ClassSubstitutionsSurviveAReloadOnly) {
    GGame& game = *this->game;
    cIdReplacementTable* table = GetIdReplacementTable();
    ASSERT_TRUE(table->Replace(5, 9));
    game.RequestState(GGame::kStateReloadScene);
    game.ReleaseClassTables();
    EXPECT_EQ(table->Forward(5), 9);
    EXPECT_TRUE(table->IsClassChanged(9));
    game.ClearStateRequests();
    game.RequestState(GGame::kStateFrontEnd);
    game.RequestState(GGame::kStateReloadScene);
    game.ReleaseClassTables();
    EXPECT_EQ(table->Forward(5), 5);
    EXPECT_FALSE(table->IsClassChanged(9));
    game.ClearStateRequests();
}

TEST_F(GameTimeTest, ThePauseStepsOncePerPressAndTwoHumansMakeAHostAMatch) {
    GGame& game = *this->game;
    // Action 10 alone: thirty times the capped frame; the clock takes the capped frame only.
    input.HoldAction(10, true);
    GetInputManager()->Update(0.0f);
    float t = 0.07f;
    game.UpdateGameTime(t);
    EXPECT_EQ(t, 0.05f);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 1.5f);
    EXPECT_FLOAT_EQ(game.world.gameTime, 0.05f);
    input.HoldAction(10, false);

    // Paused: nothing, then one step of 1/30 s on the frame the step action is pressed, and
    // nothing more while it is held.
    game.paused = true;
    const bool held[] = {false, true, true, false, true};
    const float expected[] = {0.0f, 0.033333335f, 0.0f, 0.0f, 0.033333335f};
    for (size_t i = 0; i < std::size(held); ++i) {
        input.HoldAction(11, held[i]);
        GetInputManager()->Update(0.0f);
        t = 0.02f;
        game.UpdateGameTime(t);
        EXPECT_EQ(game.gameFrameTime, expected[i]) << i;
        EXPECT_EQ(game.frameTime, 0.02f) << i;
    }
    input.HoldAction(11, false);
    GetInputManager()->Update(0.0f);

    // A host with two human players is timed as a match: no 0.05 s cap, no pause; after the first
    // world step the session's 0.25 s start cap is gone too.
    game.world.session.SetMode(MMultiPlayer::kModeHost);
    game.ResetPlayerSlots();
    for (size_t slot = 0; slot < 2; ++slot) {
        game.world.players[slot]->used = true;
        game.world.players[slot]->computer = false;
    }
    game.world.session.clientTimeScale = 1.5f;
    t = 1.0f;
    game.UpdateGameTime(t);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 0.375f);
    GetWorldClock().stepCounter = 1;
    t = 1.0f;
    game.UpdateGameTime(t);
    EXPECT_FLOAT_EQ(game.gameFrameTime, 1.5f);
    GetWorldClock().stepCounter = 0;
}
