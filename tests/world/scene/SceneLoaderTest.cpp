#include "world/scene/SceneLoader.h"

#include "app/Game.h"
#include "core/text/TextLexer.h"
#include "files/FileSystemX86.h"
#include "render/EnvironmentSettings.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "script/proptree/PropTreeLibrary.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"
#include "units/SceneUnits.h"
#include "units/UnitOrderType.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/net/NetEntity.h"
#include "units/net/UnitNetServices.h"
#include "world/GameModes.h"
#include "units/traffic/TrafficItem.h"
#include "units/traffic/TrafficManager.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a create operation of the test templates was given.
struct sCreated {
    std::string name;
    int32_t code = 0;
    std::string parent;
    cMatrix4 frame;
    std::shared_ptr<CPropTree> properties;
};
std::vector<sCreated>& Created() {
    static std::vector<sCreated> created;
    return created;
}
// The "Type" of each prepared entity.
std::vector<int32_t>& Prepared() {
    static std::vector<int32_t> prepared;
    return prepared;
}

SEntity* CreateRecorded(int32_t code, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                        int32_t) {
    Created().push_back(
        {name, code, parent ? parent->GetName() : "", frame, std::shared_ptr<CPropTree>(properties.Clone())});
    auto* entity = new SEntity();
    entity->SetTypeCode(code);
    entity->AddToScene(parent, GetSceneLoader()->World(), frame);
    entity->SetName(name);
    return entity;
}

void PrepareRecorded(CPropTree& properties) {
    const CPropValue* type = properties.Find("Type");
    Prepared().push_back(type ? type->GetInt() : -1);
}

std::string TextOf(const CPropTree& tree, const char* key) {
    const CPropValue* value = tree.Find(key);
    cString text;
    if (!value || !value->GetText(text)) return "<none>";
    return text.CStr();
}

const sCreated* FindCreated(const std::string& name) {
    for (const sCreated& c : Created())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> CreatedNames() {
    std::vector<std::string> names;
    for (const sCreated& c : Created())
        names.push_back(c.name);
    return names;
}

class cPatrol : public UnitOrderType {
public:
    const char* GetName() const override { return "Patrol"; }
};

constexpr const char* kIdentity = "localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;";

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1);
        Created().clear();
        Prepared().clear();
        ClearVehicleClassPreload();
        world.Init(0);
        loader->Reset();
        loader->SetWorld(&world);
        loader->SetUnitSource(&units);
        loader->RegisterEntityType("Marker", 65, CreateRecorded, PrepareRecorded);
        loader->RegisterEntityType("Landscape", 68, CreateRecorded, PrepareRecorded);
        loader->RegisterEntityType("Path", 71, CreateRecorded, PrepareRecorded);
        loader->RegisterEntityType("Generator", 7, CreateRecorded, PrepareRecorded);
        loader->RegisterEntityType("SpawnPoint", 77, CreateRecorded, PrepareRecorded);
        cTextLexer lexer(kLibrary, static_cast<int32_t>(std::strlen(kLibrary)), "{}=:()");
        library.Read(lexer);
    }
    void TearDown() override {
        loader->Reset();
        loader->SetWorld(nullptr);
        loader->SetUnitSource(nullptr);
        ClearVehicleClassPreload();
        // The recorded trees go before the property pools do at exit.
        Created().clear();
    }

    void ClearWorld() {
        while (SEntity* root = world.FirstRoot())
            DeleteEntityTree(root);
    }

    // Loads the text as maps/bay.scn; the full pass unless told otherwise.
    bool LoadText(const std::string& text, bool full = true, bool precache = false, const char* subScene = "") {
        folder.Write("maps/bay.scn", text);
        return loader->Load(cString("maps/bay.scn"), 0, full, scene, cString(subScene), precache);
    }

    static constexpr const char* kLibrary = R"(
        properties SceneRootProps { Title = S "untitled"; MaxPlayerNum = I 6; }
        properties ClassA { Speed = F 1.0; Armour = I 3; }
        properties ClassB { Speed = F 2.0; Crew = I 7; }
    )";

    cTempFolder folder;
    cFileSystemX86 fileSystem;
    CPropTreeLibrary library;
    WorldOperator world;
    WorldParams scene;
    cSceneUnits units;
    MSceneLoader* loader = GetSceneLoader();
};

