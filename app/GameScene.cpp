// The game object's scene operations: starting a loaded scene on a press, ending and terminating it
// (taking down what loading built), the pause, full-screen movies and the close request.
#include "app/Game.h"
#include "app/GameCameraZoom.h"
#include "app/GameMetricsSource.h"
#include "app/GameRewardsHost.h"
#include "app/GameSessionScene.h"

#include "ai/SupportManager.h"
#include "ai/map/AiMap.h"
#include "app/ClassTableSteps.h"
#include "app/MissionSave.h"
#include "app/Race.h"
#include "camera/CameraEntity.h"
#include "camera/EngineMovie.h"
#include "camera/FreeCamera.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/SingletonRegistry.h"
#include "core/pool/AllocatorListElem.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "environment/WaterEnvironment.h"
#include "environment/effects/RainController.h"
#include "environment/sky/Sky.h"
#include "media/MusicManager.h"
#include "media/SoundSystem.h"
#include "media/Vibration.h"
#include "mission/CaptionSequence.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "physics/PhysicsScene.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/TextureManager.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/classes/IdReplacementTable.h"
#include "units/markers/MarkerClass.h"
#include "world/PowerupManager.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"
#include "world/update/WorldClock.h"

#include "core/window/Win32Window.h"
#include "files/FileBlock.h"
#include "files/FileSystem.h"
#include "gui/core/GuiManager.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/Vibration.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Fmv.h"
#include "screens/Loading.h"
#include "screens/ScreenTable.h"
#include "screens/map/Objectives.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "world/scene/DebrisManager.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kInputLayers = 30;
constexpr int32_t kMovieRequester = 16;
constexpr int32_t kSceneStartRequester = 30;
constexpr int32_t kBlockedLevel = 5;
constexpr int32_t kQuitSlot = 6;
constexpr int32_t kSceneObjectsRequester = 29;
constexpr int32_t kSkipMovieAction = 3;
constexpr int32_t kEngineMovieInterface = 45;
// The load test counts its in-game reports from -1: the third report makes 2.
constexpr int32_t kAutomationMovieEnd = 2;
constexpr const char* kCollectGarbage = "collectgarbage(\"collect\")";
// The transport states a termination lowers to: a host whose match has started, a client that is
// connected in the game.
constexpr int32_t kHostMatchStarted = 4;
constexpr int32_t kClientInGame = 8;

// The 3-D listener at the origin with the identity orientation, standing still.
void ResetSoundListener() {
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->Update(cMatrix4::Identity(), cVector3{0.0f, 0.0f, 0.0f});
}

} // namespace

cString GGame::MovieFileOf(const cString& scenePath) {
    std::string path(scenePath.CStr());
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.erase(dot);
    return cString((path + ".ema").c_str());
}

void GGame::SceneInit() {
    gameFrameTime = 0.0f;
    if (world.timedEntities) world.timedEntities->Clear();
    endSceneDone = false;
    returnToLobby = false;
    leftSession = false;
    notEnoughPlayersSeen = false;
    wasMultiplayer = world.session.Mode() != MMultiPlayer::kModeNone;
    // Until the mission tree starts the single-player missions, a scene the command line or an
    // automation step chose reports its start as it begins to play.
    if (!wasMultiplayer && IsCommandLineMission(missionKey))
        if (MMetricsSystem* metrics = MMetricsSystem::Instance()) metrics->MissionStart(1, false);
    if (!wasMultiplayer)
        if (PlayerRecord* local = LocalPlayerRecord()) local->count = 1;
    SetState(kStateInGame);
    SetSceneStartScreen(false);
    // A mission that waits for its cut-scene plays it from the next in-game frame on.
    engineMovieDue = GetGameMode() == 9 && !profile.HasCheckpoint(missionKey);
    // A match that starts with a side already empty ends before it is unpaused.
    if (wasMultiplayer) {
        CheckNotEnoughPlayers();
        if (state != kStateInGame) return;
    }
    SetPause(false, false, true);
    world.connectionLost = false;
}

// A host starts once every seated position has loaded (or the session has ended the wait) and
// tells every client to start with it; a client waits for that message.
void GGame::WaitForSceneStart() {
    const int32_t mode = world.session.Mode();
    if (mode == MMultiPlayer::kModeNone || world.session.skirmish) {
        const cInputDeviceManager* devices = cInputDeviceManager::Instance();
        const bool pressed = devices && devices->AnyAssignedButtonDown();
        const bool newPress = pressed && !sceneStartPressed;
        sceneStartPressed = pressed;
        const GIDialogBox* dialog = GIDialogBox::Instance();
        if (newPress && !(dialog && dialog->IsModal()) && !IsOverlayOpen()) {
            GetInputManager()->Update(0.0f);
            SceneInit();
        }
    } else if (mode == MMultiPlayer::kModeHost) {
        for (const PlayerRecord* record : world.players)
            if (record && record->used && !record->open && !record->loaded && sessionEndReason == 0) return;
        MSceneLoadedMsg loaded;
        world.session.SendToAll(loaded);
        if (MNetworkClient* transport = world.session.Transport()) transport->Flush();
        SceneInit();
    }
}

