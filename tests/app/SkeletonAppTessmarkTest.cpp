#include "app/SkeletonAppTessmark.h"

#include "support/TestPaths.h"
#include "app/AppSwitches.h"
#include "app/DebugOutput.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/SceneDressingHook.h"
#include "core/AppClock.h"
#include "core/Automation.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleRenderResources.h"
#include "environment/TextureSourceRegistry.h"
#include "environment/sky/SkyObjectFactory.h"
#include "environment/terrain/TerrainNodeFactory.h"
#include "environment/vegetation/FoliageManager.h"
#include "environment/vegetation/FoliageTypeLibrary.h"
#include "files/ArchiveLock.h"
#include "files/CachedLoadRecorder.h"
#include "files/FileStore.h"
#include "files/FileSystem.h"
#include "files/LoadStatistics.h"
#include "files/SaveFolderPC.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/ControlSetup.h"
#include "media/InputDeviceManager.h"
#include "media/MoviePlayerFactory.h"
#include "media/MusicManager.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "net/NetworkConsoleSend.h"
#include "net/NetworkStatistics.h"
#include "online/telemetry/MetricsSystem.h"
#include "online/NetworkClient.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "platform/clock/PerformanceCounter.h"
#include "platform/folders/UserFolders.h"
#include "platform/socket/Sockets.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/TextureManager.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFX.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "screens/DialogBox.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/WaitForSaveData.h"
#include "support/StreamArchiveBytes.h"
#include "support/TempFolder.h"
#include "tools/pak/PakWriter.h"
#include "world/DecalManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// A window system whose windows can never be made.
class cFailingWindowSystem : public cNullWindowSystem {
protected:
    bool CreateNative(sSysWindow&) override { return false; }
};

// The singletons shut-down removed from the registry, in order.
std::vector<const cSingletonBase*> g_removed;

void RecordRemoval(const cSingletonBase* singleton) {
    g_removed.push_back(singleton);
}

template <class T> const cSingletonBase* Base(T* object) {
    return static_cast<const cSingletonBase*>(object);
}

class SkeletonAppTessmarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        savedFolder = cwd;
        free(cwd);
        ASSERT_EQ(chdir(data.Path().c_str()), 0);
        Install(std::make_unique<cNullWindowSystem>());
        ResetAppSwitches();
        g_QuitRequested = false;
        cShaderCache::genShaders = cShaderCache::devShaders = false;
        cRenderer::reloadResources = false;
        g_removed.clear();
    }
    void TearDown() override {
        if (FindSingletonRegistry()) GetSingletonRegistry()->SetRemoveObserver(nullptr);
        app.reset();
        DestroySingletons();
        ShutdownWindowSystem();
        UseRealPerformanceCounter();
        ResetAppSwitches();
        g_QuitRequested = false;
        EXPECT_EQ(chdir(savedFolder.c_str()), 0);
    }

    void Install(std::unique_ptr<cNullWindowSystem> made) {
        system = made.get();
        InstallWindowSystem(std::move(made));
    }

    // The registry's entries that are among the given objects, in registry order.
    static std::vector<const cSingletonBase*> Filtered(const std::vector<const cSingletonBase*>& known) {
        std::vector<const cSingletonBase*> found;
        for (const cSingletonBase* entry : GetSingletonRegistry()->Entries())
            if (std::find(known.begin(), known.end(), entry) != known.end()) found.push_back(entry);
        return found;
    }

    cTempFolder data;
    std::string savedFolder;
    cNullWindowSystem* system = nullptr;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};

} // namespace

