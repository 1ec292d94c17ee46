// Mission loading end to end on the bundled demo data: the application starts with the null
// backends and "fixfps" in the data folder, loads demo01 from the command line, and the tests
// follow its file blocks, the mission's stage hooks, the start on a press and the termination.
#include "app/Game.h"
#include "app/Options.h"

#include "ai/SupportManager.h"
#include "app/SkeletonAppTessmark.h"
#include "core/link/LinkObserver.h"
#include "core/link/LinkRegistry.h"
#include "environment/EffectDef.h"
#include "environment/Environment.h"
#include "environment/sky/Sky.h"
#include "files/FileBlockListener.h"
#include "files/FileSystem.h"
#include "gui/text/LocText.h"
#include "media/SoundSystem.h"
#include "mission/HintSystem.h"
#include "mission/MessageManager.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "screens/Loading.h"
#include "screens/views/InGameView.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "support/InputDriver.h"
#include "support/TempFolder.h"
#include "units/PartyRecon.h"
#include "units/ReconLevels.h"
#include "units/classes/IdReplacementTable.h"
#include "world/WarningManager.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class cBlockNames : public cFileBlockListener {
public:
    void OnBlockBegin(const cString& name) override {
        begun.emplace_back(name.CStr());
        sceneReady.push_back(g_SceneReady);
    }
    void OnBlockEnd(const cString&) override {}
    // Whether the scene was ready when the block began.
    bool ReadyAt(const std::string& name) const {
        const auto it = std::find(begun.begin(), begun.end(), name);
        return it != begun.end() && sceneReady[static_cast<size_t>(it - begun.begin())];
    }
    std::vector<std::string> begun;
    std::vector<bool> sceneReady;
};

class MissionLoadingTest : public cDemoGameFixture {
protected:
    void TearDown() override {
        if (cFileSystem* fs = GetFileSystem()) {
            if (fs->FileBlockListener() == &blocks) fs->SetFileBlockListener(previousListener);
            fs->EnableFileBlockListener(previousEnabled);
        }
        cDemoGameFixture::TearDown();
    }

    // Starts with demo01 on the command line (state 10 is queued) and listens to the file blocks.
    void Start(const std::string& switches = "") {
        ASSERT_NE(app->Init(0, cString(("cachedload fixfps " + switches + " demo01.scn").c_str())), nullptr);
        ASSERT_NE(g_Game, nullptr);
        cFileSystem* fs = GetFileSystem();
        previousListener = fs->FileBlockListener();
        previousEnabled = fs->IsFileBlockListenerEnabled();
        fs->SetFileBlockListener(&blocks);
        fs->EnableFileBlockListener(true);
    }
    void Frame() { cDemoGameFixture::Frame(12345); }
    void Press() {
        input.HoldKey(kSpace, true);
        Frame();
        input.HoldKey(kSpace, false);
        Frame();
    }
    std::string Global(const char* name) {
        const cScriptValue value = g_Game->Context().Globals().Field(name);
        if (value.IsFunction()) return "function";
        const char* text = value.IsString() ? value.ToString() : nullptr;
        return text ? text : "nil";
    }

    // The ids of the world's entities in the world's order.
    std::vector<int32_t> WorldIds() const {
        std::vector<int32_t> ids;
        for (const SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
            ids.push_back(entity->Id());
        return ids;
    }

    cBlockNames blocks;
    cFileBlockListener* previousListener = nullptr;
    bool previousEnabled = false;
};

} // namespace

