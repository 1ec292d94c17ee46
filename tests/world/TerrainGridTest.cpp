#include "world/TerrainGrid.h"

#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A ".nav" file laid out by hand: little-endian numbers, strings with a 32-bit length.
class NavBytes {
public:
    NavBytes& Int(int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
        return *this;
    }
    NavBytes& Float(float v) {
        int32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return Int(bits);
    }
    NavBytes& Text(const std::string& s) {
        Int(static_cast<int32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NavBytes& Layer(float halfExtent, int32_t n, float cellSize, float heightStep, float slope,
                    const std::vector<uint8_t>& cells) {
        Text("TerrainGridLayer").Float(halfExtent).Int(n).Float(cellSize).Float(heightStep).Float(slope);
        bytes.insert(bytes.end(), cells.begin(), cells.end());
        return *this;
    }

    std::vector<uint8_t> bytes;
};

// The 3 x 3 layer of the interpolation cases: cell (i, j) is byte i + 3 j.
const std::vector<uint8_t> kCells3{5, 10, 0, 20, 40, 0, 0, 0, 0};

TEST(TerrainGridTest, DefaultLayersAndTheirChoice) {
    TerrainGrid grid;
    ASSERT_EQ(grid.GetLayerCount(), 3);
    EXPECT_EQ(grid.FindLayer(1.5f, true), grid.GetLayer(2));
    EXPECT_EQ(grid.FindLayer(0.3f, false), grid.GetLayer(0));
    EXPECT_EQ(grid.FindLayer(0.5f, false), grid.GetLayer(1));
    EXPECT_EQ(grid.FindLayer(0.1f, false), grid.GetLayer(0));
    EXPECT_NEAR(grid.GetLayer(2)->slope, 2.7474774f, 1e-5f);

    // (0, 0) is cell (5, 5) of the default 10 x 10 grid.
    TerrainGridLayer* layer = grid.GetLayer(0);
    layer->cells[5 + 10 * 5] = 7;
    EXPECT_FLOAT_EQ(layer->HeightAt(0.0f, 0.0f), 14.0f);
    EXPECT_FLOAT_EQ(layer->HeightAt(1200.0f, 0.0f), 7.0f);
    grid.ResetLayers();
    EXPECT_FLOAT_EQ(layer->HeightAt(0.0f, 0.0f), 0.0f);
    EXPECT_NEAR(layer->slope, 0.17632698f, 1e-6f);
}

TEST(TerrainGridTest, HeightsInterpolateAndClampAtTheBorder) {
    TerrainGridLayer layer;
    layer.halfExtent = 100.0f;
    layer.n = 3;
    layer.cellSize = 100.0f;
    layer.heightStep = 1.0f;
    layer.cells = kCells3;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, z, height;
    };
    const Case cases[] = {
        // cx 0.75, cz 0.25 between cells (0..1, 0..1).
        {-25.0f, -75.0f, 15.3125f},
        // cz 1.5 is clamped to n - 2 = 1: row 1 only.
        {-50.0f, 50.0f, 30.0f},
        {1e30f, 1e30f, 40.0f},
        {-1e30f, -1e30f, 5.0f},
        {nan, nan, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(layer.HeightAt(c.x, c.z), c.height) << c.x << " " << c.z;

    // n = 2: every point reads cell (0, 0).
    layer.n = 2;
    layer.cells = {9, 20, 30, 40};
    float cx = -1.0f, cz = -1.0f;
    layer.WorldToCell(5000.0f, -5000.0f, cx, cz);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cz, 0.0f);
    EXPECT_FLOAT_EQ(layer.HeightAt(5000.0f, -5000.0f), 9.0f);
    EXPECT_FLOAT_EQ(layer.CellHeight(7, -3), 20.0f);
}

TEST(TerrainGridTest, LoadReplacesTheLayers) {
    TerrainGrid grid;
    NavBytes file;
    file.Text("TerrainGrid").Int(2);
    file.Layer(100.0f, 3, 100.0f, 3.0f, 0.5f, kCells3);
    file.Layer(50.0f, 2, 100.0f, 1.0f, 2.0f, {1, 2, 3, 4});
    cDebugLogCapture log;
    ASSERT_TRUE(grid.LoadFromMemory(file.bytes.data(), file.bytes.size(), "scenes/x.nav"));
    EXPECT_TRUE(log.Has("TerrainGrid::Load scenes/x.nav: 2 layers"));
    ASSERT_EQ(grid.GetLayerCount(), 2);
    EXPECT_FLOAT_EQ(grid.GetLayer(0)->HeightAt(-25.0f, -75.0f), 3.0f * 15.3125f);
    EXPECT_FLOAT_EQ(grid.GetLayer(1)->slope, 2.0f);
    // The first layer's highest cell, 40 steps of 3.
    EXPECT_FLOAT_EQ(grid.GetMaxHeight(), 120.0f);
    EXPECT_EQ(grid.FindLayer(1.0f, false), grid.GetLayer(0));
}

TEST(TerrainGridTest, HostileFilesAreRefusedAndTheLayersKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto header = [](int32_t count) { return NavBytes().Text("TerrainGrid").Int(count); };
    std::vector<Case> cases;
    cases.push_back({"no layers", header(0).bytes});
    cases.push_back({"17 layers", header(17).bytes});
    cases.push_back({"n 0", header(1).Layer(100, 0, 100, 1, 1, {}).bytes});
    cases.push_back({"n 1", header(1).Layer(100, 1, 100, 1, 1, {7}).bytes});
    cases.push_back({"n 65536", header(1).Layer(100, 65536, 100, 1, 1, {1, 2, 3}).bytes});
    cases.push_back({"NaN cell size", header(1).Layer(100, 2, nan, 1, 1, {1, 2, 3, 4}).bytes});
    cases.push_back({"zero height step", header(1).Layer(100, 2, 100, 0, 1, {1, 2, 3, 4}).bytes});
    // 255 steps of 2e37 pass the float range: heights of infinity, and NaN where two meet.
    cases.push_back({"height step 2e37", header(1).Layer(100, 2, 100, 2e37f, 1, {160, 167, 174, 181}).bytes});
    cases.push_back({"negative extent", header(1).Layer(-100, 2, 100, 1, 1, {1, 2, 3, 4}).bytes});
    cases.push_back({"truncated cells", header(1).Layer(100, 3, 100, 1, 1, {1, 2, 3, 4}).bytes});
    cases.push_back({"negative name length", NavBytes().Int(-5).Int(1).bytes});
    cases.push_back({"name past the end", NavBytes().Int(1000).Text("TerrainGrid").bytes});
    cases.push_back({"wrong name", NavBytes().Text("TerrainGrip").Int(1).Layer(100, 2, 100, 1, 1, {1, 2, 3, 4}).bytes});
    cases.push_back({"wrong layer name", header(1).Text("Layer").Float(100).bytes});
    cases.push_back({"empty", {}});
    // A second layer that breaks keeps the whole old set, not the first new layer.
    cases.push_back({"second layer broken", header(2).Layer(100, 2, 100, 1, 1, {1, 2, 3, 4}).Int(-1).bytes});

    TerrainGrid grid;
    TerrainGridLayer* first = grid.GetLayer(0);
    for (const Case& c : cases) {
        cDebugLogCapture log;
        EXPECT_FALSE(grid.LoadFromMemory(c.bytes.data(), c.bytes.size(), "bad.nav")) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].rfind("TerrainGrid::Load bad.nav: ", 0), 0u) << c.name;
        EXPECT_EQ(grid.GetLayerCount(), 3) << c.name;
        EXPECT_EQ(grid.GetLayer(0), first) << c.name;
    }
    // A step whose 255 cells still fit the float range is a grid like any other.
    const NavBytes tall = header(1).Layer(100, 2, 100, 1e36f, 1, {255, 255, 255, 255});
    ASSERT_TRUE(grid.LoadFromMemory(tall.bytes.data(), tall.bytes.size(), "tall.nav"));
    EXPECT_FLOAT_EQ(grid.GetLayer(0)->HeightAt(0.0f, 0.0f), 255.0f * 1e36f);
}

} // namespace