TEST_F(SkeletonAppTessmarkTest, InitCreatesTheManagersInItsOrder) {
    data.Write("interface/textures/common.ats",
               "TextureAtlas common.tga\n{\nTextureItem ui/ok.tga\n{\nParam U2 1\nParam V2 1\n}\n}\n");
    cSceneDressingHook* hook = app->Init(0, "cachedload");
    ASSERT_NE(hook, nullptr);
    ASSERT_NE(app->Game(), nullptr);
    // Started: the logo movies come first.
    EXPECT_EQ(app->Game()->State(), GGame::kStateLogos);
    // Every manager exists, and the registry holds them in the order Init made them.
    const std::vector<const cSingletonBase*> expected = {
        Base(static_cast<VornApp*>(app.get())),
        Base(cLoadStatistics::Instance()),
        Base(cClock::Instance()),
        Base(GetFileSystem()),
        Base(cTextureSourceRegistry::Instance()),
        Base(cWin32Window::Get()),
        Base(cArchiveLock::Instance()),
        Base(cRenderer::Instance()),
        Base(cControlSetup::Instance()),
        Base(cSoundContainer::Instance()),
        Base(cSoundSystem::Instance()),
        Base(cMusicManager::Instance()),
        Base(cResourceManager::Instance()),
        Base(XenonSystemManager::Instance()),
        Base(cNetworkConsoleSend::Instance()),
        Base(cShadowDepthTarget::Instance()),
        Base(cNetworkStatistics::Instance()),
        Base(cInputDeviceManager::Instance()),
        Base(cTextureAtlasManager::Instance()),
        Base(cDecalManager::Instance()),
        Base(cFoliageManager::Instance()),
        Base(cPostProcessPipeline::Instance()),
        Base(cTextureManager::Instance()),
        Base(cTerrainNodeFactory::Instance()),
        Base(cParticleRenderResources::Instance()),
        Base(cMoviePlayerFactory::Instance()),
        Base(cSkyObjectFactory::Instance()),
        Base(cParticleManager::Instance()),
        Base(cLocText::Instance()),
        Base(cFontManager::Instance()),
        Base(cGuiManager::Instance()),
        Base(cDebugOutput::Instance()),
        Base(MMetricsSystem::Instance()),
        Base(cSceneDressingHook::Instance()),
    };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(expected[i], nullptr) << "manager " << i;
    EXPECT_EQ(Filtered(expected), expected);

    EXPECT_EQ(cShadowDepthTarget::Instance()->GetWidth(), 2048u);
    EXPECT_EQ(cShadowDepthTarget::Instance()->GetHeight(), 2048u);
    EXPECT_EQ(cLoadStatistics::Instance()->Factor(), 2.0f);
    EXPECT_TRUE(cTerrainNodeFactory::Instance()->IsInitialised());
    EXPECT_TRUE(static_cast<bool>(cInputDeviceManager::Instance()->onAssign));
    EXPECT_EQ(cTextureAtlasManager::Instance()->TextureCount(), 1u);
    EXPECT_NE(cTextureAtlasManager::Instance()->FindItem("ui/ok"), nullptr);
    EXPECT_EQ(cResourceManager::Instance()->FindFactory("AnimationChannels"), GetAnimationResourceFactory());
    EXPECT_EQ(cResourceManager::Instance()->FindFactory("Bone"), GetBoneResourceFactory());
    EXPECT_STREQ(cLocText::Instance()->Files()[0].CStr(), "globals");
    EXPECT_STREQ(cFontManager::Instance()->Script().CStr(), "Fonts/Fonts.lua");
    EXPECT_TRUE(cGuiManager::Instance()->IsInitialised());
    EXPECT_TRUE(cControlSetup::Instance()->IsLoaded());

    cWin32Window* window = cWin32Window::Get();
    EXPECT_TRUE(system->IsWindow(window->GetHwnd()));
    EXPECT_STREQ(window->Title().CStr(), "Vardeck Orelan");
    EXPECT_FALSE(static_cast<cAppClock*>(cClock::Instance())->IsFixedStep());
    // Headless: the renderer draws on the null graphics device.
    EXPECT_STREQ(cRenderer::Instance()->GetAdapter()->Name(), "null");
}

