// The game object's scene operations in their first form: loading a mission into state 12, starting
// it on a press, ending and terminating it, the pause, full-screen movies, the close request and the
// scene list. Each operation marked "Minimal:" does only what the states need until the world, the
// mission scripts and the in-game screens exist.
#include "app/Game.h"

#include "app/EffectRegistry.h"

#include "app/MissionSave.h"
#include "app/world/WorldClock.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include "core/window/Win32Window.h"
#include "environment/TextureAtlasManager.h"
#include "files/FileBlock.h"
#include "files/FileSystem.h"
#include "gui/GuiManager.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/Vibration.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Fmv.h"
#include "screens/Loading.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kInputLayers = 30;
constexpr int32_t kMovieRequester = 16;
constexpr int32_t kSceneStartRequester = 30;
constexpr int32_t kBlockedLevel = 5;
constexpr int32_t kQuitSlot = 6;
constexpr int32_t kSecondSideSlot = 4;
constexpr const char* kCollectGarbage = "collectgarbage(\"collect\")";

// The scene's name without its folder and extension, as the file blocks of loading name it.
cString ShortSceneName(const cString& path) {
    const int32_t slash = path.FindLastOf("/\\", path.Length());
    const int32_t start = slash + 1;
    int32_t end = path.FindLastOf(".", path.Length());
    if (end < start) end = path.Length();
    return path.Mid(start, end - start);
}

} // namespace

// Minimal: the world, the scene file, the mission script and its stage hooks, the managers and the
// warning banks are not built; loading shows the loading screen, sets up the local player and the
// in-game view, and leaves the game paused in state 12.
void GGame::LoadScene() {
    ++loadingDepth;
    sessionWatchStarted = false;
    SetPause(true, false, true);
    sceneLoadFlag = false;
    session.ResetForScene();
    if (session.Mode() == MMultiPlayer::kModeNone) {
        ResetPlayerSlots();
        if (PlayerRecord* local = AddSessionPlayer(false, nullptr, profile.Name(), cString(), 0, 0, false, false, 0)) {
            local->team = 0;
            local->party = ownPlayers[0].party;
        }
        localPlayer = 0;
        ownPlayers[kSecondSideSlot].party = ownPlayers[0].party == 0 ? 1 : 0;
    }
    g_MainMenuView.reset();
    if (session.Mode() == MMultiPlayer::kModeNone) {
        g_MultiMenuView.reset();
    }
    {
        const char* block = state == kStateLoadScene     ? "loading_screen_scene"
                            : state == kStateReloadScene ? "loading_screen_reload"
                                                         : "this_will_not_work";
        cRefPtr<cFileBlock> loadingBlock = cFileBlock::Open(block);
        GetLoadingScreen()->ShowMode(block);
    }
    postMission.reset();
    partyListsValid = false;
    sessionSlots.fill(-1);
    // The world of the scene, empty until the scene file fills it, and its clock from 0.
    worldObjects = std::make_unique<WorldOperator>();
    worldObjects->Init(0);
    SetWorldTime(0.0f);
    // Game entities with a think function think at the first step of the new world.
    SGameEntity::SetThinkTimer(0.0f);
    LoadSceneFile();
    // The saved script globals of an earlier mission are gone before this one's scripts run.
    if (missionSave) missionSave->ResetMissionGlobals();

    g_InGameView = std::make_unique<GVInGame>();
    gameCamera = std::make_unique<MGameCamera>();
    {
        cRefPtr<cFileBlock> block = cFileBlock::Open("GvSpace_Init");
        g_InGameView->Init();
        g_InGameView->Activate();
    }
    frameCounter = 0;
    gameTime = 0.0f;
    actionOnceTimes.clear();
    cInputActionMap* input = GetInputManager();
    input->Update(0.0f);
    input->mapViewInput = true;
    input->Update(0.0f);
    input->mapViewInput = false;
    SetState(kStateSceneLoaded);

    GetLoadingScreen()->Hide();
    SetSceneStartScreen(true);
    input->Update(0.0f);
    SetPause(true, false, true);
    --loadingDepth;
}

// The current scene's file: its header in block "1_", then the precache pass and the full pass,
// which creates the entities, in block "2_". The world and the script tables exist before.
void GGame::LoadSceneFile() {
    if (!currentScene) return;
    MSceneLoader* loader = GetSceneLoader();
    loader->SetWorld(worldObjects.get());
    WorldParams::RegisterEntityTypes();
    const cString name = ShortSceneName(currentScene->path);
    {
        cRefPtr<cFileBlock> block = cFileBlock::Open(cString("1_").Concat(name));
        loader->Load(currentScene->path, 0, false, *currentScene, subSceneName, false);
    }
    cRefPtr<cFileBlock> block = cFileBlock::Open(cString("2_").Concat(name));
    loader->Load(currentScene->path, 0, false, *currentScene, subSceneName, true);
    loader->ClearSceneEntityRecords();
    loader->Load(currentScene->path, 0, true, *currentScene, subSceneName, false);
}

