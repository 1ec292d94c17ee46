// Height, normal and layer queries of the node grid, and the segment query through its quadtree.
#include "core/math/Matrix4.h"
#include "environment/terrain/Terrain.h"
#include "scene/3dNode.h"
#include "scene/Scene.h"
#include "support/TerrainFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace TerrainFiles;

namespace {

float Flat(int32_t, int32_t) {
    return 0.0f;
}

} // namespace

TEST(TerrainQuery, SamplesEdgesAndOutside) {
    cRefPtr<cTerrain> terrain = Grid(2, 1);
    SetNode(*terrain, 0, 0, Ramp);
    SetNode(*terrain, 1, 0, [](int32_t i, int32_t j) { return 1000.0f + Ramp(i, j); });
    struct sCase {
        int32_t i, j;
        float height;
    } cases[] = {
        {64, 3, 1000.0f + 32 + 300}, // sample 32 x width reads the last node's sample 32
        {65, 3, -1000.0f},           // one past it
        {32, 0, 1000.0f},            // a shared edge reads the next node
        {-1, 0, -1000.0f},
        {0, 33, -1000.0f},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(terrain->GetSampleHeight(c.i, c.j), c.height) << c.i << ", " << c.j;
    // Between samples 31 and 32 of the first node the next node's sample 0 takes part.
    EXPECT_FLOAT_EQ(terrain->GetHeight(31.5f * 9.375f, 0.0f), 0.5f * 31.0f + 0.5f * 1000.0f);
    EXPECT_FLOAT_EQ(terrain->GetHeight(2.5f * 9.375f, 1.5f * 9.375f), 2.5f + 150.0f);

    // Coordinates that are not numbers or lie far away have no ground.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& [x, z] :
         {std::pair{nan, 0.0f}, {0.0f, nan}, {inf, 0.0f}, {0.0f, -inf}, {1e30f, 0.0f}, {-1e12f, 5.0f}})
        EXPECT_EQ(terrain->GetHeight(x, z), -1000.0f) << x << ", " << z;
    cVector3 normal{1, 1, 1};
    terrain->GetNormal(normal, nan, 0.0f);
    EXPECT_TRUE(std::isfinite(normal.x));

    cRefPtr<cTerrain> empty = Grid(0, 0);
    EXPECT_EQ(empty->GetSampleCountX(), 0);
    EXPECT_EQ(empty->GetHeight(0.0f, 0.0f), -1000.0f);
}

TEST(TerrainQuery, GroupTranslationAndOrigin) {
    cRefPtr<cScene> scene;
    scene.Attach(new cScene("World"));
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(scene.Get(), cString("isle")));
    cMatrix4 moved;
    moved.SetTranslation({100.0f, 5.0f, 200.0f});
    terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0, 0, moved);
    terrain->SetGridSize(1, 1);
    terrain->SetOrigin(-300.0f, -600.0f);
    SetNode(*terrain, 0, 0, Ramp);
    ASSERT_NE(terrain->GetGroupNode(), nullptr);
    EXPECT_EQ(terrain->GetGroupNode()->GetScene(), scene.Get());
    // The first sample, lifted by the group's 5.
    EXPECT_EQ(terrain->GetHeight(100.0f - 300.0f, 200.0f - 600.0f), 5.0f);
    EXPECT_EQ(terrain->GetHeightLocal(-300.0f + 9.375f, -600.0f), 6.0f);
    int32_t i = 0, j = 0;
    terrain->WorldToSample(i, j, 100.0f - 300.0f + 20.0f, 200.0f - 600.0f + 10.0f);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
    float x = 0.0f, z = 0.0f;
    terrain->SampleToWorld(x, z, 2, 1);
    EXPECT_EQ(x, 100.0f - 300.0f + 18.75f);
    EXPECT_EQ(z, 200.0f - 600.0f + 9.375f);
    cBoundingBox box;
    terrain->GetBounds(box);
    EXPECT_EQ(box.min, cVector3(-200.0f, -1000.0f, -400.0f));
    // The maximum corner leaves the origin out.
    EXPECT_EQ(box.max, cVector3(400.0f, 32.0f + 3200.0f, 500.0f));

    // Normals: (-s dx, s^2, -s dz) normalised.
    cVector3 normal;
    terrain->GetNormal(normal, 100.0f - 300.0f + 1.0f, 200.0f - 600.0f + 1.0f);
    const float s = 9.375f, length = std::sqrt(s * s * 1.0f + s * s * s * s + s * s * 10000.0f);
    EXPECT_NEAR(normal.x, -s / length, 1e-6f);
    EXPECT_NEAR(normal.y, s * s / length, 1e-6f);
    EXPECT_NEAR(normal.z, -100.0f * s / length, 1e-6f);
}

