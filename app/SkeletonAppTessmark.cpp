#include "app/SkeletonAppTessmark.h"

#include "app/AppSwitches.h"
#include "app/DebugOutput.h"
#include "app/Game.h"
#include "app/GameAutomationHost.h"
#include "app/GameMetricsSource.h"
#include "app/Options.h"
#include "app/OptionsFile.h"
#include "app/SceneDressingHook.h"
#include "core/AppClock.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/MemoryStatistics.h"
#include "core/Profiler.h"
#include "core/ProgramFolder.h"
#include "core/ScriptMemoryPool.h"
#include "core/text/SplitQuoted.h"
#include "core/window/Win32Window.h"
#include "environment/TextureSourceRegistry.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/sky/SkyObjectFactory.h"
#include "environment/terrain/TerrainNodeFactory.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/ArchiveLock.h"
#include "files/CachedLoadRecorder.h"
#include "files/FileAccessLog.h"
#include "files/FileBlock.h"
#include "files/FileStore.h"
#include "files/FileSystemX86.h"
#include "files/LoadStatistics.h"
#include "files/PackageArchive.h"
#include "files/PakArchive.h"
#include "files/SaveFolderPC.h"
#include "files/StreamArchive.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/ControlSetup.h"
#include "media/DirectInputSystem.h"
#include "media/InputDeviceManager.h"
#include "media/MoviePlayerFactory.h"
#include "media/MusicManager.h"
#include "media/SoundSystemFmod.h"
#include "net/NetworkConsoleSend.h"
#include "net/NetworkStatistics.h"
#include "online/telemetry/MetricsSystem.h"
#include "online/XenonSystemManager.h"
#include "platform/process/ProcessPaths.h"
#include "platform/socket/Sockets.h"
#include "platform/window/SysWindowSystem.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/TextureManager.h"
#include "render/shaders/ShaderCache.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "script/SaveScriptState.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/DecalManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr const char* kTitle = "Vardeck Orelan";
constexpr int32_t kFixedStepMs = 50;
constexpr uint32_t kShadowSize = 2048;
constexpr uint32_t kHiResShadowSize = 4096;

constexpr int32_t kPatchBasePriority = 1000;
// The data tables Init keeps in the in-memory store; Deinit takes all but the last out again.
constexpr const char* kStoredTables[] = {
    "scripts/datatables/inputs.lua",
    "scripts/datatables/keyboardsetup.lua",
    "scripts/datatables/controllerinputnames.lua",
    "scripts/datatables/controlpresets.lua",
    "scripts/datatables/scoring.lua",
};
constexpr int32_t kContentPackages = 15;
// The shader list needs only the base library.
constexpr int32_t kPreloadLibraries = 1;

std::string_view ViewOf(const cString& text) {
    return {text.CStr(), static_cast<size_t>(text.Length())};
}

bool HasSubstring(const cString& text, const char* word) {
    return ViewOf(text).find(word) != std::string_view::npos;
}

} // namespace

