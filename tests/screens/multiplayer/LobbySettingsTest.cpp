// The lobby's settings, maps, weather and content rule over the demo's multiplayer tuning, map
// records and weather table (and small tables of the test's own where an edge needs them), a game
// flow with a scene list the test sets and the game's script state: defaults, rows per mode,
// stepping, value texts, hostile blocks, the script table "LobbySettings", the map of a scene, map
// stepping, the radar pictures, the weather choice and the content masks, worked by hand.
#include "screens/multiplayer/MultiGameLobby.h"

#include "support/TestPaths.h"
#include "ai/SupportManager.h"
#include "core/Automation.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/SessionMsgs.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/MultiMapRecord.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DebugLogCapture.h"
#include "support/DemoFile.h"
#include "support/ScriptFolder.h"
#include "support/SessionPair.h"
#include "support/StubGameFlow.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The game's flow as the lobby asks it: a scene list, the selected scene, the sub-scene name and
// the game's copy of the settings.
class cLobbyFlow : public cStubGameFlow {
public:
    int32_t State() const override { return 0; }
    bool IsSceneViewOpen() const override { return false; }

    int32_t SceneCount() const override { return static_cast<int32_t>(scenes.size()); }
    const char* SceneFile(int32_t index) const override {
        return index >= 0 && index < SceneCount() ? scenes[static_cast<size_t>(index)]->path.CStr() : nullptr;
    }
    const WorldParams* SceneParams(int32_t index) const override {
        return index >= 0 && index < SceneCount() ? scenes[static_cast<size_t>(index)].get() : nullptr;
    }
    int32_t SelectedScene() const override { return selected; }
    void SelectSessionScene(int32_t index) override {
        selected = index;
        ++selections;
    }
    const char* SubSceneName() const override { return subScene.CStr(); }
    void SetSubScene(const char* name, int32_t) override { subScene = cString(name ? name : ""); }
    void SetLobbySettings(const uint32_t* words) override { copy.assign(words, words + kLobbySettingIds); }

    std::vector<std::unique_ptr<WorldParams>> scenes;
    int32_t selected = 0;
    int32_t selections = 0;
    cString subScene;
    std::vector<uint32_t> copy;
};

// Map records with the ids the edge cases need: 38 and 39 (which scenes 41 and 42 show), 50 with
// corners wider than tall and a package, 60 that offers only the duel, and a record of id 41 that
// no scene shows.
constexpr const char* kTestMaps = R"(
multiMissionInfos = {
  { id = "38", description = "mp.a_desc", sceneFile = "universe/scenes/a.scn", contentID = "Pack_3",
    MultiPlayMapSizes = { Duel_nw = { -3000, 0, 6000 }, Duel_se = { 3000, 0, -6000 } } },
  { id = "39", description = "mp.b_desc", sceneFile = "b.scn",
    UniqueMultiSettings = { [2] = { [4] = false } } },
  { id = "50", description = "mp.c_desc", sceneFile = "universe/scenes/a_very_long_scene_file_name.scn",
    contentID = "DLC_0",
    MultiPlayMapSizes = { IslandCapture2v2_nw = { -6000, 0, 3000 }, IslandCapture2v2_se = { 6000, 0, -3000 } },
    sides = { { multiunitsidIC1v1 = { "1" }, multiunitsidIC4v4 = { "4" } }, { multiunitsidDuel = { "3" } } } },
  { id = "60", description = "mp.d_desc", sceneFile = "d",
    UniqueMultiSettings = { [2] = { [0] = false, [1] = false, [2] = false, [3] = false, [4] = true,
                                    [5] = false, [6] = false, [7] = false } },
    sides = { { multiunitsidDuel = { "4", "x" } } } },
  { id = "41", description = "mp.e_desc", sceneFile = "e" },
}
)";

class LobbySettingsTest : public ::testing::Test {
protected:
    LobbySettingsTest() {
        folder.Write("Scripts/datatables/MultiGlobals.lua", DemoFile("scripts/datatables/multiglobals.lua"));
        folder.Write("Scripts/datatables/Weather.lua", DemoFile("scripts/datatables/weather.lua"));
        folder.Write("Scripts/datatables/MissionTree.lua", DemoFile("scripts/datatables/MissionTree.lua"));
        world.flow = &flow;
        game.Open(cScriptContext::kMaskBase);
        SetGameScriptContext(&game);
    }
    ~LobbySettingsTest() override {
        lobby.reset();
        SetGameScriptContext(nullptr);
        world.flow = nullptr;
        world.currentScene = nullptr;
        MSupportManager::SetSupportPointTotal(2400.0f);
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete GIMissionTree::Instance();
        delete MMultiGlobals::Instance();
        delete MMultiMenuValues::Instance();
    }

