#include "world/scene/Landscape.h"

#include "app/Game.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/TerrainShape.h"
#include "render/EnvironmentSettings.h"
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "script/proptree/PropTree.h"
#include "support/ScriptFolder.h"
#include "support/ShaderSubsetDrawable.h"
#include "support/TerrainFiles.h"
#include "world/SpatialGrid.h"
#include "world/TerrainGrid.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The heightmap of the maps: 3 x 2 nodes; node (2, 1) is flat at 20 with sample (7, 5) raised to
// 120, node (0, 0) is 16-bit words reading 0; the others are missing.
std::string BayHeightmap() {
    using namespace TerrainFiles;
    return Root(3, 2,
                Node(0, 0, Words("U16", -10.0f, 8.0f, [](int32_t, int32_t) { return 80u; })) +
                    Node(2, 1, F32([](int32_t i, int32_t j) { return i == 7 && j == 5 ? 120.0f : 20.0f; })));
}

class LandscapeTest : public ::testing::Test {
protected:
    LandscapeTest() : game("") {
        game.world.worldObjects = std::make_unique<WorldOperator>();
        game.world.scene.Attach(new cScene("World"));
        game.world.waterEnvironment.Attach(new cWaterEnvironment());
        for (const char* map : {"bay", "harbour", "cove", "inlet"})
            folder.Write(std::string("terrain/") + map + "_heightmap.tdt", BayHeightmap());
    }
    ~LandscapeTest() override { game.world.worldObjects.reset(); }

    // A landscape of the scene file's properties at a position, through its first phases.
    MLandscape* Place(std::unique_ptr<CPropTree> properties, const cVector3& at = {}) {
        auto* landscape = new MLandscape;
        cMatrix4 local;
        local.SetTranslation(at);
        if (properties) landscape->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(properties)));
        landscape->AddToScene(nullptr, game.world.worldObjects.get(), local);
        SEntity::InitOne(landscape, false);
        return landscape;
    }
    static std::unique_ptr<CPropTree> Properties(const char* map) {
        auto tree = std::make_unique<CPropTree>();
        tree->SetString("FilePath", map);
        return tree;
    }
    void WriteModel(const char* map) { folder.Write(std::string("models/terrain/") + map + ".mmod", "model"); }
    uint32_t StaticBodies() const { return game.world.physicsScene->StaticBodyCount(); }
    // The bodies queued for removal go.
    void Flush() { game.world.physicsScene->FlushRemovedBodies(); }

    GGame game;
    cScriptFolder folder;
};

} // namespace

TEST_F(LandscapeTest, TheModelFileDecidesBetweenAModelTerrainAndTheMapFiles) {
    struct sCase {
        const char* map;
        bool modelFile;
        bool modelPathProperty;
    } cases[] = {{"bay", true, true}, {"harbour", true, false}, {"cove", false, true}, {"inlet", false, false}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.map);
        const std::string map = c.map;
        if (c.modelFile) WriteModel(c.map);
        auto properties = Properties(c.map);
        if (c.modelPathProperty) properties->SetInt("ModelPath", 0);
        MLandscape* landscape = Place(std::move(properties));
        EXPECT_EQ(landscape->TerrainName().CStr(), map);
        EXPECT_EQ(landscape->ModelPath().CStr(), c.modelPathProperty ? "models/terrain/" + map + ".mmod" : "");
        EXPECT_EQ(landscape->IsTerrainFromModel(), c.modelFile);
        cTerrain* terrain = landscape->GetTerrain();
        ASSERT_NE(terrain, nullptr);
        EXPECT_EQ(terrain->IsSetUpFromModel(), c.modelFile);
        // Both kinds of terrain read the map's heightmap; only a model terrain gets bodies. The
        // model file holds nothing drawable, so the grid starts at the origin either way.
        EXPECT_EQ(landscape->GetHeightAt(700.0f, 500.0f), 20.0f);
        EXPECT_EQ(landscape->TileBodies().size(), c.modelFile ? 2u : 0u);
        EXPECT_EQ(StaticBodies(), c.modelFile ? 2u : 0u);
        EXPECT_TRUE(landscape->PartBodies().empty());
        if (c.modelFile) {
            EXPECT_STREQ(terrain->GetColourTextureName().CStr(), "white.tga");
            ASSERT_NE(terrain->GetGroupNode(), nullptr);
            EXPECT_STREQ(terrain->GetGroupNode()->GetName().CStr(), cTerrain::kGroupNodeName);
            EXPECT_EQ(terrain->GetGroupNode()->GetScene(), game.world.scene.Get());
            // The reflection copy is drawn by the ocean only.
            c3dNode* reflection = landscape->ReflectionNode();
            ASSERT_NE(reflection, nullptr);
            EXPECT_EQ(reflection->GetScene(), nullptr);
            EXPECT_EQ(game.world.waterEnvironment->ReflectedNodes(), std::vector<c3dNode*>{reflection});
            // The model went to the sea for its wave-damp meshes (it has none).
            EXPECT_EQ(game.world.waterEnvironment->GetOcean()->DampSourceRoots().size(), 1u);
        } else {
            EXPECT_EQ(terrain->GetColourTextureName().CStr(), "terrain/" + map + "_colormap.dds");
            EXPECT_EQ(terrain->GetGroupNode(), nullptr);
            EXPECT_EQ(landscape->ReflectionNode(), nullptr);
        }
        delete landscape;
        Flush();
        EXPECT_EQ(StaticBodies(), 0u);
        EXPECT_TRUE(game.world.waterEnvironment->ReflectedNodes().empty());
        EXPECT_TRUE(game.world.waterEnvironment->GetOcean()->DampSourceRoots().empty());
    }
}