void GGame::EndScene(bool leftByPlayer) {
    leftSession = leftByPlayer;
    if (!endSceneDone) {
        GameRewardsHost().MarkSceneEnded();
        if (scoring) scoring->ScoreMultiplayerQuit(leftByPlayer);
        if (!leftByPlayer) {
            if (scoring) {
                MScoreFiles::PlayKind kind;
                kind.multiplayer = world.session.Mode() != MMultiPlayer::kModeNone;
                if (const CSessionManager* manager = CSessionManager::Instance()) {
                    kind.sessionKind = manager->GetMode();
                    kind.ranked = manager->IsRankedMatch();
                }
                // The front end opens on the debriefing of the finished scene, which needs to know
                // whether the mission had been won before this result joins the stored ones.
                GameRewardsHost().MarkDebriefingPending(profile.Scores().HasScore(missionKey));
                profile.Scores().StoreResult(missionKey, scoring->GetActiveRecord(), kind);
                if (!kind.multiplayer)
                    profile.KeepLastResult(missionKey, world.currentScene ? world.currentScene->path : cString(),
                                           scoring->GetActiveRecord());
                DebugPrintf("scene end %s %s", missionKey.CStr(),
                            scoring->GetActiveRecord().missionCompleted != 0 ? "won" : "lost");
            }
            if (world.session.IsRunning() && sessionEndReason == 0) CountRankedMatch(false);
            // The match came to its end for every player (no session loss): they go back to the lobby.
            if (world.session.Mode() != MMultiPlayer::kModeNone && sessionEndReason == 0) returnToLobby = true;
        } else {
            profile.Save(false, nullptr);
            if (scoring && world.session.Mode() == MMultiPlayer::kModeNone) scoring->ClearAllMissionsScore();
        }
        if (MMetricsSystem* metrics = MMetricsSystem::Instance()) metrics->MissionEnd();
        endSceneDone = true;
    }
    if (state != kStateInGame && state != kStateEndScene) return;
    if (world.session.Mode() == MMultiPlayer::kModeHost && !leftByPlayer) {
        // Every client ends its scene on the host's word and answers; once all have, the
        // session's step takes the host out of the scene too (state 16).
        if (!world.session.terminateRequested) world.session.ServerTerminateScene(true);
        world.session.EndGame(false);
        return;
    }
    if (world.session.Mode() == MMultiPlayer::kModeClient && leftByPlayer) {
        MQuitMsg quit;
        quit.flag = true;
        world.session.SendToServer(quit);
    }
    RequestState(kStateTerminate);
}

