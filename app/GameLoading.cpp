// The game object's mission loading: from the chosen scene to a loaded scene that waits, paused, in
// state 12. Loading runs inside one frame (the action of states 10 and 11). Every file it reads
// belongs to a named file block, so a cached load can mount the archive of each stage: the loading
// screen, the data tables ("Game_Global"), the header and world ("1_" + scene), the scene file
// ("2_" + scene + mode), the in-game view ("GvSpace_Init"), the mission script ("3_"), its stage
// hooks ("4_"), the renderer's set-up ("6_") and the warning voice banks.
//
// The scene list operations live here too: a mission is a list of scene files of which one is
// selected, and the selection fills the player slots from the scene's header.
#include "app/Game.h"
#include "app/GameSessionScene.h"
#include "app/SoundListenerPlacement.h"

#include "ai/HighLvlAI.h"
#include "ai/SupportManager.h"
#include "ai/map/AiMap.h"
#include "app/AppSwitches.h"
#include "app/ClassTableSteps.h"
#include "app/GameMissionLauncher.h"
#include "app/GamePauseHost.h"
#include "app/MissionSave.h"
#include "app/Options.h"
#include "app/Race.h"
#include "app/WorldPostProcess.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/StringArray.h"
#include "core/pool/AllocatorListElem.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/Environment.h"
#include "environment/WaterEnvironment.h"
#include "environment/effects/RainController.h"
#include "environment/ocean/WaterTextureSources.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "environment/sky/Skybox.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/CachedLoadRecorder.h"
#include "files/FileBlock.h"
#include "files/FileSystem.h"
#include "gui/core/GuiManager.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "media/MusicManager.h"
#include "media/SoundSystem.h"
#include "mission/CaptionSequence.h"
#include "mission/DialogManager.h"
#include "mission/HintSystem.h"
#include "mission/MessageManager.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderParameterTable.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "render/shadow/ShadowBufferPass.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"
#include "screens/Loading.h"
#include "screens/map/Map.h"
#include "screens/map/Minimap.h"
#include "screens/map/MultiInGame.h"
#include "screens/map/Pause.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/map/PointsSheet.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/TitleView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/ScriptWatchList.h"
#include "units/BotClass.h"
#include "units/PartyRecon.h"
#include "units/ReconLevels.h"
#include "units/WarningUnits.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/markers/MarkerClass.h"
#include "units/markers/MarkerManager.h"
#include "units/net/NetEntity.h"
#include "units/net/NetTableSyncEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/Globals.h"
#include "world/NoseArt.h"
#include "world/PowerupManager.h"
#include "world/TerrainGrid.h"
#include "world/WarningManager.h"
#include "world/WorldLighting.h"
#include "world/entity/GameEntity.h"
#include "world/entity/IdAllocator.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"
#include "world/update/WorldClock.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The units' view of the warnings, with the scene's radio messages.
class cGameWarningUnits : public cWarningUnits {
public:
    bool IsRadioMessage(const cString& id) const override {
        const MMessageManager* messages = GetMessageManager();
        return messages && messages->Lookup(id);
    }
};

const cWarningUnitInfo* GetGameWarningUnits() {
    static const cGameWarningUnits units;
    return &units;
}

} // namespace

namespace {

constexpr int32_t kSecondSideSlot = 4;
constexpr const char* kCollectGarbage = "collectgarbage(\"collect\")";
constexpr float kOperatorNearPlane = 1.5f;
// The renderer's memory limit of a mission's world under the "memlimit" switch.
constexpr uint32_t kWorldMemoryLimit = 0x20000000u;
// By effective game mode, the suffix of the scene's "2_" block.
constexpr const char* kModeSuffixes[10] = {"IC1", "IC2", "IC3", "IC4", "Du", "Esc", "SiE", "Com", "SOLO", "SOLO"};

bool EndsWithNoCase(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// Script watches read a script's light user pointer only when it is a live entity of the world.
bool LookUpWorldObject(const void* pointer, uint16_t& id, cString& name) {
    const WorldOperator* world = g_Game ? g_World->worldObjects.get() : nullptr;
    if (!world) return false;
    for (SEntity* entity = world->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (entity != pointer) continue;
        id = entity->Id();
        name = cString(entity->GetName());
        return true;
    }
    return false;
}

// Adds every named text file of a comma-separated list to the text tables and rebuilds their
// lookup; blanks around a name and empty names are skipped.
void AddSceneTextTables(const std::string& list) {
    cLocText* texts = cLocText::Instance();
    if (!texts || list.empty()) return;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        size_t first = list.find_first_not_of(" \t", start);
        if (first != std::string::npos && first < end) {
            const size_t last = list.find_last_not_of(" \t", end - 1);
            texts->AddTextFile(cString(list.substr(first, last - first + 1).c_str()));
        }
        start = end + 1;
    }
    texts->Load();
}

} // namespace

bool g_SceneReady = false;

bool GGame::sNoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