cSceneDressingHook* cSkeletonAppTessmark::Init(int32_t window, const cString& commandLine) {
    ScriptFree(ScriptAlloc(16), 16);
    SetProgramFolder();
    // The registry owns every manager made here with new; Deinit or the registry deletes it.
    new cLoadStatistics(2.0f, 0);
    if (!cMemoryStatistics::Instance()) new cMemoryStatistics();
    if (!cClock::Instance()) new cAppClock();

    // Developer switches count wherever they occur, also inside a longer word.
    if (HasSubstring(commandLine, "genshaders")) cShaderCache::genShaders = true;
    if (HasSubstring(commandLine, "devshaders")) cShaderCache::devShaders = true;
    if (HasSubstring(commandLine, "reloadresources")) cRenderer::reloadResources = true;
    if (HasSubstring(commandLine, "devrr")) {
        cShaderCache::devShaders = true;
        cRenderer::reloadResources = true;
    }

    if (!GetFileSystem()) {
        CheckHardwareChange();
        cFileSystem* fs = new cFileSystemX86();
        fs->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        fs->AddDeviceFactory(cPackageArchiveFactory::GetOrCreate());
        std::string folder;
        platform::GetCurrentFolder(folder);
        const cString current((folder + "/").c_str());
        fs->Mount(current, ".", 0, true, -1);
        fs->Mount(current, "persistent_data", 99, true, -1);
        fs->Mount("filestore", ".", 300, false, -1);
        MountPatches();
        MountPatches();
    }
    SetupSearchPaths();
    new cTextureSourceRegistry();
    if (!cWin32Window::Get()) new cWin32Window();
    if (!cSaveData::Instance()) {
        // Loaded saves run in the save data's own script state.
        auto* saves = new cSaveFolderPC();
        saves->SetTextRunner(std::make_unique<cSaveScriptState>());
    }

    windowArgument = window;
    commandLineCopy = commandLine;
    ParseSwitches(commandLineCopy);
    cFileSystem* fs = GetFileSystem();
    fs->AddDeviceFactory(cPakArchiveFactory::GetOrCreate());
    fs->SetFileBlockListener(GetCachedLoadRecorder());
    fs->EnableFileBlockListener(g_AppSwitches.cachedLoad);
    new cArchiveLock();
    if (g_AppSwitches.fileLog && !cFileAccessLog::Instance()) new cFileAccessLog("_files_.txt");

    cRefPtr<cFileBlock> block;
    block.Attach(new cFileBlock("Skel_Init", true));
    new cRenderer();
    GetControlSetup()->Load();
    MOptionsFile::Read();
    ApplyAcceptedHardwareDefaults();
    if (g_AppSwitches.fixedFrameTime) cClock::Instance()->SetFixedStep(kFixedStepMs);
    g_FloatTargets = g_Options.floatRenderTarget;
    new cSoundSystemFmod(!g_Options.soundEnabled);
    auto* music = new cMusicManager();
    DebugPrintf("After Archives and RenderWindow");
    cResourceManager* resources = GetResourceManager();
    resources->RegisterFactory(GetAnimationResourceFactory());
    resources->RegisterFactory(GetBoneResourceFactory());
    music->musicVolume = g_Options.musicVol;
    music->speechVolume = g_Options.speechVol;

    cWin32Window* mainWindow = cWin32Window::Get();
    mainWindow->Create(kTitle, g_Options.fullscreen, g_Options.vsync, 0, 0, g_Options.resolutionWidth,
                       g_Options.resolutionHeight, static_cast<uint32_t>(g_Options.antialias), this);
    // Without a window, or without a drawing device on a real display, nothing could ever be
    // shown: stop here rather than run an invisible loop.
    if (!mainWindow->GetHwnd()) {
        failureText = "The window could not be created.";
        return nullptr;
    }
    const bool headless = std::strcmp(platform::GetWindowSystem()->Name(), "null") == 0;
    if (!headless && !cRenderer::Instance()->HasDevice()) {
        failureText = "The graphics device could not be created.";
        return nullptr;
    }
    // The renderer names itself once its device exists: a first start chooses its settings now,
    // before anything is made from them (the shadow map, the post chain, the scene).
    MOptionsFile::ChooseForDevice();

    // The sign-in hook also names the profile after the user who signs in.
    new XenonSystemManager(&AppPresenceHook, [](int32_t userIndex) {
        AppSignInHook(userIndex);
        const XenonSystemManager* online = XenonSystemManager::Instance();
        if (!g_Game || !online) return;
        g_Game->Profile().SetOnlineName(online->GetSignedInName());
        g_Game->Profile().SetName(online->GetSignedInName());
    });
    // Play and discovery ports below 1024 need privileges on Linux: "localport:" moves both.
    ApplyNetworkSwitches();
    if (!cNetworkConsoleSend::Instance()) new cNetworkConsoleSend();
    const uint32_t shadowSize = g_Options.hiResShadow ? kHiResShadowSize : kShadowSize;
    new cShadowDepthTarget(shadowSize, shadowSize);
    PreloadShaders();
    cRenderer::Instance()->SetGamma(g_Options.gamma);
    if (!cNetworkStatistics::Instance()) new cNetworkStatistics();
    // The traffic logs see every data datagram the transport moves. The transport's threads stop
    // (Deinit) before the statistics go, so the pointer outlives every call.
    if (cNetworkStatistics* statistics = cNetworkStatistics::Instance())
        cNetworkConsoleSend::Instance()->SetDatagramHooks(
            [statistics](int32_t connection, const uint8_t* datagram, int32_t length) {
                statistics->OnDatagramSent(connection, datagram, length);
            },
            [statistics](int32_t connection, const uint8_t* datagram, int32_t length) {
                statistics->OnDatagramReceived(connection, datagram, length);
            });

    cDirectInputSystem::Init();
    cInputDeviceManager* input = cInputDeviceManager::Instance();
    input->onAssign = [](int32_t, int32_t) {};
    input->ResetAll();
    // The player takes one keyboard, one mouse and one controller.
    for (int32_t type = 0; type < cInputDeviceManager::kTypes; ++type)
        input->SetRequest(type, 1);
    (new cTextureAtlasManager())->LoadAtlas("interface/textures/common.ats");
    new cDecalManager();
    (new cFoliageManager())->SetEnabled(g_Options.foliage);
    new cPostProcessPipeline();
    new cTextureManager();
    auto* terrain = new cTerrainNodeFactory();
    new cParticleRenderResources();
    terrain->Init();
    new cMoviePlayerFactory();
    new cSkyObjectFactory();
    new cParticleManager();
    auto* texts = new cLocText();
    texts->SetLanguage(g_Options.GetLanguageName());
    texts->AddTextFile("globals");
    texts->Load();
    LoadFonts();
    DebugPrintf("After InitGui");
    GetDebugOutput();

    game = new GGame(commandLineCopy);
    game->memoryLimit = memoryLimit;
    if (cFileStore* store = GetFileStore())
        for (const char* table : kStoredTables)
            store->AddFileByName(table, cFileArchive::kModeRead);
    commandLineCopy = cString();
    game->Start();
    g_Options.Apply();
    new MMetricsSystem(ReadTelemetryEndpoint(), std::make_unique<cGameMetricsSource>(*game));
    block.Reset();

    auto* hook = new cSceneDressingHook();
    DebugPrintf("End of cSkeletonAppTessmark::Init");
    return hook;
}

