// The demo island: its heightmap in data/ is the generator's output, and ground queries on the
// terrain the landscape builds from model and heightmap answer the heights the model shows; the
// minimap's radar shot draws the island from the same heights.
#include "tools/island/IslandNav.h"
#include "tools/island/IslandShape.h"
#include "tools/island/IslandTerrain.h"
#include "tools/model/IslandMesh.h"
#include "tools/texture/TextureWriter.h"

#include "support/TestPaths.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/ModelResource.h"
#include "support/ModelFiles.h"
#include "world/TerrainGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The height of the mesh's triangle over (x, z): cells of the lattice split from corner (i + 1, j)
// to corner (i, j + 1), as the mesh's indices run.
float MeshHeight(const sShapeBuilder& mesh, float x, float z) {
    using namespace island;
    const int32_t row = kCells + 1;
    const float u = (x + kHalfExtent) / kSpacing, v = (z + kHalfExtent) / kSpacing;
    const int32_t i = std::min(static_cast<int32_t>(u), kCells - 1), j = std::min(static_cast<int32_t>(v), kCells - 1);
    const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    auto y = [&](int32_t a, int32_t b) { return mesh.vertices[static_cast<size_t>((b * row + a) * 8 + 1)]; };
    const float h00 = y(i, j), h10 = y(i + 1, j), h01 = y(i, j + 1), h11 = y(i + 1, j + 1);
    if (fu + fv <= 1.0f) return h00 + (h10 - h00) * fu + (h01 - h00) * fv;
    return h11 + (h01 - h11) * (1.0f - fu) + (h10 - h11) * (1.0f - fv);
}

} // namespace