cString GGame::SceneNameFromPath(const cString& path, bool withSuffix) const {
    std::string name(path.CStr());
    for (char& c : name)
        if (c == '\\') c = '/';
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t first = name.find('_');
    if (first != std::string::npos) {
        const size_t second = name.find('_', first + 1);
        if (second != std::string::npos) name.erase(second);
    }
    if (EndsWithNoCase(name, ".scn")) name.erase(name.size() - 4);
    if (withSuffix) {
        const int32_t mode = GetGameMode();
        if (mode >= 0 && mode < 10) name += kModeSuffixes[mode];
    }
    return cString(name.c_str());
}

bool GGame::AddMissionScene(const cString& path, bool check, const cString& subScene) {
    cRefPtr<cFileBlock> block = cFileBlock::Open(cString("0_").Concat(SceneNameFromPath(path, false)));
    if (check) {
        for (const auto& scene : scenes)
            if (std::strcmp(scene->path.CStr(), path.CStr()) == 0) return false;
    }
    auto record = std::make_unique<WorldParams>();
    record->path = path;
    bool readHeader = true;
    if (check) {
        cFileSystem* fs = GetFileSystem();
        record->exists = fs && fs->FileExists(path);
        readHeader = record->exists;
    }
    // The header gives the scene's title, player entries and per-mode scripts before it is chosen.
    if (readHeader) GetSceneLoader()->Load(path, 0, false, *record, subScene, false);
    record->index = static_cast<int32_t>(scenes.size());
    scenes.push_back(std::move(record));
    // A new mission: the hints stored for the last one and those still waiting are gone.
    if (MHintSystem* hints = GetHintSystem()) hints->ResetMission();
    return true;
}

void GGame::SetMission(const cString& path, const cString& subScene) {
    ClearMissionScenes();
    AddMissionScene(path, false, subScene);
    SelectMissionScene(0);
}

void GGame::SelectMissionScene(int32_t index) {
    const int32_t count = static_cast<int32_t>(scenes.size());
    if (count == 0 || index < 0 || index > count) index = 0;
    sceneIndex = index;
    // An index equal to the count selects the last scene while sceneIndex keeps the count.
    world.currentScene = count == 0 ? nullptr : scenes[static_cast<size_t>(std::min(index, count - 1))].get();
    subSceneName = cString();
    if (!world.currentScene) return;
    world.session.gameModeValue = GetGameMode();
    // 6: a host's online session learns the scene's map identifier and the match settings.
    CSessionManager* online = CSessionManager::Instance();
    if (world.session.Mode() == MMultiPlayer::kModeHost && online && online->HasSession()) {
        const MSessionInfo& info = world.session.info;
        std::array<int32_t, kLobbySettingCount> settings{};
        for (size_t i = 0; i < settings.size(); ++i)
            settings[i] = static_cast<int32_t>(info.settings[i]);
        online->PublishSceneSettings(world.currentScene->uniqueId, settings, info.maxRank, info.minRank);
    }
    const int32_t entries = std::clamp(world.currentScene->maxPlayerNum, 0, kSlots);
    for (int32_t i = 0; i < kSlots; ++i) {
        PlayerRecord& record = world.ownPlayers[static_cast<size_t>(i)];
        record.used = i < entries;
        if (!record.used) continue;
        record.party = world.currentScene->players[static_cast<size_t>(i)].party;
        record.race = world.currentScene->players[static_cast<size_t>(i)].race;
        record.name[0] = '\0';
        record.secondName[0] = '\0';
    }
    if (world.session.Mode() != MMultiPlayer::kModeNone) SetGameMode(world.gameMode, false);
}

void GGame::ClearMissionScenes() {
    scenes.clear();
    world.currentScene = nullptr;
    subSceneName = cString();
}

void GGame::SnapshotGlobalFunctions() {
    globalFunctionSnapshot.clear();
    lua_State* lua = scriptContext.State();
    if (!lua) return;
    lua_pushnil(lua);
    while (lua_next(lua, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(lua, -2) == LUA_TSTRING && lua_isfunction(lua, -1))
            globalFunctionSnapshot.insert(lua_tostring(lua, -2));
        lua_pop(lua, 1);
    }
}

void GGame::ReleaseMissionFunctions() {
    if (globalFunctionSnapshot.empty()) return;
    lua_State* lua = scriptContext.State();
    if (lua) {
        std::vector<std::string> added;
        lua_pushnil(lua);
        while (lua_next(lua, LUA_GLOBALSINDEX) != 0) {
            if (lua_type(lua, -2) == LUA_TSTRING && lua_isfunction(lua, -1)) {
                const char* name = lua_tostring(lua, -2);
                if (!globalFunctionSnapshot.count(name)) added.emplace_back(name);
            }
            lua_pop(lua, 1);
        }
        // Cleared by key, not by running "name = nil": a key need not be a Lua name.
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            lua_pushlstring(lua, it->data(), it->size());
            lua_pushnil(lua);
            lua_rawset(lua, LUA_GLOBALSINDEX);
        }
    }
    globalFunctionSnapshot.clear();
}