TEST_F(SceneLoaderTest, EntityBlocksAsWrittenByHandAndByTheEditor) {
    struct sCase {
        const char* text;
        std::vector<std::string> names;
    };
    const sCase cases[] = {
        // Keywords in any case, commas as blanks, children under their parent.
        {"ENTITY a (Marker) { localframe 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1; properties { } "
         "Entity b (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } }",
         {"a", "b"}},
        // A stray word between blocks is skipped; an unknown template is read and not created.
        {"entity a (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } stray "
         "entity u (NoSuchTemplate) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } "
         "entity uc (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } } "
         "entity c (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }",
         {"a", "c"}},
        // Weather variants: only the entity of the chosen sub-scene exists (none chosen here).
        {"entity flag_W_Storm (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
         "entity plain (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }",
         {"plain"}},
        // Held back by "Hidden": neither it nor its child is created.
        {"entity h (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Hidden = B true; } "
         "entity hc (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } }",
         {}},
    };
    for (const sCase& c : cases) {
        Created().clear();
        ClearWorld();
        ASSERT_TRUE(LoadText(c.text)) << c.text;
        EXPECT_EQ(CreatedNames(), c.names) << c.text;
    }
    ASSERT_TRUE(LoadText("entity a (Marker) { localframe 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1; properties { } "
                         "entity b (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } }"));
    ASSERT_NE(FindCreated("b"), nullptr);
    EXPECT_EQ(FindCreated("b")->parent, "a");
    EXPECT_EQ(FindCreated("a")->frame.Translation().z, 7.0f);

    Created().clear();
    ASSERT_TRUE(LoadText("entity flag_W_Storm (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
                         "entity plain (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
                         "entity a_W_fog_W_Storm (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }",
                         true, false, "storm"));
    // The variant is named after the last "_W_".
    EXPECT_EQ(CreatedNames(), (std::vector<std::string>{"flag_W_Storm", "plain", "a_W_fog_W_Storm"}));
    EXPECT_TRUE(loader->HasHiddenEntity("H"));
}

TEST_F(SceneLoaderTest, FramesKeepOneUniformScaleFromTheirFirstRow) {
    ASSERT_TRUE(LoadText("entity s (Marker) { localframe 2 0 0 0 0 5 0 0 0 0 1 0 1 2 3 1; properties { } } "
                         "entity z (Marker) { localframe 0 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
                         "entity n (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 nan inf x 1; properties { } }"));
    const cMatrix4& s = FindCreated("s")->frame;
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(std::sqrt(s.m[r][0] * s.m[r][0] + s.m[r][1] * s.m[r][1] + s.m[r][2] * s.m[r][2]), 2.0f, 1e-5f);
    EXPECT_EQ(s.Translation().y, 2.0f);
    const cMatrix4& z = FindCreated("z")->frame;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(z.m[r][c], 0.0f);
    const cVector3 n = FindCreated("n")->frame.Translation();
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
}

TEST_F(SceneLoaderTest, ClassListsUidsAndLayerFiles) {
    ASSERT_TRUE(
        LoadText("entity c (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; template t; uid 4; "
                 "properties (ClassA ClassB Missing) { Armour = I 9; } } "
                 "entity land (Landscape) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; uid 3; properties { } } "
                 "entity zero (Landscape) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }"));
    const CPropTree& c = *FindCreated("c")->properties;
    EXPECT_EQ(c.Find("Speed")->GetFloat(), 1.0f);
    EXPECT_EQ(c.Find("Crew")->GetInt(), 7);
    EXPECT_EQ(c.Find("Armour")->GetInt(), 9);
    EXPECT_EQ(TextOf(c, "__EXTDATAPATH"), "");
    EXPECT_EQ(TextOf(*FindCreated("land")->properties, "__EXTDATAPATH"), "maps/bay_LS_3.trn");
    EXPECT_EQ(FindCreated("zero")->properties->Find("__EXTDATAPATH"), nullptr);
    EXPECT_STREQ(loader->SceneBasePath().CStr(), "maps/bay");
}

// A "groups" section ends the precache pass as a traffic section does.
TEST_F(SceneLoaderTest, PrecachePassStopsAtAGroupsSection) {
    ASSERT_TRUE(LoadText("entity g (Generator) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 12; } } "
                         "groups { group { GroupName = a Index = 1 } } "
                         "entity late (Generator) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 16; } }",
                         false, true));
    EXPECT_EQ(Prepared(), (std::vector<int32_t>{12}));
}