TEST_F(MissionLoadingTest, LoadingRunsItsBlocksAndHooksThenAPressPlaysAndTermEndsInTheFrontEnd) {
    cDebugLogCapture log;
    Start();
    const uint32_t presented = cRenderer::Instance()->FramesPresented();
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    // The loading screen's frame, then the loading frame's own; between them the frames the loading
    // screen drew as its bar moved.
    EXPECT_EQ(cRenderer::Instance()->FramesPresented(),
              presented + 2 + static_cast<uint32_t>(GetLoadingScreen()->FramesDrawn()));
    // The scene's destroyer, landing ship and submarine, the island's airfield, the carrier, the fighters,
    // the torpedo bombers, the dive bombers and the transports load their classes in blocks of their own, and so
    // does the torpedo boat of the AI's harbour stock; the mission's message map loads in its own block too.
    // The planes are the player's side's (its carrier's and airfield's stocks mark them so): their own blocks.
    EXPECT_EQ(blocks.begun,
              (std::vector<std::string>{"loading_screen_scene", "Game_Global", "1_demo01", "2_demo01SOLO", "Class_3",
                                        "Class_16", "Class_12", "Class_69", "Class_9", "Class_own_20",
                                        "Class_own_21", "Class_own_22", "Class_own_23", "Class_14", "GvSpace_Init",
                                        "3_demo01", "6_demo01", "Warnings_englishauthentic_Ally"}));
    // The demo opens with its cut-scene: the stage hooks (and the message map the mission's start
    // loads) wait for its end.
    EXPECT_EQ(g_Game->GetGameMode(), 9);
    EXPECT_EQ(Global("demo01Stages"), "nil");
    EXPECT_EQ(Global("luaStageInit"), "function");
    // The world: its scene and camera, the scene file's entities.
    ASSERT_NE(g_World->scene.Get(), nullptr);
    EXPECT_STREQ(g_World->scene->GetName().CStr(), "World");
    ASSERT_NE(g_World->camera.Get(), nullptr);
    ASSERT_NE(g_World->sky.Get(), nullptr);
    // What lightning strikes start: the "Thunder" entry of the effects table.
    ASSERT_NE(g_World->thunderEffect.Get(), nullptr);
    EXPECT_STREQ(g_World->thunderEffect->Name().CStr(), "Thunder");
    ASSERT_NE(g_World->worldObjects, nullptr);
    EXPECT_NE(g_World->worldObjects->FirstEntity(), nullptr);
    EXPECT_TRUE(g_Game->paused);
    for (int32_t slot = 0; slot < cSceneManagers::kSlotCount; ++slot)
        EXPECT_NE(g_Game->managers.Slot(slot), nullptr) << slot;
    EXPECT_EQ(g_Game->SpawnFromTemplate("no such template", "x", nullptr), nullptr);
    EXPECT_EQ(g_Game->SpawnFromTemplateAt("no such template", "x", cVector3{0.0f, 0.0f, 0.0f}, 0.0f), nullptr);
    EXPECT_EQ(g_Game->managers.messages->LoadCount(), 1);
    EXPECT_TRUE(g_Game->managers.messages->VoiceBankLoaded());

    Press();
    ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
    EXPECT_FALSE(g_Game->paused);
    for (int i = 0; i < 5; ++i)
        Frame();
    // Leaving the scene while the cut-scene plays runs the held-back start first.
    ASSERT_NE(g_Game->engineMovie, nullptr);
    blocks.begun.clear();

    g_Game->GetActivePlayerRecord()->playTime = 5.0f;
    g_Game->EndScene(true);
    // Leaving single play drops the scores and stores nothing.
    EXPECT_TRUE(g_Game->scoring->PlayerQuit());
    EXPECT_EQ(g_Game->GetActivePlayerRecord()->playTime, 0.0f);
    EXPECT_TRUE(g_Game->Profile().Scores().missionScores.empty());
    Frame();
    EXPECT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_NE(std::find(blocks.begun.begin(), blocks.begun.end(), "4_demo01"), blocks.begun.end());
    EXPECT_EQ(g_InGameView, nullptr);
    EXPECT_EQ(g_World->worldObjects, nullptr);
    EXPECT_EQ(g_World->scene.Get(), nullptr);
    EXPECT_EQ(g_World->camera.Get(), nullptr);
    EXPECT_EQ(g_World->sky.Get(), nullptr);
    for (int32_t slot = 0; slot < cSceneManagers::kSlotCount; ++slot) {
        if (slot == cSceneManagers::kMissionSaveSlot)
            EXPECT_NE(g_Game->managers.Slot(slot), nullptr);
        else
            EXPECT_EQ(g_Game->managers.Slot(slot), nullptr) << slot;
    }
    EXPECT_EQ(WarningManager::Instance(), nullptr);
    // The mission's functions are gone; its other globals stay.
    EXPECT_EQ(Global("luaStageInit"), "nil");
    EXPECT_EQ(Global("luaPrecacheUnits"), "nil");
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    EXPECT_EQ(Global("SetLight"), "function");
}

