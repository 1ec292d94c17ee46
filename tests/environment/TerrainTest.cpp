#include "environment/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A tile whose sample (x, z) is base + x + 100 z.
std::vector<float> Ramp(float base) {
    std::vector<float> samples;
    for (int32_t z = 0; z < cTerrain::kTileSamples; ++z)
        for (int32_t x = 0; x < cTerrain::kTileSamples; ++x)
            samples.push_back(base + static_cast<float>(x) + 100.0f * static_cast<float>(z));
    return samples;
}

} // namespace

TEST(Terrain, SamplesAndHeightsComeFromTheirTiles) {
    cTerrain terrain(3, 2, -600.0f, -900.0f);
    EXPECT_EQ(terrain.GetSampleCountX(), 97);
    EXPECT_EQ(terrain.GetSampleCountZ(), 65);
    EXPECT_FALSE(terrain.SetTile(3, 0, Ramp(0)));
    EXPECT_FALSE(terrain.SetTile(0, 0, std::vector<float>(10)));
    ASSERT_TRUE(terrain.SetTile(2, 1, Ramp(10000)));
    ASSERT_TRUE(terrain.SetTile(1, 1, Ramp(20000)));

    // Tile (2, 1) starts at samples (64, 32), 600 m and 300 m from the origin.
    float x = 0.0f, z = 0.0f;
    terrain.GridToWorld(64, 32, x, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, -600.0f);
    EXPECT_EQ(terrain.GetSampleHeight(66, 33), 10000.0f + 2 + 100);
    // An edge shared by two present tiles reads one of them; next to a missing tile, the present one.
    EXPECT_EQ(terrain.GetSampleHeight(64, 40), 10000.0f + 800);
    EXPECT_EQ(terrain.GetSampleHeight(33, 32), 20000.0f + 1);
    EXPECT_EQ(terrain.GetSampleHeight(10, 10), cTerrain::kNoGround);
    EXPECT_EQ(terrain.GetSampleHeight(97, 40), cTerrain::kNoGround);
    EXPECT_EQ(terrain.GetSampleHeight(-1, 40), cTerrain::kNoGround);

    // Bilinear between samples; the far edge of the last tile is still ground.
    EXPECT_FLOAT_EQ(
        terrain.GetHeight(0.0f + 1.5f * cTerrain::kSampleSpacing, -600.0f + 0.5f * cTerrain::kSampleSpacing),
        10000.0f + 1.5f + 50.0f);
    EXPECT_FLOAT_EQ(terrain.GetHeight(300.0f, -300.0f), 10000.0f + 32 + 3200);
    EXPECT_EQ(terrain.GetHeight(300.1f, -300.0f), cTerrain::kNoGround);
    EXPECT_EQ(terrain.GetHeight(-500.0f, -800.0f), cTerrain::kNoGround);
    EXPECT_EQ(terrain.GetHeight(0.0f / 0.0f, -500.0f), cTerrain::kNoGround);
}

namespace {

// A tile of gentle hills (a few metres per sample) around height base.
std::vector<float> Hills(float base) {
    std::vector<float> samples;
    for (int32_t z = 0; z < cTerrain::kTileSamples; ++z)
        for (int32_t x = 0; x < cTerrain::kTileSamples; ++x)
            samples.push_back(base + 20.0f * std::sin(0.7f * static_cast<float>(x)) *
                                         std::cos(0.45f * static_cast<float>(z) + 0.3f));
    return samples;
}

// The first point where the segment passes from one side of the ground to the other, found by
// small steps and refined by halving: the reference for the per-cell crossing.
bool MarchedCrossing(const cTerrain& terrain, const cVector3& a, const cVector3& b, cVector3& hit) {
    // -1 under the ground, 1 above it, 0 where there is none.
    auto side = [&](float t) {
        const cVector3 p = a + (b - a) * t;
        const float h = terrain.GetHeight(p.x, p.z);
        return h == cTerrain::kNoGround ? 0 : (p.y <= h ? -1 : 1);
    };
    constexpr int32_t kSteps = 200000;
    int32_t previous = side(0.0f);
    for (int32_t i = 1; i <= kSteps; ++i) {
        float hi = static_cast<float>(i) / kSteps;
        const int32_t now = side(hi);
        if (previous == 0 || now == 0 || now == previous) {
            previous = now;
            continue;
        }
        float lo = static_cast<float>(i - 1) / kSteps;
        for (int32_t k = 0; k < 30; ++k) {
            const float mid = 0.5f * (lo + hi);
            (side(mid) == previous ? lo : hi) = mid;
        }
        hit = a + (b - a) * hi;
        return true;
    }
    return false;
}

} // namespace

