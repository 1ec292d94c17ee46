// Drawing and presenting the game's frame. The frame state ties the three steps together: a frame
// is begun (1), drawn (2) and presented (back to 0), each at most once per frame, and nothing is
// begun or presented while the loading screen's refresh thread owns the device.
//
// The 3-D scene is drawn only when an in-game view exists, no full-screen movie plays and nothing
// covers the scene's layer. Its two jobs, the sound listener and the scene drawing, go to the worker
// pool's batch; the scene drawing runs on the calling thread, which owns the drawing context.
#include "app/Game.h"
#include "app/GameMissionLauncher.h"
#include "app/SoundListenerPlacement.h"

#include "app/AppSwitches.h"
#include "app/FrameCapture.h"
#include "app/SceneDressingHook.h"
#include "camera/CameraEntity.h"
#include "core/DebugLog.h"
#include "core/Profiler.h"
#include "core/Singleton.h"
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/WaterEnvironment.h"
#include "environment/vegetation/FoliageManager.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/TextOverlapCheck.h"
#include "media/InputActionMap.h"
#include "media/SoundSystem.h"
#include "net/NetworkStatistics.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderBatchManager.h"
#include "render/RenderRefreshThread.h"
#include "render/Renderer.h"
#include "render/debug/DebugDraw.h"
#include "render/debug/DebugSpriteCanvas.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/lights/DirectionalLight.h"
#include "screens/DialogBox.h"
#include "screens/Loading.h"
#include "screens/ScreenTable.h"
#include "screens/frontend/Achievements.h"
#include "screens/map/Formation.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "world/DebugDrawCallbacks.h"
#include "world/update/WorldClock.h"

namespace {

constexpr uint32_t kClearColour = 0xFF000000;
constexpr int32_t kCaptureAction = 29;
constexpr int32_t kShipyardInterface = 49;
constexpr int32_t kAirbaseInterface = 50;

bool IsActiveView(const GView* view) {
    return view && view->IsActive();
}

} // namespace

// The listener job of the scene drawing.
class cSceneJobA : public cSingleton<cSceneJobA>, public cJob {
public:
    void Run(uintptr_t argument) override { PlaceSoundListener(); }
};

// The scene-draw job: the vegetation and the ocean prepare their frame, the scene is queued through
// the post-processing pipeline (the render batch manager draws it with the frame's other batches),
// then the draw callbacks.
class cSceneJobB : public cSingleton<cSceneJobB>, public cJob {
public:
    void Run(uintptr_t argument) override {
        GGame* game = reinterpret_cast<GGame*>(argument);
        if (!game) return;
        // The vegetation prepares once a frame for the scene camera: the shadow pass does it while
        // shadows are drawn, otherwise the game does (its own call does not count as the pass's).
        if (cFoliageManager* foliage = cFoliageManager::Instance(); foliage && game->world.camera)
            if (!foliage->TakeRenderedFlag()) {
                foliage->Render(game->world.camera.Get());
                foliage->TakeRenderedFlag();
            }
        // The ocean's frame (its passes and maps) comes before the world it is drawn with.
        if (game->world.waterEnvironment && game->world.camera)
            game->world.waterEnvironment->Update(game->world.camera.Get(), GetWorldClock().worldTime,
                                                 game->world.gameTime);
        if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
            pipeline && game->world.scene && game->world.camera)
            pipeline->QueueFrame(game->world.scene.Get(), game->world.camera.Get());
        for (cDrawCallback* callback : game->drawCallbacks)
            callback->Draw();
    }
};

cJob* GetSceneJobA() {
    return cSceneJobA::GetOrCreate();
}

cJob* GetSceneJobB() {
    return cSceneJobB::GetOrCreate();
}

bool GGame::SkipsDrawing() const {
    // While a loading screen or the please-wait box draws from its own thread, the batches are that
    // thread's: an undrawn frame must not drop them.
    const cRenderBatchManager* batches = cRenderBatchManager::Instance();
    return g_AppSwitches.fixedFrameTime && g_AppSwitches.drawEvery > 1 && !IsEarlyState(state) &&
           world.frameCounter % g_AppSwitches.drawEvery != 0 && !cFrameCapture::Get().IsOn() &&
           !(batches && batches->IsSuspended());
}