TEST_F(SkeletonAppTessmarkTest, InitOnTheDemoDataPreloadsShadersAndRunsTheStartUpScripts) {
    ASSERT_EQ(chdir(VARDECK_SOURCE_PATH("/data")), 0);
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    // One held object per listed name, each the shader built from the demo's file of that name
    // (the list starts with these; the post-processing effects' shaders follow).
    const char* const names[] = {"shaderfx/gui/gui.shfx", "shaderfx/common/solid.shfx",
                                 "shaderfx/postprocess/copy.shfx"};
    size_t listed = 0;
    std::ifstream list("shaderfx/shaderpreload.lua");
    for (std::string line; std::getline(list, line);)
        listed += line.find(".shfx\"") != std::string::npos;
    ASSERT_EQ(app->HeldObjects().size(), listed);
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto* shader = static_cast<const cShaderFX*>(app->HeldObjects()[i]);
        ASSERT_NE(shader, nullptr);
        EXPECT_STREQ(shader->GetName().CStr(), names[i]);
        EXPECT_NE(shader->GetPass(0), nullptr);
    }
    EXPECT_EQ(cShaderCache::Instance(), nullptr); // the cache lives only for the batch
    // The demo's logo movie plays on the application clock (or ends at once where it was not
    // made); its end runs the one-time start-up, whose prelude and start-up script run in the
    // game's state.
    const auto started = std::chrono::steady_clock::now();
    while (app->Game()->State() == GGame::kStateLogos &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
        cWin32Window::Get()->Frame();
    EXPECT_EQ(app->Game()->State(), GGame::kStateTitle);
    cScriptContext* context = app->GetScriptContext();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->Globals().Field("Clamp").IsFunction());
    EXPECT_TRUE(context->Globals().Field("QK").Field("Initialised").ToBool());
    EXPECT_EQ(GetFileStore()->StoredCount(), 5);
    app->Deinit();
    EXPECT_TRUE(app->HeldObjects().empty() || app->HeldObjects()[0] == nullptr);
    EXPECT_EQ(GetFileStore()->StoredCount(), 1);
}

TEST_F(SkeletonAppTessmarkTest, DeinitDeletesInItsOrderAndCreatesNothing) {
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    const std::vector<const cSingletonBase*> deleted = {
        Base(XenonSystemManager::Instance()),
        Base(cNetworkStatistics::Instance()),
        Base(cLocText::Instance()),
        Base(cSkyObjectFactory::Instance()),
        Base(cMoviePlayerFactory::Instance()),
        Base(cTerrainNodeFactory::Instance()),
        Base(cDecalManager::Instance()),
        Base(cFoliageTypeLibrary::Instance()), // deleted by the foliage manager
        Base(cFoliageManager::Instance()),
        Base(cParticleRenderResources::Instance()),
        Base(cPostProcessPipeline::Instance()),
        Base(cShadowDepthTarget::Instance()),
        Base(cParticleManager::Instance()),
        Base(cInputDeviceManager::Instance()),
        // The GUI goes before the atlases its elements took their pictures from.
        Base(cGuiManager::Instance()),
        Base(cTextureAtlasManager::Instance()),
        Base(cFontManager::Instance()),
        Base(cDebugOutput::Instance()),
        Base(cTextureSourceRegistry::Instance()),
        Base(cArchiveLock::Instance()),
        Base(MMetricsSystem::Instance()),
    };
    const std::vector<cSingletonBase*> before = GetSingletonRegistry()->Entries();
    GetSingletonRegistry()->SetRemoveObserver(RecordRemoval);
    app->Deinit();
    GetSingletonRegistry()->SetRemoveObserver(nullptr);

    EXPECT_EQ(g_removed, deleted);
    EXPECT_EQ(app->Game(), nullptr);
    EXPECT_EQ(g_Game, nullptr);
    // Nothing was created on the way down.
    for (cSingletonBase* entry : GetSingletonRegistry()->Entries())
        EXPECT_NE(std::find(before.begin(), before.end(), entry), before.end());
    // The managers Deinit does not name live on until the registry's teardown.
    EXPECT_NE(cRenderer::Instance(), nullptr);
    EXPECT_NE(GetFileSystem(), nullptr);
    EXPECT_NE(cSoundSystem::Instance(), nullptr);
    EXPECT_TRUE(cNetworkConsoleSend::Instance()->IsStopped());
}