TEST_F(LandscapeTest, TheMapIsTheFileNameAfterItsFolders) {
    WriteModel("bay");
    for (const char* file : {"maps/bay", "maps\\bay", "bay"}) {
        SCOPED_TRACE(file);
        MLandscape* landscape = Place(Properties(file));
        EXPECT_TRUE(landscape->IsTerrainFromModel());
        EXPECT_STREQ(landscape->GetTerrain()->GetMapName().CStr(), "bay");
        EXPECT_EQ(landscape->GetHeightAt(700.0f, 500.0f), 20.0f);
        delete landscape;
    }
}

TEST_F(LandscapeTest, TileBodiesSitAtTheirTilesAndShareTheTerrainsSamples) {
    WriteModel("bay");
    MLandscape* landscape = Place(Properties("bay"), {1000.0f, 5.0f, 2000.0f});
    ASSERT_EQ(landscape->TileBodies().size(), 2u);
    // Nodes in x-major order: (0, 0), then (2, 1).
    const Dyn::Body* first = landscape->TileBodies()[0];
    const Dyn::Body* tile21 = landscape->TileBodies()[1];
    EXPECT_EQ(first->GetPosition().x, 1000.0f);
    EXPECT_EQ(first->GetPosition().z, 2000.0f);
    // Node (2, 1) sits at x = 600, z = 300 in the landscape's frame.
    EXPECT_EQ(tile21->GetPosition().x, 1600.0f);
    EXPECT_EQ(tile21->GetPosition().y, 5.0f);
    EXPECT_EQ(tile21->GetPosition().z, 2300.0f);
    EXPECT_TRUE(tile21->IsStatic());
    EXPECT_EQ(tile21->GetUserData(), nullptr);

    const auto* shape = static_cast<const Dyn::TerrainShape*>(tile21->GetShape());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetKind(), Dyn::kShapeTerrain);
    EXPECT_EQ(shape->GetGroupBits(), 8u);
    EXPECT_EQ(shape->GetMaskBits(), 0u);
    EXPECT_EQ(shape->CellX(), 9.375f);
    EXPECT_EQ(shape->GetHeight(7, 5), 120.0f);
    // The 16-bit tile: offset + word / divisor.
    const auto* words = static_cast<const Dyn::TerrainShape*>(first->GetShape());
    EXPECT_EQ(words->GetHeight(3, 3), 0.0f);
}