    void AddScene(int32_t id, const char* path, const char* title = "") {
        auto scene = std::make_unique<WorldParams>();
        scene->uniqueId = id;
        scene->path = cString(path);
        scene->title = cString(title);
        scene->index = static_cast<int32_t>(flow.scenes.size());
        flow.scenes.push_back(std::move(scene));
    }
    void SelectScene(int32_t index) {
        flow.selected = index;
        world.currentScene = flow.scenes[static_cast<size_t>(index)].get();
    }
    // The demo's data, its two scenes (ids 1001 and 1002) and the lobby built on the first.
    void OpenDemo() {
        GetMultiGlobals()->Load();
        GIMissionTree::GetOrCreate()->Load();
        AddScene(1001, "universe/scenes/demo01.scn", "Demo island");
        AddScene(1002, "universe/scenes/demo01.scn", "Demo island, east");
        SelectScene(0);
        lobby = std::make_unique<GIMultiGameLobby>();
    }
    void OpenTestMaps() {
        folder.Write("Scripts/datatables/MissionTree.lua", kTestMaps);
        GetMultiGlobals()->Load();
        GIMissionTree::GetOrCreate()->Load();
        for (int32_t id : {38, 39, 50, 60})
            AddScene(id, "universe/scenes/x.scn");
        SelectScene(0);
        lobby = std::make_unique<GIMultiGameLobby>();
    }
    static int32_t& Value(int32_t id) { return GIMultiGameLobby::Settings().values[static_cast<size_t>(id)]; }
    cScriptValue Global(const char* name) { return game.Globals().Field(name); }

    cScriptFolder folder;
    GameWorld world;
    cLobbyFlow flow;
    cScriptContext game;
    std::unique_ptr<GIMultiGameLobby> lobby;
};

TEST_F(LobbySettingsTest, EverySettingsDefaultLandsOnItsDefaultEntry) {
    OpenDemo();
    // From the demo's MultiLobbySettings by hand: the entries marked "Default".
    const std::vector<std::pair<int32_t, int32_t>> expected{
        {kSettingGameMode, 0},       {kSettingMapSize, 0},     {kSettingUnitType, 0},     {kSettingResourceLimit, 1},
        {kSettingTimeLimit, 2},      {kSettingTimeLimitIc, 2}, {kSettingPointLimit, 1},   {kSettingRoundLimit, 1},
        {kSettingEnablePowerups, 0}, {kSettingEnableMap, 0},   {kSettingReloadPayload, 0}};
    for (const auto& [id, value] : expected) {
        EXPECT_EQ(Value(id), value) << "setting " << id;
        EXPECT_EQ(GIMultiGameLobby::DefaultValue(id), value) << "setting " << id;
    }
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    // The texts the lists show for them: numbers for numbered lists, label keys for labelled ones.
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingResourceLimit).CStr()), "2000");
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingTimeLimitIc).CStr()), "30");
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingMapSize).CStr()), "FE.multi_mapsize_1v1");
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingEnableMap).CStr()), "globals.yes");
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingMap).CStr()), "Demo island");
}

TEST_F(LobbySettingsTest, AWithheldDefaultFallsToTheLowestOfferedValueAndThePointLimitToTheHighest) {
    // TimeLimit's default (2) and PointLimit's default (1) are withheld; RoundLimit offers nothing.
    folder.Write("Scripts/datatables/MultiGlobals.lua",
                 "MultiLobbySettings = {\n"
                 "  [6] = { [0] = {[5] = 'd'}, [1] = {[10] = 'd'}, [2] = {[20] = 'd', Default = true, MenuDIS = 1},"
                 " [3] = {[30] = 'd'} },\n"
                 "  [8] = { [0] = {[100] = 'd'}, [1] = {[200] = 'd', Default = true, MenuDIS = 1}, [2] = {[300] = 'd'},"
                 " [3] = {[400] = 'd', MenuDIS = 1} },\n"
                 "  [9] = { [0] = {[1] = 'd', MenuDIS = 1} },\n"
                 "}\n");
    GetMultiGlobals()->Load();
    Value(kSettingRoundLimit) = 7;
    AddScene(1001, "s.scn");
    SelectScene(0);
    lobby = std::make_unique<GIMultiGameLobby>();
    EXPECT_EQ(Value(kSettingTimeLimit), 0);
    EXPECT_EQ(Value(kSettingPointLimit), 2);
    EXPECT_EQ(Value(kSettingRoundLimit), 7);
}

