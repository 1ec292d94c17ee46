// The game's frame: one OnMove per application frame runs, in a fixed order, the automation
// commands, input, the close request, the early states (logos, title, front-end loading) that only
// update their screens and draw, the state requests, the game time, the in-game update or the
// screens, and finally the drawing and presenting of the frame.
#include "ai/SupportManager.h"
#include "app/Game.h"
#include "camera/EngineMovie.h"
#include "core/DebugLog.h"
#include "world/PowerupManager.h"
#include "world/WarningManager.h"
#include "world/scene/DebrisManager.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include "units/markers/MarkerManager.h"
#include "units/traffic/TrafficManager.h"

#include "environment/EffectRegistry.h"
#include "environment/particles/ParticleManager.h"
#include "units/PlayerUnit.h"

#include "world/entity/WorldOperator.h"

#include "core/AppClock.h"
#include "core/Profiler.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "mission/CaptionSequence.h"
#include "mission/HintSystem.h"
#include "online/telemetry/MetricsSystem.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/ShaderDataSourceLibrary.h"
#include "scene/Camera.h"
#include "screens/DialogBox.h"
#include "screens/Fmv.h"
#include "screens/HintSystem.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenTable.h"
#include "screens/map/MultiInGame.h"
#include "screens/map/Pause.h"
#include "screens/map/PauseOld.h"
#include "screens/views/AttractView.h"
#include "screens/views/InGameView.h"
#include "screens/views/LogoPlayer.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/TitleView.h"

#include "environment/effects/RainController.h"
#include "environment/sky/Sky.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The game time at which each held menu action next repeats.
std::map<int32_t, float> g_ActionRepeatTimes;

constexpr float kFirstRepeat = 0.4f;
constexpr float kNextRepeat = 0.1f;
// The menu actions whose repeat starts with their press, whoever asks for them.
constexpr int32_t kRepeatedActions[] = {74, 75, 78, 79, 80, 81, 82, 83, 84, 85, 70, 71, 76, 77, 87, 88};
constexpr int32_t kPauseAction = 1;
constexpr int32_t kMapSelectAction = 75;
constexpr int32_t kHighestActionSet = 4;
constexpr int32_t kActionSetRequester = 29;
constexpr int32_t kGameRequesters = 25;

// Without a camera mover the in-game view's camera places the scene camera, before the sky, the
// effects and the frame's drawing look at it.
void PlaceCameraFromView(GGame& game) {
    if (game.CameraMover() || !game.world.camera || !g_InGameView) return;
    // While the cut-scene plays its camera animation places the camera.
    if (game.engineMovie && game.engineMovie->State() != EngineMovie::kStateEnd) return;
    cMatrix4 matrix;
    cVector3 position;
    g_InGameView->GetCamera(matrix, position);
    matrix.SetTranslation(position);
    game.world.camera->SetWorldMatrix(matrix);
}

} // namespace