TEST_F(SceneLoaderTest, PrecachePassPreparesUpToTheFirstTrafficSection) {
    const std::string text =
        "entity g (Generator) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 12; } "
        "entity gc (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 13; } } } "
        "entity p (Path) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 14; } "
        "entity pc (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 15; } } } "
        "traffic { item car { path = p } } "
        "entity late (Generator) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Type = I 16; } }";
    ASSERT_TRUE(LoadText(text, false, true));
    EXPECT_TRUE(Created().empty());
    // The generator and its child are prepared; the path and its child are not; nothing after
    // the traffic section is read.
    EXPECT_EQ(Prepared(), (std::vector<int32_t>{12, 13}));
    // Both are collected for preloading at once; nothing was requested for later.
    EXPECT_EQ(GetVehicleClassPreloadList(), (std::vector<int32_t>{12, 13}));
    EXPECT_TRUE(loader->PrecacheQueue().empty());
}

TEST_F(SceneLoaderTest, DamagedFilesAreReportedAndNeverFollowedTooDeep) {
    cDebugLogCapture log;
    EXPECT_FALSE(loader->Load(cString("maps/none.scn"), 0, true, scene, cString(), false));
    EXPECT_TRUE(log.Has("MSceneLoader::Load maps/none.scn: cannot open the scene file"));

    std::string deep;
    for (int i = 0; i < 65; ++i)
        deep += "entity d" + std::to_string(i) + " (Marker) { " + kIdentity + " properties { } ";
    ASSERT_TRUE(LoadText(deep));
    EXPECT_EQ(Created().size(), 64u);
    bool reported = false;
    for (const std::string& line : cDebugLogCapture::Lines())
        reported |= line.find("entity blocks nested too deep") != std::string::npos;
    EXPECT_TRUE(reported);

    log.Clear();
    ASSERT_TRUE(LoadText("entity a (Nope) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
                         "entity b (Nope) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }"));
    int32_t reports = 0;
    for (const std::string& line : cDebugLogCapture::Lines())
        reports += line.find("unregistered template \"Nope\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(SceneLoaderTest, HeaderRootPropertiesAreCompletedFromTheLibrary) {
    ASSERT_TRUE(LoadText("header { uniqueID 42; NextUID 9; properties { Title = S \"Bay\"; } }", false));
    EXPECT_EQ(scene.uniqueId, 42);
    EXPECT_STREQ(scene.title.CStr(), "Bay");
    EXPECT_EQ(scene.maxPlayerNum, 6);
}

// A game in a mode, with the play areas of the scene's map.
class SceneLoaderModeTest : public SceneLoaderTest {
protected:
    void SetUp() override {
        SceneLoaderTest::SetUp();
        game = std::make_unique<GGame>(cString());
        // The duel area (stored sixth) runs from x -100 to 100 and z 100 down to -100; the 1v1
        // area from x 0 to 1000, z 1000 down to 0.
        game->world.playAreas[6] = {{-100, 0, 100}, {100, 0, -100}};
        game->world.playAreas[0] = {{0, 0, 1000}, {1000, 0, 0}};
    }
    void TearDown() override {
        SceneLoaderTest::TearDown();
        game.reset();
    }
    std::unique_ptr<GGame> game;
};

TEST_F(SceneLoaderModeTest, ModeBlocksDecideWhatExists) {
    const std::string text =
        "entity plain (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } } "
        "entity duelEdge (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 100 0 0 1; properties { "
        "MultiType { MultiDuel = B true; } GenerateInGame = B true; } } "
        "entity duelIn (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 50 0 10 1; properties { "
        "MultiType { MultiDuel = B true; MultiIslandCapture1v1 = B true; } } } "
        "entity duelOff (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 50 0 50 1; properties { "
        "MultiType { MultiDuel = B false; MultiIslandCapture1v1 = B true; } } } "
        "entity path (Path) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 5000 0 0 1; properties { MultiType { } } } "
        "entity movie (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { "
        "MultiType { } GenerateInGame = B true; GenerateInEngineMovie = B false; } } "
        "entity both (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { "
        "MultiType { } GenerateInGame = B true; GenerateInEngineMovie = B true; } } "
        "entity held (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Hidden = B true; "
        "MultiType { } GenerateInGame = B true; GenerateInEngineMovie = B false; } }";
    struct sCase {
        int32_t mode;
        std::vector<std::string> names;
    };
    const sCase cases[] = {
        {kGameModeDuel, {"plain", "duelIn", "path"}},
        {kGameModeIslandCapture1v1, {"plain", "duelIn", "duelOff", "path"}},
        {kGameModeSingle, {"plain", "duelEdge", "path", "movie", "both"}},
        {kGameModeEngineMovie, {"plain", "path", "both"}},
    };
    for (const sCase& c : cases) {
        Created().clear();
        ClearWorld();
        loader->Reset();
        game->SetGameMode(c.mode, true);
        ASSERT_TRUE(LoadText(text));
        EXPECT_EQ(CreatedNames(), c.names) << c.mode;
    }
    // The movie keeps a record of the entity it left out for play.
    bool kept = false;
    for (const auto& record : loader->SceneEntityRecords())
        kept |= std::string(record->name.CStr()) == "movie";
    EXPECT_TRUE(kept);
    // The movie holds back a hidden entity of play, though the movie itself leaves it out.
    EXPECT_NE(loader->FindHiddenEntity("held"), nullptr);

    // The game's extra classes above 0 join the used classes after the scene's own.
    loader->Reset();
    game->world.extraClassIds = {0, 31, -1, 0, 0, 0, 0, 44};
    const size_t before = loader->UsedClasses().size();
    ASSERT_TRUE(LoadText(""));
    EXPECT_EQ(std::vector<int32_t>(loader->UsedClasses().begin() + static_cast<std::ptrdiff_t>(before),
                                   loader->UsedClasses().end()),
              (std::vector<int32_t>{31, 44}));

    // The precache pass preloads the used classes but class 71 and the ground units' classes.
    ASSERT_TRUE(game->ScriptHost()->Start());
    game->Context().SetState(game->ScriptHost()->State()->Get());
    ASSERT_EQ(game->Context().DoString("VehicleClass = { [71] = { Type = 'Ship' }, [12] = { Type = 'commandbuilding' },"
                                       " [13] = { Type = 'Ship' }, [14] = { Type = 'LandFort' } }\n"),
              0);
    loader->Reset();
    ClearVehicleClassPreload();
    game->world.extraClassIds = {71, 12, 13, 14, 0, 0, 0, 0};
    ASSERT_TRUE(LoadText("", false, true));
    EXPECT_EQ(GetVehicleClassPreloadList(), (std::vector<int32_t>{13}));

    // In a duel a spawn point's stocks are not queued.
    game->SetGameMode(kGameModeDuel, true);
    CPropTree spawn;
    const std::string stocks = "{ JapanList { \"Stock 1\" { Type = I 21; Count = I 1; } } }";
    cTextLexer lexer(stocks.data(), static_cast<int32_t>(stocks.size()), "{}=:()");
    ASSERT_TRUE(spawn.Parse(lexer, false, nullptr));
    loader->ReadSpawnLists(spawn, "SpawnPoint");
    EXPECT_TRUE(loader->PrecacheQueue().empty());
}

// In the precache pass nothing is created: a child of a prepared entity is placed for the mode's
// play area through its parent's frame (its local frame times the parent's, row vectors). The
// parent at (50, 0, 10) turned a quarter round y carries its child's x axis onto -z: the child
// at local x 60 stands at (50, 0, -50), inside the duel area; a child at local z 60 at (110, 0,
// 10), outside.
TEST_F(SceneLoaderModeTest, APrecachedChildIsPlacedThroughItsParentsFrame) {
    game->SetGameMode(kGameModeDuel, true);
    const std::string text =
        "entity g (Generator) { localframe 0 0 -1 0 0 1 0 0 1 0 0 0 50 0 10 1; properties { Type = I 12; } "
        "entity inside (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 60 0 0 1; properties { Type = I 13; "
        "MultiType { MultiDuel = B true; } } } "
        "entity outside (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 60 1; properties { Type = I 14; "
        "MultiType { MultiDuel = B true; } } } }";
    ASSERT_TRUE(LoadText(text, false, true));
    EXPECT_TRUE(Created().empty());
    EXPECT_EQ(Prepared(), (std::vector<int32_t>{12, 13}));
}

// The hand-over runs on the game's own world, whose empty frames delete what the movie leaves.
TEST_F(SceneLoaderModeTest, TheMovieHandsOverToPlayWithTheEntitiesItLeftOut) {
    game->world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& running = *game->world.worldObjects;
    running.Init(0);
    loader->SetWorld(&running);
    game->SetGameMode(kGameModeEngineMovie, true);
    ASSERT_TRUE(
        LoadText("entity plain (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } "
                 "entity child (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 7 1; properties { } } } "
                 "entity path (Path) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { MultiType { } } } "
                 "entity movie (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { "
                 "MultiType { } GenerateInGame = B true; } } "
                 "entity never (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { "
                 "MultiType { } } }"));
    EXPECT_EQ(CreatedNames(), (std::vector<std::string>{"plain", "child", "path"}));
    SEntity* path = SEntity::FindByName(&running, "path");
    // Something the cut-scene spawned goes with its world.
    auto* spawned = new SEntity();
    spawned->AddToScene(nullptr, &running, cMatrix4::Identity());
    spawned->SetName("spawned");
    // So does the debris flying in it; the traffic's other items stay.
    class cDebris : public TrafficItem {
    public:
        explicit cDebris(TrafficItem* parent) : TrafficItem(parent) { kind = kPlaneDebris; }
    };
    auto manager = std::make_unique<TrafficManager>();
    TrafficItem* root = manager->GetRootItem();
    game->world.traffic = std::move(manager);
    new cDebris(root);
    auto* traffic = new TrafficItem(root);
    Created().clear();
    loader->RebuildForGame();
    EXPECT_EQ(game->GetGameMode(), kGameModeSingle);
    EXPECT_EQ(root->Children(), (std::list<TrafficItem*>{traffic}));
    game->world.traffic.reset();
    // Play gets every entity of its records, under their parents; the kept path stays.
    EXPECT_EQ(CreatedNames(), (std::vector<std::string>{"plain", "child", "movie"}));
    EXPECT_EQ(FindCreated("child")->parent, "plain");
    EXPECT_FALSE(path->removalPending || path->killed);
    EXPECT_TRUE(loader->SceneEntityRecords().empty());
    // The movie's own entities are deleted, so a name finds the new entity and only that one.
    std::vector<std::string> names;
    for (SEntity* e = running.FirstEntity(); e; e = e->nextInWorld)
        names.push_back(e->GetName() ? e->GetName() : "");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"child", "movie", "path", "plain"}));
    SEntity* plain = SEntity::FindByName(&running, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->removalPending || plain->detached);
    loader->SetWorld(&world);
    game->world.worldObjects.reset();
}