// Two nodes of one plane rising 0.5 along x and 0.25 along z (grid-local), the group lifted by 5 and
// moved to (100, 200), the grid origin at (-300, -600), so that world (x, z) lies at grid-local
// (x + 200, z + 400); node 0's sample (5, 5) stands 8 above the plane. Heights and normals worked by
// hand from the plane: 0.5 x + 0.25 z + 5.
TEST(TerrainQuery, HeightsAtANodeBetweenNodesAndOnASlope) {
    cRefPtr<cScene> scene;
    scene.Attach(new cScene("World"));
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(scene.Get(), cString("isle")));
    cMatrix4 moved;
    moved.SetTranslation({100.0f, 5.0f, 200.0f});
    terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0, 0, moved);
    terrain->SetGridSize(2, 1);
    terrain->SetOrigin(-300.0f, -600.0f);
    for (int32_t column = 0; column < 2; ++column)
        SetNode(*terrain, column, 0, [column](int32_t i, int32_t j) {
            const float bump = column == 0 && i == 5 && j == 5 ? 8.0f : 0.0f;
            return 0.5f * 9.375f * static_cast<float>(32 * column + i) + 0.25f * 9.375f * static_cast<float>(j) + bump;
        });
    const struct {
        const char* what;
        float x, z, height;
    } heights[] = {
        {"on sample (10, 4)", -106.25f, -362.5f, 61.25f},
        {"across the nodes' shared edge, sample (31.5, 16)", 95.3125f, -250.0f, 190.15625f},
        {"inside a cell of node 1", 217.2f, -296.9f, 239.375f},
        // Sample (64, 16.5): the last column of samples, halfway between rows 16 and 17.
        {"on the grid's far x edge", 400.0f, -245.3125f, 343.671875f},
        // Sample (4.5, 5.25): the bump's corner weighs 0.5 x 0.75.
        {"beside the bump", -157.8125f, -350.78125f, 41.3984375f},
        // Two samples past the edges, where no sample of the cell is in the grid.
        {"west of the grid", -220.0f, -300.0f, -1000.0f},
        {"north of the grid", 0.0f, -80.0f, -1000.0f},
    };
    for (const auto& c : heights)
        EXPECT_NEAR(terrain->GetHeight(c.x, c.z), c.height, 1e-3f) << c.what;
    // Normals from the sample's differences to its +x and +z neighbours: on the plane
    // (-0.5, 1, -0.25) / 1.1456; at sample (4, 5), whose +x neighbour is the bump,
    // (-(4.6875 + 8), 9.375, -2.34375) / 15.9486.
    const struct {
        const char* what;
        float x, z;
        cVector3 normal;
    } normals[] = {
        {"on the plane", 217.2f, -296.9f, {-0.4364358f, 0.8728716f, -0.2182179f}},
        {"before the bump", 4.0f * 9.375f - 200.0f + 1.0f, 5.0f * 9.375f - 400.0f + 1.0f,
         {-0.7955266f, 0.5878275f, -0.1469569f}},
    };
    for (const auto& c : normals) {
        cVector3 normal;
        terrain->GetNormal(normal, c.x, c.z);
        EXPECT_NEAR(normal.x, c.normal.x, 1e-5f) << c.what;
        EXPECT_NEAR(normal.y, c.normal.y, 1e-5f) << c.what;
        EXPECT_NEAR(normal.z, c.normal.z, 1e-5f) << c.what;
    }
}