bool GGame::IsMissionFunction(const char* name) {
    lua_State* lua = scriptContext.State();
    if (!lua) return false;
    lua_getglobal(lua, name);
    const bool function = lua_isfunction(lua, -1);
    lua_pop(lua, 1);
    return function;
}

void GGame::CallMissionFunction(const char* name) {
    if (!scriptHost || world.session.Mode() == MMultiPlayer::kModeClient || !IsMissionFunction(name)) return;
    scriptHost->Call(nullptr, cString(name));
}

void GGame::CallMissionFunctionOnAll(const char* name) {
    if (!scriptHost || !IsMissionFunction(name)) return;
    scriptHost->CallForced(nullptr, cString(name));
}

void GGame::CallScriptHookDirect(const char* name) {
    if (!scriptHost || !IsMissionFunction(name)) return;
    scriptHost->CallNow(nullptr, cString(name), nullptr, 0, 0, nullptr, false);
}

// The two screen elements the end hides are not there. The scene keeps no list of node groups to
// refresh: a group takes its bounds from its members whenever they moved (the cut-scene's moves
// mark them), so there is nothing to bring up to date here.
void GGame::RunHeldBackStart() {
    cMusicManager* music = cMusicManager::Instance();
    if (music) music->SetPaused(true);
    // The cut-scene's sound stops at once; unloading the cut-scene fades the scene's sound back in.
    if (cSoundSystem* sound = cSoundSystem::Instance(); sound && sound->sceneFade != 0.0f) {
        sound->sceneFade = 0.0f;
        sound->SetMasterVolume(sound->MasterVolume());
    }
    // The messages screen drives the fade level: it holds the silence until the unload fades in.
    if (g_InGameView && g_InGameView->messages) {
        g_InGameView->messages->soundFade.level = 0.0f;
        g_InGameView->messages->soundFade.target = 0.0f;
        g_InGameView->messages->soundFade.callback = cString();
    }
    if (music) music->Update(0.0f);
    PlaceSoundListener();
    MSceneLoader* sceneLoader = MSceneLoader::Instance();
    const bool loader = sceneLoader != nullptr;
    // The cut-scene's world goes and the scene's entities are made afresh for play, as a single
    // game from now on.
    if (loader) sceneLoader->RebuildForGame();
    if (managers.dialogues) managers.dialogues->Clear();
    const cString shortName = world.currentScene ? SceneNameFromPath(world.currentScene->path, false) : cString();
    ++loadingState;
    if (loader) CallScriptHookDirect("luaPrecacheUnits");
    ::ReleaseClassTables(true);
    RunScriptChunk(kCollectGarbage);
    world.partyListsValid = false;
    BuildPartyLists();
    if (loader && IsMissionFunction("luaStageInit")) {
        cRefPtr<cFileBlock> block = cFileBlock::Open(cString("4_").Concat(shortName));
        CallScriptHookDirect("luaStageInitMulti");
        CallScriptHook("luaStageInit");
    }
    --loadingState;
    if (music) music->SetPaused(false);
    // The mission's own units replace the cut-scene's: the first of them becomes the controlled one.
    if (g_InGameView && g_InGameView->selector) g_InGameView->selector->ApplySelection();
    // The cut-scene's world is gone: the pools give back the blocks it left empty. This runs in
    // the game's frame, between world steps, while no worker job is out.
    Vorn::CompactAllPools();
}

void GGame::LoadDataTables() {
    cRefPtr<cFileBlock> block = cFileBlock::Open("Game_Global");
    if (scriptHost) scriptHost->Autoload();
    LoadRaces();
    LoadRobots();
    CreateReconScriptTable(scriptContext.State());
    // The marker classes are read once; the table is not needed afterwards.
    LoadMarkerClasses();
    ReleaseMarkerClassesTable();
    RunScriptChunk(kCollectGarbage);
    // The effects every scene uses are made now, while the "Effects" table is there.
    world.preloadedEffects.clear();
    if (MGlobals* globals = MGlobals::Instance())
        for (const cString& name : globals->extraEffects) {
            cRefPtr<cEffectDef> effect;
            effect.Attach(GetEffectByName(name, true));
            world.preloadedEffects.push_back(std::move(effect));
        }
    auto traffic = std::make_unique<TrafficManager>();
    traffic->Load(scriptContext);
    world.traffic = std::move(traffic);
    managers.dialogues = std::make_unique<MDialogManager>();
    managers.dialogues->LoadGlobals();
    GetPowerupManager()->LoadClasses();
    managers.TakeWarningManager();
    SetWarningUnitInfo(GetGameWarningUnits());
    GetWarningManager()->Load();
    LoadEnvironment();
}

