// The editing operations terrain tools build on.
#include "environment/terrain/Terrain.h"
#include "files/Image.h"
#include "platform/graphics/PixelFormat.h"
#include "support/ScriptFolder.h"
#include "support/TerrainFiles.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TerrainFiles;

TEST(TerrainEdit, NodesHeightsAndTheModifiedList) {
    cRefPtr<cTerrain> terrain = Grid(2, 2);
    EXPECT_EQ(terrain->SetHeightAt(12.0f, 1, 0, 3, 4), 0);
    EXPECT_EQ(terrain->SetHeightAt(14.0f, 1, 0, 5, 4), 0);
    EXPECT_EQ(terrain->SetHeightAt(1.0f, 0, 1, 0, 0), 1);
    EXPECT_EQ(terrain->ModifiedCount(), 2);
    EXPECT_TRUE(terrain->IsModified());
    EXPECT_EQ(terrain->SetHeightAt(1.0f, 2, 0, 0, 0), -1);
    EXPECT_EQ(terrain->SetHeightAt(1.0f, 0, 0, 33, 0), -1);
    cTerrainNode* node = terrain->GetNode(1, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetSecondGrid(), nullptr);
    // Ranges follow only when the pending list is flushed.
    EXPECT_EQ(node->MaxHeight(), 0.0f);
    terrain->FlushModified();
    EXPECT_EQ(node->MaxHeight(), 0.0f);
    terrain->MarkPending();
    terrain->FlushModified();
    EXPECT_EQ(node->MaxHeight(), 14.0f);
    EXPECT_EQ(terrain->ModifiedCount(), 0);
    EXPECT_EQ(terrain->GetSampleHeight(32 + 3, 4), 12.0f);
    EXPECT_EQ(terrain->CreateNodeAt(1, 0), node);

    terrain->RemoveNodeAt(0, 1);
    EXPECT_EQ(terrain->GetNode(0, 1), nullptr);
    terrain->RemoveNodeAt(7, 7);
}

TEST(TerrainEdit, GridSizeAndGrowth) {
    cRefPtr<cTerrain> terrain = Grid(2, 1);
    cTerrainNode* first = terrain->CreateNodeAt(0, 0);
    cTerrainNode* second = terrain->CreateNodeAt(1, 0);
    ASSERT_TRUE(terrain->GrowGrid(1, 0));
    EXPECT_EQ(terrain->GetWidth(), 3);
    EXPECT_EQ(terrain->GetNode(0, 0), nullptr);
    EXPECT_EQ(terrain->GetNode(1, 0), first);
    EXPECT_EQ(terrain->GetNode(2, 0), second);
    EXPECT_EQ(first->Column(), 1);
    EXPECT_EQ(first->Row(), 0);
    ASSERT_TRUE(terrain->SetGridSize(2, 3));
    EXPECT_EQ(terrain->GetNode(1, 0), first);
    EXPECT_EQ(terrain->GetNode(1, 2), nullptr);
    EXPECT_FALSE(terrain->SetGridSize(1025, 1));
    EXPECT_FALSE(terrain->GrowGrid(1024, 0));
    EXPECT_EQ(terrain->GetWidth(), 2);
}