TEST_F(LobbySettingsTest, AMapsOwnTableWithholdsOnlyTheValuesItNames) {
    OpenDemo();
    // The east map (record 1) withholds ReloadPayload 0 and GameMode 7 and leaves the rest.
    flow.selected = 1;
    lobby = std::make_unique<GIMultiGameLobby>();
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 1);
    EXPECT_EQ(Value(kSettingReloadPayload), 1);
    EXPECT_EQ(Value(kSettingEnableMap), 0);
    EXPECT_FALSE(GIMultiGameLobby::IsValueOffered(kSettingGameMode, 7));
    EXPECT_TRUE(GIMultiGameLobby::IsValueOffered(kSettingGameMode, 6));
}

TEST_F(LobbySettingsTest, RowsFollowTheGameMode) {
    OpenDemo();
    using Rows = std::vector<int32_t>;
    const std::vector<std::pair<int32_t, Rows>> modes{
        {0,
         {kSettingMap, kSettingMapSize, kSettingResourceLimit, kSettingTimeLimitIc, kSettingPointLimit,
          kSettingEnablePowerups, kSettingEnableMap, kSettingReloadPayload, kSettingWeather}},
        {3,
         {kSettingMap, kSettingMapSize, kSettingResourceLimit, kSettingTimeLimitIc, kSettingPointLimit,
          kSettingEnablePowerups, kSettingEnableMap, kSettingReloadPayload, kSettingWeather}},
        {4,
         {kSettingMap, kSettingUnitType, kSettingTimeLimit, kSettingRoundLimit, kSettingEnableMap,
          kSettingReloadPayload, kSettingWeather, -1, -1}},
        {5, {kSettingMap, kSettingEnableMap, kSettingReloadPayload, kSettingWeather, -1, -1, -1, -1, -1}},
        {6, {kSettingMap, kSettingEnableMap, kSettingReloadPayload, kSettingWeather, -1, -1, -1, -1, -1}},
        {7,
         {kSettingMap, kSettingTimeLimit, kSettingPointLimit, kSettingEnableMap, kSettingReloadPayload, kSettingWeather,
          -1, -1, -1}},
        {8, {kSettingMap, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& [mode, rows] : modes) {
        Value(kSettingGameMode) = mode;
        for (int32_t row = 0; row < GIMultiGameLobby::kSettingRows; ++row)
            EXPECT_EQ(GIMultiGameLobby::GetRowSetting(row), rows[static_cast<size_t>(row)])
                << "mode " << mode << " row " << row;
        EXPECT_EQ(GIMultiGameLobby::GetSettingRow(kSettingPlayerCount), -1);
        EXPECT_EQ(GIMultiGameLobby::GetSettingRow(kSettingGameMode), -1);
        EXPECT_EQ(GIMultiGameLobby::GetRowSetting(GIMultiGameLobby::kSettingRows), -1);
    }
}

TEST_F(LobbySettingsTest, SteppingMovesTheCommandPointsTheOtherWayAndSkipsWithheldValues) {
    OpenDemo();
    // Island capture: row 2 ResourceLimit (4000, 2000, 1000), row 3 TimeLimit_IC (1, 20, 30, 45).
    const struct {
        int32_t row;
        int32_t start;
        int32_t dir;
        int32_t expected;
    } cases[] = {
        {2, 1, +1, 0}, {2, 0, +1, 2}, {2, 1, -1, 2}, {2, 2, -1, 0}, {3, 1, +1, 2}, {3, 3, +1, 0}, {3, 0, -1, 3},
    };
    for (const auto& c : cases) {
        const int32_t id = GIMultiGameLobby::GetRowSetting(c.row);
        Value(id) = c.start;
        lobby->ChangeSettingAtRow(c.row, c.dir);
        EXPECT_EQ(Value(id), c.expected) << "row " << c.row << " from " << c.start << " by " << c.dir;
        EXPECT_EQ(lobby->RefreshLevel(), GIMultiGameLobby::kRefreshValues);
    }
    // On the east map ReloadPayload 0 is withheld: stepping from 1 either way stays on 1.
    GIMultiGameLobby::Settings().mapIndex = 1;
    Value(kSettingReloadPayload) = 1;
    lobby->ChangeSettingAtRow(7, +1);
    EXPECT_EQ(Value(kSettingReloadPayload), 1);
    // A client and a game without a scene step nothing.
    Value(kSettingTimeLimitIc) = 1;
    world.currentScene = nullptr;
    lobby->ChangeSettingAtRow(3, +1);
    EXPECT_EQ(Value(kSettingTimeLimitIc), 1);
}

TEST_F(LobbySettingsTest, ValueTextsWithoutAValidSceneAndAValueTheMapWithholds) {
    OpenDemo();
    GIMultiGameLobby::Settings().mapIndex = 1;
    // A withheld value shown moves on to the next offered one first.
    Value(kSettingReloadPayload) = 0;
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingReloadPayload).CStr()), "globals.no");
    EXPECT_EQ(Value(kSettingReloadPayload), 1);
    flow.scenes[1]->exists = false;
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingMap).CStr()), "FE.unknown_mapname");
    GIMultiGameLobby::Settings().mapIndex = 5;
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingMap).CStr()), "FE.unknown_mapname");
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingTimeLimit).CStr()), "-");
    // The player count of a session: players "/" the most the session takes.
    world.session.info.players = 3;
    world.session.info.maxPlayers = 6;
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingPlayerCount).CStr()), "3/6");
}