namespace {

// The sky of a new world: the skybox's turn and brightness, the cloud lights, the clouds option,
// the fog shared by the sky and the main camera, then the scene's weather.
void SetUpSky(cSky& sky, cCamera* camera, cDirectionalLight* sun, const WorldParams* params) {
    if (params) {
        sky.GetSkybox()->SetRotation(params->skyboxRotate);
        sky.GetSkybox()->SetLuminance(params->skyboxLuminance);
    }
    cCloudSystem* clouds = sky.GetClouds();
    clouds->SetSunLight(sun);
    if (params) {
        clouds->SetAmbientColour(params->cloudAmbient[0], params->cloudAmbient[1], params->cloudAmbient[2], 0.0f);
        clouds->SetSunColour(params->cloudSun[0], params->cloudSun[1], params->cloudSun[2], 0.0f);
        clouds->SetBottomColour(params->cloudBottom[0], params->cloudBottom[1], params->cloudBottom[2], 0.0f);
    }
    clouds->SetVisible(g_Options.clouds ? 1 : 0);
    cRefPtr<cFogSettings> fog;
    fog.Attach(new cFogSettings());
    sky.SetFog(fog.Get());
    if (camera) camera->SetFogSettings(fog.Get());
    if (params) GetRainController().ApplyWeather(params->environment, sky.GetScene(), camera, &sky);
}

} // namespace

void GGame::InitWorld() {
    if (memoryLimit)
        if (cRenderer* renderer = cRenderer::Instance()) renderer->SetMemoryLimit(kWorldMemoryLimit);
    world.worldObjects = std::make_unique<WorldOperator>();
    world.worldObjects->Init(0);
    cScriptWatchList::SetObjectLookup(&LookUpWorldObject);
    if (cEffectManager* effects = cEffectManager::Instance()) effects->RemoveEffectScene(world.scene.Get());
    world.scene.Attach(new cScene("World"));
    // The world's scene is the game's effect scene: free effects start in it.
    GetEffectManager()->AddEffectScene(world.scene.Get());
    world.sky.Attach(new cSky(world.scene.Get(), world.currentScene ? world.currentScene->skybox : cString("sky_001")));
    // The scene graph keeps the camera's first reference (Detach drops it); the game holds its own.
    world.camera.Assign(new cCamera("Operator"));
    world.camera->SetNearPlane(kOperatorNearPlane);
    world.viewport.Attach(new cViewport());
    world.camera->SetViewport(world.viewport.Get());
    world.camera->SetLodScale(g_Options.CameraDetailFactor());
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetGamma(g_Options.gamma);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
        pipeline->Setup(0, g_Options.MotionBlur, static_cast<uint32_t>(g_Options.antialias));
    SetLight();
    // The foliage takes the option and the scene's clip distances before the landscape loads.
    if (cFoliageManager* foliage = cFoliageManager::Instance()) {
        foliage->SetEnabled(g_Options.foliage);
        if (world.currentScene) {
            foliage->SetRenderClip(world.currentScene->environment.foliageRenderClip);
            foliage->SetLowResDistance(world.currentScene->environment.foliageLowResDist);
            foliage->SetBushShadowAllowed(world.currentScene->environment.bushShadowAllowed);
        }
    }
    world.camera->SetScene(world.scene.Get());
    // The shadow textures (made by the first scene only) and the sun's shadow-buffer pass.
    if (cShadowDepthTarget* target = cShadowDepthTarget::Instance()) target->CreateTextures(g_Options.shadow);
    if (world.sunLight) {
        // The pass draws its light's scene: the sun joins the world scene, whose tree takes a
        // reference of its own.
        if (!world.sunLight->GetScene()) {
            world.sunLight->AddRef();
            world.sunLight->SetScene(world.scene.Get());
        }
        cShadowBufferPass* pass = cShadowBufferPass::Create(world.sunLight.Get());
        if (world.currentScene) {
            pass->SetClipDistance(world.currentScene->environment.shadowRenderClip);
            world.camera->SetFadeDistance(world.currentScene->environment.objectRenderClip);
        }
        world.sunLight->SetShadowPass(pass);
        pass->Release();
    }
    // After the lights: the ocean's sun shares the main light's shadow pass.
    world.waterEnvironment.Attach(
        new cWaterEnvironment(world.scene.Get(), world.currentScene && world.currentScene->simpleOcean));
    if (world.currentScene) {
        world.waterEnvironment->ApplyEnvironment(world.currentScene->environment);
        world.waterEnvironment->CreateWaterParticles(world.scene.Get(), &world.currentScene->waterParticles);
        world.waterEnvironment->CreateBeams(world.scene.Get(), &world.currentScene->beams);
    }
    BindWaterTextureSources(world.currentScene ? &world.currentScene->environment : nullptr);
    // The scene's water tracer colour goes to the shader parameters beside the substitutions (0
    // without a scene record, as the record's own default).
    if (cShaderParameterTable* table = cShaderParameterTable::Instance()) {
        const cColour4 tracer = world.currentScene ? world.currentScene->waterTracerColor : cColour4{};
        table->SetVec4(cString("WaterTracerColor"), tracer[0], tracer[1], tracer[2], tracer[3]);
    }
    // The water settings just chose the textures the substitution names stand for: every shader
    // definition takes its textures again through them.
    if (cRenderer* renderer = cRenderer::Instance()) renderer->LoadShaderTextures();
    managers.pings = std::make_unique<MPingList>();
    world.scriptWatches = std::make_unique<cScriptWatchList>();
    managers.markers = std::make_unique<MMarkerManager>();
    managers.messages = std::make_unique<MMessageManager>();
    managers.messages->SetVoiceFolderName(g_Options.GetVoiceFolderName());
    managers.messages->SetLanguageWalk([](const std::function<void(const cString&)>& visit) {
        const cAutomation* automation = cAutomation::Instance();
        if (!automation || automation->mode != cAutomation::kModeScenes) return;
        const cString current = g_Options.GetLanguageName();
        cStringArray languages;
        MOptions::ListLanguages(languages);
        for (int32_t i = 0; i < languages.Count(); ++i) {
            g_Options.SetLanguage(languages[i].CStr());
            if (!languages[i].EqualsNoCaseStr(current)) visit(languages[i]);
        }
        g_Options.SetLanguage(current.CStr());
    });
    managers.captions = std::make_unique<MCaptionSequence>();
    // The objectives announce through the captions and mark their units through the markers.
    for (int32_t slot = 0; slot < kSlots; ++slot)
        managers.objectives[static_cast<size_t>(slot)] =
            std::make_unique<MObjectives>(slot, managers.captions.get(), managers.markers.get());
    CreateSupportManager();
    if (scoring) scoring->StartMission();
    g_Options.Apply();
    SetUpSky(*world.sky, world.camera.Get(), world.sunLight.Get(), world.currentScene);
    // What every lightning strike starts; a storm without it flashes in silence.
    world.thunderEffect.Attach(GetEffectByName(cString("Thunder"), false));
    // The scene's thunderstorm: the effect registry keeps it running until the scene ends.
    if (world.currentScene && world.currentScene->thunderStorm.Length() != 0) {
        cRefPtr<cEffectDef> storm;
        storm.Attach(GetEffectByName(world.currentScene->thunderStorm, false));
        if (cEffect* effect = CreateEffectAt(storm.Get(), cVector3{})) effect->Release();
    }
}