TEST_F(SkeletonAppTessmarkTest, TheStoreKeepsOnlyTheScoringTableAfterDeinit) {
    const char* tables[] = {"inputs", "keyboardsetup", "controllerinputnames", "controlpresets", "scoring"};
    for (const char* table : tables)
        data.Write(std::string("scripts/datatables/") + table + ".lua", std::string(table) + " = {}\n");
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    cFileStore* store = GetFileStore();
    EXPECT_EQ(store->StoredCount(), 5);
    // The store's copy is found first, even when the file on disk is gone.
    std::filesystem::remove(data.Path() + "scripts/datatables/scoring.lua");
    EXPECT_TRUE(GetFileSystem()->FileExists("scripts/datatables/scoring.lua"));
    app->Deinit();
    EXPECT_EQ(store->StoredCount(), 1);
    EXPECT_TRUE(store->FileExists("scripts/datatables/scoring.lua"));
    EXPECT_FALSE(store->FileExists("scripts/datatables/inputs.lua"));
}

TEST_F(SkeletonAppTessmarkTest, CachedLoadMountsTheInitBlocksArchiveOnlyWhileItIsOpen) {
    // The scoring table exists only inside the archive of the block "Skel_Init".
    cPakWriter writer;
    ASSERT_TRUE(writer.AddFile("scripts/datatables/scoring.lua", "Scoring = {}\n", true));
    ASSERT_TRUE(writer.WriteTo(data.Path() + "skel_init.mpak"));
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    cFileSystem* fs = GetFileSystem();
    EXPECT_EQ(fs->FileBlockListener(), GetCachedLoadRecorder());
    EXPECT_EQ(fs->BlockDepth(), 0);
    EXPECT_EQ(GetCachedLoadRecorder()->MountedArchiveCount(), 0);
    EXPECT_EQ(GetFileStore()->StoredCount(), 1);
    EXPECT_TRUE(GetFileStore()->FileExists("scripts/datatables/scoring.lua"));
}

TEST_F(SkeletonAppTessmarkTest, DeinitWithoutInitTouchesNothing) {
    const size_t entries = GetSingletonRegistry()->Entries().size();
    app->Deinit();
    EXPECT_EQ(GetSingletonRegistry()->Entries().size(), entries);
    EXPECT_EQ(cGuiManager::Instance(), nullptr);
}

TEST_F(SkeletonAppTessmarkTest, AWindowThatCannotBeMadeStopsInitWithAReason) {
    Install(std::make_unique<cFailingWindowSystem>());
    EXPECT_EQ(app->Init(0, "cachedload"), nullptr);
    ASSERT_NE(app->FailureText(), nullptr);
    EXPECT_EQ(app->Game(), nullptr);
    app->Deinit();
    EXPECT_EQ(cGuiManager::Instance(), nullptr);
}

TEST_F(SkeletonAppTessmarkTest, TheBaseMountsAndTheirPriorities) {
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    std::map<std::string, int32_t> priorities;
    for (const MountEntry& mount : GetFileSystem()->Mounts())
        priorities[mount.prefix.CStr()] = mount.priority;
    EXPECT_EQ(priorities[""], 0);
    EXPECT_EQ(priorities["persistent_data"], 99);
    ASSERT_FALSE(GetFileSystem()->Mounts().empty());
    EXPECT_EQ(GetFileSystem()->Mounts().front().priority, 300); // the in-memory store is asked first
    EXPECT_EQ(GetFileSystem()->Mounts().front().device.Get(), GetFileStore());
}