TEST_F(MissionLoadingTest, ASecondLoadAfterTheTerminationBuildsTheWorldAgain) {
    Start();
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    Press();
    // The bookkeeping runs once per scene, the termination is asked for at every call.
    g_Game->SetMissionName(cString("demo01"));
    g_Game->scoring->SetPlayTime(12.0f);
    g_Game->GetActivePlayerRecord()->missionCompleted = 1;
    g_Game->EndScene(false);
    g_Game->EndScene(false);
    EXPECT_EQ(g_Game->StateRequests(), (std::deque<int32_t>{GGame::kStateTerminate, GGame::kStateTerminate}));
    const MScoreSum& stored = g_Game->Profile().Scores().missionScores[cString("demo01")];
    EXPECT_EQ(stored.count, 1);
    EXPECT_EQ(stored.sum.missionCompleted, 1);
    EXPECT_EQ(stored.sum.playTime, 12.0f);
    EXPECT_FALSE(g_Game->scoring->PlayerQuit());
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);

    blocks.begun.clear();
    g_Game->RequestState(GGame::kStateLoadScene);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_NE(g_World->worldObjects->FirstEntity(), nullptr);
    // The second load waits for its cut-scene again.
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    ASSERT_FALSE(blocks.begun.empty());
    EXPECT_EQ(blocks.begun.front(), "loading_screen_scene");
    EXPECT_EQ(g_Game->GetGameMode(), 9);

    // A checkpoint under the mission's key: the next load plays the mission without its cut-scene.
    Press();
    g_Game->EndScene(false);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    g_Game->Profile().SetCheckpointHeader(cString("demo01"), CheckpointHeader{});
    g_Game->RequestState(GGame::kStateLoadScene);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_EQ(g_Game->GetGameMode(), 8);
}