void GGame::SetLight() {
    if (!world.scene) return;
    if (!world.sunLight || !world.scene->GetLightSet()) {
        world.sunLight.Attach(SetUpWorldLights(*world.scene, world.currentScene));
        return;
    }
    world.sunLight->SetLocalMatrix(cMatrix4::Identity());
    ApplyWorldLights(*world.scene->GetLightSet(), *world.sunLight, world.currentScene);
    world.sunLight->AddToLightSet(world.scene->GetLightSet(), true);
}

void GGame::LoadScene() {
    // Scripts may not finish the loading screen while the load runs (Loading_Finish).
    ++loadingDepth;
    // A scene named on the command line is loaded straight from the title: the title's texts go
    // with it, as they go when the front end loads.
    g_TitleView.reset();
    // 1-2: what the last scene left.
    sessionWatchStarted = false;
    respawnMark = false;
    outOfUnits = {};
    SetPause(true, false, true);
    ResetTuningGlobals();
    sceneLoadFlag = false;
    world.session.ResetForScene();
    // 3: the players.
    if (world.session.Mode() == MMultiPlayer::kModeNone) {
        ResetPlayerSlots();
        if (PlayerRecord* local = AddSessionPlayer(false, nullptr, profile.Name(), cString(), 0, 0, false, false, 0)) {
            local->team = 0;
            local->party = world.ownPlayers[0].party;
        }
        world.localPlayer = 0;
        world.ownPlayers[kSecondSideSlot].party = world.ownPlayers[0].party == 0 ? 1 : 0;
    } else {
        // A session keeps its players and seats; each starts the scene unready and uncounted.
        ClearSessionPlayerLookups();
        world.session.startAnnounced = false;
        for (PlayerRecord& record : world.sessionPlayers) {
            record.ready = false;
            record.count = -3;
            record.done = false;
        }
    }
    // 4-5: the menus go, the loading screen comes with its first frame.
    g_MainMenuView.reset();
    if (world.session.Mode() == MMultiPlayer::kModeNone) {
        g_MultiMenuView.reset();
    } else if (g_MultiMenuView) {
        g_MultiMenuView->OnGameStart();
    }
    {
        const char* name = state == kStateLoadScene     ? "loading_screen_scene"
                           : state == kStateReloadScene ? "loading_screen_reload"
                                                        : "this_will_not_work";
        cRefPtr<cFileBlock> block = cFileBlock::Open(name);
        GetLoadingScreen()->SetDrawHook(&::DrawLoadingFrame);
        GetLoadingScreen()->ShowMode(name);
        // The loading screen's first frame is presented before the load blocks the frame; the
        // frame that runs the load is begun again for the rest of its steps.
        DrawFrameNow();
        BeginRenderFrame();
    }
    // 6-7
    postMission.reset();
    LoadDataTables();
    // 8-13: the header and the world, in the scene's "1_" block.
    const cString shortName = world.currentScene ? SceneNameFromPath(world.currentScene->path, false) : cString();
    {
        cRefPtr<cFileBlock> block = cFileBlock::Open(cString("1_").Concat(shortName));
        g_SceneReady = false;
        SetWorldTime(0.0f);
        // Game entities with a think function think at the first step of the new world.
        SGameEntity::SetThinkTimer(0.0f);
        if (managers.missionSave) managers.missionSave->ResetMissionGlobals();
        InitWorld();
        MSceneLoader* loader = GetSceneLoader();
        loader->SetWorld(world.worldObjects.get());
        loader->SetUnitSource(&sceneUnits);
        if (world.currentScene)
            loader->Load(world.currentScene->path, 0, false, *world.currentScene, subSceneName, false);
        // The new scene's entities are numbered from the start of both id ranges.
        ResetIdPools();
        RunScriptChunk("if thisTable == nil then thisTable = {} end");
        LoadLobbySettings();
        // The lobby's switch is known only now: what the scene's buildings granted while it
        // loaded goes again when the session plays without power-ups.
        if (MPowerupManager* powerups = GetPowerupManager()) {
            powerups->enabled = world.powerupsEnabled;
            if (!powerups->enabled) powerups->Clear();
        }
        RunScriptChunk("recon = nil");
        // The scene file's templates, the unit generators among them.
        WorldParams::RegisterEntityTypes();
        world.partyListsValid = false;
    }
    // 14-15
    world.sessionSlots.fill(-1);
    if (world.session.Mode() != MMultiPlayer::kModeNone) {
        for (size_t slot = 0; slot < world.sessionPlayers.size(); ++slot)
            world.sessionSlots[slot] = world.sessionPlayers[slot].position;
    }
    LoadSceneFile();
    // 16: the players' emblems.
    LoadNoseArt();
    // 17
    const std::string textTables = world.currentScene ? world.currentScene->locKitPaths.CStr() : "";
    CollectSessionSlots(world, CSessionManager::Instance());
    // 18: the in-game view.
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->freeCamera = g_AppSwitches.freeCamera;
    world.gameCamera = std::make_unique<MGameCamera>();
    {
        cRefPtr<cFileBlock> block = cFileBlock::Open("GvSpace_Init");
        g_InGameView->Init();
        g_InGameView->Activate();
    }
    // The messages screen plays the scene's radio dialogues.
    if (g_InGameView->messages) {
        g_InGameView->messages->SetDialogManager(managers.dialogues.get());
        g_InGameView->messages->SetCaptionSequence(managers.captions.get());
        g_InGameView->messages->subtitlesOn = g_Options.subtitle;
    }
    if (g_InGameView->minimap) g_InGameView->minimap->SetPingList(managers.pings.get());
    if (g_InGameView->map) g_InGameView->map->SetPingList(managers.pings.get());
    // The map and the minimap mark the local player's open objectives.
    if (world.localPlayer >= 0 && world.localPlayer < kSlots) {
        MObjectives* local = managers.objectives[static_cast<size_t>(world.localPlayer)].get();
        if (g_InGameView->map) g_InGameView->map->objectives = local;
        if (g_InGameView->minimap) g_InGameView->minimap->objectives = local;
    }
    if (g_InGameView->pause) g_InGameView->pause->AdoptHost(std::make_unique<cGamePauseHost>(*this));
    cPauseMenuHost* pauseHost = g_InGameView->pause ? g_InGameView->pause->Host() : nullptr;
    if (g_InGameView->pointsSheet) g_InGameView->pointsSheet->SetHost(pauseHost);
    if (g_InGameView->multiInGame) g_InGameView->multiInGame->SetHost(pauseHost);
    g_InGameView->overlayShortcut->SetPingList(managers.pings.get());
    // 19: the parties' recon tables.
    for (int32_t party = 0; party < 3; ++party)
        GetPartyRecon(party);
    UpdateReconNow();
    if (HasLocalPlayerSlot()) {
        if (PlayerRecord* local = LocalPlayerRecord()) {
            local->eliminated = false;
            local->recon = GetPartyRecon(local->party);
            if (local->recon) local->recon->Update();
        }
        world.partyListsValid = false;
        BuildPartyLists();
        // The first unit of the selector's list becomes the controlled one; its view comes up
        // when the scene starts.
        if (g_InGameView->selector) g_InGameView->selector->ApplySelection();
    }
    // 20
    AddSceneTextTables(textTables);
    // 21-23
    world.frameCounter = 0;
    world.gameTime = 0.0f;
    actionOnceTimes.clear();
    GetAiMap()->Build();
    cInputActionMap* input = GetInputManager();
    input->Update(0.0f);
    input->mapViewInput = true;
    input->Update(0.0f);
    input->mapViewInput = false;
    // 24: the local player has loaded; a client tells the host, which waits for everyone.
    if (world.session.Mode() != MMultiPlayer::kModeNone) {
        if (PlayerRecord* local = LocalPlayerRecord()) {
            local->loaded = true;
            local->count = -3;
            local->done = false;
            local->suspended = world.session.Mode() == MMultiPlayer::kModeClient;
        }
        if (world.session.Mode() == MMultiPlayer::kModeClient) {
            MSceneLoadedMsg loaded;
            world.session.SendToServer(loaded);
        }
    }
    // 25
    g_SceneReady = true;
    SetState(kStateSceneLoaded);
    // 26-30: the mission script and its stage hooks.
    const int32_t mode = GetGameMode();
    cString script;
    if (world.currentScene) script = world.currentScene->stageScripts[static_cast<size_t>(mode == 9 ? 8 : mode)];
    SnapshotGlobalFunctions();
    if (script.Length() > 0) {
        {
            cRefPtr<cFileBlock> block = cFileBlock::Open(cString("3_").Concat(shortName));
            if (scriptHost) scriptHost->LoadMission(script.CStr());
            DebugPrintf("GGame: mission script %s for game mode %d", script.CStr(), mode);
        }
        // The debris still flying from the last mission goes before this one's units are made.
        if (world.traffic) world.traffic->ClearDebrisItems();
        if (mode == 9) {
            if (IsMissionFunction("luaEngineMovieInit")) {
                cRefPtr<cFileBlock> block = cFileBlock::Open(cString("5_").Concat(shortName));
                CallMissionFunction("luaEngineMovieInit");
            }
        } else {
            ++loadingState;
            CallMissionFunctionOnAll("luaPrecacheUnits");
            // Every class the mission needs is built now: its tables leave the script state.
            ::ReleaseClassTables(false);
            {
                cRefPtr<cFileBlock> block = cFileBlock::Open(cString("4_").Concat(shortName));
                CallMissionFunctionOnAll("luaStageInitMulti");
                CallMissionFunction("luaStageInit");
            }
            --loadingState;
        }
    }
    // 31-32
    { cRefPtr<cFileBlock> block = cFileBlock::Open(cString("6_").Concat(shortName)); }
    if (world.session.Mode() != MMultiPlayer::kModeClient) RunScriptChunk(kCollectGarbage);
    // 33
    LoadWarningBanks();
    // The definitions the mission's materials took are refreshed once the whole mission is in.
    if (cRenderer* renderer = cRenderer::Instance()) renderer->RefreshShaderDefinitions();
    // The host of a session, or a game the computer plays alone, brings its own strategic AI when
    // some slot leads its side; single play leaves it to the mission script.
    if (world.session.Mode() == MMultiPlayer::kModeHost || world.gameModeFlag) {
        const bool leader = std::any_of(world.players.begin(), world.players.end(), [](const PlayerRecord* p) {
            return p && p->used && p->computer && p->aiLeader;
        });
        if (leader) CreateHighLvlAI();
    }
    // 34-35: the online session learns of players it has not confirmed and of the scene; a new
    // scene starts without a pending session-loss dialog.
    NoticeUnconfirmedPlayers(world, CSessionManager::Instance());
    if (CSessionManager* manager = CSessionManager::Instance()) {
        manager->SetSceneSetting(world.currentScene ? world.currentScene->uniqueId : 0);
        // The scene's number is the statistics number its match and single-play results go under.
        manager->missionStatsId = world.currentScene ? world.currentScene->uniqueId : 0;
    }
    g_MultiError = 0;
    // 36
    GetLoadingScreen()->Hide();
    GetLoadingScreen()->SetDrawHook(nullptr);
    loadingScreenGone = true;
    if (cGuiManager* gui = cGuiManager::Instance()) gui->ClearPointerElement();
    SetSceneStartScreen(true);
    input->Update(0.0f);
    SetWorldTime(0.0f);
    SetPause(true, false, true);
    --loadingDepth;
}