void cSkeletonAppTessmark::Frame() {
    {
        cProfilerScope timed(cProfiler::PERF_APP_UPDATE, cProfiler::kAppUpdateColour);
        cClock* clock = cClock::Instance();
        clock->Tick();
        lastFrameTime = clock->GetElapsed().ToSeconds();
        if (game) game->OnMove(lastFrameTime);
        if (g_QuitRequested) cWin32Window::Get()->quitRequested = true;
        if (cFileSystem* fs = GetFileSystem()) fs->Tick();
        GetModelLoadQueue()->Update();
    }
    GetProfiler()->EndFrame();
}

cScriptContext* cSkeletonAppTessmark::GetScriptContext() {
    return game ? &game->Context() : nullptr;
}

void cSkeletonAppTessmark::ParseSwitches(const cString& commandLine) {
    const std::vector<cString> words = SplitQuoted(commandLine.CStr(), " \n\r");
    for (size_t i = 0; i < words.size(); ++i) {
        const cString& word = words[i];
        const std::string_view w = ViewOf(word);
        if (w == "cachedload") {
            g_AppSwitches.cachedLoad = true;
        } else if (w == "nozip") {
            g_AppSwitches.packedArchives = false;
        } else if (w == "fixfps") {
            g_AppSwitches.fixedFrameTime = true;
        } else if (w.starts_with("drawevery:")) {
            g_AppSwitches.drawEvery = std::clamp(ParseLeadingInt(word.CStr() + 10), 1, 1000);
        } else if (w == "1frame") {
            g_QuitRequested = true;
        } else if (w == "filelog") {
            g_AppSwitches.fileLog = true;
        } else if (w == "novehiclelog") {
            SetVehicleLogFlag(false);
        } else if (w == "freecam") {
            g_AppSwitches.freeCamera = true;
        } else if (w.starts_with("ip:")) {
            // Longer addresses are cut to the buffer; nothing reads the address.
            const std::string_view value = w.substr(3);
            const size_t n = std::min(value.size(), sizeof(g_AppSwitches.address) - 1);
            std::memcpy(g_AppSwitches.address, value.data(), n);
            g_AppSwitches.address[n] = '\0';
        } else if (w.starts_with("localport:")) {
            g_AppSwitches.localPort = ParsePortNumber(word.CStr() + 10);
        } else if (w.starts_with("connectport:")) {
            g_AppSwitches.connectPort = ParsePortNumber(word.CStr() + 12);
        } else if (w.starts_with("debug:")) {
            continue;
        } else if (w == "auto") {
            InstallGameAutomationHost();
            if (++i >= words.size()) return;
            const std::string_view what = ViewOf(words[i]);
            if (what == "mpak") {
                g_AppSwitches.fileLog = true;
                if (++i >= words.size()) return;
                const std::string_view kind = ViewOf(words[i]);
                if (kind == "classes")
                    GetAutomation()->SetClassesMode();
                else if (kind == "scenes")
                    GetAutomation()->SetScenesMode();
            } else if (what == "test") {
                if (++i >= words.size()) return;
                StartLoadTest(words[i]);
            }
        } else if (w == "memlimit") {
            memoryLimit = true;
        } else if (w == "nomemlimit") {
            memoryLimit = false;
        }
    }
}