TEST_F(SkeletonAppTessmarkTest, SearchTablesResolveBareNames) {
    data.Write("movies/intro.bik", "x");
    data.Write("sound/messages/warning/alarm.fsb", "x");
    data.Write("effects/postprocess/bloom.pfx", "x");
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    cFileSystem* fs = GetFileSystem();
    const SearchGroup* sound = fs->FindSearchGroup("sound");
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->folders.size(), 11u);
    EXPECT_STREQ(sound->folders[5].CStr(), "sound/messages/warning/");
    ASSERT_NE(fs->FindSearchGroup("textures"), nullptr);
    EXPECT_EQ(fs->FindSearchGroup("textures")->folders.size(), 23u);
    EXPECT_STREQ(fs->FindSearchGroup("textures")->folders[7].CStr(), "particles/textures/");
    for (const auto& [bare, found] :
         std::vector<std::pair<const char*, const char*>>{{"intro.bik", "movies/intro.bik"},
                                                          {"alarm.fsb", "sound/messages/warning/alarm.fsb"},
                                                          {"bloom.pfx", "effects/postprocess/bloom.pfx"}}) {
        cString name(bare);
        EXPECT_TRUE(fs->FindFile(name)) << bare;
        EXPECT_STREQ(name.CStr(), found);
    }
}

TEST_F(SkeletonAppTessmarkTest, ContentPackagesMountBelowTheFolderWhenTheyPassTheirCheck) {
    data.Write("contentpackage/00000001.msar", BuildStreamArchive({{"scripts/dlc1.lua", "x = 1", false}}));
    std::string damaged = BuildStreamArchive({{"scripts/dlc2.lua", "x = 2", false}});
    damaged.back() ^= 0x55;
    data.Write("contentpackage/00000002.msar", damaged);
    data.Write("contentpackage/0000000f.msar", BuildStreamArchive({{"scripts/dlc15.lua", "x = 15", true}}));
    data.Write("contentpackage/00000010.msar", BuildStreamArchive({{"scripts/dlc16.lua", "x = 16", false}}));
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    app->MountContentPackages();
    cFileSystem* fs = GetFileSystem();
    std::map<std::string, int32_t> packages;
    for (const MountEntry& mount : fs->Mounts())
        if (std::string(mount.device->SystemPath().CStr()).find(".msar") != std::string::npos)
            packages[mount.device->SystemPath().CStr()] = mount.priority;
    EXPECT_EQ(packages, (std::map<std::string, int32_t>{{"ContentPackage/00000001.msar", -11},
                                                        {"ContentPackage/0000000f.msar", -25}}));
    EXPECT_TRUE(fs->FileExists("scripts/dlc1.lua"));
    EXPECT_TRUE(fs->FileExists("scripts/dlc15.lua"));
    EXPECT_FALSE(fs->FileExists("scripts/dlc2.lua"));
    EXPECT_FALSE(fs->FileExists("scripts/dlc16.lua")); // only 1 to 15 are looked for
    // The package names become content suffixes.
    data.Write("scripts/units_00000001.lua", "y = 1");
    std::vector<cString> variants;
    fs->GetContentFileName("scripts/units.lua", variants);
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_STREQ(variants[0].CStr(), "scripts/units_00000001.lua");
}

TEST(PatchPriorityTest, NamesBeginningWithPatchAddTheirNumber) {
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"patch3.mpkg", 1003},
        {"Patch.mpkg", 1000},
        {"patch-2.mpkg", 998},
        {"PATCH12.mpkg", 1012},
        {"mypatch.mpkg", 1000},
        {"patchx.mpkg", 1000},
        {"patch 7.mpkg", 1007},
        {"./patch5.mpkg", 1005},
        {"patch99999999999999.mpkg", INT32_MAX},
        {"patch2147482647.mpkg", INT32_MAX},
    };
    for (const auto& [name, priority] : cases)
        EXPECT_EQ(PatchPriority(name), priority) << name;
}