TEST_F(SceneLoaderTest, HiddenEntitiesSpawnAtAPositionKeepingOrTurningTheirRotation) {
    ASSERT_TRUE(LoadText("entity root (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } "
                         "entity h (Marker) { localframe 0 0 1 0 0 1 0 0 -1 0 0 0 1 2 3 1; properties { "
                         "Hidden = B true; Party = I 1; } } }"));
    const HiddenEntityRecord* record = loader->FindHiddenEntity("H");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->party, 1);
    EXPECT_STREQ(record->parentName.CStr(), "root");

    ASSERT_NE(loader->SpawnHiddenEntityAt("h", "kept", cVector3{10, 20, 30}, 7.0f), nullptr);
    const sCreated* kept = FindCreated("kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->parent, "root");
    EXPECT_EQ(kept->frame.Translation().x, 10.0f);
    EXPECT_NEAR(kept->frame.m[0][2], 1.0f, 1e-6f);
    EXPECT_NEAR(kept->frame.m[2][0], -1.0f, 1e-6f);

    ASSERT_NE(loader->SpawnHiddenEntityAt("h", "turned", cVector3{0, 0, 0}, 0.0f), nullptr);
    EXPECT_NEAR(FindCreated("turned")->frame.m[0][0], 1.0f, 1e-6f);
    // A full turn (2 pi as a float) keeps the record's rotation too.
    ASSERT_NE(loader->SpawnHiddenEntityAt("h", "full", cVector3{0, 0, 0}, 6.2831855f), nullptr);
    EXPECT_NEAR(FindCreated("full")->frame.m[0][2], 1.0f, 1e-6f);
    EXPECT_EQ(loader->SpawnHiddenEntity("none", "x", nullptr), nullptr);
}

