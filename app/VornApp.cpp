#include "app/VornApp.h"

#include "app/DebugOutput.h"
#include "app/Game.h"
#include "app/GamePauseHost.h"
#include "app/Options.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/window/Win32Window.h"
#include "environment/TextureSourceRegistry.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/sky/SkyObjectFactory.h"
#include "environment/terrain/TerrainNodeFactory.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/ArchiveLock.h"
#include "files/FileStore.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/InputMouse.h"
#include "media/MoviePlayerFactory.h"
#include "media/MovieSettings.h"
#include "media/SoundSystem.h"
#include "net/NetworkConsoleSend.h"
#include "net/NetworkStatistics.h"
#include "online/XenonSystemManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderDataSourceLibrary.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/CompressedFileSnapshot.h"
#include "screens/DialogBox.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "units/naval/ShipGlobals.h"
#include "world/DecalManager.h"

namespace {

// Deletes a singleton that its class or the registry owns, when it exists; its destructor takes it
// off the registry.
template <class T> void DeleteSingleton() {
    if (!T::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete T::Instance();
}

} // namespace

VornApp::VornApp() {
    SetSaveDataWaitHost(this);
}

VornApp::~VornApp() {
    if (GetSaveDataWaitHost() == this) SetSaveDataWaitHost(nullptr);
    delete game;
}

void VornApp::Deinit() {
    if (cGuiManager* gui = cGuiManager::Instance()) {
        gui->HideHighlights();
        gui->HideMousePointers();
    }
    // One empty frame leaves a clean picture behind.
    if (cRenderer* renderer = cRenderer::Instance()) {
        renderer->BeginFrame();
        renderer->EndFrame();
    }
    for (cRefCounted*& object : heldObjects)
        ReleaseRef(object);
    if (game) {
        game->OnDestroy();
        delete game;
        game = nullptr;
    }
    if (cNetworkConsoleSend* transport = cNetworkConsoleSend::Instance()) {
        transport->Stop();
        // What the reliable datagrams cost on this run's links: the figures of a bad network.
        const cNetworkConsoleSend::sReliableCounts counts = transport->ReliableCounts();
        if (counts.sent > 0) DebugPrintf("%s", cNetworkConsoleSend::DescribeCounts(counts).c_str());
    }
    DeleteSingleton<XenonSystemManager>();
    DeleteSingleton<cNetworkStatistics>();
    DestroyShipGlobals();

    DeleteSingleton<cLocText>();
    // The language table's and the script snapshot's strings live in the memory manager's blocks,
    // which go with the singletons after Deinit; left filled they would hand the next application
    // freed text.
    GetLanguageTable().clear();
    GetLanguageTable().shrink_to_fit();
    CompressedFileSnapshot::Reset();
    DeleteSingleton<cSkyObjectFactory>();
    DeleteSingleton<cMoviePlayerFactory>();
    DeleteSingleton<cTerrainNodeFactory>();
    DeleteSingleton<cDecalManager>();
    DeleteSingleton<cFoliageManager>();
    DeleteSingleton<cParticleRenderResources>();
    DeleteSingleton<cPostProcessPipeline>();
    DeleteSingleton<cShadowDepthTarget>();
    DeleteSingleton<cParticleManager>();
    DeleteSingleton<cInputDeviceManager>();

    if (cFileStoreFactory* stores = cFileStoreFactory::Instance(); stores && stores->Store())
        for (const char* table :
             {"scripts/datatables/inputs.lua", "scripts/datatables/keyboardsetup.lua",
              "scripts/datatables/controllerinputnames.lua", "scripts/datatables/controlpresets.lua"})
            stores->Store()->RemoveFile(table);

    // The GUI goes before the atlases its elements took their pictures from.
    DestroyGuiManager();
    DeleteSingleton<cTextureAtlasManager>();

    DeleteSingleton<cFontManager>();
    DeleteSingleton<cDebugOutput>();
    DeleteSingleton<cTextureSourceRegistry>();
    DeleteSingleton<cShaderDataSourceLibrary>();
    DeleteSingleton<cInputActionMap>();

    DeleteSingleton<cArchiveLock>();
    DebugPrintf("After VornApp::Deinit");
    DeleteSingleton<MMetricsSystem>();
}

void VornApp::Run() {
    if (cWin32Window* window = cWin32Window::Get()) window->Run();
}

void VornApp::CreateRenderDevice(const sRenderDeviceParams& p) {
    if (cRenderer* renderer = cRenderer::Instance())
        renderer->Init(p.hwnd, p.fullScreen, p.width, p.height, p.backBufferFormat, p.backBufferCount,
                       p.multisampleType, p.depthStencilFormat, p.vsync ? 1u : 0u, p.refreshRate);
}

void VornApp::RendererFocusHook() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->ReloadChangedResources();
}