TEST_F(SkeletonAppTessmarkTest, DeveloperSwitchesCountInsideLongerWords) {
    ASSERT_NE(app->Init(0, "cachedload xdevrrx"), nullptr);
    EXPECT_TRUE(cShaderCache::devShaders);
    EXPECT_TRUE(cRenderer::reloadResources);
    EXPECT_FALSE(cShaderCache::genShaders);
}

TEST_F(SkeletonAppTessmarkTest, CachedLoadAloneSwitchesOnNoDeveloperSwitch) {
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    EXPECT_FALSE(cShaderCache::devShaders || cShaderCache::genShaders || cRenderer::reloadResources);
    EXPECT_TRUE(g_AppSwitches.cachedLoad);
    EXPECT_FALSE(g_AppSwitches.fileLog);
}

TEST_F(SkeletonAppTessmarkTest, SwitchTable) {
    struct sCase {
        const char* text;
        sAppSwitches switches;
        bool quit = false;
        bool memoryLimit = false;
        int32_t automationMode = -1; // -1: no automation object
        int32_t phase = 0;
        int32_t sceneIndex = 0;
    };
    auto with = [](auto change) {
        sAppSwitches s;
        change(s);
        return s;
    };
    const std::vector<sCase> cases = {
        {"cachedload", with([](sAppSwitches& s) { s.cachedLoad = true; })},
        {"cachedloadx CachedLoad xcachedload", {}},
        {"nozip fixfps freecam filelog",
         with([](sAppSwitches& s) { s.packedArchives = false, s.fixedFrameTime = s.freeCamera = s.fileLog = true; })},
        {"\"fixfps 1frame\"", {}},
        {"1frame", {}, true},
        {"ip:", {}},
        {"ip:192.0.2.7", with([](sAppSwitches& s) { std::snprintf(s.address, sizeof(s.address), "192.0.2.7"); })},
        {"localport:2300abc connectport:65535",
         with([](sAppSwitches& s) { s.localPort = 2300, s.connectPort = 65535; })},
        {"localport: connectport:65536", {}},
        {"localport:99999999999999999999", {}},
        {"debug:1 fixfps", with([](sAppSwitches& s) { s.fixedFrameTime = true; })},
        {"fixfps drawevery:20", with([](sAppSwitches& s) { s.fixedFrameTime = true, s.drawEvery = 20; })},
        {"drawevery:0", {}},
        {"drawevery:-3", {}},
        {"drawevery:5000x", with([](sAppSwitches& s) { s.drawEvery = 1000; })},
        {"memlimit", {}, false, true},
        {"memlimit nomemlimit", {}, false, false},
        {"auto mpak classes filelog", with([](sAppSwitches& s) { s.fileLog = true; }), false, false, 1},
        {"auto mpak scenes", with([](sAppSwitches& s) { s.fileLog = true; }), false, false, 2},
        {"auto mpak", with([](sAppSwitches& s) { s.fileLog = true; })},
        {"auto test", {}},
        {"auto fixfps 1frame", {}, true},
        {"auto test LoadWaitQuit:JAPAN,3 fixfps", with([](sAppSwitches& s) { s.fixedFrameTime = true; }), false, false,
         3, 1, 2},
        {"auto test nocolon", {}, false, false, -1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        ResetAppSwitches();
        g_QuitRequested = false;
        delete cAutomation::Instance();
        cSkeletonAppTessmark parser;
        parser.ParseSwitches(c.text);
        EXPECT_EQ(g_AppSwitches.cachedLoad, c.switches.cachedLoad);
        EXPECT_EQ(g_AppSwitches.packedArchives, c.switches.packedArchives);
        EXPECT_EQ(g_AppSwitches.fixedFrameTime, c.switches.fixedFrameTime);
        EXPECT_EQ(g_AppSwitches.drawEvery, c.switches.drawEvery);
        EXPECT_EQ(g_AppSwitches.fileLog, c.switches.fileLog);
        EXPECT_EQ(g_AppSwitches.freeCamera, c.switches.freeCamera);
        EXPECT_STREQ(g_AppSwitches.address, c.switches.address);
        EXPECT_EQ(g_AppSwitches.localPort, c.switches.localPort);
        EXPECT_EQ(g_AppSwitches.connectPort, c.switches.connectPort);
        EXPECT_EQ(g_QuitRequested.load(), c.quit);
        EXPECT_EQ(parser.memoryLimit, c.memoryLimit);
        if (c.automationMode < 0) {
            EXPECT_TRUE(!cAutomation::Instance() || !cAutomation::Instance()->IsActive());
        } else {
            ASSERT_NE(cAutomation::Instance(), nullptr);
            EXPECT_EQ(cAutomation::Instance()->mode, c.automationMode);
            EXPECT_EQ(cAutomation::Instance()->phase, c.phase);
            EXPECT_EQ(cAutomation::Instance()->sceneIndex, c.sceneIndex);
            if (c.automationMode == 1) {
                EXPECT_EQ(cAutomation::Instance()->countdown, 200);
            }
        }
    }
}

TEST_F(SkeletonAppTessmarkTest, FixfpsHandsTheGameExactly50Milliseconds) {
    UseFakePerformanceCounter(1000000, 0);
    ASSERT_NE(app->Init(0, "cachedload fixfps"), nullptr);
    for (int i = 0; i < 3; ++i) {
        AdvanceFakePerformanceCounter(123456);
        cWin32Window::Get()->Frame();
        EXPECT_EQ(app->LastFrameTime(), 0.05f);
    }
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), 3u);
    app->Deinit();
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), 4u); // one empty frame at shut-down
}