TEST_F(MissionLoadingTest, TheScenesEndRemovesItsEntitiesBeforeDeletingThem) {
    // An observer of a unit hears the world's end as at any removal: the unit finishes, then goes.
    class cWatch : public cLinkObserver {
    public:
        void OnSubjectFinished(cLinkHandle*) override { events += "finished;"; }
        void OnSubjectDeleted(cLinkHandle*) override { events += "deleted;"; }
        std::string events;
    };
    cWatch watch;
    Start();
    Frame();
    Press();
    SkipCutScene();
    SEntity* escort = FindEntity("escort");
    ASSERT_NE(escort, nullptr);
    GetLinkRegistry()->Acquire(escort, &watch);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(watch.events, "");
    g_Game->EndScene(true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_EQ(watch.events, "finished;deleted;");
}

TEST_F(MissionLoadingTest, ReleaseRemovesOnlyFunctionsAddedAfterTheSnapshotWhateverTheirKey) {
    Start();
    g_Game->RunScriptChunk("keptFunction = function() end");
    g_Game->SnapshotGlobalFunctions();
    // Keys that are no Lua names: cleared by key, never run as text.
    g_Game->RunScriptChunk("_G['a b'] = function() end  _G['x=1 marker'] = function() end  "
                           "added = function() end  kept = 'text'");
    g_Game->ReleaseMissionFunctions();
    EXPECT_EQ(Global("keptFunction"), "function");
    EXPECT_EQ(Global("added"), "nil");
    EXPECT_EQ(Global("a b"), "nil");
    EXPECT_EQ(Global("x=1 marker"), "nil");
    EXPECT_EQ(Global("x"), "nil");
    EXPECT_EQ(Global("kept"), "text");
    // Without a snapshot nothing is released.
    g_Game->RunScriptChunk("later = function() end");
    g_Game->ReleaseMissionFunctions();
    EXPECT_EQ(Global("later"), "function");
}

TEST_F(MissionLoadingTest, SceneNameFromPath) {
    Start();
    struct sCase {
        const char* path;
        bool suffix;
        const char* name;
    };
    const sCase cases[] = {
        {"universe/scenes/demo01.scn", false, "demo01"},
        {"universe\\scenes\\demo01.SCN", true, "demo01SOLO"},
        {"universe/scenes/IJN/07_Harbor_Attack.scn", false, "07_Harbor"},
        {"07_Harbor.scn", false, "07_Harbor"},
        {"a/b_c_d/plain", false, "plain"},
        {"", true, "SOLO"},
    };
    for (const sCase& c : cases)
        EXPECT_STREQ(g_Game->SceneNameFromPath(cString(c.path), c.suffix).CStr(), c.name) << c.path;
}

TEST_F(MissionLoadingTest, SelectMissionSceneClampsAndFillsThePlayers) {
    Start();
    g_Game->ClearMissionScenes();
    // Each mission added forgets the hints stored for the last one.
    MHintSystem* hints = GetHintSystem();
    hints->AddStoredHint(cString("DEMO01_ESCORT"));
    ASSERT_TRUE(hints->IsHintStored(cString("DEMO01_ESCORT")));
    g_Game->AddMissionScene(cString("universe/scenes/demo01.scn"), false, cString());
    EXPECT_FALSE(hints->IsHintStored(cString("DEMO01_ESCORT")));
    g_Game->AddMissionScene(cString("universe/scenes/other.scn"), false, cString());
    ASSERT_EQ(g_Game->Scenes().size(), 2u);
    // The header was read: the player entries of demo01.
    EXPECT_EQ(g_Game->Scenes()[0]->players[1].party, 1);
    EXPECT_FALSE(g_Game->AddMissionScene(cString("universe/scenes/demo01.scn"), true, cString()));
    EXPECT_EQ(g_Game->Scenes().size(), 2u);

    struct sCase {
        int32_t index;
        int32_t sceneIndex;
        int32_t record;
    };
    for (const sCase& c : {sCase{1, 1, 1}, sCase{2, 2, 1}, sCase{3, 0, 0}, sCase{-1, 0, 0}}) {
        g_Game->subSceneName = cString("Storm");
        g_Game->SelectMissionScene(c.index);
        EXPECT_EQ(g_Game->sceneIndex, c.sceneIndex) << c.index;
        EXPECT_EQ(g_World->currentScene, g_Game->Scenes()[static_cast<size_t>(c.record)].get()) << c.index;
        EXPECT_EQ(g_Game->subSceneName.Length(), 0);
    }
    g_Game->SelectMissionScene(0);
    EXPECT_EQ(g_World->ownPlayers[1].party, 1);
    EXPECT_TRUE(g_World->ownPlayers[0].used);
}

TEST_F(MissionLoadingTest, TheSceneHasItsEnvironmentFromTheGlobalsUntilItEnds) {
    Start();
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    const MEnvironment* environment = g_Game->Environment();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->DayTime(), 12.0f);
    EXPECT_STREQ(environment->GetWeatherName().CStr(), "default");
    EXPECT_EQ(environment->GetDaylight(), 1.0f);
    g_Game->RunScriptChunk("SetDayTime(6)");
    EXPECT_EQ(environment->DayTime(), 6.0f);
    Press();
    g_Game->EndScene(false);
    Frame();
    EXPECT_EQ(g_Game->Environment(), nullptr);
}