// Play areas are kept in the order 1v1 to 4v4, siege, competitive, duel, escort; the corner table
// runs 1v1 to 4v4, duel, escort, siege, competitive.
void GGame::UpdateMapBounds() {
    static constexpr int32_t kCornerPairOfArea[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    for (size_t area = 0; area < playAreas.size(); ++area) {
        const size_t pair = static_cast<size_t>(kCornerPairOfArea[area]);
        playAreas[area].corner1 = WorldParams::mapCorners[pair * 2];
        playAreas[area].corner2 = WorldParams::mapCorners[pair * 2 + 1];
    }
}

void GGame::SceneInit() {
    gameFrameTime = 0.0f;
    endSceneDone = false;
    returnToLobby = false;
    leftSession = false;
    notEnoughPlayersSeen = false;
    wasMultiplayer = session.Mode() != MMultiPlayer::kModeNone;
    if (!wasMultiplayer)
        if (PlayerRecord* local = LocalPlayerRecord()) local->count = 1;
    SetState(kStateInGame);
    SetSceneStartScreen(false);
    SetPause(false, false, true);
    connectionLost = false;
}

// Minimal: a host starts only when the session has ended the wait (sessionEndReason), as the
// session's players and their ready states are not built.
void GGame::WaitForSceneStart() {
    const int32_t mode = session.Mode();
    if (mode == MMultiPlayer::kModeNone || session.skirmish) {
        const cInputDeviceManager* devices = cInputDeviceManager::Instance();
        const bool pressed = devices && devices->AnyAssignedButtonDown();
        const bool newPress = pressed && !sceneStartPressed;
        sceneStartPressed = pressed;
        const GIDialogBox* dialog = GIDialogBox::Instance();
        if (newPress && !(dialog && dialog->IsModal()) && !IsOverlayOpen()) {
            GetInputManager()->Update(0.0f);
            SceneInit();
        }
    } else if (mode == MMultiPlayer::kModeHost && sessionEndReason != 0) {
        SceneInit();
    }
}

// Minimal: the scores, the profile and the telemetry are not told; the once-per-scene mark and the
// requests are as they will stay.
void GGame::EndScene(bool leftByPlayer) {
    leftSession = leftByPlayer;
    if (!endSceneDone) endSceneDone = true;
    if (state != kStateInGame && state != kStateEndScene) return;
    if (session.Mode() == MMultiPlayer::kModeHost && !leftByPlayer) {
        session.EndGame(false);
        return;
    }
    RequestState(kStateTerminate);
}

// Minimal: there is no world, camera, sound scene or mission script to release; the termination
// leaves the game paused without an in-game view, its input back at rest.
void GGame::SceneTerm() {
    if (IsEarlyState(state)) return;
    SetPause(true, false, true);
    session.ResetForScene();
    SetActionSet1({});
    SetActionSet2({});
    SetActionSet3({});
    SetActionSet4({});
    SetInterfaceLayer1({});
    SetInterfaceLayer2({});
    SetInterfaceLayer3({});
    SetInterfaceLayer4({});
    // The termination also runs at shut-down, where nothing may be created any more.
    if (cInputActionMap* input = cInputActionMap::Instance()) {
        for (int32_t layer = 1; layer <= kInputLayers; ++layer)
            if (input->GetLayerLevel(layer) > 1) input->SetLayerLevel(layer, 0);
        input->SetLayerLevel(kSceneStartRequester, 0);
    }
    forcedInputs.clear();
    pressedInputs.clear();
    cInputDeviceManager* devices = cInputDeviceManager::Instance();
    if (devices) devices->ResetAll();
    ClearVibration();
    g_InGameView.reset();
    if (MSceneLoader* loader = MSceneLoader::Instance()) {
        loader->Reset();
        loader->SetWorld(nullptr);
    }
    worldObjects.reset();
    if (cEffectRegistry* effects = cEffectRegistry::Instance()) effects->Clear();
    SetWorldTime(0.0f);
    for (cDrawCallback* callback : drawCallbacks)
        callback->Release();
    drawCallbacks.clear();
    if (devices) devices->ResetAll();
    RunScriptChunk(kCollectGarbage);
    SetPause(true, false, true);
    if (helpLine) helpLine->Hide();
}

// Minimal: the sound groups, the music and controller vibration are not paused with the game.
void GGame::SetPause(bool pause, bool keepCamera, bool musicToo) {
    if (pause && session.Mode() != MMultiPlayer::kModeNone && !session.skirmish && g_InGameView && !connectionLost)
        return;
    if (GIDialogBox* dialog = GIDialogBox::Instance(); dialog && dialog->holdsPause) {
        dialog->pauseToRestore = pause;
        return;
    }
    if (pause != paused) {
        paused = pause;
        if (paused) gameFrameTime = 0.0f;
    }
    stepWhilePaused = paused ? keepCamera : false;
}

void GGame::BeginFullScreenMovie(bool blockInput) {
    moviePlaying = true;
    if (g_MovieScreen) g_MovieScreen->Show();
    if (blockInput) GetInputManager()->SetLayerLevel(kMovieRequester, kBlockedLevel);
    SetPause(true, false, true);
}

void GGame::OnMovieFinished() {
    moviePlaying = false;
    GetInputManager()->SetLayerLevel(kMovieRequester, 0);
    if (g_MovieScreen) {
        g_MovieScreen->Stop();
        g_MovieScreen->isShown = false;
    }
    holdRequests = false;
}

void GGame::SetPostMissionMovie(const cString& path, bool endScene) {
    postMission = std::make_unique<sPostMissionMovie>();
    postMission->name = path;
    postMission->endScene = endScene;
}

// Minimal: the scene-start screen is shown and removed; the in-game interfaces are not set up.
void GGame::SetSceneStartScreen(bool on) {
    if (!g_InGameView) return;
    if (on) {
        if (!g_InGameView->sceneStartScreen) {
            g_InGameView->sceneStartScreen = std::make_unique<GISceneInit>();
            g_InGameView->sceneStartScreen->Create();
        }
        g_InGameView->sceneStartScreen->isShown = true;
        return;
    }
    if (g_InGameView->sceneStartScreen) {
        g_InGameView->sceneStartScreen->HideNow();
        g_InGameView->sceneStartScreen.reset();
    }
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance())
        atlases->Unload("interface/textures/allbutingame.ats");
    GetBackgroundsScreen()->LoadSet(3, true);
}