TEST_F(LobbySettingsTest, ABlockWithAValueOutsideItsListIsRefusedAndTheLocalValuesStay) {
    OpenDemo();
    const std::array<int32_t, kLobbySettingIds> local = GIMultiGameLobby::Settings().values;
    const struct {
        int32_t id;
        int32_t value;
    } hostile[] = {
        {kSettingGameMode, 8},  {kSettingMapSize, 4},      {kSettingResourceLimit, 3}, {kSettingUnitType, 7},
        {kSettingGameMode, -1}, {kSettingPlayerCount, 16}, {kSettingWeather, -1},      {kSettingEnableMap, 2},
    };
    for (const auto& h : hostile) {
        cDebugLogCapture log;
        std::array<int32_t, kLobbySettingIds> block = local;
        block[static_cast<size_t>(h.id)] = h.value;
        block[kSettingTimeLimit] = 2;
        GIMultiGameLobby::OnSettingsReceived(block);
        EXPECT_EQ(GIMultiGameLobby::Settings().values, local) << "setting " << h.id << " value " << h.value;
        const std::string expected = "setting " + std::to_string(h.id) + " has value " + std::to_string(h.value);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(expected), std::string::npos) << log.Lines()[0];
        EXPECT_FALSE(GIMultiGameLobby::LoadSettingsFromSession(block));
    }
    // The largest values of every list pass and set the game's mode.
    std::array<int32_t, kLobbySettingIds> edge = local;
    edge[kSettingGameMode] = 7;
    edge[kSettingMapSize] = 3;
    edge[kSettingUnitType] = 6;
    edge[kSettingResourceLimit] = 2;
    edge[kSettingPlayerCount] = 15;
    // The own slots' kinds follow the mode: 1 in island capture, 3 in the others; another kind stays.
    world.ownPlayers[0].slotKind = 1;
    world.ownPlayers[1].slotKind = 3;
    world.ownPlayers[2].slotKind = 0;
    GIMultiGameLobby::OnSettingsReceived(edge);
    EXPECT_EQ(GIMultiGameLobby::Settings().values, edge);
    EXPECT_EQ(world.gameMode, 7);
    EXPECT_EQ(world.ownPlayers[0].slotKind, 3);
    EXPECT_EQ(world.ownPlayers[1].slotKind, 3);
    EXPECT_EQ(world.ownPlayers[2].slotKind, 0);
    edge[kSettingGameMode] = 1;
    GIMultiGameLobby::OnSettingsReceived(edge);
    // Island capture plays its size.
    EXPECT_EQ(world.gameMode, 3);
    EXPECT_EQ(world.ownPlayers[0].slotKind, 1);
    EXPECT_EQ(world.ownPlayers[1].slotKind, 1);
    EXPECT_EQ(world.ownPlayers[2].slotKind, 0);
    // The host's own choice of a mode does the same.
    GIMultiGameLobby::SetGameModeSetting(5);
    EXPECT_EQ(world.gameMode, 5);
    EXPECT_EQ(world.ownPlayers[0].slotKind, 3);
    EXPECT_EQ(world.ownPlayers[2].slotKind, 0);
}

