// The demo scene of the game's data, read the three ways the game reads a scene file.
#include "camera/FreeCamera.h"
#include "files/FileSystemX86.h"
#include "media/SoundResource.h"
#include "media/SoundSystemFmod.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropTreeLibrary.h"
#include "support/DebugLogCapture.h"
#include "units/SceneUnits.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"
#include "world/scene/PeriodicEffect.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneMarkers.h"
#include "world/scene/SimpleEffect.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kDemo = "universe/scenes/demo01.scn";

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
        ASSERT_TRUE(library.LoadFiles(cString("universe\\Library\\")));
        loader->Reset();
        loader->SetWorld(&world);
        loader->SetUnitSource(&units);
        WorldParams::RegisterEntityTypes();
    }
    void TearDown() override {
        loader->Reset();
        loader->SetWorld(nullptr);
        loader->SetUnitSource(nullptr);
    }

    // The three reads of a mission load.
    void LoadThreeWays(const char* subScene) {
        ASSERT_TRUE(loader->Load(cString(kDemo), 0, false, scene, cString(subScene), false));
        EXPECT_EQ(world.EntityCount(), 0);
        ASSERT_TRUE(loader->Load(cString(kDemo), 0, false, scene, cString(subScene), true));
        EXPECT_EQ(world.EntityCount(), 0);
        loader->ClearSceneEntityRecords();
        ASSERT_TRUE(loader->Load(cString(kDemo), 0, true, scene, cString(subScene), false));
    }

    template <class T> T* Find(const char* name) { return dynamic_cast<T*>(SEntity::FindByName(&world, name)); }

    cFileSystemX86 fileSystem;
    CEnumLibrary enums;
    CPropTreeLibrary library;
    WorldOperator world;
    WorldParams scene;
    cSceneUnits units;
    MSceneLoader* loader = GetSceneLoader();
};