// A 16-bit node (words 2 i + j, base 0, scale 1) under a group lifted by 5: every sample of the
// cell is lifted. Sample (2.25, 3.5) lies on 2 a + b + 5 = 13.
TEST(TerrainQuery, QuantisedNodeUnderALiftedGroup) {
    cRefPtr<cScene> scene;
    scene.Attach(new cScene("World"));
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(scene.Get(), cString("isle")));
    cMatrix4 moved;
    moved.SetTranslation({10.0f, 5.0f, 20.0f});
    terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0, 0, moved);
    terrain->SetGridSize(1, 1);
    cRefPtr<cHeightGridU16> grid;
    grid.Attach(new cHeightGridU16(cTerrain::kNodeSamples, cTerrain::kNodeSamples));
    ASSERT_TRUE(grid->SetBaseScale(0.0f, 1.0f));
    for (int32_t j = 0; j < cTerrain::kNodeSamples; ++j)
        for (int32_t i = 0; i < cTerrain::kNodeSamples; ++i)
            grid->Set(static_cast<float>(2 * i + j), i, j);
    terrain->CreateNodeAt(0, 0)->SetGrid(grid.Get());
    ASSERT_EQ(terrain->GetNode(0, 0)->FloatSamples(), nullptr);
    EXPECT_FLOAT_EQ(terrain->GetHeight(10.0f + 2.25f * 9.375f, 20.0f + 3.5f * 9.375f), 13.0f);
}

// GetHeight reads a cell inside one node straight from its samples and sends the rest (node edges,
// missing nodes, the outside) to the general reader. Every path must give what the four samples
// of GetSampleHeight, interpolated, give: with and without a group, across node edges and holes.
TEST(TerrainQuery, EveryHeightPathAgreesWithTheSamples) {
    for (const bool grouped : {false, true}) {
        cRefPtr<cScene> scene;
        scene.Attach(new cScene("World"));
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(scene.Get(), cString("isle")));
        cVector3 lift;
        if (grouped) {
            cMatrix4 moved;
            moved.SetTranslation({37.0f, 2.5f, -81.0f});
            terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0, 0, moved);
            lift = {37.0f, 2.5f, -81.0f};
        }
        terrain->SetGridSize(3, 2);
        terrain->SetOrigin(-450.0f, -300.0f);
        for (int32_t row = 0; row < 2; ++row)
            for (int32_t column = 0; column < 3; ++column) {
                if (column == 2 && row == 1) continue; // a hole: no node
                SetNode(*terrain, column, row, [column, row](int32_t i, int32_t j) {
                    return 10.0f * static_cast<float>(column + 3 * row) + std::sin(0.7f * static_cast<float>(i)) +
                           0.37f * static_cast<float>(j);
                });
            }
        ASSERT_EQ(terrain->GetGroupNode() != nullptr, grouped);
        int32_t checked = 0;
        for (float a = 0.05f; a < 96.0f; a += 0.61f)
            for (float b = 0.02f; b < 64.0f; b += 0.83f) {
                const float x = a * 9.375f - 450.0f + lift.x, z = b * 9.375f - 300.0f + lift.z;
                // The sample coordinates as GetHeight forms them.
                const float sa = (x - lift.x - -450.0f) / 9.375f, sb = (z - lift.z - -300.0f) / 9.375f;
                const float got = terrain->GetHeight(x, z);
                const int32_t i = static_cast<int32_t>(std::floor(sa)), j = static_cast<int32_t>(std::floor(sb));
                const float h00 = terrain->GetSampleHeight(i, j), h10 = terrain->GetSampleHeight(i + 1, j);
                const float h01 = terrain->GetSampleHeight(i, j + 1), h11 = terrain->GetSampleHeight(i + 1, j + 1);
                if (sa < 0.0f || sb < 0.0f || sa >= 96.0f || sb >= 64.0f) continue; // SamplesEdgesAndOutside
                const float fx = sa - static_cast<float>(i), fz = sb - static_cast<float>(j);
                const float h0 = h00 + (h10 - h00) * fx, h1 = h01 + (h11 - h01) * fx;
                const bool hole = h00 == cHeightField::kNoGround || h10 == cHeightField::kNoGround ||
                                  h01 == cHeightField::kNoGround || h11 == cHeightField::kNoGround;
                if (!hole) {
                    EXPECT_EQ(got, h0 + (h1 - h0) * fz) << sa << ", " << sb << (grouped ? " grouped" : "");
                }
                ++checked;
            }
        EXPECT_GT(checked, 8000); // all but the hole, node edges among them
    }
}