TEST_F(SceneLoaderTest, AHiddenNameReadAgainInAnyCaseReplacesTheRecordInItsPlace) {
    auto hidden = [](const char* name, int party) {
        return std::string("entity ") + name + " (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { " +
               "Hidden = B true; Party = I " + std::to_string(party) + "; } }\n";
    };
    ASSERT_TRUE(LoadText(hidden("a", 1) + hidden("b", 2) + hidden("A", 3) + hidden("c", 4) + hidden("B", 5)));
    EXPECT_EQ(loader->HiddenEntityCount(), 3);
    const struct {
        const char* name;
        int party;
    } expected[] = {{"a", 3}, {"B", 5}, {"C", 4}};
    for (const auto& e : expected) {
        const HiddenEntityRecord* record = loader->FindHiddenEntity(e.name);
        ASSERT_NE(record, nullptr) << e.name;
        EXPECT_EQ(record->party, e.party) << e.name;
    }
    loader->ClearHiddenEntities();
    EXPECT_EQ(loader->FindHiddenEntity("a"), nullptr);
}

TEST_F(SceneLoaderTest, PendingCommandsWithoutOrderOrTargetAreDropped) {
    cPatrol patrol;
    ASSERT_TRUE(LoadText("entity a (Marker) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { } }"));
    SEntity* a = SEntity::FindByName(&world, "a");
    ASSERT_NE(a, nullptr);
    MUnitNetServices net;
    const int32_t before = MNetEntity::postedCommands.Count();
    loader->AddPendingCommand(a, cString("NoSuchOrder"), cString());
    loader->AddPendingCommand(a, cString("patrol"), cString("nobody"));
    loader->AddPendingCommand(a, cString("Patrol"), cString("A"));
    loader->AddPendingCommand(a, cString("Patrol"), cString());
    loader->ProcessPendingCommands();
    EXPECT_EQ(MNetEntity::postedCommands.Count() - before, 2);
    EXPECT_EQ(loader->PendingCommandCount(), 0);
}