TEST(Terrain, SegmentsMeetTheBilinearGroundWhereAFineMarchDoes) {
    cTerrain terrain(2, 2, -300.0f, -300.0f);
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t i = 0; i < 2; ++i)
            ASSERT_TRUE(terrain.SetTile(k, i, Hills(0.0f)));
    struct sCase {
        cVector3 start, end;
    } cases[] = {
        {{-290.0f, 80.0f, -250.0f}, {280.0f, -40.0f, 270.0f}}, // long and shallow across many cells
        {{10.0f, 100.0f, 12.0f}, {10.5f, -100.0f, 11.0f}},     // nearly vertical
        {{-100.0f, 5.0f, 40.0f}, {200.0f, 5.0f, 40.0f}},       // level, through the hills
        {{250.0f, 30.0f, -200.0f}, {-280.0f, 10.0f, -180.0f}}, // against the grid's direction
        {{-400.0f, 50.0f, 0.0f}, {-250.0f, -50.0f, 0.0f}},     // from outside the terrain
        {{0.0f, -60.0f, 0.0f}, {100.0f, -60.0f, 100.0f}},      // wholly below: never crosses
        {{0.0f, 60.0f, 0.0f}, {100.0f, 50.0f, 100.0f}},        // wholly above
    };
    for (const sCase& c : cases) {
        cVector3 expected, found;
        const bool marched = MarchedCrossing(terrain, c.start, c.end, expected);
        const bool hit = terrain.TestSegment(c.start, c.end, found);
        ASSERT_EQ(hit, marched) << c.start.x << " " << c.start.z;
        if (!hit) continue;
        EXPECT_NEAR(found.x, expected.x, 0.02f);
        EXPECT_NEAR(found.y, expected.y, 0.02f);
        EXPECT_NEAR(found.z, expected.z, 0.02f);
        EXPECT_NEAR(found.y, terrain.GetHeight(found.x, found.z), 0.01f);
    }
    // Missing tiles are no ground for segments either.
    cTerrain holes(2, 1, 0.0f, 0.0f);
    ASSERT_TRUE(holes.SetTile(1, 0, Hills(0.0f)));
    cVector3 point;
    EXPECT_FALSE(holes.TestSegment({10.0f, 10.0f, 10.0f}, {200.0f, -100.0f, 10.0f}, point));
    EXPECT_TRUE(holes.TestSegment({310.0f, 100.0f, 10.0f}, {310.0f, -100.0f, 10.0f}, point));
    EXPECT_FALSE(cTerrain(0, 0, 0.0f, 0.0f).TestSegment({0, 10, 0}, {0, -10, 0}, point));
}

TEST(Terrain, WordTilesBoundsAndNormals) {
    cTerrain terrain(2, 1, -600.0f, -900.0f);
    std::vector<uint16_t> words(cTerrain::kTileSamples * cTerrain::kTileSamples, 400);
    words[0] = 0;
    EXPECT_FALSE(terrain.SetTileWords(0, 0, words, 5.0f, 0.0f));
    EXPECT_FALSE(terrain.SetTileWords(0, 0, std::vector<uint16_t>(7), 5.0f, 4.0f));
    ASSERT_TRUE(terrain.SetTileWords(1, 0, words, -20.0f, 4.0f));
    const cTerrain::Tile* tile = terrain.GetTile(1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->format, cTerrain::kFormatWords);
    EXPECT_EQ(terrain.GetTile(0, 0), nullptr);
    EXPECT_EQ(terrain.GetSampleHeight(32, 0), -20.0f);
    EXPECT_EQ(terrain.GetSampleHeight(40, 3), 80.0f);

    // The box covers the present tile only, from its lowest to its highest sample.
    cVector3 low, high;
    terrain.GetBounds(low, high);
    EXPECT_EQ(low, cVector3(-300.0f, -20.0f, -900.0f));
    EXPECT_EQ(high, cVector3(0.0f, 80.0f, -600.0f));
    cTerrain empty(1, 1, 0.0f, 0.0f);
    empty.GetBounds(low, high);
    EXPECT_GT(low.x, high.x);

    // Flat ground faces up; a ramp rising along x leans back against x.
    EXPECT_EQ(terrain.GetNormal(-100.0f, -800.0f), cVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(terrain.GetNormal(-500.0f, -800.0f), cVector3{});
    cTerrain ramp(1, 1, 0.0f, 0.0f);
    ASSERT_TRUE(ramp.SetTile(0, 0, Ramp(0)));
    const cVector3 n = ramp.GetNormal(20.0f, 20.0f);
    EXPECT_LT(n.x, 0.0f);
    EXPECT_LT(n.z, 0.0f);
    EXPECT_GT(n.y, 0.0f);
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
}