TEST_F(MissionLoadingTest, LoadingResetsTheTuningAndTheIdsAndBuildsTheReconAndTextTables) {
    Start();
    g_Game->RunScriptChunk("SetDeviceReloadTimeMul(2) SetRocketAirGroundTypeDifferent(false) "
                           "NavigatorLandAttackerStop(true) AISetSpawnSceneUnitsWeightMul(0.5)");
    ASSERT_EQ(g_World->reloadTimeMultiplier, 2.0f);
    ASSERT_TRUE(g_World->rocketTypesAnyTarget);
    ASSERT_FALSE(g_World->landAttackerSwitch);
    ASSERT_EQ(g_World->spawnSceneUnitsWeightMul, 0.5f);
    // The scene names its text tables with blanks, an empty entry and a repeat.
    for (const auto& scene : g_Game->Scenes())
        scene->locKitPaths = cString(" texts/demo01 , ,texts/shared,TEXTS/demo01");
    const size_t filesBefore = cLocText::Instance()->Files().size();
    const int32_t refreshesBefore = ReconLevelRefreshes().Count();
    // As a previous scene would have left it.
    g_SceneReady = true;
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);

    EXPECT_EQ(g_World->reloadTimeMultiplier, 1.0f);
    EXPECT_FALSE(g_World->rocketTypesAnyTarget);
    EXPECT_TRUE(g_World->landAttackerSwitch);
    EXPECT_EQ(g_World->spawnSceneUnitsWeightMul, 1.0f);
    // Not ready while the world and the scene file load; ready for the mission script.
    EXPECT_FALSE(blocks.ReadyAt("2_demo01SOLO"));
    EXPECT_FALSE(blocks.ReadyAt("GvSpace_Init"));
    EXPECT_TRUE(blocks.ReadyAt("3_demo01"));
    EXPECT_TRUE(g_SceneReady);
    // The local player reads its party's recon table, refreshed once; the recon globals too.
    PlayerRecord* local = g_Game->LocalPlayerRecord();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->recon, GetPartyRecon(local->party));
    // Once with every record, once more for the local player's.
    EXPECT_EQ(local->recon->Updates(), 2);
    EXPECT_EQ(ReconLevelRefreshes().Count(), refreshesBefore + 1);
    const std::vector<cString>& files = cLocText::Instance()->Files();
    ASSERT_EQ(files.size(), filesBefore + 2);
    EXPECT_STREQ(files[filesBefore].CStr(), "texts/demo01");
    EXPECT_STREQ(files[filesBefore + 1].CStr(), "texts/shared");
    EXPECT_TRUE(cLocText::Instance()->IsLoaded());
    ASSERT_NE(MSupportManager::Instance(), nullptr);
    EXPECT_EQ(MSupportManager::Instance()->LastProcessedTime(), MSupportManager::kNeverProcessed);

    const std::vector<int32_t> firstIds = WorldIds();
    ASSERT_FALSE(firstIds.empty());
    Press();
    g_Game->RunScriptChunk("SetRocketAirGroundTypeDifferent(false)");
    cSoundSystem* sound = cSoundSystem::Instance();
    ASSERT_NE(sound, nullptr);
    sound->sceneFade = 0.25f;
    cDebugLogCapture log;
    g_Game->EndScene(true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);
    EXPECT_FALSE(g_World->rocketTypesAnyTarget);
    EXPECT_EQ(local->recon, nullptr);
    EXPECT_EQ(sound->sceneFade, 1.0f);
    EXPECT_EQ(MSupportManager::Instance(), nullptr);
    EXPECT_TRUE(log.Has("After scene term"));
    EXPECT_TRUE(log.Has("PostScnTermModels"));

    // The second scene numbers its entities as the first did, and adds no text table twice.
    g_Game->RequestState(GGame::kStateLoadScene);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_EQ(WorldIds(), firstIds);
    EXPECT_EQ(cLocText::Instance()->Files().size(), filesBefore + 2);
}