TEST_F(LandscapeTest, ShallowWaterPatchFollowsTheBlock) {
    struct sCase {
        const char* name;
        const char* texture;
        bool intSize;
        bool withWater;
        bool makesPatch;
        float size;
    } cases[] = {
        {"size stored as an integer", "lagoon", true, true, true, 400.0f},
        {"size stored as a float", "lagoon", false, true, true, 250.5f},
        {"empty texture", "", true, true, false, 400.0f},
        {"no water environment", "lagoon", true, false, false, 400.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.withWater) game.world.waterEnvironment.Reset();
        auto properties = Properties("nowhere");
        auto block = std::make_unique<CPropTree>();
        block->SetString("Texture", c.texture);
        block->SetVector("Pos", 30.0f, 99.0f, -40.0f);
        if (c.intSize)
            block->SetInt("Size", static_cast<int32_t>(c.size));
        else
            block->SetFloat("Size", c.size);
        properties->SetTree("ShallowWater", std::move(block));
        MLandscape* landscape = Place(std::move(properties), {500.0f, 7.0f, 600.0f});
        EXPECT_EQ(landscape->shallowWaterHandle != 0, c.makesPatch);
        if (c.makesPatch) {
            const auto* patch = game.world.waterEnvironment->FindShallowWaterPatch(landscape->shallowWaterHandle);
            ASSERT_NE(patch, nullptr);
            EXPECT_STREQ(patch->texture.CStr(), c.texture);
            EXPECT_EQ(patch->centreX, 530.0f);
            EXPECT_EQ(patch->centreZ, 560.0f);
            EXPECT_EQ(patch->sizeX, c.size);
            EXPECT_EQ(patch->sizeZ, c.size);
            landscape->SetShallowWaterTexture(cString("reef"));
            EXPECT_STREQ(patch->texture.CStr(), "reef");
            // Another terrain drops the patch with the rest.
            landscape->LoadTerrain(cString("bay"));
            EXPECT_EQ(landscape->shallowWaterHandle, 0);
            EXPECT_EQ(game.world.waterEnvironment->ShallowWaterPatchCount(), 0);
        }
        delete landscape;
    }
}

TEST_F(LandscapeTest, GridItemHasTheTerrainBoxRaisedBy42AroundTheLandscape) {
    MLandscape* landscape = Place(Properties("bay"), {100.0f, 0.0f, 50.0f});
    const cSpatialGridItem& item = landscape->GridItem();
    EXPECT_TRUE(item.InGrid());
    EXPECT_TRUE(item.IsStatic());
    EXPECT_EQ(item.GetOwner(), landscape);
    EXPECT_EQ(item.GetShapeCount(), 1);
    EXPECT_EQ(landscape->GetGridItem(), &item);
    // The terrain reaches 120 (node (2, 1)'s raised sample) and spans x 0..900, z 0..600 from
    // -1000 up; loaded without a model it has no group and stays where its grid is.
    cVector3 low, high;
    item.GetLocalBox(low, high);
    EXPECT_EQ(high.y, 162.0f);
    EXPECT_EQ(low, cVector3(-100.0f, -1000.0f, -50.0f));
    EXPECT_EQ(high, cVector3(800.0f, 162.0f, 550.0f));
    item.GetWorldBox(low, high);
    EXPECT_EQ(low, cVector3(0.0f, -1000.0f, 0.0f));
    EXPECT_EQ(high, cVector3(900.0f, 162.0f, 600.0f));
    EXPECT_EQ(landscape->WorldMatrixCopy().Translation(), cVector3(100.0f, 0.0f, 50.0f));

    // The grid's segment queries reach the ground through the landscape's part.
    HitRecord hit;
    ASSERT_TRUE(GetSpatialGrid()->QuerySegment({750.0f, 50.0f, 450.0f}, {750.0f, -50.0f, 450.0f}, nullptr, hit));
    EXPECT_EQ(hit.hitEntity, landscape);
    EXPECT_EQ(hit.zone, 10);
    EXPECT_FLOAT_EQ(hit.hitPoint.y, 20.0f);
}