void cSkeletonAppTessmark::SetupSearchPaths() {
    cFileSystem* fs = GetFileSystem();
    if (!fs) return;
    static constexpr const char* kTextureFolders[] = {
        "textures\\",
        "models\\textures\\",
        "models\\textures\\noseart\\",
        "models\\gui\\map\\units\\",
        "models\\gui\\map\\icons\\",
        "interface\\textures\\mainmenu\\",
        "interface\\textures\\",
        "Particles\\Textures\\",
        "Particles\\Textures\\anims\\fragments\\",
        "Effects\\Flares\\Textures\\",
        "Fonts\\",
        "Weather\\",
        "Terrain\\",
        "Effects\\",
        "Effects\\Coast\\",
        "Effects\\WaterTracer\\",
        "Effects\\Foam\\",
        "Effects\\Caustics\\",
        "Effects\\Lightning\\",
        "Effects\\Traceline\\",
        "Effects\\Foliage\\",
        "Effects\\postprocess\\",
        "interface\\textures\\terkep\\",
    };
    static constexpr const char* kShaderFxFolders[] = {
        "shaderfx\\",         "shaderfx\\plane\\",     "shaderfx\\ship\\",
        "shaderfx\\common\\", "shaderfx\\particles\\", "shaderfx\\terrain\\",
        "shaderfx\\ocean\\",  "shaderfx\\lights\\",    "shaderfx\\postprocess\\",
        "shaderfx\\gui\\",    "shaderfx\\sky\\",
    };
    static constexpr const char* kFShaderFolders[] = {
        "fshaders\\",          "fshaders\\plane\\", "fshaders\\ship\\", "fshaders\\common\\", "fshaders\\particles\\",
        "fshaders\\terrain\\", "fshaders\\ocean\\",
    };
    static constexpr const char* kSoundFolders[] = {
        "sound\\events\\",   "sound\\engines\\",         "sound\\explosions\\",  "sound\\weapons\\",
        "sound\\messages\\", "sound\\messages\\warning", "sound\\environment\\", "sound\\music\\",
        "sound\\muzzle\\",   "sound\\impact\\",          "sound\\splash\\",
    };
    static constexpr const char* kMpakFolders[] = {
        "mpak\\classes\\",    "mpak\\scenes\\",    "mpak\\global\\",
        "mpak_pc\\classes\\", "mpak_pc\\scenes\\", "mpak_pc\\global\\",
    };

    fs->AddSearchGroupExtension("textures", "dds");
    fs->AddSearchGroupExtension("textures", "tga");
    for (const char* folder : kTextureFolders)
        fs->AddSearchGroupFolder("textures", folder);
    fs->AddExtensionFolder("lua", "interface\\");
    fs->AddExtensionFolder("mmod", "models\\");
    fs->AddExtensionFolder("dat", "fonts\\");
    fs->AddExtensionFolder("dat", "textures\\");
    fs->AddExtensionFolder("shbin", "shaderfx\\bin\\");
    fs->AddSearchGroupExtension("shaderfx", "shfx");
    for (const char* folder : kShaderFxFolders)
        fs->AddSearchGroupFolder("shaderfx", folder);
    fs->AddExtensionFolder("pso", "shaders\\");
    fs->AddExtensionFolder("vso", "shaders\\");
    fs->AddSearchGroupExtension("fshaders", "mshd");
    for (const char* folder : kFShaderFolders)
        fs->AddSearchGroupFolder("fshaders", folder);
    fs->AddExtensionFolder("pel", "effects\\postprocess\\");
    fs->AddExtensionFolder("pfx", "effects\\postprocess\\");
    fs->AddExtensionFolder("pfv", "effects\\postprocess\\");
    fs->AddExtensionFolder("raw", "Weather\\");
    fs->AddExtensionFolder("pes", "particles\\");
    fs->AddSearchGroupExtension("sound", "fsb");
    for (const char* folder : kSoundFolders)
        fs->AddSearchGroupFolder("sound", folder);
    fs->AddSearchGroupExtension("events", "fev");
    fs->AddSearchGroupFolder("events", "sound\\events\\");
    fs->AddExtensionFolder("bik", "movies");
    fs->AddSearchGroupExtension("mpaks", "mpak");
    for (const char* folder : kMpakFolders)
        fs->AddSearchGroupFolder("mpaks", folder);
}