TEST_F(MissionLoadingTest, TheMemoryLimitSwitchHalvesTheRenderersBudgetForTheWorld) {
    Start("memlimit");
    ASSERT_EQ(cRenderer::Instance()->MemoryLimit(), 0x40000000u);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_EQ(cRenderer::Instance()->MemoryLimit(), 0x20000000u);
}

TEST_F(MissionLoadingTest, TheGamesExtraClassesAreLoadedWithTheScene) {
    // Class 13, a copy of the submarine's entry from a class file of its own, is not placed by the
    // demo scene: it is loaded only when the game asks for it.
    cTempFolder extra;
    extra.Write("Scripts/datatables/autoload/zz_extraclass.lua",
                "if VehicleClass and VehicleClass[12] then VehicleClass[13] = VehicleClass[12] end\n");
    Start();
    GetFileSystem()->Mount(cString(extra.Path().c_str()), cString("."), 0, true, -1);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_EQ(GetIdReplacementTable()->GetClassSlot(13), nullptr);
    EXPECT_NE(GetIdReplacementTable()->GetClassSlot(3), nullptr);
    Press();
    g_Game->EndScene(true);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateFrontEnd);

    // Ids of 0 and below are unset.
    g_World->extraClassIds = {0, -1, 13, 0, 0, 0, 0, 0};
    g_Game->RequestState(GGame::kStateLoadScene);
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    EXPECT_NE(GetIdReplacementTable()->GetClassSlot(13), nullptr);
}

TEST_F(MissionLoadingTest, TheScenesEffectsAreFetchedWithItAndLetGoWhenItEnds) {
    Start();
    Frame();
    ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
    // The globals' list ("PlaneRumble") is looked up with the data tables: the list's entry and the
    // planes' rumble are the one definition of that name.
    ASSERT_EQ(g_World->preloadedEffects.size(), 1u);
    ASSERT_NE(g_World->preloadedEffects[0].Get(), nullptr);
    EXPECT_STREQ(g_World->preloadedEffects[0]->Name().CStr(), "PlaneRumble");
    EXPECT_EQ(g_World->planeRumbleEffect.Get(), g_World->preloadedEffects[0].Get());

    // The scene's list: one definition per name, none for a name the table lacks. The table was
    // dropped after the precaching; a stand-in gives the id that the name index kept.
    ASSERT_NE(g_World->currentScene, nullptr);
    g_Game->RunScriptChunk("Effects = { [20] = { Name = 'Tracer', T = { Type = 'Tracer', Autostart = true } } }");
    g_World->currentScene->afterEffects.Add(cString("Tracer"));
    g_World->currentScene->afterEffects.Add(cString("NoSuchEffect"));
    GGame::PreloadSceneEffects(*g_World->currentScene);
    const std::vector<cRefPtr<cEffectDef>>& defs = g_World->currentScene->afterEffectDefs;
    ASSERT_EQ(defs.size(), 2u);
    ASSERT_NE(defs[0].Get(), nullptr);
    EXPECT_STREQ(defs[0]->Name().CStr(), "Tracer");
    EXPECT_EQ(defs[0]->ElementCount(), 1);
    EXPECT_EQ(defs[1].Get(), nullptr);
    WorldParams* scene = g_World->currentScene;
    Press();
    g_Game->EndScene(false);
    Frame();
    EXPECT_TRUE(scene->afterEffectDefs.empty());
}

// Closing the application leaves nothing the next one in the same process reads: the language
// table's text goes with the memory manager, so a second application starts on fresh names.
TEST_F(MissionLoadingTest, ASecondApplicationInTheSameProcessStartsTheMission) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(12345));
    const std::string language = g_Options.GetLanguageName().CStr();
    ASSERT_FALSE(language.empty());
    cDemoGameFixture::TearDown();
    cDemoGameFixture::SetUp();
    app = std::make_unique<cSkeletonAppTessmark>();
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(12345));
    EXPECT_EQ(g_Options.GetLanguageName().CStr(), language);
}