TEST_F(LandscapeTest, SegmentsHitTheGroundAsZone10) {
    MLandscape* landscape = Place(Properties("bay"));
    HitRecord record;
    cEntitySegment down{{750.0f, 50.0f, 450.0f}, {0.0f, -1.0f, 0.0f}, 100.0f};
    ASSERT_TRUE(landscape->TestSegment(down, record));
    EXPECT_EQ(record.hitPoint.x, 750.0f);
    EXPECT_FLOAT_EQ(record.hitPoint.y, 20.0f);
    EXPECT_EQ(record.hitPoint.z, 450.0f);
    EXPECT_EQ(record.hitEntity, landscape);
    EXPECT_EQ(record.zone, MLandscape::kHitZone);
    EXPECT_EQ(record.value, -1);

    // Too short to reach the ground, or over a missing tile: the record is left alone.
    HitRecord untouched;
    cEntitySegment shortOne{{750.0f, 50.0f, 450.0f}, {0.0f, -1.0f, 0.0f}, 29.0f};
    EXPECT_FALSE(landscape->TestSegment(shortOne, untouched));
    cEntitySegment hole{{150.0f, 50.0f, 450.0f}, {0.0f, -1.0f, 0.0f}, 100.0f};
    EXPECT_FALSE(landscape->TestSegment(hole, untouched));
    EXPECT_EQ(untouched.hitEntity, nullptr);
    EXPECT_EQ(untouched.zone, -1);

    // Without terrain: no ground anywhere.
    landscape->ReleaseTerrain();
    EXPECT_FALSE(landscape->TestSegment(down, untouched));
    EXPECT_FALSE(landscape->TestSegmentPart(down.start, {750.0f, -50.0f, 450.0f}, untouched));
    EXPECT_EQ(landscape->GetHeightAt(150.0f, -450.0f), -1000.0f);
    EXPECT_EQ(landscape->GetWorldHeightAt(150.0f, -450.0f), -1000.0f);
    const float point[2] = {150.0f, -450.0f};
    EXPECT_EQ(landscape->GetCombinedHeightAt(point), -1.0f);
    cVector3 normal{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(landscape->GetNormalAt(normal, 150.0f, -450.0f), cVector3{});
    EXPECT_EQ(landscape->GetGridSpacing(), 0.0f);
}

TEST_F(LandscapeTest, GroundQueriesForwardToTheTerrain) {
    WriteModel("bay");
    MLandscape* landscape = Place(Properties("bay"), {40.0f, 0.0f, 0.0f});
    EXPECT_EQ(landscape->GetGridSpacing(), 9.375f);
    float at[2];
    // Sample (64, 32) is node (2, 1)'s corner, moved with the terrain's group.
    landscape->GridToWorld(at, 64, 32);
    EXPECT_EQ(at[0], 640.0f);
    EXPECT_EQ(at[1], 300.0f);
    // The world height takes the terrain group's position off first.
    EXPECT_EQ(landscape->GetHeightAt(610.0f, 310.0f), 20.0f);
    EXPECT_EQ(landscape->GetWorldHeightAt(610.0f, 310.0f), cTerrain::kNoGround);
    EXPECT_EQ(landscape->GetWorldHeightAt(650.0f, 310.0f), 20.0f);
    const float point[2] = {650.0f, 310.0f};
    EXPECT_EQ(landscape->GetCombinedHeightAt(point), 20.0f);
    cVector3 normal;
    EXPECT_EQ(landscape->GetNormalAt(normal, 850.0f, 500.0f), cVector3(0.0f, 1.0f, 0.0f));
}

TEST_F(LandscapeTest, ReflectionFollowsTheLandscapeAndOtherSourcesReadNoProperties) {
    WriteModel("bay");
    MLandscape* landscape = Place(Properties("bay"));
    cMatrix4 moved;
    moved.SetTranslation({3.0f, 0.0f, 4.0f});
    landscape->SetLocalMatrix(moved);
    landscape->UpdateFrame(0.05f);
    EXPECT_EQ(landscape->ReflectionNode()->GetLocalMatrix().Translation(), cVector3(3.0f, 0.0f, 4.0f));

    // A landscape made over the network reads nothing: no map name and no patch.
    auto* remote = new MLandscape;
    remote->SetPropertySource(SEntityPropertySource::ForNetwork(true));
    remote->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitOne(remote, false);
    EXPECT_STREQ(remote->TerrainName().CStr(), "");
    EXPECT_EQ(remote->shallowWaterHandle, 0);
    EXPECT_EQ(remote->GetHeightAt(100.0f, -400.0f), cTerrain::kNoGround);
    EXPECT_FALSE(remote->IsTerrainFromModel());
}

TEST_F(LandscapeTest, DeletionWithOrWithoutMarkLeavesNothingBehind) {
    WriteModel("bay");
    TerrainGridLayer* layer = GetTerrainGrid()->GetLayer(1);
    layer->halfExtent = 5.0f;
    layer->cells[7] = 3;
    MLandscape* marked = Place(Properties("bay"));
    const cVector3 above{750.0f, 50.0f, 450.0f}, below{750.0f, -50.0f, 450.0f};
    HitRecord hit;
    EXPECT_TRUE(GetSpatialGrid()->QuerySegment(above, below, nullptr, hit));
    marked->MarkForDeletion();
    EXPECT_FALSE(marked->GridItem().InGrid());
    EXPECT_EQ(marked->GridItem().GetShapeCount(), 0);
    EXPECT_FALSE(GetSpatialGrid()->QuerySegment(above, below, nullptr, hit));
    EXPECT_EQ(layer->halfExtent, 12000.0f);
    EXPECT_EQ(layer->cells[7], 0);

    // The world deletes the rest of its landscapes without marking them.
    auto properties = Properties("bay");
    auto block = std::make_unique<CPropTree>();
    block->SetString("Texture", "lagoon");
    block->SetInt("Size", 100);
    properties->SetTree("ShallowWater", std::move(block));
    Place(std::move(properties));
    Place(Properties("bay"));
    EXPECT_EQ(game.world.waterEnvironment->ReflectedNodes().size(), 3u);
    EXPECT_EQ(game.world.waterEnvironment->ShallowWaterPatchCount(), 1);
    EXPECT_TRUE(GetSpatialGrid()->QuerySegment(above, below, nullptr, hit));
    game.world.worldObjects.reset();
    // The grid no longer knows them: its cells and its large entries are empty.
    EXPECT_FALSE(GetSpatialGrid()->QuerySegment(above, below, nullptr, hit));
    EXPECT_EQ(GetSpatialGrid()->LargeEntryCount(), 0);
    Flush();
    EXPECT_EQ(StaticBodies(), 0u);
    EXPECT_TRUE(game.world.waterEnvironment->ReflectedNodes().empty());
    EXPECT_EQ(game.world.waterEnvironment->ShallowWaterPatchCount(), 0);
}

TEST_F(LandscapeTest, HullPartsBecomeStaticBodiesAtTheirCentres) {
    // A cube of 2 m round (5, 1, -3) and a part left without a hull.
    auto hullPart = [](const cVector3& centre, float height) {
        auto* part = new MConvexObject;
        std::vector<Dyn::Vec3> points;
        for (int32_t corner = 0; corner < 8; ++corner)
            points.push_back({corner & 1 ? 1.0f : -1.0f, corner & 2 ? height : -height, corner & 4 ? 1.0f : -1.0f});
        if (height > 0.0f) part->hull.Rebuild(static_cast<int32_t>(points.size()), points.data());
        part->centre = centre;
        return part;
    };
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(new cSceneGeometryInstance);
    for (MConvexObject* part : {hullPart({5.0f, 1.0f, -3.0f}, 1.0f), hullPart({9.0f, 0.0f, 0.0f}, 0.0f)}) {
        instance->AddObject(part, nullptr);
        part->Release();
    }
    MLandscape landscape;
    cMatrix4 world;
    world.SetTranslation({100.0f, 2.0f, 200.0f});
    std::vector<Dyn::Body*> bodies;
    MLandscape::MakeHullBodies(*game.world.physicsScene, *instance, world, &landscape, bodies);
    ASSERT_EQ(bodies.size(), 1u);
    const Dyn::Body* body = bodies[0];
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->GetUserData(), &landscape);
    EXPECT_EQ(body->GetPosition().x, 105.0f);
    EXPECT_EQ(body->GetPosition().y, 3.0f);
    EXPECT_EQ(body->GetPosition().z, 197.0f);
    const Dyn::Shape* shape = body->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetKind(), Dyn::kShapeConvexMesh);
    EXPECT_EQ(shape->GetGroupBits(), 1u);
    EXPECT_EQ(shape->GetMaskBits(), 0u);
    EXPECT_EQ(shape->GetFriction(), 0.0f);
    game.world.physicsScene->RemoveBody(bodies[0]);
    Flush();
}