void VornApp::PostProcessFocusHook() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->OnWindowActivated();
}

void VornApp::PauseAllSound() {
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->Mute();
}

void VornApp::ResumeAllSound() {
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->Unmute();
}

void VornApp::MovieFocusNotice(bool lost) {
    if (cMovieSettings* player = GetMoviePlayer()) player->OnFocusNotice(lost);
}

void VornApp::GameFocusNotice(bool lost) {
    GIPause* pause = g_InGameView ? g_InGameView->pause.get() : nullptr;
    if (auto* host = pause ? dynamic_cast<cGamePauseHost*>(pause->Host()) : nullptr) host->FollowWindowFocus(lost);
}

void VornApp::PauseGuiMovies(bool paused) {
    if (cGuiManager* gui = GetGuiManager()) gui->PauseMovies(paused);
}

bool VornApp::HasOnlineSystemManager() const {
    return XenonSystemManager::Instance() != nullptr;
}

bool VornApp::IsOverlayOpen() const {
    XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsOverlayOpen();
}

void VornApp::UpdateOnlineSystemManager() {
    if (XenonSystemManager* online = XenonSystemManager::Instance()) online->Update();
}

bool VornApp::HasInputDeviceManager() const {
    return cInputDeviceManager::Instance() != nullptr;
}

bool VornApp::HasMouseDevice() const {
    cInputDeviceManager* input = cInputDeviceManager::Instance();
    return input && input->GetDevice(cInputDevice::kMouse, 0);
}

void VornApp::SetMouseCooperativeLevel(uint32_t flags) {
    cInputDeviceManager* input = cInputDeviceManager::Instance();
    if (auto* mouse = input ? dynamic_cast<cDirectInputMouse*>(input->GetDevice(cInputDevice::kMouse, 0)) : nullptr)
        mouse->SetCooperativeLevel(flags);
}

void VornApp::UpdateInputDevices(float timeStep) {
    if (cInputDeviceManager* input = cInputDeviceManager::Instance()) input->Update(timeStep);
}

void VornApp::ReattachMouse() {
    cInputDeviceManager* input = cInputDeviceManager::Instance();
    if (!input) return;
    input->Unassign(input->GetAssignedDevice(cInputDevice::kMouse, 0));
    input->DestroyDevices(cInputDevice::kMouse);
    input->Rescan();
    input->TryAssign(cInputDevice::kMouse, 0);
    if (cInputActionMap* actions = cInputActionMap::GetOrCreate())
        actions->SetMouseDevice(input->GetAssignedDevice(cInputDevice::kMouse, 0));
}

void VornApp::ShowDialog(const cString& key, int32_t optionSet, void (*callback)(int32_t answer),
                         const cString& secondText, int32_t timeout) {
    // The storage's questions and notices take the slot of the option and profile screens.
    GetDialogBoxScreen()->ShowRequest(0, key, optionSet, callback, secondText, static_cast<float>(timeout));
}

void VornApp::EnqueueDialogSlot(int32_t slot) {
    GetDialogBoxScreen()->EnqueueSlot(slot);
}

void VornApp::DrawFrame() {
    if (game && game->BeginRenderFrame()) {
        game->Render();
        game->EndFrame();
    }
}