void GGame::LoadWarningBanks() {
    const PlayerRecord* local = LocalPlayerRecord();
    const int32_t side = !local || local->party == 0 ? 0 : 1;
    const char* suffix = side == 0 ? "_Ally" : "_Jp";
    MMessageManager* messages = managers.messages.get();
    if (messages) messages->SetLocalParty(local ? local->party : 0);
    // The scene walk visits every language's bank once per side, so that a cached load of any
    // language finds its archive.
    cAutomation* automation = cAutomation::Instance();
    if (automation && automation->mode == cAutomation::kModeScenes && !automation->warningSideVisited[side]) {
        const cString current = g_Options.GetLanguageName();
        cStringArray languages;
        MOptions::ListLanguages(languages);
        for (int32_t i = languages.Count() - 1; i >= 0; --i) {
            if (strcasecmp(languages[i].CStr(), current.CStr()) == 0) continue;
            g_Options.SetLanguage(languages[i].CStr());
            {
                cRefPtr<cFileBlock> block = cFileBlock::Open(cString("Warnings_").Concat(languages[i]).Concat(suffix));
                if (messages) messages->Load(true);
            }
            cRefPtr<cFileBlock> block = cFileBlock::Open("dummy DO NOT USE");
            if (messages) messages->Load(false);
        }
        automation->warningSideVisited[side] = true;
        g_Options.SetLanguage(current.CStr());
    }
    cRefPtr<cFileBlock> block = cFileBlock::Open(cString("Warnings_englishauthentic").Concat(suffix));
    if (messages) messages->Load(true);
}