TEST_F(LobbySettingsTest, LobbySettingsIsNilInSinglePlayAndHoldsTheRowsOfAForcedMode) {
    OpenDemo();
    game.DoString("LobbySettings = { stale = 1 }");
    world.payloadReloadEnabled = true;
    world.powerupsEnabled = false;
    GIMultiGameLobby::WriteScriptSettings();
    EXPECT_TRUE(Global("LobbySettings").IsNil());
    EXPECT_TRUE(world.powerupsEnabled);
    EXPECT_TRUE(world.tacticalMapEnabled);
    EXPECT_FALSE(world.payloadReloadEnabled);
    EXPECT_FLOAT_EQ(MSupportManager::GetSupportPointTotal(), 2400.0f);

    // Island capture 3v3 from the command line, 4000 command points, no tactical map.
    world.SetGameMode(2, true);
    Value(kSettingResourceLimit) = 0;
    Value(kSettingEnableMap) = 1;
    GIMultiGameLobby::WriteScriptSettings();
    const cScriptValue table = Global("LobbySettings");
    ASSERT_TRUE(table.IsTable());
    // The game mode's list is labelled: the key gets the label of the mode.
    EXPECT_EQ(std::string(table.Field("GameMode").ToString()), "globals.gamemode_islandcapture");
    EXPECT_EQ(std::string(table.Field("MapSize").ToString()), "FE.multi_mapsize_3v3");
    EXPECT_EQ(table.Field("ResourceLimit").ToInt(), 4000);
    EXPECT_EQ(table.Field("TimeLimit_IC").ToInt(), 30);
    EXPECT_EQ(std::string(table.Field("EnableMap").ToString()), "globals.no");
    EXPECT_EQ(std::string(table.Field("Map").ToString()), "Demo island");
    EXPECT_TRUE(table.Field("UnitType").IsNil());
    EXPECT_TRUE(table.Field("TimeLimit").IsNil());
    EXPECT_TRUE(table.Field("Weather").IsNil());
    EXPECT_TRUE(table.Field("stale").IsNil());
    EXPECT_FALSE(world.tacticalMapEnabled);
    EXPECT_TRUE(world.payloadReloadEnabled);
    EXPECT_FLOAT_EQ(MSupportManager::GetSupportPointTotal(), 8000.0f);

    // A duel: its own rows, and the fixed budget.
    world.SetGameMode(4, true);
    GIMultiGameLobby::WriteScriptSettings();
    const cScriptValue duel = Global("LobbySettings");
    EXPECT_EQ(duel.Field("RoundLimit").ToInt(), 3);
    EXPECT_TRUE(duel.Field("ResourceLimit").IsNil());
    EXPECT_TRUE(duel.Field("MapSize").IsNil());
    EXPECT_FLOAT_EQ(MSupportManager::GetSupportPointTotal(), 2400.0f);
}

TEST_F(LobbySettingsTest, TheMapRecordOfASceneAndItsAliases) {
    OpenTestMaps();
    AddScene(41, "x");
    AddScene(42, "x");
    AddScene(77, "x");
    // Scenes 0-3 are the records' own ids; 41 and 42 show 38 and 39; an unknown id and indexes
    // outside the list give record 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},  {4, 0},
                                                 {5, 1}, {6, 0}, {7, 0}, {-1, 0}, {-100, 0}};
    for (const auto& [scene, record] : cases)
        EXPECT_EQ(GIMultiGameLobby::MissionIndexForScene(scene), record) << "scene " << scene;
    GIMultiGameLobby::Settings().mapIndex = 5;
    ASSERT_NE(GIMultiGameLobby::GetSelectedMapRecord(), nullptr);
    EXPECT_EQ(std::string(GIMultiGameLobby::GetSelectedMapRecord()->id.CStr()), "39");
    // Scene 42 shows the availability of record 39, which withholds the duel.
    EXPECT_FALSE(GIMultiGameLobby::IsValueOffered(kSettingGameMode, 4));
}

