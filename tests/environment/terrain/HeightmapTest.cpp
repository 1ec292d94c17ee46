// The heightmap file: its reader (origins, encodings, holes, refusals) and the export that writes
// the same format.
#include "environment/terrain/Terrain.h"
#include "environment/terrain/TerrainNodeFactory.h"
#include "scene/3dObject.h"
#include "scene/Scene.h"
#include "support/ScriptFolder.h"
#include "support/TerrainFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TerrainFiles;

namespace {

// Plain text: a string object made before main would take the memory manager's first blocks.
constexpr const char* kPath = "terrain/isle_heightmap.tdt";

class HeightmapTest : public ::testing::Test {
protected:
    // A fresh terrain that read bytes as its heightmap.
    cRefPtr<cTerrain> LoadBytes(const std::string& bytes, bool* loaded = nullptr) {
        folder.Write(kPath, bytes);
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(nullptr, cString("isle")));
        const bool ok =
            terrain->Load(cString(kPath), cString("NULL"), cString("terrain/isle_colormap.dds"), 0, 0, 0, 255.0f);
        if (loaded) *loaded = ok;
        return terrain;
    }
    cScriptFolder folder;
};

} // namespace

TEST_F(HeightmapTest, EncodingsHolesAndGridShape) {
    const std::string nodes =
        Node(0, 0, F32(Ramp)) +
        Node(1, 0, Words("U16", -10.0f, 8.0f, [](int32_t i, int32_t) { return i == 3 ? 65535u : 80u; })) +
        Node(2, 4, Words("U8", 5.0f, 0.5f, [](int32_t i, int32_t j) { return i == j ? 255u : 10u; }));
    bool loaded = false;
    cRefPtr<cTerrain> terrain = LoadBytes(Root(3, 5, nodes), &loaded);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(terrain->GetColourTextureName().CStr(), "terrain/isle_colormap.dds");
    EXPECT_EQ(terrain->GetWidth(), 3);
    EXPECT_EQ(terrain->GetHeightInNodes(), 5);
    EXPECT_EQ(terrain->GetSampleCountX(), 97);
    EXPECT_EQ(terrain->GetSampleCountZ(), 161);
    // Loaded without a model, the grid starts at the group's origin.
    EXPECT_EQ(terrain->OriginX(), 0.0f);
    EXPECT_EQ(terrain->OriginZ(), 0.0f);

    struct sCase {
        int32_t i, j;
        float height;
    } cases[] = {
        {5, 7, 705.0f},           // floats
        {32 + 4, 2, 0.0f},        // U16: -10 + 80 / 8
        {32 + 3, 2, -1000.0f},    // U16 hole
        {64 + 1, 128 + 0, 25.0f}, // U8: 5 + 10 / 0.5
        {64 + 6, 128 + 6, -1000.0f},
        {96, 160, -1000.0f}, // the last sample: its diagonal is a U8 hole
        {97, 0, -1000.0f},   // past the last column
        {40, 40, -1000.0f},  // absent node
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << ", " << c.j);
        EXPECT_FLOAT_EQ(terrain->GetSampleHeight(c.i, c.j), c.height);
    }
    // Node (0, 0)'s sample 32 is the edge it shares with node (1, 0): the next node reads its own.
    EXPECT_EQ(terrain->GetSampleHeight(32, 0), 0.0f);
    // A node holding a hole reports -1000 as its minimum.
    EXPECT_EQ(terrain->GetNode(1, 0)->MinHeight(), -1000.0f);
    EXPECT_EQ(terrain->GetNode(0, 0)->MaxHeight(), 32.0f + 3200.0f);
    EXPECT_EQ(terrain->MaxHeight(), 3232.0f);
    // Width 3 and height 5 make a quadtree of depth 3 and 2,400 units a side.
    EXPECT_EQ(terrain->QuadTree().Depth(), 3);
    EXPECT_EQ(terrain->QuadTree().Maximum().x, 2400.0f);
    EXPECT_EQ(terrain->QuadTree().Minimum().y, -1000.0f);
    // Layers stay zero for loaded terrains.
    EXPECT_EQ(terrain->GetLayerAtSample(5, 7), 0.0f);
}