namespace {

// A definition whose shaders declare every constant name.
class cAnyConstantDefinition : public cShaderDefinition {
public:
    using cShaderDefinition::cShaderDefinition;
    cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                 const cString& name, const float* data, int32_t count,
                                                 bool isMatrix) override {
        if (!binding) binding = material->AddConstantBinding();
        if (!binding) return nullptr;
        binding->name = name;
        binding->data = data;
        binding->count = count;
        binding->isMatrix = isMatrix;
        return binding;
    }
};

c3dObject* Drawable(const char* name, std::initializer_list<const char*> shaders, c3dNode* parent) {
    return ShaderSubsetDrawable<cAnyConstantDefinition>(name, shaders, parent);
}

// The floats the material reads for the constant at the next draw.
std::vector<float> Constant(c3dObject* object, int32_t subset, const char* name) {
    const cMaterialConstantBinding* binding =
        object->GetMesh()->GetSubset(subset)->GetMaterial()->FindConstantBinding(cString(name));
    return binding ? std::vector<float>(binding->data, binding->data + binding->count) : std::vector<float>{};
}

} // namespace

TEST(LandscapePasses, WaveDampPartsHideByTheirShaderFileName) {
    c3dObject* root = Drawable("root", {"shaders/terrain.fx"}, nullptr);
    auto* plain = new c3dNode(cString("plain"));
    plain->SetParent(root);
    c3dObject* damp = Drawable("damp", {"shaders/terrain.fx", "fx/oceanwavedamp_soft.fx"}, plain);
    c3dObject* inFolder = Drawable("folder", {"oceanwavedamp/terrain.fx"}, plain);
    c3dObject* bare = Drawable("bare", {"my_oceanwavedamp"}, damp);
    c3dObject* upper = Drawable("upper", {"fx/OceanWaveDamp.fx"}, root);
    MLandscape::HideOceanWaveDampParts(root);
    EXPECT_EQ(root->GetDissolve(), 1.0f);
    EXPECT_EQ(plain->GetDissolve(), 1.0f);
    EXPECT_EQ(damp->GetDissolve(), 0.0f);
    // Only the file name counts, with its case; a hidden parent leaves its children as they were.
    EXPECT_EQ(inFolder->GetDissolve(), 1.0f);
    EXPECT_EQ(upper->GetDissolve(), 1.0f);
    EXPECT_EQ(bare->GetDissolve(), 0.0f);
    root->Detach();
}