// The weather variants of "SCRIPTS\\datatables\\Weather.lua": the entries of this scene (its path
// compared without case) whose "ID" is the chosen sub-scene are read into the variant tree in table
// order, each with the overrides its entry gives for values its descriptor holds; the variant
// then overwrites those root properties the scene holds, and only those.
TEST_F(SceneLoaderTest, TheChosenSubSceneOverwritesTheRootPropertiesItShares) {
    folder.Write("scripts/datatables/weather.lua", R"(
        Weathers = {
            { sceneFile = "MAPS/BAY.SCN", SubScenes = {
                { ID = "storm", Descriptor = "maps/storm.txt", g_StaticShadowTexture = "storm_shadow.tga",
                  ga_StaticShadowShotSize = 250, ga_StaticShadowShotOffsetX = 4 },
                { ID = "Storm", Descriptor = "maps/storm2.txt" },
                { ID = "", Descriptor = "maps/clear.txt" },
                { ID = "Fog", Descriptor = "" },
                { ID = "Dusk", Descriptor = "maps/dusk.txt", g_StaticShadowTexture = "dusk_shadow.tga",
                  ga_StaticShadowShotSize = 300 },
            } },
            { sceneFile = "maps/other.scn", SubScenes = { { ID = "Storm", Descriptor = "maps/other.txt" } } },
        }
    )");
    folder.Write("maps/storm.txt", "{ Title = S \"Stormy\"; g_Terrain { g_StaticShadowTexture = S \"d.tga\"; "
                                   "ga_StaticShadowShotSize = F 50; ga_StaticShadowShotOffsetZ = F 7; } }");
    folder.Write("maps/storm2.txt", "{ Title = S \"Storm two\"; }");
    folder.Write("maps/clear.txt", "{ Title = S \"Clear\"; }");
    folder.Write("maps/dusk.txt", "{ g_Terrain { ga_StaticShadowShotSize = F 60; } }");
    folder.Write("maps/other.txt", "{ Title = S \"Other\"; }");
    const std::string header = "header { properties { Title = S \"Bay\"; g_Terrain { "
                               "g_StaticShadowTexture = S \"base.tga\"; ga_StaticShadowShotSize = F 100; "
                               "ga_StaticShadowShotOffsetX = F 1; } } }";
    const struct {
        const char* subScene;
        const char* title;
        const char* shadow;
        float size, offsetX;
    } rows[] = {
        // The first storm entry's overrides, then the second entry's title over the first's; the
        // descriptor's offset z is not a root property and the entry's offset x not the
        // descriptor's: both stay.
        {"STORM", "Storm two", "storm_shadow.tga", 250.0f, 1.0f},
        // An empty ID is the variant of no sub-scene.
        {"", "Clear", "base.tga", 100.0f, 1.0f},
        // The entry's shadow texture is not in its descriptor: only the size is overridden.
        {"Dusk", "Bay", "base.tga", 300.0f, 1.0f},
        // A variant without descriptor, and a sub-scene with no variant, change nothing.
        {"Fog", "Bay", "base.tga", 100.0f, 1.0f},
        {"Calm", "Bay", "base.tga", 100.0f, 1.0f},
    };
    for (const auto& r : rows) {
        WorldParams variant;
        const TerrainShaderConstants& constants = GetTerrainShaderConstants();
        folder.Write("maps/bay.scn", header);
        ASSERT_TRUE(loader->Load(cString("maps/bay.scn"), 0, false, variant, cString(r.subScene), false)) << r.subScene;
        EXPECT_STREQ(variant.title.CStr(), r.title) << r.subScene;
        EXPECT_STREQ(variant.environment.staticShadowTexture.CStr(), r.shadow) << r.subScene;
        EXPECT_EQ(constants.shadowShotSize, r.size) << r.subScene;
        EXPECT_EQ(constants.shadowShotOffsetX, r.offsetX) << r.subScene;
        // Without a weather table the constants start from their defaults (offset z 0).
        EXPECT_EQ(constants.shadowShotOffsetZ, 0.0f) << r.subScene;
    }
}