// Everything loading built is taken down in its order. The scene record names no ocean effects yet,
// so there are none to release (41i), and the renderer keeps no texture or shader figures to log
// (41b); their log lines stand alone.
void GGame::SceneTerm() {
    if (IsEarlyState(state)) return;
    world.rocketTypesAnyTarget = false;
    if (engineMovie) {
        // A scene left while its cut-scene plays still gets its held-back start.
        if (engineMovie->State() == EngineMovie::kStatePlaying) engineMovie->Finish();
        engineMovie.reset();
    }
    if (world.timedEntities) world.timedEntities->Clear();
    if (AiMap* aiMap = AiMap::Instance()) aiMap->Clear();
    SetPause(true, false, true);
    world.session.ResetForScene();
    // A scene that ended faded out leaves full sound: every live object takes the level up again.
    if (cSoundSystem* sound = cSoundSystem::Instance(); sound && sound->sceneFade != 1.0f) {
        sound->sceneFade = 1.0f;
        sound->MarkCategories(0xFFFF);
    }
    // The music stops and its level (not the player's music volume option) is full again.
    if (cMusicManager* music = cMusicManager::Instance()) {
        music->StopAll();
        music->fadeLevel = 1.0f;
        music->fadeTarget = 1.0f;
        music->fadeSpeed = 0.0f;
    }
    ResetSoundListener();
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
    if (world.camera) {
        world.camera->Detach();
        world.camera.Reset();
    }
    g_InGameView.reset();
    // The scene's free-camera start frame goes with it.
    FreeCamera::ClearStartFrame();
    DeleteSceneObjects();
    ClearPartyLists();
    world.gameCamera.reset();
    if (MSceneLoader* loader = MSceneLoader::Instance()) loader->SetWorld(nullptr);
    for (cDrawCallback* callback : drawCallbacks)
        callback->Release();
    drawCallbacks.clear();
    // The next match waits for every player's load again; the links fall back to their states
    // before the match (host accepting no more, client connected but not in game).
    if (world.session.Mode() != MMultiPlayer::kModeNone) {
        for (auto* records : {&world.ownPlayers, &world.sessionPlayers})
            for (PlayerRecord& record : *records) {
                record.loaded = false;
                record.present = true;
            }
        if (MNetworkHostClient* host = world.session.HostTransport(); host && host->state > kHostMatchStarted)
            host->state = kHostMatchStarted;
        if (MNetworkJoinClient* client = world.session.ClientTransport(); client && client->state > kClientInGame)
            client->state = kClientInGame;
    }
    if (devices) devices->ResetAll();
    RunScriptChunk(kCollectGarbage);
    ReleaseSceneEffects();
    // The definitions' own textures go with the scene; the next world set-up loads them again.
    if (cRenderer* renderer = cRenderer::Instance()) renderer->UnloadShaderTextures();
    SetWorldTime(0.0f);
    ResetSoundListener();
    ClearSessionPlayerLookups();
    world.session.startAnnounced = false;
    // What the scene left in memory, by service.
    DebugPrintf("After scene term");
    cTextureManager::PrintStats("PostScnTermTextures");
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->GetMemoryStats("PostScnTermSounds");
    DebugPrintf("PostScnTermShaders ");
    DebugPrintf("PostScnTermModels");
    if (cResourceManager* models = cResourceManager::Instance()) models->Dump("PostScnTermModels");
    SetPause(true, false, true);
    if (helpLine) helpLine->Hide();
    if (cGuiManager* gui = cGuiManager::Instance()) gui->ClearPointerElement();
    // Whatever the scene's objects did not take out of the physics scene goes now.
    if (world.physicsScene) world.physicsScene->RemoveAllBodies();
    ReleaseMissionFunctions();
    // The box that the deletion of the scene's objects put up comes down with the termination.
    HidePleaseWait();
}

void GGame::DeleteSceneObjects() {
    if (cInputActionMap* input = cInputActionMap::Instance()) input->SetLayerLevel(kSceneObjectsRequester, 0);
    if (MSceneLoader* loader = MSceneLoader::Instance()) loader->Reset();
    ReleaseNoseArt();
    if (!world.worldObjects) return;
    // Taking a large scene down takes a while: the please-wait box says so.
    ShowPleaseWait();
    GetRainController().DropRain();
    world.sky.Reset();
    ClearPartyLists();
    if (world.cameraShake) {
        world.cameraShake->Remove(2);
        world.cameraShake = nullptr;
        if (g_InGameView) g_InGameView->movieCamera = false;
    }
    // The world deletes its entities without telling their observers: the controlled unit goes first.
    if (g_InGameView && g_InGameView->selector) g_InGameView->selector->SetControlledUnit(nullptr);
    SetPlayerUnit(nullptr);
    // The entities leave the world as at any removal (their observers hear of it) before they are
    // deleted with it; a dying script entity's think may still reach the objectives and their
    // markers, so the scene's managers go after that.
    world.worldObjects->Teardown();
    managers.DeleteSceneManagers();
    DeleteSupportManager();
    if (MPowerupManager* powerups = MPowerupManager::Instance()) {
        if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(powerups);
        delete powerups;
    }
    world.worldObjects.reset();
    if (cPostProcessPipeline* postProcess = cPostProcessPipeline::Instance()) postProcess->ReleaseDistortions();
    // The scene's own effects go with it; the next scene fetches its list again.
    if (world.currentScene) world.currentScene->afterEffectDefs.clear();
    if (cEffectRegistry* effects = cEffectRegistry::Instance()) effects->Clear();
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->ReleaseEnvironmentSounds();
    ResetSoundListener();
    if (world.sunLight) {
        if (world.scene) world.sunLight->RemoveFromLightSet(world.scene->GetLightSet(), true);
        world.sunLight.Reset();
    }
    if (world.scene) world.scene->SetLightSet(nullptr);
    if (cEffectManager* effects = cEffectManager::Instance()) effects->RemoveEffectScene(world.scene.Get());
    world.scene.Reset();
    world.waterEnvironment.Reset();
    // The parties' recon records name this scene's units.
    for (auto* records : {&world.ownPlayers, &world.sessionPlayers})
        for (PlayerRecord& record : *records)
            record.recon = nullptr;
    DeleteAllPartyRecon();
    ClearMarkerClasses();
    world.viewport.Reset();
    world.FreeBorderZones();
    ReleaseClassTables();
    managers.DeleteRemainingObjectives();
}