TEST(TerrainEdit, ImagesInAndOut) {
    cScriptFolder folder;
    // 65 x 33 grey pixels: value x along x, rows stored top first in the image.
    cRefPtr<cImage> image = cImage::Create(65, 33, 1, D3DFMT_L8);
    for (uint32_t y = 0; y < 33; ++y)
        for (uint32_t x = 0; x < 65; ++x)
            image->GetData()[y * 65 + x] = static_cast<uint8_t>(x + (y == 0 ? 100 : 0));
    ASSERT_TRUE(SaveTga(cString("grey.tga"), image.Get()));

    struct sCase {
        const char* name;
        float lowValue, highValue;
        float sample10;  // height of sample (10, 5)
        float sampleTop; // sample (3, 32): the image's top row, raised by 100
    } cases[] = {
        {"values 0..64 to heights 0..640", 0.0f, 64.0f, 100.0f, 1030.0f},
        {"equal low and high values give the low height", 20.0f, 20.0f, 0.0f, 0.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cRefPtr<cTerrain> terrain = Grid(0, 0);
        ASSERT_TRUE(terrain->ImportGreyImage(cString("grey.tga"), cString(), cString("white.tga"), 0.0f, 640.0f,
                                             c.lowValue, c.highValue));
        EXPECT_EQ(terrain->GetWidth(), 2);
        EXPECT_EQ(terrain->GetHeightInNodes(), 1);
        ASSERT_NE(terrain->GetGroupNode(), nullptr);
        EXPECT_FLOAT_EQ(terrain->GetSampleHeight(10, 5), c.sample10);
        if (c.lowValue != c.highValue) {
            EXPECT_FLOAT_EQ(terrain->GetSampleHeight(3, 32), 640.0f);
        }
    }

    // Heights between -5 and 100: 0 and below are black, 100 white.
    cRefPtr<cTerrain> terrain = Grid(1, 1);
    SetNode(*terrain, 0, 0, [](int32_t i, int32_t) { return i == 0 ? -5.0f : (i == 1 ? 100.0f : 50.0f); });
    ASSERT_TRUE(terrain->ExportImage(cString("out.tga")));
    cRefPtr<cImage> out = ReadTga(cString("out.tga"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetWidth(), 33u);
    EXPECT_EQ(out->GetData()[0], 0);
    EXPECT_EQ(out->GetData()[1], 255);
    EXPECT_EQ(out->GetData()[2], 127);
    // A flat terrain has no span: everything black, nothing divided by 0.
    cRefPtr<cTerrain> flat = Grid(1, 1);
    SetNode(*flat, 0, 0, [](int32_t, int32_t) { return 7.0f; });
    ASSERT_TRUE(flat->ExportImage(cString("flat.tga")));
    cRefPtr<cImage> black = ReadTga(cString("flat.tga"));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->GetData()[5], 0);
}

TEST(TerrainEdit, TestTerrainIsFourByFourFlat) {
    cRefPtr<cTerrain> terrain = Grid(0, 0);
    terrain->MakeTestTerrain();
    EXPECT_EQ(terrain->GetWidth(), 4);
    EXPECT_EQ(terrain->GetHeightInNodes(), 4);
    EXPECT_EQ(terrain->GetHeight(1000.0f, 1100.0f), 0.0f);
    cVector3 hit;
    EXPECT_TRUE(terrain->IntersectSegment({10, 10, 10}, {1100, -10, 1000}, hit));
}

TEST(TerrainEdit, ImportFloatImageMakesNodesOnlyWhereLandIs) {
    // A 64 x 64 image (rows from the bottom) for a 2 x 2 grid: land (1000 above its height) in
    // blocks (0, 0) and (1, 0), sea elsewhere. Block (1, 1) holds no land, but its first row of
    // samples borders a land pixel of block (1, 0): a shore, so it gets a node; block (0, 1) none.
    cRefPtr<cImage> image = cImage::Create(64, 64, 1, D3DFMT_R32F);
    ASSERT_TRUE(image);
    float* values = reinterpret_cast<float*>(image->GetData());
    auto at = [&](int32_t x, int32_t z) -> float& { return values[static_cast<size_t>(63 - z) * 64 + x]; };
    for (int32_t z = 0; z < 64; ++z)
        for (int32_t x = 0; x < 64; ++x)
            at(x, z) = 0.0f;
    for (int32_t z = 4; z < 20; ++z)
        for (int32_t x = 4; x < 20; ++x)
            at(x, z) = 1000.0f + static_cast<float>(x);
    at(40, 63) = std::numeric_limits<float>::quiet_NaN();
    at(33, 10) = 1.0f;   // land in block (1, 0)
    at(50, 31) = 3.0f;

    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("floats")));
    ASSERT_TRUE(terrain->ImportFloatImage(*image, 64, 64));
    EXPECT_EQ(terrain->GetWidth(), 2);
    EXPECT_EQ(terrain->GetHeightInNodes(), 2);
    ASSERT_NE(terrain->GetNode(0, 0), nullptr);
    ASSERT_NE(terrain->GetNode(1, 0), nullptr);
    EXPECT_EQ(terrain->GetNode(0, 1), nullptr);
    EXPECT_NE(terrain->GetNode(1, 1), nullptr);
    EXPECT_EQ(terrain->GetNode(0, 0)->GetGrid()->Kind(), cHeightGrid::kKindU16);
    // Sample (10, 10) reads pixel (10, 10): 1000 + 10 above its height, within the 16-bit step.
    EXPECT_NEAR(terrain->GetSampleHeight(10, 10), 10.0f, 0.02f);

    cRefPtr<cImage> words = cImage::Create(4, 4, 1, D3DFMT_L8);
    EXPECT_FALSE(terrain->ImportFloatImage(*words, 64, 64));
    EXPECT_FALSE(terrain->ImportFloatImage(*image, 0, 64));
}