void GGame::PreloadSceneEffects(WorldParams& scene) {
    scene.afterEffectDefs.clear();
    for (int32_t i = 0; i < scene.afterEffects.Count(); ++i) {
        cRefPtr<cEffectDef> effect;
        effect.Attach(GetEffectByName(scene.afterEffects[i], false));
        scene.afterEffectDefs.push_back(std::move(effect));
    }
}

void GGame::LoadSceneFile() {
    if (!world.currentScene) return;
    world.disableBoatFormations = false;
    world.forceColumnFormations = false;
    RunScriptChunk(kCollectGarbage);
    MSceneLoader* loader = GetSceneLoader();
    loader->SetWorld(world.worldObjects.get());
    cRefPtr<cFileBlock> block =
        cFileBlock::Open(cString("2_").Concat(SceneNameFromPath(world.currentScene->path, true)));
    PreloadSceneEffects(*world.currentScene);
    world.planeRumbleEffect.Attach(GetEffectByName(cString("PlaneRumble"), false));
    cFileSystem* fs = GetFileSystem();
    const std::string path(world.currentScene->path.CStr());
    // The plane AI's terrain grid of the scene: its path with ".nav" for the last four characters.
    if (path.size() >= 4) {
        const cString nav((path.substr(0, path.size() - 4) + ".nav").c_str());
        if (fs && fs->FileExists(nav)) GetTerrainGrid()->Load(nav);
    }
    // A single-play mission with a cut-scene that the player has not passed opens with it.
    if (GetGameMode() == 8 && fs && fs->FileExists(MovieFileOf(world.currentScene->path)) &&
        !profile.HasCheckpoint(missionKey))
        SetGameMode(9, false);
    // The preloading pass collects the vehicle classes the scene needs; the file system learns
    // the archives of their blocks before the full pass builds them.
    ClearVehicleClassPreload();
    loader->ClearSceneEntityRecords();
    loader->Load(world.currentScene->path, 0, false, *world.currentScene, subSceneName, true);
    loader->ClearSceneEntityRecords();
    GetCachedLoadRecorder()->FindClassArchives(GetVehicleClassPreloadBlockNames());
    // Every machine builds the scene file's entities itself: they are not announced to anyone.
    MNetEntity::announce = false;
    loader->Load(world.currentScene->path, 0, true, *world.currentScene, subSceneName, false);
    MNetEntity::AnnounceNewObservers();
    MNetEntity::announce = true;
    // The host's one scene-wide network entity keeps the players' score tables alike; the
    // clients build theirs from its announcement.
    if (world.session.Mode() == MMultiPlayer::kModeHost) {
        auto* tableSync = new MNetTableSyncEntity();
        tableSync->AddToScene(nullptr, world.worldObjects.get(), cMatrix4::Identity());
    }
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
        ApplyWorldPostProcess(*world.currentScene, *pipeline);
}