void GGame::ReleaseClassTables() {
    DestroyRaces();
    ClearClassRegistries();
    // A reload keeps the mission's class substitutions; the way back to the front end drops them.
    const bool reloading = !stateRequests.empty() && stateRequests.front() == kStateReloadScene;
    if (cIdReplacementTable* table = cIdReplacementTable::Instance()) table->Release(reloading);
}

void GGame::SetPause(bool pause, bool keepCamera, bool musicToo) {
    if (pause && world.session.Mode() != MMultiPlayer::kModeNone && !world.session.skirmish && g_InGameView &&
        !world.connectionLost)
        return;
    if (GIDialogBox* dialog = GIDialogBox::Instance(); dialog && dialog->HoldsPause()) {
        dialog->SetSavedPause(pause);
        return;
    }
    if (pause != paused) {
        paused = pause;
        // A scene about to end keeps its world sounds and its music paused after a resume.
        const bool hold =
            paused || state == kStateTerminate || (!stateRequests.empty() && stateRequests.front() == kStateTerminate);
        if (cSoundSystem* sound = cSoundSystem::Instance()) {
            const struct {
                const char* name;
                bool paused;
            } categories[] = {{"3DEffect", hold}, {"InGameGUI", paused}, {"Warnings", hold}, {"Sonar", hold}};
            for (const auto& category : categories)
                if (const int32_t index = sound->FindCategory(category.name); index >= 0)
                    sound->SetCategoryPaused(index, category.paused);
        }
        cMusicManager* music = cMusicManager::Instance();
        if (paused) {
            SetVibrationEnabled(false);
            ClearVibration();
            if (musicToo && music) music->SetPaused(true);
            gameFrameTime = 0.0f;
        } else {
            RestoreVibration();
            if (music) music->SetPaused(hold);
        }
    }
    stepWhilePaused = paused ? keepCamera : false;
    if (!paused) GetGameCameraZoom().OnPauseEnded();
}

void GGame::OnOverlayChanged(bool open) {
    overlayOpen = open;
    if (state != kStateInGame || (world.session.Mode() != MMultiPlayer::kModeNone && !world.session.skirmish)) return;
    GIPause* pause = g_InGameView ? g_InGameView->pause.get() : nullptr;
    cMusicManager* music = cMusicManager::Instance();
    if (open) {
        if (paused) return;
        overlayPause = true;
        SetPause(true, false, false);
        if (pause) pause->Open();
        if (music) music->SetPaused(true);
        return;
    }
    if (overlayPause) {
        SetPause(false, false, false);
        if (pause) pause->Resume();
        if (music) music->SetPaused(false);
        GetInputManager()->Update(0.0f);
    }
    overlayPause = false;
}

void GGame::ShowHighLatency() {
    if (state == kStateInGame && managers.captions)
        managers.captions->Add(cString("ingame.multi_highlatency"), cString(), nullptr);
}

void GGame::BlockInputRequester(int32_t requester) {
    GetInputManager()->SetLayerLevel(requester, kBlockedLevel);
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

void GGame::SetSceneStartScreen(bool on) {
    if (!g_InGameView) return;
    if (on) {
        if (!g_InGameView->sceneStartScreen) {
            g_InGameView->sceneStartScreen = std::make_unique<GISceneInit>();
            g_InGameView->sceneStartScreen->Create();
        }
        g_InGameView->sceneStartScreen->isShown = true;
        // A session's players wait for the others: their input rests until the scene starts.
        if (world.session.IsRunning()) {
            if (GIDialogBox* dialog = GIDialogBox::Instance()) dialog->focus = false;
            GetInputManager()->SetLayerLevel(kSceneStartRequester, kBlockedLevel);
        }
        return;
    }
    if (g_InGameView->sceneStartScreen) {
        g_InGameView->sceneStartScreen->HideNow();
        g_InGameView->sceneStartScreen.reset();
    }
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance())
        atlases->UnloadAtlas("interface/textures/allbutingame.ats");
    GetBackgroundsScreen()->LoadSet(3, true);
    // Single play selected its unit when the scene was loaded; a session's slots are settled now.
    if (!world.session.IsRunning()) return;
    GetInputManager()->SetLayerLevel(kSceneStartRequester, 0);
    if (PlayerRecord* local = LocalPlayerRecord()) {
        local->recon = GetPartyRecon(local->party);
        if (local->recon) local->recon->Update();
    }
    world.partyListsValid = false;
    BuildPartyLists();
    // The player takes the unit his selection starts with (in a duel one of the lobby's class),
    // which the selector may already hold while the view still waits for the start: stepping to
    // the next unit from there put a duel's host on his landing ship rather than his destroyer.
    if (g_InGameView->selector) g_InGameView->selector->ApplySelection();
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
    GIDialogBox* dialog = GetDialogBoxScreen();
    dialog->ShowRequest(kQuitSlot, cString("FE_pc.main_quit_confirm"), sDialogRequest::kYesNo, &GGame::OnQuitConfirmed,
                        cString());
    dialog->SelectLastOption();
}