TEST_F(HeightmapTest, ChunksTheReaderSkipsOrReplaces) {
    struct sCase {
        const char* name;
        std::string bytes;
        float height;  // of sample (1, 1)
        float originX; // with a measured model
    } cases[] = {
        {"other root name: origin 0", Root(1, 1, Node(0, 0, F32(Ramp)), "TRNV1"), 101.0f, 0.0f},
        {"two sample chunks keep the last",
         Root(1, 1, Node(0, 0, F32(Ramp) + F32([](int32_t, int32_t) { return 7.0f; }))), 7.0f, -5400.0f},
        {"a later node replaces",
         Root(1, 1, Node(0, 0, F32(Ramp)) + Node(0, 0, F32([](int32_t, int32_t) { return 9.0f; }))), 9.0f, -5400.0f},
        {"unknown chunks skipped at both levels",
         Root(1, 1, Chunk("INFO", "abc") + Node(0, 0, Chunk("XTRA", "12345") + F32(Ramp))), 101.0f, -5400.0f},
        {"a node outside the grid is skipped",
         Root(1, 1, Node(0, 0, F32(Ramp)) + Node(1, 0, F32(Ramp)) + Node(0, 7, F32(Ramp))), 101.0f, -5400.0f},
        {"a zero scale refuses the node",
         Root(1, 1, Node(0, 0, Words("U16", 0.0f, 0.0f, [](int32_t, int32_t) { return 1u; }))), -1000.0f, -5400.0f},
        {"an infinite scale refuses the node",
         Root(1, 1,
              Node(0, 0,
                   Words("U8", 0.0f, std::numeric_limits<float>::infinity(), [](int32_t, int32_t) { return 1u; }))),
         -1000.0f, -5400.0f},
        {"a NaN scale refuses the node",
         Root(1, 1, Node(0, 0, Words("U16", 0.0f, std::nanf(""), [](int32_t, int32_t) { return 1u; }))), -1000.0f,
         -5400.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("terrain/isle_heightmap.tdt", c.bytes);
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(nullptr, cString("isle")));
        // A model whose objects span x from -5000 to 7000; the terrain's group holds it.
        auto* model = new c3dObject(cString("island"));
        model->SetBoundingBox({{-5000.0f, 0.0f, -100.0f}, {7000.0f, 50.0f, 200.0f}});
        terrain->SetUpFromModel(cString("isle"), nullptr, model, 0, 0, cMatrix4{});
        EXPECT_STREQ(terrain->GetGroupNode()->GetName().CStr(), "Terrain Visibility Group");
        EXPECT_EQ(terrain->GetGroupNode()->GetFirstChild(), model);
        EXPECT_EQ(terrain->OriginX(), c.originX);
        EXPECT_EQ(terrain->GetWidth(), 1);
        EXPECT_FLOAT_EQ(terrain->GetSampleHeight(1, 1), c.height);
    }
}

TEST_F(HeightmapTest, HostileFilesFailCleanly) {
    struct sCase {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"empty", "", false},
        {"header only", Chunk("TRNV2", "").substr(0, 6), false},
        {"grid too wide", Root(1025, 1, ""), false},
        {"grid too large both ways", Root(0xFFFFFFFFu, 0xFFFFFFFFu, ""), false},
        {"largest grid allowed, no nodes", Root(1024, 1024, ""), true},
        {"truncated samples", Root(1, 1, Node(0, 0, Chunk("F32", std::string(100, '\x01')))), true},
        {"body size beyond the file", Root(1, 1, "").substr(0, 10) + std::string("\xff\xff\xff\x7f", 4), false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool loaded = !c.loads;
        cRefPtr<cTerrain> terrain = LoadBytes(c.bytes, &loaded);
        EXPECT_EQ(loaded, c.loads);
        if (!c.loads) {
            EXPECT_EQ(terrain->GetWidth(), 0);
        }
        EXPECT_EQ(terrain->GetHeight(10.0f, 10.0f), c.name == std::string("truncated samples") ? 0.0f : -1000.0f);
    }
    cRefPtr<cTerrain> missing;
    missing.Attach(new cTerrain(nullptr, cString("none")));
    EXPECT_FALSE(missing->Load(cString("terrain/none_heightmap.tdt"), cString(), cString(), 0, 0, 0, 0));
}