TEST_F(SkeletonAppTessmarkTest, OneFrameRunsOneFrameAndReturns) {
    ASSERT_NE(app->Init(0, "cachedload 1frame"), nullptr);
    app->Run();
    EXPECT_TRUE(cWin32Window::Get()->HasLoopEnded());
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), 1u);
    app->Deinit();
}

TEST_F(SkeletonAppTessmarkTest, TheCloseButtonEndsTheLoopAfterItsFrame) {
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    cWin32Window* window = cWin32Window::Get();
    system->PostMessage(window->GetHwnd(), WM_CLOSE, 0, 0);
    app->Run();
    EXPECT_TRUE(window->HasLoopEnded());
    EXPECT_TRUE(g_QuitRequested);
    EXPECT_FALSE(window->closeRequested);
}

TEST_F(SkeletonAppTessmarkTest, InitOpensTheWindowFromTheUsersOptionsFile) {
    cTempFolder documents;
    platform::SetDocumentsFolderOverride(documents.Path());
    documents.Write("Vardeck-Orelan/options.txt", "Fullscreen 0\nVsync 0\nHiResShadow 1\n");
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    EXPECT_FALSE(cWin32Window::Get()->IsFullScreen()); // the options' default is full screen
    EXPECT_FALSE(g_Options.vsync);
    // The high-resolution shadow option doubles the shadow target's 2,048 texels a side.
    EXPECT_EQ(cShadowDepthTarget::Instance()->GetWidth(), 4096u);
    EXPECT_EQ(cShadowDepthTarget::Instance()->GetHeight(), 4096u);
    platform::SetDocumentsFolderOverride("");
}

// A first start (no options file) chooses by the renderer once Init has the device, and writes the
// choice; the switch stands in for a software renderer's name here.
TEST_F(SkeletonAppTessmarkTest, AFirstStartWritesTheSettingsItChoseForTheDevice) {
    cTempFolder documents;
    platform::SetDocumentsFolderOverride(documents.Path());
    const char* kept = std::getenv("VARDECK_QUALITY");
    const std::string quality = kept ? kept : "";
    setenv("VARDECK_QUALITY", "lowest", 1);
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    setenv("VARDECK_QUALITY", quality.c_str(), 1);
    EXPECT_FALSE(g_Options.shadow);
    EXPECT_EQ(g_Options.renderScale, 50);
    const std::string written = documents.Read("Vardeck-Orelan/options.txt");
    EXPECT_NE(written.find("\nShadow 0\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\nRenderScale 50\n"), std::string::npos) << written;
    platform::SetDocumentsFolderOverride("");
}