int32_t PatchPriority(const cString& fileName) {
    const std::string_view path = ViewOf(fileName);
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name.size() < 5 || !cString(std::string(name.substr(0, 5)).c_str()).EqualsNoCase("patch"))
        return kPatchBasePriority;
    const int64_t priority =
        static_cast<int64_t>(kPatchBasePriority) + ParseLeadingInt(std::string(name.substr(5)).c_str());
    if (priority > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (priority < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(priority);
}

void cSkeletonAppTessmark::MountPatches() {
    cFileSystem* fs = GetFileSystem();
    if (!fs) return;
    std::vector<cString> names;
    fs->EnumerateFiles(".", ".mpkg", false, names);
    for (const cString& name : names)
        if (!fs->FindMountedDevice(name)) fs->Mount(name, ".", PatchPriority(name), false, -1);
}

void cSkeletonAppTessmark::MountContentPackages() {
    cFileSystem* fs = GetFileSystem();
    if (!fs) return;
    fs->AddDeviceFactory(cStreamArchiveFactory::GetOrCreate());
    for (int32_t n = 1; n <= kContentPackages; ++n) {
        char name[16];
        std::snprintf(name, sizeof(name), "%08x", static_cast<uint32_t>(n));
        const cString path = cString("ContentPackage/").Concat(name).Concat(".msar");
        if (!fs->FileExists(path) || !cStreamArchive::Verify(path)) continue;
        fs->Mount(path, ".", -10 - n, false, -1);
        fs->AddContentName(name);
    }
}

void cSkeletonAppTessmark::PreloadShaders() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer) return;
    cShaderCache::BeginSession();
    cScriptContext context;
    if (context.Open(kPreloadLibraries, kDataScriptLimits)) {
        context.RunFile("shaderfx/shaderpreload.lua", false);
        DebugPrintf("--- SHADER LOADING BEGIN ---");
        cScriptValue names = context.Globals().Field("FileNames");
        if (names.IsTable()) {
            cScriptValue key;
            cScriptValue value;
            for (bool more = names.First(key, value); more; more = names.Next(key, value)) {
                const char* name = value.ToString();
                heldObjects.push_back(renderer->GetShader(name ? name : ""));
            }
        }
        DebugPrintf("--- SHADER LOADING END  ---");
    }
    context.Close();
    cShaderCache::EndSession();
}

void cSkeletonAppTessmark::LoadFonts() {
    GetFontManager()->LoadFonts("Fonts/Fonts.lua", "Fonts\\", g_Options.GetFontPath());
    GetGuiManager()->Init();
}