TEST_F(HeightmapTest, ExportThenLoadReproducesEveryNode) {
    const std::string nodes =
        Node(0, 0, F32(Ramp)) +
        Node(2, 1, Words("U16", -10.0f, 8.0f, [](int32_t i, int32_t j) { return i == j ? 65535u : i * 7u + j; })) +
        Node(1, 1, Words("U8", 5.0f, 0.5f, [](int32_t i, int32_t j) { return (i * 31u + j) % 256u; }));
    cRefPtr<cTerrain> first = LoadBytes(Root(3, 2, nodes));
    ASSERT_TRUE(first->Export(cString("terrain/copy_heightmap.tdt")));
    cRefPtr<cTerrain> second;
    second.Attach(new cTerrain(nullptr, cString("copy")));
    ASSERT_TRUE(second->Load(cString("terrain/copy_heightmap.tdt"), cString(), cString(), 0, 0, 0, 0));
    ASSERT_EQ(second->GetWidth(), 3);
    ASSERT_EQ(second->GetHeightInNodes(), 2);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << column << ", " << row);
            const cTerrainNode* a = first->GetNode(column, row);
            const cTerrainNode* b = second->GetNode(column, row);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a) continue;
            ASSERT_EQ(a->GetGrid()->Kind(), b->GetGrid()->Kind());
            if (a->GetGrid()->Kind() == cHeightGrid::kKindU16) {
                const auto* wa = static_cast<const cHeightGridU16*>(a->GetGrid());
                const auto* wb = static_cast<const cHeightGridU16*>(b->GetGrid());
                EXPECT_EQ(wa->Base(), wb->Base());
                EXPECT_EQ(wa->Scale(), wb->Scale());
            }
            for (int32_t j = 0; j < 33; ++j)
                for (int32_t i = 0; i < 33; ++i) {
                    float ha, hb;
                    a->GetGrid()->Get(ha, i, j);
                    b->GetGrid()->Get(hb, i, j);
                    ASSERT_EQ(ha, hb) << i << ", " << j;
                }
        }
}

TEST(HeightGrid, QuantisedEncodingTruncatesAndKeepsHoles) {
    cRefPtr<cHeightGridU16> grid;
    grid.Attach(new cHeightGridU16(33, 33));
    ASSERT_TRUE(grid->SetBaseScale(-10.0f, 8.0f));
    EXPECT_FALSE(grid->SetBaseScale(0.0f, 0.0f));
    struct sCase {
        float height;
        uint16_t word;
    } cases[] = {{-10.0f, 0}, {0.0f, 80}, {0.1f, 80}, {-1000.0f, 65535}, {-5000.0f, 65535}, {1e9f, 65534}, {-20.0f, 0}};
    for (const sCase& c : cases) {
        grid->Set(c.height, 4, 5);
        EXPECT_EQ(grid->GetWord(4, 5), c.word) << c.height;
    }
    cRefPtr<cHeightGridF32> floats;
    floats.Attach(new cHeightGridF32(33, 33));
    floats->Fill(0.5f);
    uint8_t byte = 0;
    floats->GetUnit8(byte, 1, 1);
    EXPECT_EQ(byte, 127);
}

TEST(TerrainNodeFactory, MakesTheNodesOfLoadedTerrains) {
    cTerrainNodeFactory factory;
    EXPECT_EQ(cTerrainNodeFactory::Instance(), &factory);
    EXPECT_STREQ(factory.GetShaderName(), "Terrain.mshd");
    cRefPtr<cTerrain> terrain = Grid(2, 2);
    cTerrainNode* node = terrain->CreateNodeAt(1, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Owner(), terrain.Get());
    EXPECT_EQ(node->Column(), 1);
    EXPECT_EQ(node->Row(), 0);
}