void GGame::StepUndrawnFrame() {
    ++undrawnFrames;
    // The flags' cloth is stepped only in drawn frames: nothing but the picture reads it.
    PlaceSoundListener();
    // The waves advance with the ocean's frame, and the hulls and shells read their heights.
    if (world.waterEnvironment) world.waterEnvironment->AdvanceWaves(GetWorldClock().worldTime);
    // What the frame queued (the GUI, debug labels, distortions) goes undrawn.
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->DeleteAll();
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->ReleaseDistortions();
    batches->FlushDebugLabels(nullptr);
}

void GGame::Render() {
    if (frameState != 1) return;
    frameState = 2;
    // A capture series that starts names the texts drawn over each other on the captured screens:
    // the walks through the front end and the in-game screens read these lines.
    if (!IsEarlyState(state) && GetInputManager()->IsActionDown(kCaptureAction) && cFrameCapture::Get().Toggle()) {
        int32_t checked = 0;
        // The shown layers together: a text of one laid over a text of another is as unreadable.
        std::vector<const cGuiElement*> shown;
        for (const cGuiLayer* layer : GetGuiManager()->Layers())
            if (layer && layer->IsShown()) shown.push_back(layer);
        for (const cTextOverlapCheck::sOverlap& overlap : cTextOverlapCheck::Find(shown, &checked))
            DebugPrintf("GUI: texts overlap in %s", cTextOverlapCheck::Describe(overlap).CStr());
        DebugPrintf("GUI: %d texts checked for overlaps", checked);
    }

    if (SkipsDrawing()) {
        StepUndrawnFrame();
        return;
    }
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetFramesPerDraw(undrawnFrames + 1);
    undrawnFrames = 0;
    cRenderer* renderer = cRenderer::Instance();
    if (renderer)
        renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER | cRenderer::D3DCLEAR_STENCIL,
                        kClearColour, 1.0f, 0);
    if (cSceneDressingHook* hook = cSceneDressingHook::Instance()) {
        hook->TimeStep(gameFrameTime);
        hook->AfterTimeStep();
    }

    const bool sceneHeld =
        world.session.Mode() == MMultiPlayer::kModeHost && world.session.sceneHold && state == kStateInGame;
    // The loading screen covers the scene while a load draws it between the frames.
    if (sceneHeld || !g_InGameView || moviePlaying || IsLoadingScreenShown()) {
        PlaceSoundListener();
    } else if (ResolveInterfaceLayers() == 1) {
        if (cShadowBufferPass* shadow = world.sunLight ? world.sunLight->GetShadowPass() : nullptr) {
            cShadowBufferPass::multiThreaded = GetWorldClock().multiThreaded;
            shadow->Render(world.camera.Get());
        }
        cJobBatch* batch = GetJobBatch();
        batch->Push(GetSceneJobA(), 0);
        // The drawing context belongs to this thread: the scene is drawn here, never on a worker.
        GetSceneJobB()->Run(reinterpret_cast<uintptr_t>(this));
        batch->Run(GetWorldClock().multiThreaded);
    } else {
        PlaceSoundListener();
        if (ResolveInterfaceLayers() == 3 && g_InGameView->formationScreen)
            g_InGameView->formationScreen->RenderMapView();
        else if (g_InGameView->mapShown && g_InGameView->map)
            g_InGameView->map->RenderScene();
    }

    // The libraries screen's unit viewer has a scene of its own, drawn under the GUI.
    if (g_MainMenuView)
        if (GIAchievements* library = g_MainMenuView->Achievements(); library && library->IsShown())
            library->DrawViewer();

    GetGuiManager()->RenderCameraStores();
    if (cNetworkStatistics* statistics = cNetworkStatistics::Instance()) {
        statistics->DrawOverlay();
        // The traffic logs' rows are written here, on the main thread, once they are due.
        statistics->Step();
    }
    cRenderBatchManager* batches = GetRenderBatchManager();
    batches->RenderAll();
    // The frame's debug lines over the scene, with its camera (none outside a scene: they go).
    cDebugDraw* debugDraw = GetDebugDraw();
    // The developer tools' own debug output joins this frame's.
    cDebugDrawCallbacks::RunAll();
    debugDraw->AddQueuedDrawing();
    debugDraw->DrawLines(g_InGameView ? world.camera.Get() : nullptr);
    if (cShadowBufferPass* shadow = world.sunLight ? world.sunLight->GetShadowPass() : nullptr) shadow->EndFrame();
    if (statsFlags[1]) {
        cDebugSpriteCanvas canvas(cRenderer::Instance());
        GetProfiler()->Draw(&canvas);
    }
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->ReleaseDistortions();
    batches->FlushDebugLabels(batches->GetMainCamera());
}