TEST(IslandTest, GroundQueriesAnswerTheModelsSurface) {
    cModelFolder files;
    const std::vector<uint8_t> model = BuildDemoIsland();
    files.folder.Write("models/terrain/demo_island.mmod", std::string(model.begin(), model.end()));
    std::filesystem::create_directories(files.folder.Path() + "terrain");
    ASSERT_TRUE(island::ExportHeightmap());
    // The data folder holds what the generator writes.
    const bool same = ReadFile(files.folder.Path() + island::kHeightmapName) ==
                      ReadFile(std::string(VARDECK_SOURCE_DIR) + "/data/" + island::kHeightmapName);
    EXPECT_TRUE(same) << "run mkisland data";

    // As the landscape does: the model under the terrain's group, then the heightmap.
    cRefPtr<cModelResource> resource;
    resource.Attach(GetResourceManager()->LoadResource("models/terrain/demo_island.mmod"));
    ASSERT_TRUE(resource);
    cRefPtr<cModelInstance> instance;
    instance.Attach(resource->Instantiate(0));
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    terrain->SetUpFromModel(cString("demo_island"), resource.Get(), instance->GetRoot(), 0, 0, cMatrix4{});
    // One whole node before the model's smallest x and z (-562.5).
    EXPECT_EQ(terrain->OriginX(), -900.0f);
    EXPECT_EQ(terrain->OriginZ(), -900.0f);
    ASSERT_EQ(terrain->GetWidth(), 5);

    sShapeBuilder mesh;
    IslandMesh(mesh);
    uint32_t state = 7;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // The queries blend a cell's four samples where the mesh splits it in two: they part by up to a
    // quarter of the cell's twist, which the bell keeps small and the headland's slanting crest and
    // the corners of the airfield's grading do not.
    const auto shapedByHand = [](float x, float z) {
        return island::HeadlandHeight(x, z) > -40.0f ||
               (x > island::kFieldMinX - 60.0f && x < island::kFieldMaxX + 60.0f &&
                z > island::kFieldMinZ - 60.0f && z < island::kFieldMaxZ + 60.0f);
    };
    float worst = 0.0f, worstShaped = 0.0f;
    for (int32_t n = 0; n < 2000; ++n) {
        const float x = (2.0f * next() - 1.0f) * island::kHalfExtent;
        const float z = (2.0f * next() - 1.0f) * island::kHalfExtent;
        float& bound = shapedByHand(x, z) ? worstShaped : worst;
        bound = std::max(bound, std::fabs(terrain->GetHeight(x, z) - MeshHeight(mesh, x, z)));
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(worstShaped, 0.4f);
    // The summit stands above the sea, the foot of the model under it.
    EXPECT_NEAR(terrain->GetHeight(0.0f, 0.0f), island::kPeak, 0.01f);
    EXPECT_LT(terrain->GetHeight(island::kHalfExtent - 1.0f, 0.0f), -20.0f);
    cVector3 hit;
    ASSERT_TRUE(terrain->IntersectSegment({100.0f, 200.0f, -50.0f}, {140.0f, -50.0f, -40.0f}, hit));
    EXPECT_NEAR(hit.y, MeshHeight(mesh, hit.x, hit.z), 0.05f);
}

// Heights worked from the bell, the headland's crest from (-190, -185) to (-270, -260) and the
// airfield's rectangle x -510..-90, z 60..190 graded to 11.8 over 40 m.
TEST(IslandTest, TheShapeHoldsTheHeadquartersHeadlandAndTheAirfieldsGradedGround) {
    const struct {
        float x, z, height;
        const char* where;
    } cases[] = {
        {0.0f, 0.0f, 50.0f, "the summit"},
        {-270.0f, -260.0f, 4.0f, "the headquarters on the crest's end (the bell alone: -11.95)"},
        {-230.0f, -222.5f, 4.0f, "half way along the crest (the bell: -4.06)"},
        {-270.0f, -286.0f, 0.0f, "26 m beyond the crest's end: the waterline"},
        {-300.0f, 150.0f, 11.8f, "the runway's middle (the bell: -3.67)"},
        {-90.0f, 190.0f, 11.8f, "the field's north-east corner"},
        {-80.0f, 150.0f, 13.92f, "a quarter way up the cutting: 0.844 of 11.8, the rest the bell's 25.35"},
        {-520.0f, 150.0f, 6.57f, "a quarter way down the embankment: 0.844 of 11.8 and of the bell's -21.66"},
        {-300.0f, 205.0f, 5.21f, "15 m north of the field: 0.684 of 11.8 and of the bell's -9.02"},
        {-560.0f, 150.0f, -22.86f, "beyond the embankment's foot: the bell"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(island::Height(c.x, c.z), c.height, 0.01f) << c.where;
}

// The scene places the headquarters at (-270, 4, -260) and the airfield's runway 400 x 60 m about
// (-300, 12, 150) along x: the generated ground is under the building's floor there and a flat
// 0.2 m under the runway's slab all over the strip, which the island model paves.
TEST(IslandTest, TheHeadquartersAndTheRunwayStandOnTheGeneratedGround) {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    island::BuildTerrain(*terrain);
    EXPECT_NEAR(terrain->GetHeight(-270.0f, -260.0f), 4.0f, 0.3f);
    for (const float x : {-270.0f + 12.0f, -270.0f - 12.0f})
        EXPECT_GT(terrain->GetHeight(x, -260.0f), 2.5f) << x << ": the building's end walls";
    for (float x = -500.0f; x <= -100.0f; x += 20.0f)
        for (const float z : {120.0f, 150.0f, 180.0f})
            EXPECT_NEAR(terrain->GetHeight(x, z), 11.8f, 0.01f) << x << " " << z;

    cModelFolder files;
    const std::vector<uint8_t> model = BuildDemoIsland();
    files.folder.Write("models/terrain/demo_island.mmod", std::string(model.begin(), model.end()));
    cRefPtr<cModelResource> resource;
    resource.Attach(GetResourceManager()->LoadResource("models/terrain/demo_island.mmod"));
    ASSERT_TRUE(resource);
    cRefPtr<cModelInstance> instance;
    instance.Attach(resource->Instantiate(0));
    auto* paving = ClassCast<c3dObject>(instance->GetRoot()->FindChild(cString("runway"), true));
    ASSERT_TRUE(paving && paving->HasMesh());
    cMesh* mesh = paving->GetMesh();
    mesh->ComputeBoundingBox();
    const cBoundingBox& box = mesh->GetBoundingBox();
    // The strip's ends, its top (the markings 3 cm over it) and its slab's foot under the ground.
    EXPECT_NEAR(box.min.x, -500.0f, 0.01f);
    EXPECT_NEAR(box.max.x, -100.0f, 0.01f);
    EXPECT_NEAR(box.max.y, 12.03f, 0.005f);
    EXPECT_LT(box.min.y, 11.8f);
    EXPECT_NEAR(box.min.z, 127.0f, 0.01f) << "the southern taxiway's edge";
    EXPECT_NEAR(box.max.z, 175.0f, 0.01f) << "the northern taxiway's edge";
}

TEST(IslandTest, TreesFileHoldsLandTreesStandingOnTheGround) {
    cModelFolder files;
    std::filesystem::create_directories(files.folder.Path() + "terrain");
    ASSERT_TRUE(island::ExportTrees());
    const std::string bytes = ReadFile(files.folder.Path() + island::kTreesName);
    EXPECT_TRUE(bytes == ReadFile(std::string(VARDECK_SOURCE_DIR) + "/data/" + island::kTreesName))
        << "run mkisland data";

    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto f32 = [&](size_t at) {
        float v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    ASSERT_GE(bytes.size(), 12u);
    const uint32_t count = u32(0);
    EXPECT_EQ(u32(4), 0u); // land trees
    const uint32_t nameLength = u32(8);
    ASSERT_LT(12u + nameLength, bytes.size());
    EXPECT_EQ(bytes.substr(12, nameLength), island::kTreeModel);
    const size_t first = 12u + nameLength;
    ASSERT_GT(count, 50u);
    ASSERT_LE(first + count * 32u + 4u, bytes.size());
    // The file ends with the closing count 0.
    EXPECT_EQ(u32(bytes.size() - 4), 0u);

    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    island::BuildTerrain(*terrain);
    for (uint32_t n = 0; n < count; ++n) {
        const size_t at = first + n * 32u;
        const float x = f32(at + 4), y = f32(at + 8), z = f32(at + 12), scale = f32(at + 16);
        EXPECT_FLOAT_EQ(y, terrain->GetHeight(x, z)) << n;
        EXPECT_TRUE(y > 6.0f && y < 35.0f) << n;
        EXPECT_TRUE(scale >= 0.8f && scale <= 1.4f) << n;
        // None grows through a building of the scenes: the airfield's two hangars with their
        // aprons (x -287 to -221, z 75 to 135) and the northern outpost's headquarters (x 217 to
        // 243, z 141 to 159).
        EXPECT_FALSE(x > -287.0f && x < -221.0f && z > 75.0f && z < 135.0f) << n << " in a hangar";
        EXPECT_FALSE(x > 217.0f && x < 243.0f && z > 141.0f && z < 159.0f) << n << " in the outpost";
        // The turn is a rotation: cosine and sine of one angle.
        EXPECT_NEAR(f32(at + 20) * f32(at + 20) + f32(at + 24) * f32(at + 24), 1.0f, 1e-5f) << n;
    }
}

TEST(IslandTest, TerrainGridOfTheDemoSceneIsTheBuildersAndClearsTheIsland) {
    const std::string bytes = island::NavFile();
    EXPECT_TRUE(bytes == ReadFile(std::string(VARDECK_SOURCE_DIR) + "/data/" + island::kNavName)) << "run mkisland data";

    TerrainGrid grid;
    ASSERT_TRUE(grid.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), island::kNavName));
    ASSERT_EQ(grid.GetLayerCount(), 3);
    const TerrainGridLayer* gentle = grid.GetLayer(0);
    const TerrainGridLayer* steep = grid.GetLayer(2);
    EXPECT_EQ(grid.FindLayer(1.5f, true), steep);
    // Over the summit every layer stands at about its height; far out at sea every layer is 0.
    for (int32_t l = 0; l < 3; ++l) {
        EXPECT_NEAR(grid.GetLayer(l)->HeightAt(0.0f, 0.0f), island::kPeak, island::kPeak * 0.25f) << l;
        EXPECT_EQ(grid.GetLayer(l)->HeightAt(1400.0f, -1400.0f), 0.0f) << l;
    }
    // A gentle climb must start higher than a steep one wherever the island lies ahead; at the
    // grid's points no layer lies below the ground (within the 10-unit sampling of the builder).
    for (float x = -600.0f; x <= 600.0f; x += 100.0f)
        for (float z = -600.0f; z <= 600.0f; z += 100.0f) {
            EXPECT_GE(gentle->HeightAt(x, z) + 0.01f, steep->HeightAt(x, z)) << x << " " << z;
            EXPECT_GE(steep->HeightAt(x, z) + 1.0f, island::Height(x, z)) << x << " " << z;
        }
    EXPECT_GT(gentle->HeightAt(200.0f, 0.0f), steep->HeightAt(200.0f, 0.0f));
}

TEST(IslandTest, TheRadarShotDrawsTheIslandFromItsHeightsOnTheSeasGridInsideThePlayfield) {
    // 512 pixels over the shot's 30 km: 58.59375 m each, the origin between columns 255 and 256;
    // pixel x's middle lies at -15000 + (x + 0.5) x 58.59375.
    const texturewriter::sPicture picture = texturewriter::MakePattern("islandradar", 512, 512);
    ASSERT_EQ(picture.pixels.size(), 512u * 512u);
    const auto at = [&](uint32_t x, uint32_t y) { return picture.pixels[static_cast<size_t>(y) * 512 + x]; };
    const auto red = [](uint32_t p) { return (p >> 16) & 0xFFu; };
    const auto green = [](uint32_t p) { return (p >> 8) & 0xFFu; };
    const auto blue = [](uint32_t p) { return p & 0xFFu; };
    // The island is longer along x: 264 m east of the middle it stands 11.7 m high (grass), 381 m
    // north of it the ground lies 16 m under the sea.
    EXPECT_GT(green(at(260, 256)), blue(at(260, 256))) << "land east";
    EXPECT_GT(blue(at(256, 249)), red(at(256, 249))) << "sea north";
    EXPECT_GT(green(at(256, 256)), blue(at(256, 256))) << "the summit";
    // A beach (0 to 1.5 m) rings the grass somewhere round the middle.
    int32_t beach = 0;
    for (uint32_t y = 240; y < 272; ++y)
        for (uint32_t x = 240; x < 272; ++x)
            beach += at(x, y) == 0xFFD2C286u ? 1 : 0;
    EXPECT_GT(beach, 0);
    // 5.5 km east and 3.3 km north, inside the playfield: the sea at its deepest; the 1 km line
    // x = 0 crosses column 255 only.
    EXPECT_EQ(at(350, 200), 0xFF173A58u);
    EXPECT_NE(at(255, 200), at(256, 200));
    EXPECT_EQ(at(256, 200), at(257, 200));
    // The playfield's edge at 6 km (column 358's middle lies 6 m beyond it), dark sea beyond.
    EXPECT_EQ(at(358, 256), 0xFF7FA6C0u);
    EXPECT_EQ(at(153, 256), 0xFF7FA6C0u) << "the west edge";
    EXPECT_EQ(at(450, 256), 0xFF0F2436u);
    EXPECT_EQ(at(0, 0), 0xFF0F2436u);
    EXPECT_NE(at(357, 256), 0xFF0F2436u) << "inside";
}