// The base path is the scene path up to its last "."; a landscape's layer file is named from it,
// and a path without "." names none.
TEST_F(SceneLoaderTest, LayerFilesAreNamedFromTheScenePathUpToItsLastDot) {
    const std::string text =
        "entity land (Landscape) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; uid 3; properties { } }";
    const struct {
        const char* path;
        const char* base;
        const char* layer;
    } rows[] = {{"missions/a.b/bay.scn", "missions/a.b/bay", "missions/a.b/bay_LS_3.trn"},
                {"maps/bay", "", ""},
                {"maps/bay.old.scn", "maps/bay.old", "maps/bay.old_LS_3.trn"}};
    for (const auto& r : rows) {
        Created().clear();
        ClearWorld();
        folder.Write(r.path, text);
        ASSERT_TRUE(loader->Load(cString(r.path), 0, true, scene, cString(), false)) << r.path;
        EXPECT_STREQ(loader->SceneBasePath().CStr(), r.base) << r.path;
        ASSERT_NE(FindCreated("land"), nullptr) << r.path;
        EXPECT_EQ(TextOf(*FindCreated("land")->properties, "__EXTDATAPATH"), r.layer) << r.path;
    }
}

TEST_F(SceneLoaderTest, ClassListsSkipTheIgnoredClassAndCapTheSlots) {
    loader->AddUsedClass(684);
    loader->AddUsedClass(77);
    loader->AddUsedClass(5);
    EXPECT_EQ(loader->UsedClasses(), (std::vector<int32_t>{5}));

    CPropTree spawn;
    const std::string text =
        "{ JapanList { \"Stock 1\" { Type = I 1; Count = I 1; } \"Stock 2\" { Type = I 2; Count = I 0; } } "
        "AlliedList { \"Stock 1\" { Type = I 9; Count = I 1; } \"Stock 3\" { Type = I 3; Count = I 2; } } }";
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    ASSERT_TRUE(spawn.Parse(lexer, false, nullptr));
    loader->ReadSpawnLists(spawn, "SpawnPoint");
    EXPECT_EQ(loader->PrecacheQueue(), (std::vector<int32_t>{1, 3}));

    CPropTree field;
    field.SetInt("NumSlots", 2000000000);
    field.SetBool("Hidden", true);
    auto slot = std::make_unique<CPropTree>();
    slot->SetInt("Type", 6);
    slot->SetInt("Count", 1);
    field.SetTree("Slot 1000", std::move(slot));
    auto stock = std::make_unique<CPropTree>();
    stock->SetInt("Type", 5000);
    stock->SetInt("Count", 1);
    field.SetTree("PlaneStock 2", std::move(stock));
    loader->ReadSpawnLists(field, "AirField");
    EXPECT_EQ(loader->UsedClasses(), (std::vector<int32_t>{5, 6}));
}

} // namespace