void GGame::EndFrame() {
    cProfilerScope timed(cProfiler::PERF_GAME_ENDRENDER, cProfiler::kEndRenderColour);
    cRenderBatchManager* batches = cRenderBatchManager::Instance();
    // While the renderer's refresh thread draws the screen (the please-wait box over running
    // menus) the frame presents nothing, and nothing would pace the loop: it would spin through
    // thousands of frames a second, and a clock of fixed steps would run far ahead of the peers'
    // (a join's time-out passing before the host can answer). The thread's next present stands
    // for the frame's.
    if (batches && batches->GetMode() == 2) {
        const cRenderer* renderer = cRenderer::Instance();
        if (cRenderRefreshThread* refresh = renderer ? renderer->GetRefreshThread() : nullptr)
            refresh->WaitForNextFrame();
        return;
    }
    if (frameState != 2) return;
    if (batches && batches->IsSuspended()) return;
    if (cRenderer* renderer = cRenderer::Instance()) {
        cFrameCapture& capture = cFrameCapture::Get();
        if (capture.IsOn()) {
            renderer->EndFrame(capture.NextFileName());
        } else {
            renderer->EndFrame();
        }
    }
    frameState = 0;
}

void GGame::DrawFrameNow() {
    UpdateInterfaces(0.0f);
    GetGuiManager()->Update(0.0f);
    BeginRenderFrame();
    Render();
    EndFrame();
}

void GGame::DrawLoadingFrame() {
    ++loadingFramesDrawn;
    ::DrawLoadingFrame();
}

void GGame::RenderFrameNow() {
    BeginRenderFrame();
    Render();
    EndFrame();
}

void GGame::UpdateMousePointer() {
    bool wanted = IsActiveView(g_MainMenuView.get()) || IsActiveView(g_MultiMenuView.get()) ||
                  IsActiveView(g_OptionsView.get()) || state == kStateTitle;
    // The map views: the tactical map and the formation overlay each have the pointer on their scene.
    const bool mapShown = g_InGameView && ((g_InGameView->map && g_InGameView->map->IsShown()) ||
                                           (g_InGameView->formationScreen && g_InGameView->formationScreen->IsShown()));
    if (g_InGameView) {
        const int32_t requested = g_InGameView->RequestedInterface();
        if (requested == kShipyardInterface || requested == kAirbaseInterface || mapShown) wanted = true;
        if (moviePlaying) wanted = false;
    }
    const GILoading* loading = GILoading::Instance();
    const bool loadingShown = loading && loading->IsShown();
    const GIDialogBox* dialog = GIDialogBox::Instance();
    const bool dialogShown = dialog && dialog->IsShown();
    const bool shown = ((wanted && !loadingShown) || dialogShown) && !IsOverlayOpen();
    cGuiManager* gui = GetGuiManager();
    gui->SetMousePointerEnabled(shown);
    // The map views' pointer: the pointer element follows it while it is on, and is hidden with the
    // pointer otherwise.
    const bool mapPointer = mapShown && !moviePlaying && !loadingShown && !IsOverlayOpen();
    if (mapPointer || !shown) gui->ShowMousePointer(mapPointer);
}

bool GGame::StartCaptureFolder() {
    return cFrameCapture::Get().StartFolder();
}

void PlaceSoundListener() {
    cMatrix4 matrix;
    cVector3 velocity;
    if (g_InGameView) {
        g_InGameView->GetListener(matrix, velocity);
    } else if (MCameraEntity* mover = g_Game ? g_Game->CameraMover() : nullptr) {
        matrix = mover->GetWorldMatrix();
        mover->GetVelocity(velocity);
    }
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->Update(matrix, velocity);
}