SEntity* GGame::SpawnFromTemplate(const char* templateName, const char* objectName, const char* extraClass) {
    MSceneLoader* loader = MSceneLoader::Instance();
    SEntity* entity = loader && templateName ? loader->SpawnHiddenEntity(templateName, objectName, extraClass) : nullptr;
    if (world.session.Mode() != MMultiPlayer::kModeNone) AssignUnitsToPlayers(false);
    return entity;
}

SEntity* GGame::SpawnFromTemplateAt(const char* templateName, const char* objectName, const cVector3& position,
                                    float heading) {
    MSceneLoader* loader = MSceneLoader::Instance();
    SEntity* entity =
        loader && templateName ? loader->SpawnHiddenEntityAt(templateName, objectName, position, heading) : nullptr;
    if (world.session.Mode() != MMultiPlayer::kModeNone) AssignUnitsToPlayers(false);
    return entity;
}

void GGame::LoadNoseArt() {
    cRenderer* renderer = cRenderer::Instance();
    const size_t count = std::min(world.players.size(), noseArtTextures.size());
    for (size_t i = 0; i < count; ++i) {
        const PlayerRecord* record = world.players[i];
        if (!record || !record->used || !record->present) continue;
        for (int32_t slot = 0; slot < 3; ++slot) {
            cRefPtr<cRefCounted>& texture = noseArtTextures[i][static_cast<size_t>(slot)];
            texture.Reset();
            const cString path = NoseArtSlotPath(*record, slot);
            if (path.Length() > 0 && renderer) texture.Attach(renderer->GetTexture(path));
        }
    }
}

void GGame::ReleaseNoseArt() {
    for (auto& slots : noseArtTextures)
        for (cRefPtr<cRefCounted>& texture : slots)
            texture.Reset();
}

void GGame::LoadLobbySettings() {
    GIMultiGameLobby::WriteScriptSettings();
}

void GGame::SetLobbySettings(const uint32_t* words) {
    if (words) std::copy(words, words + lobbySettings.size(), lobbySettings.begin());
}

const WorldParams* GGame::SceneParams(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

void GGame::GetLobbySettings(uint32_t* words) const {
    if (!words) return;
    std::copy(lobbySettings.begin(), lobbySettings.end(), words);
}