TEST(TerrainQuery, LayersPaintedAndRead) {
    cRefPtr<cTerrain> terrain = Grid(1, 1);
    SetNode(*terrain, 0, 0, Flat);
    EXPECT_EQ(terrain->GetLayerAtSample(3, 3), 0.0f);
    terrain->PaintLayer(3.5f * 9.375f, 2.2f * 9.375f, 30.0f);
    // 30 x 255 / 60 = 127 at the cell's four corners.
    for (const auto& [i, j] : {std::pair{3, 2}, {4, 2}, {4, 3}, {3, 3}})
        EXPECT_EQ(terrain->GetNode(0, 0)->GetGrid()->GetLayer(i, j), 127) << i << ", " << j;
    EXPECT_EQ(terrain->GetNode(0, 0)->GetGrid()->GetLayer(5, 2), 0);
    // A smaller value leaves larger bytes alone.
    terrain->PaintLayer(3.5f * 9.375f, 2.2f * 9.375f, 10.0f);
    EXPECT_EQ(terrain->GetNode(0, 0)->GetGrid()->GetLayer(3, 2), 127);
    EXPECT_FLOAT_EQ(terrain->GetLayerAtSample(3, 2), 127.0f * 60.0f / 255.0f);
    EXPECT_FLOAT_EQ(terrain->GetHeightWithLayer(3.0f * 9.375f, 2.0f * 9.375f), 127.0f * 60.0f / 255.0f);
}

TEST(TerrainSegment, QuadtreePathsAndPruning) {
    cRefPtr<cTerrain> terrain = Grid(4, 4);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            if (column != 1 || row != 0) SetNode(*terrain, column, row, Flat);
    SetNode(*terrain, 3, 3, [](int32_t i, int32_t) { return 2.0f * static_cast<float>(i); });
    cVector3 hit;
    struct sCase {
        const char* name;
        cVector3 from, to;
        bool hits;
        cVector3 point;
    } cases[] = {
        {"sloped by 0.01", {50, 100, 50}, {50.01f, -100, 50}, true, {50.005f, 0, 50}},
        {"exactly vertical", {150, 40, 350}, {150, -40, 350}, true, {150, 0, 350}},
        // Both ends under the ground: it does not lie between them, and the ends coincide.
        {"exactly vertical below the ground", {150, -40, 350}, {150, -80, 350}, false, {}},
        // Near-vertical (0.0005 across): t = (100 - 0) / ((0 - 0) - (-100 - 100)) = 0.5.
        {"nearly vertical", {50, 100, 50}, {50.0005f, -100, 50}, true, {50.00025f, 0, 50}},
        {"shallow across a missing node",
         {100, 10, 100},
         {800, -2, 100},
         true,
         {100.0f + 700.0f * 10.0f / 12.0f, 0, 100}},
        {"too short", {50, 100, 50}, {50.5f, 10, 50}, false, {}},
        {"over the sea beside the grid", {-500, 10, -500}, {-400, -10, -500}, false, {}},
        {"upwards from below", {700, -20, 700}, {720, 20, 700}, true, {710, 0, 700}},
        {"the slope of node (3, 3)", {1000, 100, 1000}, {1000.5f, -100, 1000}, true, {1000.1966f, 21.375f, 1000}},
        {"NaN", {std::nanf(""), 10, 0}, {5, -10, 0}, false, {}},
        {"infinite", {0, 10, 0}, {std::numeric_limits<float>::infinity(), -10, 0}, false, {}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        hit = {};
        ASSERT_EQ(terrain->IntersectSegment(c.from, c.to, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.x, c.point.x, 0.01f);
        EXPECT_NEAR(hit.y, c.point.y, 0.02f);
        EXPECT_NEAR(hit.z, c.point.z, 0.01f);
    }
}

TEST(TerrainSegment, AboveTheHighestNodeVisitsOnlyTheRoot) {
    cRefPtr<cTerrain> terrain = Grid(2, 2);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 2; ++column)
            SetNode(*terrain, column, row, [](int32_t i, int32_t j) { return static_cast<float>(i + j); });
    cVector3 hit;
    EXPECT_FALSE(terrain->IntersectSegment({10, 74, 20}, {590, 74, 580}, hit));
    EXPECT_EQ(terrain->QuadTree().LastVisited(), 1);
    // A single node is answerable: its tree has depth 1.
    cRefPtr<cTerrain> one = Grid(1, 1);
    SetNode(*one, 0, 0, Flat);
    EXPECT_EQ(one->QuadTree().Depth(), 1);
    EXPECT_TRUE(one->IntersectSegment({10, 5, 10}, {200, -5, 150}, hit));
    EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
}

TEST(TerrainSegment, AgreesWithAFineMarchOverRoughGround) {
    cRefPtr<cTerrain> terrain = Grid(3, 2, -300.0f, 0.0f);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t column = 0; column < 3; ++column)
            SetNode(*terrain, column, row, [&](int32_t i, int32_t j) {
                const float x = static_cast<float>(column * 32 + i), z = static_cast<float>(row * 32 + j);
                return 30.0f * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 5.0f;
            });
    // Segments between pseudo-random points; the march finds where the segment first drops below
    // the ground, and the query must agree within a step.
    uint32_t state = 12345;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    int32_t hits = 0;
    for (int32_t n = 0; n < 200; ++n) {
        const cVector3 a{-300.0f + 900.0f * next(), 60.0f * next(), 600.0f * next()};
        const cVector3 b{-300.0f + 900.0f * next(), -20.0f + 60.0f * next(), 600.0f * next()};
        if (terrain->GetHeight(a.x, a.z) >= a.y) continue;
        float marched = -1.0f;
        constexpr int32_t kSteps = 20000;
        for (int32_t k = 1; k <= kSteps; ++k) {
            const float t = static_cast<float>(k) / kSteps;
            const cVector3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
            if (p.y <= terrain->GetHeight(p.x, p.z)) {
                marched = t;
                break;
            }
        }
        cVector3 hit;
        const bool found = terrain->IntersectSegment(a, b, hit);
        SCOPED_TRACE(n);
        const float length =
            std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        // Ground between samples is two triangles for the query and bilinear for the march: they
        // part by a little; grazing segments may differ in whether they touch at all.
        if (marched < 0.0f) {
            if (found) {
                EXPECT_LT(std::fabs(hit.y - terrain->GetHeight(hit.x, hit.z)), 3.0f);
            }
            continue;
        }
        ++hits;
        if (!found) continue;
        const float t =
            std::sqrt((hit.x - a.x) * (hit.x - a.x) + (hit.z - a.z) * (hit.z - a.z) + (hit.y - a.y) * (hit.y - a.y)) /
            length;
        EXPECT_NEAR(t, marched, 0.05f);
    }
    EXPECT_GT(hits, 50);
}