TEST(LandscapePasses, TerrainShaderConstantsReachEveryMaterialOfTheTree) {
    TerrainShaderConstants& c = GetTerrainShaderConstants();
    c.SetDefaults();
    c.shadowShotSize = 800.0f;
    c.shadowShotOffsetX = 12.0f;
    c.shadowShotOffsetZ = -4.0f;
    *c.Single("d_Shore_Height") = 2.5f;
    *c.Single("x_Height_Noise_Scaler") = 9.0f;
    c.underwaterColours[1] = {0.1f, 0.2f, 0.3f, 1.0f};
    c3dObject* root = Drawable("root", {"a", "b"}, nullptr);
    auto* plain = new c3dNode(cString("plain"));
    plain->SetParent(root);
    c3dObject* deep = Drawable("deep", {"c"}, plain);
    MLandscape::ApplyTerrainShaderConstants(root);
    for (auto [object, subset] : {std::pair{root, 0}, std::pair{root, 1}, std::pair{deep, 0}}) {
        EXPECT_EQ(Constant(object, subset, "cStaticShot_Size_OffsetX_OffsetY"), (std::vector<float>{800, 12, -4}));
        EXPECT_EQ(Constant(object, subset, "cBasic___ShoreH_DirtH_SimpleDist_SimpleFog"),
                  (std::vector<float>{2.5f, *c.Single("d_Dirt_Height"), 150000.0f, 0.8f}));
        EXPECT_EQ(Constant(object, subset, "cHnoise___Div_Max"),
                  (std::vector<float>{*c.Single("x_Height_Noise_Divisor"), 9.0f}));
        EXPECT_EQ(Constant(object, subset, "cSnoise___Div_Max_UV").size(), 3u);
        EXPECT_EQ(Constant(object, subset, "cGround___slope_UV_maskUV").size(), 3u);
        EXPECT_EQ(Constant(object, subset, "cUW___slope_UV").size(), 2u);
        EXPECT_EQ(Constant(object, subset, "cUWColor1"), (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}));
    }
    c.SetDefaults();
    root->Detach();
}