TEST_F(DemoSceneTest, LoadsEveryMarkerAndEffectWithItsProperties) {
    cSoundSystemFmod sound(false);
    scene.path = cString(kDemo);
    cDebugLogCapture log;
    LoadThreeWays("");

    // The squadrons and the convoy stand in the scene; their planes and vehicles, the ships, the fort and
    // the stationary objects are made by the game's units and classes.
    EXPECT_TRUE(log.Has("MSceneLoader::Load universe/scenes/demo01.scn: 37 entities Landscape 1 Path 15 NavPoint 4 "
                        "MovieCamPos 1 MovieCamLookat 1 CameraPath 1 LandingPoint 1 SpawnPoint 2 "
                        "SimpleEffect 1 PeriodicEffect 1 Wreck 1 Buoy 1 AnimObject 1 PlaneSquadronGen 5 LandConvoy 1"));
    // The header's cloud areas place their clouds once the hidden clouds they copy are read: six
    // high over the whole island, one low in the north where the view from the summit sees it.
    EXPECT_EQ(world.EntityCount(), 37 + 7);
    std::vector<SEntity*> clouds;
    for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
        if (e->TypeCode() == 61) clouds.push_back(e);
    ASSERT_EQ(clouds.size(), 7u);
    int high = 0, low = 0;
    for (SEntity* cloud : clouds) {
        const cVector3 at = cloud->GetWorldPosition();
        high += at.y >= 800.0f && at.y <= 1200.0f && std::fabs(at.x) <= 3000.0f && std::fabs(at.z) <= 3000.0f;
        low += at.y >= 290.0f && at.y <= 310.0f && std::fabs(at.x) <= 200.0f && at.z >= 1300.0f && at.z <= 1400.0f;
    }
    EXPECT_EQ(high, 6);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(world.TypeList(65).size(), 4u);
    // The island is a landscape of the model builder's file; the engine's test yard is no part
    // of the demo's world.
    auto* island = Find<MLandscape>("demo_island");
    ASSERT_NE(island, nullptr);
    EXPECT_TRUE(island->IsTerrainFromModel());
    EXPECT_EQ(SEntity::FindByName(&world, "demo_yard"), nullptr);
    EXPECT_EQ(SEntity::FindByName(&world, "beacon_W_Storm"), nullptr);
    // The three cloud templates and the destroyer "reserve" that the mission spawns.
    EXPECT_EQ(loader->HiddenEntityCount(), 4);
    EXPECT_TRUE(loader->HasHiddenEntity("cloudmedium"));
    EXPECT_TRUE(loader->HasHiddenEntity("reserve"));

    NavPoint* pier = Find<NavPoint>("nav_pier");
    ASSERT_NE(pier, nullptr);
    EXPECT_STREQ(pier->parent->GetName(), "nav_harbour");
    EXPECT_EQ(pier->GetWorldPosition().x, 420.0f);
    EXPECT_EQ(pier->race, 0);
    for (int32_t code : {0, 1, 65})
        EXPECT_TRUE(pier->IsType(code)) << code;
    EXPECT_FALSE(pier->IsType(2));

    SpawnPoint* spawn = Find<SpawnPoint>("spawn_west");
    ASSERT_NE(spawn, nullptr);
    for (int32_t code : {0, 1, 2, 77})
        EXPECT_TRUE(spawn->IsType(code)) << code;
    EXPECT_EQ(spawn->maxPlanes, 6);
    EXPECT_EQ(spawn->maxShips, 2);
    ASSERT_EQ(spawn->japanStocks.size(), 2u);
    EXPECT_EQ(spawn->japanStocks[1].squadSize, 2);
    ASSERT_EQ(spawn->alliedStocks.size(), 1u);
    EXPECT_EQ(spawn->alliedStocks[0].type, 3);
    EXPECT_FALSE(spawn->busy);

    LandingPoint* landing = Find<LandingPoint>("landing");
    ASSERT_NE(landing, nullptr);
    ASSERT_EQ(landing->landingPaths.size(), 1u);
    // The beach's lane, on the island: its path, its end line and the defenders' way down.
    EXPECT_EQ(landing->landingPaths[0].path, SEntity::FindByName(&world, "beach_lane"));
    EXPECT_EQ(landing->landingPaths[0].endZone, SEntity::FindByName(&world, "beach_end"));
    EXPECT_EQ(landing->landingPaths[0].enemy, SEntity::FindByName(&world, "beach_enemy"));
    ASSERT_NE(landing->landingPaths[0].path, nullptr);
    EXPECT_EQ(landing->landingPaths[0].path->parent, SEntity::FindByName(&world, "demo_island"));

    // The party's route: six points round the island, a full lap back to the first.
    GamePath* route = Find<GamePath>("harbour_path");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->party, 0);
    ASSERT_EQ(GetEntityPath(route), &route->path);
    ASSERT_EQ(route->path.GetPointCount(), 6);
    EXPECT_EQ(route->path.GetWorldPoint(0).x, 2000.0f);
    EXPECT_EQ(route->path.GetWorldPoint(3).x, -2000.0f);
    EXPECT_FALSE(route->path.IsClosed());
    EXPECT_NEAR(route->path.GetTotalLength(), 6 * 2000.0f, 1.0f);

    // The two avoid zones round the island belong to nobody (party 2), as the AI map wants them.
    // Each goes round the airfield's embankment in the west and the headland in the south-west.
    for (const auto& [name, points] : {std::pair{"AvoidZone", 19}, std::pair{"AvoidZoneG island 1 #001", 18}}) {
        GamePath* zone = Find<GamePath>(name);
        ASSERT_NE(zone, nullptr) << name;
        EXPECT_EQ(zone->party, 2) << name;
        EXPECT_EQ(zone->path.GetPointCount(), points) << name;
    }

    PeriodicEffect* lighthouse = Find<PeriodicEffect>("lighthouse");
    ASSERT_NE(lighthouse, nullptr);
    EXPECT_EQ(lighthouse->timer, 2.0f) << "Delay";
    EXPECT_EQ(lighthouse->period, 5.0f);
    lighthouse->Step(1.5f);
    lighthouse->Step(0.5f);
    EXPECT_EQ(lighthouse->timer, 5.0f) << "a new period";

    // Without an effect to run, the simple effect ends at its first frame.
    SimpleEffect* smoke = Find<SimpleEffect>("smoke");
    ASSERT_NE(smoke, nullptr);
    smoke->UpdateFrame(0.05f);
    EXPECT_TRUE(smoke->removalPending || smoke->killed);

    // The free camera starts on the summit, looking north and a little down.
    ASSERT_TRUE(FreeCamera::HasStartFrame());
    EXPECT_EQ(FreeCamera::StartFrame().Translation().z, -42.0f);
    EXPECT_LT(FreeCamera::StartFrame().Axis(2).y, 0.0f);
    EXPECT_GT(FreeCamera::StartFrame().Axis(2).z, 0.9f);

    EXPECT_STREQ(scene.title.CStr(), "Demo island");
    EXPECT_STREQ(scene.stageScripts[8].CStr(), "demo01");
    EXPECT_EQ(scene.uniqueId, 1001);
    EXPECT_EQ(scene.players[1].party, 1);
    EXPECT_EQ(scene.environment.windSpeed, 48.0f);
    EXPECT_EQ(scene.environment.linFogDistEnd, 9000.0f);
    EXPECT_FALSE(scene.environment.isRain);
    // Under the waves: sunlight shafts and drifting specks; the particle reader halves Tex04.
    EXPECT_EQ(scene.beams.count, 20);
    EXPECT_EQ(scene.beams.tex[13], 2.0f);
    EXPECT_EQ(scene.waterParticles.count, 600);
    EXPECT_EQ(scene.waterParticles.tex[14], 30.0f);
    EXPECT_STREQ(scene.beams.textureFile.CStr(), "Effects/Lightning/lightning_glow.tga");
    EXPECT_EQ(WorldParams::borderSizeX, 12000.0f);
    EXPECT_EQ(WorldParams::mapCorners[9].x, 2000.0f);
    EXPECT_STREQ(scene.environment.diffAtlas.CStr(), "terrain/demo01_diff.dds");
    EXPECT_STREQ(GetTerrainShaderConstants().lookUpTable.CStr(), "LUT_demo01.tga");
    // The ocean's sound reached the sound system with its definition from the sound library.
    ASSERT_TRUE(sound.environmentResources[0]);
    EXPECT_STREQ(sound.environmentResources[0]->name.CStr(), "sound/environment/sea.fsb");
    EXPECT_EQ(scene.ambientSounds[0].distance2, 20.0f);
}

TEST_F(DemoSceneTest, TheStormVariantOverridesTheWeatherAndAddsItsEntities) {
    LoadThreeWays("storm");
    EXPECT_NE(SEntity::FindByName(&world, "beacon_W_Storm"), nullptr);
    EXPECT_TRUE(scene.environment.isRain);
    EXPECT_EQ(scene.environment.rainDropNum, 3000);
    EXPECT_STREQ(scene.thunderStorm.CStr(), "Thunderstorm");
    EXPECT_EQ(scene.environment.linFogDistEnd, 2500.0f);
    // The variant entry's own override of the descriptor.
    EXPECT_EQ(GetTerrainShaderConstants().shadowShotSize, 1500.0f);
}

} // namespace