TEST_F(LobbySettingsTest, SteppingAndValidatingTheMapAgainstTheGameMode) {
    OpenTestMaps();
    // The duel: record 39 withholds it, the others offer it.
    Value(kSettingGameMode) = 4;
    GIMultiGameLobby::Settings().mapIndex = 0;
    GIMultiGameLobby::StepMap(+1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 2);
    GIMultiGameLobby::StepMap(-1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    GIMultiGameLobby::StepMap(-1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 3);
    // Island capture: record 60 withholds it.
    Value(kSettingGameMode) = 1;
    GIMultiGameLobby::Settings().mapIndex = 2;
    GIMultiGameLobby::StepMap(+1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    // Validating moves forward from the game's scene to the first map that offers the mode.
    SelectScene(3);
    GIMultiGameLobby::ValidateMapForMode();
    EXPECT_EQ(flow.selected, 0);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    EXPECT_EQ(flow.selections, 1);
    GIMultiGameLobby::ValidateMapForMode();
    EXPECT_EQ(flow.selections, 1);
}

TEST_F(LobbySettingsTest, OnlyTheCurrentMapOffersTheModeSoSteppingKeepsIt) {
    OpenDemo();
    // Competitive: the east map withholds it.
    Value(kSettingGameMode) = 7;
    GIMultiGameLobby::StepMap(+1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    GIMultiGameLobby::StepMap(-1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 0);
    // A mode no map offers keeps the map too.
    Value(kSettingGameMode) = 9;
    GIMultiGameLobby::Settings().mapIndex = 1;
    GIMultiGameLobby::StepMap(+1);
    EXPECT_EQ(GIMultiGameLobby::Settings().mapIndex, 1);
    GIMultiGameLobby::ValidateMapForMode();
    EXPECT_EQ(flow.selections, 0);
}

TEST_F(LobbySettingsTest, MapPicturesCropTheRadarShotAndKeepTheirAspect) {
    OpenTestMaps();
    const std::vector<sMultiMapRecord>& maps = GIMissionTree::Instance()->MultiMaps();
    // Record 38's duel area is 6000 wide and 12000 tall: a = 0.5.
    const GIMultiGameLobby::sMapPicture duel = GIMultiGameLobby::MapPictureFor(maps[0], 4, 0);
    EXPECT_EQ(duel.state, 1);
    EXPECT_FLOAT_EQ(duel.u0, 12000.0f / 30000.0f);
    EXPECT_FLOAT_EQ(duel.v0, 1.0f - 21000.0f / 30000.0f);
    EXPECT_FLOAT_EQ(duel.u1, 18000.0f / 30000.0f);
    EXPECT_FLOAT_EQ(duel.v1, 1.0f - 9000.0f / 30000.0f);
    EXPECT_FLOAT_EQ(duel.width, 0.5f * 150.0f / 960.0f);
    EXPECT_FLOAT_EQ(duel.height, 0.20833333f);
    // Record 50's 2v2 area is 12000 wide and 6000 tall: a = 2.
    const GIMultiGameLobby::sMapPicture wide = GIMultiGameLobby::MapPictureFor(maps[2], 1, 1);
    EXPECT_EQ(wide.state, 5);
    EXPECT_FLOAT_EQ(wide.width, 0.15625f);
    EXPECT_FLOAT_EQ(wide.height, 150.0f / 2.0f / 720.0f);
    const struct {
        int32_t mode;
        int32_t size;
        int32_t state;
    } states[] = {{0, 0, 6}, {3, 1, 5}, {1, 2, 4}, {2, 3, 3}, {4, 2, 1}, {5, 0, 2}, {6, 0, 7}, {7, 0, 0}};
    for (const auto& c : states)
        EXPECT_EQ(GIMultiGameLobby::MapPictureFor(maps[2], c.mode, c.size).state, c.state) << c.mode << " " << c.size;
    EXPECT_EQ(GIMultiGameLobby::MapPictureFor(maps[2], 8, 0).state, -1);
    EXPECT_EQ(std::string(GIMultiGameLobby::PictureTexture(maps[2], 3).CStr()),
              "gui/radarshots/a_very_long_scene_fi_ICH.tga");
    EXPECT_EQ(std::string(GIMultiGameLobby::PictureTexture(maps[3], 7).CStr()), "gui/radarshots/d_S.tga");
}

TEST_F(LobbySettingsTest, TheDemoMapOffersTwoWeathersAndTheFirstBecomesTheGames) {
    OpenDemo();
    ASSERT_EQ(lobby->Weathers().size(), 1u);
    EXPECT_EQ(lobby->Weathers()[0].sceneId, 1001);
    EXPECT_EQ(lobby->CountWeathers(1001), 2);
    EXPECT_EQ(lobby->CountWeathers(1002), 0);
    lobby->ChooseWeatherForLists();
    EXPECT_EQ(std::string(lobby->WeatherText().CStr()), "FE.multi_weather_clear");
    EXPECT_EQ(std::string(flow.subScene.CStr()), "Clear");
    // The host steps the weather row (island capture row 8), wrapping both ways.
    lobby->ChangeSettingAtRow(8, +1);
    EXPECT_EQ(std::string(lobby->ChosenWeatherId().CStr()), "Storm");
    lobby->ChangeSettingAtRow(8, +1);
    EXPECT_EQ(std::string(lobby->ChosenWeatherId().CStr()), "Clear");
    lobby->ChangeSettingAtRow(8, -1);
    EXPECT_EQ(std::string(lobby->GetSettingValueText(kSettingWeather).CStr()), "FE.multi_weather_storm");
    // A weather from the host is found without regard to case; an unknown one clears the choice
    // and the game's sub-scene.
    lobby->OnWeatherReceived(cString("cLEAR"), 1001);
    EXPECT_EQ(lobby->ChosenWeather(), 0);
    flow.subScene = cString("Storm");
    lobby->OnWeatherReceived(cString("Fog"), 1001);
    EXPECT_EQ(lobby->ChosenWeather(), -1);
    EXPECT_EQ(std::string(lobby->WeatherText().CStr()), "");
    EXPECT_EQ(std::string(flow.subScene.CStr()), "");
    lobby->OnWeatherReceived(cString("Storm"), 1002);
    EXPECT_EQ(lobby->ChosenWeather(), -1);
    // The game's sub-scene names the weather to show when none is chosen.
    flow.subScene = cString("storm");
    EXPECT_TRUE(lobby->SelectCurrentWeather());
    EXPECT_EQ(lobby->ChosenWeather(), 1);
}

TEST_F(LobbySettingsTest, AOneWeatherMapGivesItsWeatherAndAMissingTableNone) {
    folder.Write(
        "Scripts/datatables/Weather.lua",
        "Weathers = { { sceneFile = 'x' }, { UniqueID = 1001, SubScenes = { { ID = 'Calm', Text = 't' } } } }\n");
    OpenDemo();
    ASSERT_EQ(lobby->Weathers().size(), 1u);
    lobby->ChooseWeatherForLists();
    EXPECT_EQ(std::string(flow.subScene.CStr()), "Calm");
    EXPECT_EQ(lobby->CountWeathers(1001), 1);
    // Saved when the page opened, then the map changed: the saved weather returns for its scene.
    lobby->SaveWeatherChoice();
    lobby->ChangeSettingAtRow(0, +1);
    EXPECT_EQ(lobby->ChosenWeather(), 0);
    // A scene without weathers empties the game's sub-scene.
    SelectScene(1);
    lobby->ChooseWeatherForLists();
    EXPECT_EQ(std::string(flow.subScene.CStr()), "");
    EXPECT_EQ(lobby->ChosenRecord(), -1);
    folder.Write("Scripts/datatables/Weather.lua", "this is no script");
    lobby->LoadWeatherTable();
    EXPECT_TRUE(lobby->Weathers().empty());
}

TEST_F(LobbySettingsTest, APackageNumberOutside1To64AddsNoBit) {
    const std::pair<const char*, uint64_t> cases[] = {
        {"DLC_3", 1ull << 2},
        {"a_b_1", 1ull},
        {"Pack_64", 1ull << 63},
        {"_0", 0},
        {"Pack_65", 0},
        {"Pack_100000000000", 0},
        {"Pack_x", 0},
        {"Pack_", 0},
        {"", 0},
        {"7", 1ull << 6},
        {"Pack_-3", 0},
    };
    for (const auto& [text, bit] : cases)
        EXPECT_EQ(GIMultiGameLobby::PackageBit(cString(text)), bit) << text;
}

TEST_F(LobbySettingsTest, TheRequiredContentOfMapsAndUnitTypes) {
    OpenTestMaps();
    // Class 1 and 2 are cruisers (two packages), 3 a destroyer without one, 4 a sub of package 9.
    game.DoString("VehicleClass = {\n"
                  "  [1] = { Type = 'Cruiser', UnlockDLCMinimum = 'DLC_2' },\n"
                  "  [2] = { Type = 'CRUISER', UnlockDLCMinimum = 'DLC_5' },\n"
                  "  [3] = { Type = 'Destroyer' },\n"
                  "  [4] = { Type = 'Submarine', UnlockDLCMinimum = 'DLC_9' },\n"
                  "  [5] = { Type = 'Submarine', UnlockDLCMinimum = 'DLC_0' },\n"
                  "  [6] = { UnlockDLCMinimum = 'DLC_11' },\n"
                  "}\n");
    // Island capture reads the 1v1 and the 4v4 list of record 50: the cruiser of class 1 brings
    // both cruiser packages, the submarine of class 4 its own.
    EXPECT_EQ(GIMultiGameLobby::GetUnitContentMask(2), (1ull << 1) | (1ull << 4) | (1ull << 8));
    EXPECT_EQ(GIMultiGameLobby::GetUnitContentMask(4), 1ull << 8);
    EXPECT_EQ(GIMultiGameLobby::GetUnitContentMask(5), 0u);
    EXPECT_EQ(GIMultiGameLobby::GetUnitContentMask(8), 0u);
    // The map of the game's current scene: record 38 is in package 3, record 50's "_0" none.
    EXPECT_EQ(GIMultiGameLobby::GetMapContentMask(0), 1ull << 2);
    SelectScene(2);
    EXPECT_EQ(GIMultiGameLobby::GetMapContentMask(0), 0u);

    SelectScene(0);
    Value(kSettingGameMode) = 4;
    lobby->UpdateRequiredContent();
    EXPECT_EQ(GIMultiGameLobby::RequiredContentMask(), (1ull << 2) | (1ull << 8));
    // A human player without package 9 blocks the start; a computer slot never does.
    PlayerRecord& human = world.sessionPlayers[0];
    PlayerRecord& computer = world.sessionPlayers[1];
    human.used = true;
    human.contentMask = 1ull << 2;
    computer.used = true;
    computer.computer = true;
    EXPECT_FALSE(GIMultiGameLobby::AllPlayersHaveContent());
    human.contentMask |= 1ull << 8;
    EXPECT_TRUE(GIMultiGameLobby::AllPlayersHaveContent());
    // Nothing required: everyone fits.
    human.contentMask = 0;
    world.session.info.sessionWord1 = 0;
    world.session.info.sessionWord2 = 0;
    EXPECT_TRUE(GIMultiGameLobby::AllPlayersHaveContent());
}

TEST_F(LobbySettingsTest, TheHostsSettingsSceneContentAndWeatherReachTheClient) {
    folder.Write(
        "Scripts/datatables/Weather.lua",
        "Weathers = { { UniqueID = 38, SubScenes = { { ID = 'Clear', Text = 'a' }, { ID = 'Fog', Text = 'b' } } } }\n");
    OpenTestMaps();
    game.DoString("VehicleClass = {}");
    cSessionPair pair(world.session);
    pair.host->game.scenes = {"universe/scenes/x.scn"};
    pair.host->game.selectedScene = 0;
    const int32_t c = pair.AddClient();
    pair.Client(c).game.scenes = {"universe/scenes/x.scn"};
    std::vector<std::array<int32_t, kLobbySettingIds>> received;
    pair.ClientSession(c).SetKindHandler(MT_CHANGEMULTISETTINGS, [&received](MMultiMsg& message, int32_t&) {
        const auto& words = static_cast<const MChangeMultiSettingsMsg&>(message).settings;
        std::array<int32_t, kLobbySettingIds> values{};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = words[i];
        received.push_back(values);
    });
    ASSERT_TRUE(pair.Join(c));
    received.clear();

    Value(kSettingGameMode) = 4;
    Value(kSettingUnitType) = 5;
    Value(kSettingRoundLimit) = 2;
    lobby->ChooseWeatherForLists();
    lobby->ChangeSettingAtRow(6, +1);
    lobby->UpdateRequiredContent();
    lobby->PublishSettings();
    pair.Frames(10);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], GIMultiGameLobby::Settings().values);
    EXPECT_EQ(flow.copy, std::vector<uint32_t>(GIMultiGameLobby::Settings().values.begin(),
                                               GIMultiGameLobby::Settings().values.end()));
    EXPECT_EQ(world.gameMode, 4);
    EXPECT_EQ(pair.Client(c).game.subScene, "Fog");
    EXPECT_EQ(pair.Client(c).game.subSceneNumber, 38);
    EXPECT_EQ(pair.Client(c).game.selectedScene, 0);
    EXPECT_TRUE(pair.ClientSession(c).scenePresent);
    // Record 38 lies in package 3.
    EXPECT_EQ(pair.ClientSession(c).info.sessionWord1, 1u << 2);
    EXPECT_EQ(pair.ClientSession(c).info.sessionWord2, 0u);
}

TEST_F(LobbySettingsTest, AnEqualBlockKeepsTheReadyFlagAndAChangedOneClearsIt) {
    OpenDemo();
    cSessionPair pair(world.session);
    world.localSessionPlayer = 0;
    PlayerRecord& local = pair.host->game.slots[0];
    local.used = true;
    local.ready = true;
    std::array<int32_t, kLobbySettingIds> block = GIMultiGameLobby::Settings().values;
    GIMultiGameLobby::OnSettingsReceived(block);
    EXPECT_TRUE(local.ready);
    block[kSettingPointLimit] = 2;
    GIMultiGameLobby::OnSettingsReceived(block);
    EXPECT_FALSE(local.ready);
    EXPECT_EQ(Value(kSettingPointLimit), 2);
}

} // namespace