void GGame::OnMove(float time) {
    RunAutomationCommand();
    cInputActionMap* input = GetInputManager();
    input->Update(time);
    HandleCloseRequest();
    RefreshFocusNode();
    if (paused && state < kStateLoadScene) SetPause(false, false, true);

    if (g_AttractView) {
        g_AttractView->Update(time);
        if (g_AttractView->IsActive() && BeginRenderFrame()) {
            GetGuiManager()->Update(time);
            Render();
            EndFrame();
            return;
        }
    }

    HandlePlatformMessages();
    WriteOnlineStats();

    if (IsEarlyState(state)) {
        if (!BeginRenderFrame()) {
            if (stateRequests.empty()) return;
        } else {
            if (state == kStateLogos) {
                if (g_LogoPlayer) g_LogoPlayer->Update(time);
            } else if (state == kStateTitle) {
                if (!g_TitleView) ReturnToTitleScreen();
                if (g_TitleView) g_TitleView->Update(time);
                cGuiManager* gui = GetGuiManager();
                if (IsOverlayOpen()) {
                    gui->SetMousePointerEnabled(false);
                    gui->ShowMousePointer(false);
                } else {
                    gui->SetMousePointerEnabled(true);
                }
            }
            UpdateInterfaces(time);
            GetGuiManager()->Update(time);
            Render();
            EndFrame();
            if (stateRequests.empty()) return;
        }
    }

    BeginRenderFrame();
    if (!holdRequests) ProcessStateRequests();
    if (IsEarlyState(state)) return;

    UpdateGameTime(time);
    if (cAppClock* clock = dynamic_cast<cAppClock*>(cClock::Instance())) clock->AdvanceGameTime(gameFrameTime);
    // The shader time in milliseconds of world time: the water's texture sources follow it.
    GetShaderTextureLibrary()->SetTime(WorldTime() * 1000.0f);
    UpdateEngineMovie(time);

    if (fpsDisplay) fpsDisplay->Update(time);
    if (netStatsOverlay) netStatsOverlay->Update(time);
    UpdatePresence();

    if (state == kStateInGame) {
        // The scene's first in-game frame: a new match for the statistics and the drop rate.
        if (!sessionWatchStarted) {
            ForgetWrittenStats();
            if (world.session.IsRunning() && sessionEndReason == 0) CountRankedMatch(true);
        }
        sessionWatchStarted = true;
        if (!paused) {
            for (const auto& forced : forcedInputs)
                input->ResetAction(forced.first);
            if (!pressedInputs.empty()) input->ResetAction(kPauseAction);
            for (auto it = pressedInputs.begin(); it != pressedInputs.end();) {
                sPressedInput& press = it->second;
                // The first frame presses the action, later frames hold it.
                if (press.started)
                    input->ForceActionValue(it->first, press.value);
                else
                    input->InjectActionPress(it->first, press.value, press.text);
                press.started = true;
                if (WorldTime() >= press.endTime) {
                    it = pressedInputs.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }

    PrimeActionRepeats();
    ++world.frameCounter;

    if (!(state == kStateInGame && WorldStepCount() > 0 && gameFrameTime > 0.0f)) world.session.UpdateAndStep(time);
    if (state == kStateSceneLoaded) WaitForSceneStart();
    if (state == kStatePostMission) {
        holdRequests = moviePlaying;
        if (!moviePlaying && stateRequests.empty()) {
            RequestState(kStateLoadFrontEnd);
            g_ReturnToMainMenu = leftSession ? 0 : 1;
        }
    }

    cProfiler* profiler = GetProfiler();
    profiler->BeginSection(cProfiler::PERF_GAME_ONMOVE);
    if (!paused || stepWhilePaused) {
        if (state != kStateInGame || moviePlaying) UpdateScreens();
        if (state == kStateInGame) {
            // The script listeners on inputs, the air-raid sirens, the hit markers' ends and the
            // warning queue; nothing of it while the game time stands.
            if (WarningManager* warnings = WarningManager::Instance()) warnings->Update(gameFrameTime);
            UpdateInGame();
            if (MHintSystem* hints = MHintSystem::Instance()) {
                hints->UpdateCooldowns(time);
                hints->ShowPendingHint();
                hints->RunTriggers();
            }
            if (scoring) scoring->Update(gameFrameTime);
            UploadReportedAchievements();
            // The narrative titles and the countdown (no screen drives them yet).
            if (managers.captions) managers.captions->Update(gameFrameTime, CountdownClock());
            // Effects end and classes become ready by this machine's clock.
            // One spawn request a "SpawnAttemptDelay" finds its place.
            if (MSupportManager* support = MSupportManager::Instance()) support->Update(gameFrameTime);
            if (MPowerupManager* powerups = MPowerupManager::Instance()) powerups->Update();
            if (engineMovieDue) StartSceneMovie();
            HandlePauseInput();
            if (managers.markers) managers.markers->Update(gameFrameTime);
            if (TrafficManager* traffic = GetTrafficManager(world)) traffic->Update(gameFrameTime);
            PlaceCameraFromView(*this);
            if (world.sky) {
                GetRainController().UpdateRain(gameFrameTime, world.camera.Get());
                world.sky->Update(world.camera.Get(), gameFrameTime);
            }
            // The registry exists from the first effect on.
            if (cEffectRegistry* effects = cEffectRegistry::Instance()) {
                effects->multiThreaded = GetWorldClock().multiThreaded;
                effects->Update(gameFrameTime, world.camera.Get());
            }
            if (cParticleManager* particles = cParticleManager::Instance()) {
                particles->Update(world.camera.Get(), world.camera.Get());
                particles->TickLog(gameFrameTime);
            }
            if (world.worldObjects) world.worldObjects->MarkDeadForDeletion();
            PlayPostMissionMovie();
        }
    } else {
        UpdateScreens();
    }
    if (g_InGameView) g_InGameView->Update(time);

    UpdateMousePointer();
    if (g_MainMenuView) g_MainMenuView->Update(time);
    if (g_MultiMenuView) g_MultiMenuView->Update(time);
    MultiInterfaceUpdate();
    // After the session's hand-over check: whether the local player spectates, and its notice.
    if (state == kStateInGame && g_InGameView && g_InGameView->selector)
        g_InGameView->selector->UpdateSpectating(
            g_InGameView->scoreDisplay ? g_InGameView->scoreDisplay->GetSpectatorText() : nullptr);

    if (cScreenTable* table = cScreenTable::Instance()) {
        bool pumped = table->PumpRequests();
        table->screenSwitch = false;
        while (pumped) {
            world.session.ProcessPendingChanges();
            UpdateScreens();
            pumped = table->PumpRequests();
            table->screenSwitch = false;
        }
    }
    UpdateGuiInput();
    GetGuiSoundPlayer()->Update();
    profiler->EndSection(cProfiler::PERF_GAME_ONMOVE);
    profiler->BeginSection(cProfiler::PERF_GAME_RENDER);
    Render();
    profiler->EndSection(cProfiler::PERF_GAME_RENDER);
    EndFrame();
    if (MMetricsSystem* metrics = MMetricsSystem::Instance()) metrics->Upload(time);
}

void GGame::HandlePauseInput() {
    const PlayerRecord* local = LocalPlayerRecord();
    // A session player without units or lives left has no pause and no screens to update.
    if (world.session.Mode() != MMultiPlayer::kModeNone && local && local->count <= 0) {
        if (GetInputManager()->IsActionDown(kPauseAction))
            DebugPrintf("GGame: no pause: the local player's count is %d", local->count);
        return;
    }

    cInputActionMap* input = GetInputManager();
    const bool mapSelect = input->IsActionDown(kMapSelectAction) && !paused && ResolveInterfaceLayers() > 1 &&
                           !spectating && !IsModeScreenBusy();
    const GIDialogBox* dialog = GIDialogBox::Instance();
    const bool dialogFree = !dialog || (!dialog->IsModal() && !dialog->IsBusy());
    if (input->IsActionDown(kPauseAction) && (mapSelect || !dialogFree))
        DebugPrintf("GGame: the pause key waits: map select %d, dialog %d", mapSelect ? 1 : 0, dialogFree ? 0 : 1);
    if (engineMovieSkipped && input->IsActionActive(kPauseAction)) {
        // The press skipped the cut-scene; it does not pause as well, neither now nor in the
        // frames the key is still held: it counts as held (a reset would make the next frame read
        // the held key as a new press, and a slow frame rate holds a short press over frames).
        input->ForceActionValue(kPauseAction, input->GetActionValue(kPauseAction));
    } else if (!mapSelect && input->IsActionDown(kPauseAction) && dialogFree) {
        // The pause key on a hint that holds the game confirms the hint; the pause menu then
        // opens as it would over the running game.
        cScreenTable* screens = cScreenTable::Instance();
        auto* hint = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
        if (paused && hint && hint->IsShown() && hint->pausing) {
            hint->Dismiss();
            TogglePause();
        }
        TogglePause();
        return;
    }
    UpdateScreens();
}

bool GGame::BeginRenderFrame() {
    if (frameState != 0) return true;
    if (cRenderBatchManager* batches = cRenderBatchManager::Instance(); batches && batches->IsSuspended()) return false;
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return false;
    renderer->BeginFrame();
    frameState = 1;
    return true;
}

bool GGame::IsActionTriggered(int32_t action) {
    const cInputActionMap* input = GetInputManager();
    bool triggered = false;
    if (input->IsActionDown(action)) {
        g_ActionRepeatTimes[action] = world.gameTime + kFirstRepeat;
        triggered = true;
    } else if (input->IsActionActive(action)) {
        auto found = g_ActionRepeatTimes.find(action);
        const float repeatAt = found == g_ActionRepeatTimes.end() ? 0.0f : found->second;
        if (world.gameTime > repeatAt) {
            g_ActionRepeatTimes[action] = world.gameTime + kNextRepeat;
            triggered = true;
        }
    }
    // The menus' sounds: back, start and select moves.
    if (triggered) {
        cGuiSoundPlayer* sounds = GetGuiSoundPlayer();
        if (action == 75)
            sounds->request[cGuiSoundPlayer::kBack] = true;
        else if (action == 74 || (action >= 78 && action <= 85))
            sounds->request[cGuiSoundPlayer::kStart] = true;
        else if (action == 70 || action == 71 || action == 76 || action == 77 || action == 87 || action == 88)
            sounds->request[cGuiSoundPlayer::kSelect] = true;
    }
    return triggered;
}

bool GGame::IsActionPressedOnce(int32_t action) {
    if (!GetInputManager()->IsActionDown(action)) return false;
    auto found = actionOnceTimes.find(action);
    if (found != actionOnceTimes.end() && !(world.gameTime > found->second)) return false;
    actionOnceTimes[action] = world.gameTime;
    return true;
}

void GGame::PrimeActionRepeats() {
    const cInputActionMap* input = GetInputManager();
    for (int32_t action : kRepeatedActions)
        if (input->IsActionDown(action)) g_ActionRepeatTimes[action] = world.gameTime + kFirstRepeat;
}

void GGame::SetActionSet4(std::vector<int32_t> ids) {
    actionLists[kHighestActionSet] = std::move(ids);
    ApplyActionSets(kHighestActionSet);
}

void GGame::SetActionSet(int32_t n, std::vector<int32_t> ids) {
    if (n < 0 || n > kHighestActionSet) return;
    actionLists[static_cast<size_t>(n)] = std::move(ids);
    ApplyActionSets(n);
    int32_t highest = 1;
    for (int32_t set = kHighestActionSet; set >= 2; --set) {
        if (!actionLists[static_cast<size_t>(set)].empty()) {
            highest = set;
            break;
        }
    }
    if (n >= kHighestActionSet) return;
    cInputActionMap* input = cInputActionMap::Instance();
    if (input && input->GetLayerLevel(kActionSetRequester) != highest)
        input->SetLayerLevel(kActionSetRequester, highest);
}

void GGame::ApplyActionSets(int32_t highest) {
    // Without an input manager no requester has a level to change.
    cInputActionMap* input = cInputActionMap::Instance();
    if (!input) return;
    // The levels the sets give are worked out first and only the requesters whose level changes
    // are set: every level change re-reads each action with its key counted as held, so a set
    // applied again unchanged (a screen closing re-applies them) would swallow a key pressed in
    // that frame.
    std::map<int32_t, int32_t> levels;
    const auto levelOf = [&](int32_t requester) {
        const auto found = levels.find(requester);
        return found != levels.end() ? found->second : input->GetLayerLevel(requester);
    };
    for (int32_t level = highest; level >= 1; --level) {
        for (int32_t requester = 1; requester <= kGameRequesters; ++requester)
            if (levelOf(requester) == level) levels[requester] = 0;
        for (int32_t requester : actionLists[static_cast<size_t>(level)])
            if (levelOf(requester) < level) levels[requester] = level;
    }
    for (const auto& [requester, level] : levels)
        if (input->GetLayerLevel(requester) != level) input->SetLayerLevel(requester, level);
}

namespace {

// The game's menu mode is kept by the pause menu's host; without a pause menu only the overlay
// flag changes.
void SetMenuMode(GIPause* pause, bool on) {
    if (pause && pause->Host())
        pause->Host()->SetMenuMode(on);
    else if (g_Game)
        g_Game->SetPauseOverlay(on);
}

} // namespace

void GGame::TogglePause() {
    GetInputManager()->Update(0.0f);
    if (world.session.Mode() != MMultiPlayer::kModeNone) {
        if (world.session.skirmish) SetPause(!paused, false, true);
        GIMultiInGame* menu = g_InGameView ? g_InGameView->multiInGame.get() : nullptr;
        GIPause* pause = g_InGameView ? g_InGameView->pause.get() : nullptr;
        // The session's menus stay active under a match they started (the match returns to
        // them), their screens hidden: they are open over the match only while the in-game view
        // has given way to them.
        const bool menusOverMatch =
            g_MultiMenuView && g_MultiMenuView->IsActive() && !(g_InGameView && g_InGameView->IsActive());
        if (menusOverMatch || (menu && menu->IsShown())) {
            if (g_InGameView) g_InGameView->pauseRequest = false;
            if (menu && menu->IsShown()) {
                menu->Hide();
                DebugPrintf("GGame: the match's menu closes");
            }
            SetMenuMode(pause, false);
        } else {
            if (stepWhilePaused && g_InGameView)
                g_InGameView->pauseRequest = true;
            else if (menu) {
                menu->Show();
                DebugPrintf("GGame: the match's menu opens");
            } else
                DebugPrintf("GGame: the match has no in-game menu to open");
            SetMenuMode(pause, true);
        }
        return;
    }
    SetPause(!paused, false, true);
    GIPause* pause = g_InGameView ? g_InGameView->pause.get() : nullptr;
    GIPauseOld* cheatPause = g_InGameView ? g_InGameView->pauseOld.get() : nullptr;
    if (paused) {
        // A pause that keeps the camera running is the automation's: it shows the plain overlay.
        if (stepWhilePaused) {
            if (g_InGameView) g_InGameView->pauseRequest = true;
            if (cheatPause) cheatPause->Show();
        } else if (pause) {
            pause->Open();
        }
        SetMenuMode(pause, true);
        return;
    }
    if (g_InGameView) g_InGameView->pauseRequest = false;
    if (cheatPause && cheatPause->ShouldBeVisible()) cheatPause->Hide();
    if (pause) pause->Resume();
    SetMenuMode(pause, false);
}

void GGame::SetPauseOverlay(bool on) {
    if (on == pauseOverlay) return;
    pauseOverlay = on;
    // A hint that holds the other screens aside goes first: its shift would otherwise be undone
    // by the pause's and leave the HUD back under a hint that still expects it gone.
    if (on) {
        cScreenTable* screens = cScreenTable::Instance();
        auto* hint = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
        if (hint && hint->HoldsScreensAside()) hint->HideHint();
    }
    // The pause screens have the screen to themselves; the HUD comes back untouched.
    ShiftScreens(PauseOverlayScreens(), on);
}

namespace {

// The layers that stay up while the interface is hidden: the console, the frame counter (ours is
// named after its layout) and the network figures beside it.
bool StaysVisible(const cGuiLayer& layer) {
    for (const char* name : {"_Console", "_Fps", "FpsDisplay", "NetStatsOverlay"})
        if (StrCmpNoCaseNull(layer.GetLayerName().CStr(), name) == 0) return true;
    return false;
}

} // namespace

void GGame::SetGuiVisible(bool visible) {
    guiVisible = visible;
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) {
        hiddenGuiNodes.clear();
        return;
    }
    const std::vector<cGuiLayer*>& layers = gui->Layers();
    if (!visible) {
        // A second hide keeps the visibility saved by the first.
        for (cGuiLayer* layer : layers) {
            if (!layer || StaysVisible(*layer)) continue;
            hiddenGuiNodes.emplace(layer, layer->IsShown());
            layer->SetVisible(false);
        }
        return;
    }
    // Only layers still in the manager are touched: a screen may have gone while hidden.
    for (const auto& [layer, shown] : hiddenGuiNodes)
        if (std::find(layers.begin(), layers.end(), layer) != layers.end()) layer->SetVisible(shown);
    hiddenGuiNodes.clear();
}

void GGame::UpdateGuiInput() {
    const GIDialogBox* dialog = GIDialogBox::Instance();
    const bool dialogShown = dialog && dialog->IsShown();
    const bool pleaseWaitUp = pleaseWait && pleaseWait->IsShown();
    GetGuiManager()->Update(frameTime, IsOverlayOpen() || dialogShown || pleaseWaitUp);
}

void GGame::PlayPostMissionMovie() {
    if (!stateRequests.empty() || !postMission || !g_MovieScreen) return;
    g_MovieScreen->Play(postMission->name, postMission->startTime);
    g_MovieScreen->SetFinishedCallback(&GGame::OnMovieScreenFinished);
    if (postMission->endScene) {
        RequestState(kStateEndScene);
        holdRequests = true;
    }
    BeginFullScreenMovie(true);
    postMission.reset();
}

void GGame::UpdateInGame() {
    UpdateWorld(gameFrameTime);
    BuildPartyLists();
    if (world.worldObjects) world.worldObjects->Update(gameFrameTime);
    if (world.timedEntities)
        world.timedEntities->Update(gameFrameTime, GetWorldClock().accumulator / WorldClock::kStep);
}