void GGame::HandleCloseRequest() {
    cWin32Window* window = cWin32Window::Get();
    if (!window || !window->closeRequested) return;
    window->closeRequested = false;
    if (IsOverlayOpen()) return;
    if (IsEarlyState(state)) {
        g_QuitRequested = true;
        return;
    }
    sDialogRequest request;
    request.key = "FE_pc.main_quit_confirm";
    request.optionSet = sDialogRequest::kYesNo;
    request.callback = &GGame::OnQuitConfirmed;
    request.timeout = 0;
    GIDialogBox* dialog = GetDialogBoxScreen();
    dialog->PutInSlot(kQuitSlot, request);
    dialog->EnqueueSlot(kQuitSlot);
    dialog->SelectLastOption();
}

void GGame::OnQuitConfirmed(int32_t answer) {
    if (cWin32Window* window = cWin32Window::Get()) window->closeRequested = false;
    if (answer == 1) g_QuitRequested = true;
}

// Minimal: the scene header is not read; the record keeps the path and whether the file exists.
bool GGame::AddMissionScene(const cString& path, bool check, const cString& subScene) {
    cRefPtr<cFileBlock> block = cFileBlock::Open(cString("0_").Concat(ShortSceneName(path)));
    if (check) {
        for (const auto& scene : scenes)
            if (std::strcmp(scene->path.CStr(), path.CStr()) == 0) return false;
    }
    auto record = std::make_unique<WorldParams>();
    record->path = path;
    if (check)
        if (cFileSystem* fs = GetFileSystem()) record->exists = fs->FileExists(path);
    record->index = static_cast<int32_t>(scenes.size());
    scenes.push_back(std::move(record));
    return true;
}

void GGame::SetMission(const cString& path, const cString& subScene) {
    ClearMissionScenes();
    subSceneName = cString();
    AddMissionScene(path, false, subScene);
    SelectMissionScene(0);
}

// Minimal: the scene becomes the current one; nothing is read from it yet.
void GGame::SelectMissionScene(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(scenes.size())) return;
    sceneIndex = index;
    currentScene = scenes[static_cast<size_t>(index)].get();
}

void GGame::ClearMissionScenes() {
    scenes.clear();
    currentScene = nullptr;
}

// Minimal: the online overlay's reduced update is not built; every screen is updated.
void GGame::UpdateScreens() {
    const GIDialogBox* dialog = GIDialogBox::Instance();
    if (!(dialog && dialog->holdsPause)) UpdateInterfaces(stepWhilePaused ? frameTime : gameFrameTime);
    loadingScreenGone = false;
}

// Minimal: in-engine cut-scenes are not built; the due mark is cleared.
void GGame::StartSceneMovie() {
    engineMovieDue = false;
}