void GGame::OnQuitConfirmed(int32_t answer) {
    if (cWin32Window* window = cWin32Window::Get()) window->closeRequested = false;
    if (answer == 1) g_QuitRequested = true;
}

namespace {

// A screen served on its own: updated while it stays shown, hidden once it should no longer be.
void ServeShownScreen(GInterface* screen, float time) {
    if (!screen || !screen->IsShown()) return;
    if (screen->ShouldBeVisible() || screen->ManagesOwnVisibility())
        screen->Update(time);
    else
        screen->Hide();
}

} // namespace

void GGame::UpdateScreens() {
    GIDialogBox* dialog = GIDialogBox::Instance();
    const bool overlay = (overlayOpen || overlayWasOpen) && !loadingScreenGone;
    overlayWasOpen = overlayOpen;
    if (overlay) {
        // Under the online service's overlay only the in-game view's counters, its cut-scene
        // camera and its messages keep running.
        if (g_InGameView) {
            ServeShownScreen(g_InGameView->counters.get(), gameFrameTime);
            ServeShownScreen(g_InGameView->movieCameraNewScreen.get(), gameFrameTime);
            ServeShownScreen(g_InGameView->messages.get(), gameFrameTime);
        }
    } else if (dialog && dialog->HoldsPause()) {
        // A question that holds the game paused leaves only its own box and the please-wait box
        // running.
        ServeShownScreen(dialog, gameFrameTime);
        ServeShownScreen(pleaseWait.get(), gameFrameTime);
    } else {
        UpdateInterfaces(stepWhilePaused ? frameTime : gameFrameTime);
    }
    loadingScreenGone = false;
    // A lost or closed session leaves the scene covered behind its notice.
    if (sessionEndReason != 0 && g_InGameView && g_InGameView->messages) {
        g_InGameView->messages->Show();
        g_InGameView->messages->ShowFullBlackout();
    }
}

void GGame::StartSceneMovie() {
    engineMovieDue = false;
    if (!world.currentScene) return;
    engineMovie = std::make_unique<EngineMovie>(&movieHost);
    engineMovie->Load(MovieFileOf(world.currentScene->path));
    if (engineMovie->State() == EngineMovie::kStateFailed) {
        // No cut-scene after all: the scene starts as it is, and the pools give back what loading
        // left empty.
        Vorn::CompactAllPools();
        engineMovie.reset();
        return;
    }
    engineMovie->Start();
    if (g_InGameView) g_InGameView->SelectInterface(kEngineMovieInterface, nullptr);
}

void GGame::UpdateEngineMovie(float time) {
    engineMovieSkipped = false;
    if (!engineMovie || (paused && !stepWhilePaused)) return;
    if (GIDialogBox* dialog = GIDialogBox::Instance()) dialog->focus = false;
    if (engineMovie->State() == EngineMovie::kStateEnd) {
        // An ended cut-scene goes once its camera screen has given way to the mission's.
        if (!g_InGameView || g_InGameView->ShownInterface() != kEngineMovieInterface) engineMovie.reset();
        return;
    }
    const cInputActionMap* input = cInputActionMap::Instance();
    const cInputAction* skip = input ? input->GetAction(kSkipMovieAction) : nullptr;
    if (skip && skip->IsActive() && !skip->WasActive()) {
        engineMovie->Finish();
        engineMovie.reset();
        engineMovieSkipped = true;
        return;
    }
    // An unattended run ends the cut-scene from the third in-game report on (it stays until the
    // scene ends).
    if (const cAutomation* automation = cAutomation::Instance();
        automation && automation->mode != cAutomation::kModeOff && automation->inGameCount >= kAutomationMovieEnd &&
        engineMovie->State() == EngineMovie::kStatePlaying) {
        engineMovie->Finish();
        return;
    }
    engineMovie->Advance(time);
}