TEST_F(SkeletonAppTessmarkTest, FocusLossPausesTheSoundSystem) {
    ASSERT_NE(app->Init(0, "cachedload"), nullptr);
    cSoundSystem* sound = cSoundSystem::Instance();
    ASSERT_NE(sound, nullptr);
    cWin32Window* window = cWin32Window::Get();
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(sound->IsMuted());
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(sound->IsMuted());
    system->SendMessage(window->GetHwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(sound->IsMuted());
}

namespace {

int32_t g_stepStatus = -1;

void KeepStatus(cSaveData* saveData) {
    g_stepStatus = saveData->GetStatus();
}

} // namespace

TEST_F(SkeletonAppTessmarkTest, TheSaveWaitShowsItsMessagesInTheDialogBoxAndDrawsNotices) {
    app->Init(0, "cachedload");
    // Init made the save folder (in the headless run's own documents folder).
    auto* saves = dynamic_cast<cSaveFolderPC*>(cSaveData::Instance());
    ASSERT_NE(saves, nullptr);
    ASSERT_EQ(GetSaveDataWaitHost(), app.get());

    const uint32_t frames = cRenderer::Instance()->FramesPresented();
    saves->RequestSaveNewSlot("slot");
    WaitForSaveData(KeepStatus);
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusReadyForText);
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(), frames + 1);
    // The saving notice was drawn once; the finished step lets go of it.
    GIDialogBox* box = GetDialogBoxScreen();
    EXPECT_EQ(box->Current(), nullptr);
    for (const char* text : {"Save = 1", "PlayerProfile = {}"}) {
        saves->AppendText(text);
        WaitForSaveData(KeepStatus);
    }
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusIdle);
    ASSERT_TRUE(saves->IsValidSlot("slot"));

    g_stepStatus = -1;
    saves->RequestDelete("slot");
    WaitForSaveData(KeepStatus);
    EXPECT_EQ(g_stepStatus, -1);
    ASSERT_EQ(box->ShownCount(), 1);
    EXPECT_STREQ(box->Current()->key.CStr(), "globals.deleteslot");
    EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kYesNo);
    box->Answer(1);
    EXPECT_EQ(g_stepStatus, cSaveData::kStatusIdle);
    EXPECT_FALSE(saves->IsValidSlot("slot"));
    EXPECT_EQ(box->Current(), nullptr);

    app.reset();
    EXPECT_EQ(GetSaveDataWaitHost(), nullptr);
}

TEST(NetworkSwitches, OwnAddressPortBaseAndHostPortReachTheOnlineLayer) {
    ResetAppSwitches();
    ApplyNetworkSwitches();
    const uint16_t base = platform::GetPortBase();
    EXPECT_EQ(GetConnectPort(), 0);
    EXPECT_EQ(GetDefaultBindAddress(), 0u);

    std::snprintf(g_AppSwitches.address, sizeof(g_AppSwitches.address), "127.0.0.5");
    g_AppSwitches.localPort = base == 2300 ? 2310 : 2300;
    g_AppSwitches.connectPort = 2400;
    ApplyNetworkSwitches();
    EXPECT_EQ(platform::MapPort(platform::kPlayPort), g_AppSwitches.localPort);
    EXPECT_EQ(platform::MapPort(platform::kDiscoveryPort), g_AppSwitches.localPort + 3);
    EXPECT_EQ(GetConnectPort(), 2400);
    EXPECT_EQ(GetDefaultBindAddress(), 0x7F000005u);
    const auto* own = reinterpret_cast<const uint8_t*>(&cOnlineService::Get().ownIPv4);
    EXPECT_EQ(own[0], 127);
    EXPECT_EQ(own[3], 5);
    platform::SetPortBase(0);
    SetConnectPort(0);
    SetDefaultBindAddress(0);
    ResetAppSwitches();
}