// Units' bots test segments against the terrain on several workers at once. The group's matrices
// are read without filling its caches: four threads find the same point on ground lifted with its
// group to 12.5 m, and the caches stay as stale as the lift left them.
TEST(TerrainSegment, SegmentsOnSeveralThreadsUnderAMovedGroupLeaveItsCachesStale) {
    cRefPtr<cScene> scene;
    scene.Attach(new cScene("World"));
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(scene.Get(), cString("isle")));
    cMatrix4 moved;
    moved.SetTranslation({37.0f, 2.5f, -81.0f});
    terrain->SetUpFromModel(cString("isle"), nullptr, nullptr, 0, 0, moved);
    terrain->SetGridSize(1, 1);
    SetNode(*terrain, 0, 0, Flat);
    c3dNode* group = terrain->GetGroupNode();
    ASSERT_NE(group, nullptr);
    moved.SetTranslation({37.0f, 12.5f, -81.0f});
    group->SetLocalMatrix(moved);
    constexpr uint32_t kCaches = c3dNode::kWorldValid | c3dNode::kInverseValid;
    ASSERT_EQ(group->MatrixFlags() & kCaches, 0u);
    std::atomic<int32_t> wrong{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int32_t i = 0; i < 200; ++i) {
                cVector3 hit;
                // Down through y 12.5 at 47.5 / 120 of the way: x = 40 + 0.5 x 0.3958.
                const bool found = terrain->IntersectSegment({40.0f, 60.0f, -70.0f}, {40.5f, -60.0f, -70.0f}, hit);
                if (!found || std::fabs(hit.y - 12.5f) > 1e-3f || std::fabs(hit.x - 40.1979f) > 1e-3f ||
                    std::fabs(hit.z + 70.0f) > 1e-3f)
                    ++wrong;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(group->MatrixFlags() & kCaches, 0u);
}
