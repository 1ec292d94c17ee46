#include "environment/Terrain.h"

#include <gtest/gtest.h>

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
