// The ocean's geometry on the CPU: the projector of the grid, the grid strip, the map sizes, the
// mirror camera, splash triangles and the damping map levels.
#include "environment/ocean/OceanMapGenerator.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/ProjectedGrid.h"
#include "environment/ocean/WaveDampRegion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kHs = 1.4f;

// A camera at the height looking along the forward direction (normalised here).
sGridCamera CameraAt(float height, cVector3 forward) {
    sGridCamera camera;
    Vec3NormalizeTo(forward, forward);
    cVector3 right;
    cVector3::Cross(right, {0.0f, 1.0f, 0.0f}, forward);
    if (right.LengthSquared() == 0.0f) right = {1.0f, 0.0f, 0.0f};
    Vec3NormalizeTo(right, right);
    cVector3 up;
    cVector3::Cross(up, forward, right);
    camera.world.SetAxis(0, right);
    camera.world.SetAxis(1, up);
    camera.world.SetAxis(2, forward);
    camera.world.SetTranslation({10.0f, height, -20.0f});
    camera.fovY = 0.7f;
    camera.aspect = 4.0f / 3.0f;
    camera.nearPlane = 1.0f;
    camera.farPlane = 5000.0f;
    return camera;
}

TEST(ProjectedGridTest, TheProjectorStaysAboveTheWaves) {
    const struct { float height, projector; } cases[] = {{3.0f, 8.4f}, {-2.0f, 10.4f}, {50.0f, 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        cProjectedGrid grid;
        EXPECT_TRUE(grid.Update(CameraAt(c.height, {0.0f, -0.3f, 1.0f}), kHs));
        EXPECT_FLOAT_EQ(grid.projectorEye.y, c.projector);
    }
}

TEST(ProjectedGridTest, AHorizontalViewIsTiltedAndAnUpwardViewAimsAtItsMirror) {
    cProjectedGrid grid;
    grid.Update(CameraAt(20.0f, {0.0f, 0.0f, 1.0f}), kHs);
    EXPECT_NEAR(grid.projectorDirection.y, 0.01f / std::sqrt(1.0f + 0.0001f), 1e-6f);
    // Looking up from above the water: the aim comes from the direction mirrored in the water.
    cProjectedGrid up;
    up.Update(CameraAt(20.0f, {0.0f, 1.0f, 1.0f}), kHs);
    EXPECT_NEAR(up.aimPoint.y, 0.0f, 1e-4f);
    EXPECT_GT(up.aimPoint.z, -20.0f);
    // Just below the horizon the tilt goes further down.
    cProjectedGrid low;
    low.Update(CameraAt(20.0f, {0.0f, -0.01f, 1.0f}), kHs);
    const float dipped = -0.01f / std::sqrt(1.0001f) - 0.01f;
    EXPECT_NEAR(low.projectorDirection.y, dipped / std::sqrt(dipped * dipped + 1.0f / 1.0001f), 1e-6f);
    // From 30 up looking along (0, -0.6, 0.8): the view meets the water at (10, 0, 20), the point 10
    // ahead dropped onto it is (10, 0, -12); they blend 0.6 to 0.4 into (10, 0, 7.2).
    cProjectedGrid down;
    down.Update(CameraAt(30.0f, {0.0f, -0.6f, 0.8f}), kHs);
    EXPECT_NEAR(down.aimPoint.x, 10.0f, 1e-4f);
    EXPECT_NEAR(down.aimPoint.y, 0.0f, 1e-4f);
    EXPECT_NEAR(down.aimPoint.z, 7.2f, 1e-4f);
}

TEST(ProjectedGridTest, NoWaterInViewKeepsThePreviousMatrices) {
    cProjectedGrid grid;
    ASSERT_TRUE(grid.Update(CameraAt(30.0f, {0.0f, -1.0f, 1.0f}), kHs));
    const cMatrix4 before = grid.projectorMatrix;
    // High above the waves looking straight up: no edge crosses the levels, no corner lies between.
    EXPECT_FALSE(grid.Update(CameraAt(500.0f, {0.0f, 1.0f, 0.0001f}), kHs));
    EXPECT_EQ(grid.projectorMatrix, before);
}

TEST(ProjectedGridTest, TheGridCornersLieOnTheWaterInView) {
    cProjectedGrid grid;
    ASSERT_TRUE(grid.Update(CameraAt(30.0f, {0.0f, -1.0f, 2.0f}), kHs));
    grid.UpdateCorners();
    for (const cVector4& corner : grid.gridCorners) {
        EXPECT_EQ(corner.y, 0.0f);
        ASSERT_NE(corner.w, 0.0f);
        // In front of the camera.
        EXPECT_GT(corner.z / corner.w, -20.0f);
    }
    // The map projection takes a corner back to its grid coordinates.
    cVector4 back;
    cVector4{grid.gridCorners[1].x / grid.gridCorners[1].w, 0.0f, grid.gridCorners[1].z / grid.gridCorners[1].w, 1.0f}
        .Transform(grid.mapProjection, back);
    EXPECT_NEAR(back.x / back.w, 1.0f, 1e-3f);
    EXPECT_NEAR(back.y / back.w, 0.0f, 1e-3f);
}

// A camera looking ahead along +z from x = 10 sees the water symmetrically: the grid's left
// and right corners lie mirrored about x = 10, and its near and far edges run across the view.
TEST(ProjectedGridTest, AStraightViewGivesAGridMirroredAboutTheCamera) {
    // From above looking down, and from below looking up at the surface.
    for (const auto& [height, upward] : {std::pair{30.0f, -1.0f}, std::pair{-20.0f, 1.0f}}) {
        SCOPED_TRACE(height);
        cProjectedGrid grid;
        ASSERT_TRUE(grid.Update(CameraAt(height, {0.0f, upward, 1.0f}), kHs));
        grid.UpdateCorners();
        const auto x = [&](int i) { return grid.gridCorners[static_cast<size_t>(i)].x / grid.gridCorners[static_cast<size_t>(i)].w; };
        const auto z = [&](int i) { return grid.gridCorners[static_cast<size_t>(i)].z / grid.gridCorners[static_cast<size_t>(i)].w; };
        // Corners (0, 0), (1, 0), (0, 1), (1, 1).
        EXPECT_NEAR(x(0) + x(1), 20.0f, 1e-2f * std::fabs(x(1) - x(0)));
        EXPECT_NEAR(x(2) + x(3), 20.0f, 1e-2f * std::fabs(x(3) - x(2)));
        EXPECT_NEAR(z(0), z(1), 1e-2f * std::fabs(z(2) - z(0)));
        EXPECT_GT(std::fabs(x(1) - x(0)), 1.0f);
        // From above, the widened view's top edge meets the waves some 80 ahead; the far plane's
        // corners lie deep under them and take no part, so the grid ends there, not kilometres off.
        if (upward < 0.0f) {
            EXPECT_LT(z(2) + 20.0f, 300.0f);
        }
    }
}

TEST(ProjectedGridTest, EdgesCrossALevelOnlyWhenTheyDropEnough) {
    cVector3 out;
    EXPECT_TRUE(cProjectedGrid::CrossesLevel(kHs, {0, 3, 0}, {0, 0, 4}, out));
    EXPECT_NEAR(out.y, kHs, 1e-6f);
    EXPECT_FALSE(cProjectedGrid::CrossesLevel(kHs, {0, 1.9f, 0}, {0, 0.9f, 0}, out));
    EXPECT_FALSE(cProjectedGrid::CrossesLevel(kHs, {0, 5, 0}, {0, 3, 0}, out));
}

TEST(OceanGridTest, TheStripSnakesThroughTheGrid) {
    EXPECT_EQ(cOceanSurface::BuildGridIndices(2, 2), (std::vector<uint16_t>{0, 2, 1, 3, 1}));
    const std::vector<uint16_t> indices = cOceanSurface::BuildGridIndices(32, 64);
    EXPECT_EQ(indices.size(), 4095u);
    // The second row runs back from the last column.
    EXPECT_EQ(indices[65], 32 + 31);
    EXPECT_TRUE(cOceanSurface::BuildGridIndices(8, 1).empty());
    const std::vector<float> vertices = cOceanSurface::BuildGridVertices(32, 64);
    ASSERT_EQ(vertices.size(), 2u * 2048u);
    EXPECT_NEAR(vertices[2 * 31], 1.0f, 1e-5f);
    EXPECT_NEAR(vertices[2 * 2047 + 1], 1.0f, 1e-5f);
}

TEST(OceanGridTest, MapSizesFollowTheGrid) {
    const cOceanMapGenerator::sSizes sizes = cOceanMapGenerator::SizesFor(32, 64);
    EXPECT_EQ(sizes.mapWidth, 64);
    EXPECT_EQ(sizes.mapHeight, 128);
    EXPECT_EQ(sizes.scaleWidth, 32);
    EXPECT_EQ(sizes.scaleHeight, 64);
    EXPECT_FLOAT_EQ(sizes.invMapSize[0], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(sizes.invMapSize[1], 1.0f / 128.0f);
    const cOceanMapGenerator::sSizes simple = cOceanMapGenerator::SizesFor(32, 32);
    EXPECT_EQ(simple.mapWidth, 64);
    EXPECT_EQ(simple.mapHeight, 64);
}

TEST(OceanGridTest, TheMirrorCameraLooksUpFromBelow) {
    // At height 50 looking down 30 degrees.
    const float angle = 30.0f * 3.14159265f / 180.0f;
    cMatrix4 world;
    world.SetAxis(0, {1, 0, 0});
    world.SetAxis(1, {0, std::cos(angle), std::sin(angle)});
    world.SetAxis(2, {0, -std::sin(angle), std::cos(angle)});
    world.SetTranslation({5, 50, 7});
    const cMatrix4 mirrored = cOceanSurface::MirrorInWater(world);
    EXPECT_FLOAT_EQ(mirrored.m[3][1], -50.0f);
    EXPECT_NEAR(mirrored.m[2][1], std::sin(angle), 1e-6f);
    cVector3 right;
    cVector3::Cross(right, mirrored.Axis(1), mirrored.Axis(2));
    EXPECT_NEAR(cVector3::Dot(right, mirrored.Axis(0)), 1.0f, 1e-6f);
    EXPECT_NEAR(cVector3::Dot(mirrored.Axis(1), mirrored.Axis(2)), 0.0f, 1e-6f);
}

TEST(OceanGridTest, DampMapsUseTheirFirstLevelAtMostOneHundredTwentyEightWide) {
    EXPECT_EQ(cWaveDampRegion::FindDampLevel(256, 9), 1);
    EXPECT_EQ(cWaveDampRegion::FindDampLevel(128, 1), 0);
    EXPECT_EQ(cWaveDampRegion::FindDampLevel(1024, 4), 3);
    EXPECT_EQ(cWaveDampRegion::FindDampLevel(1024, 3), -1);
    EXPECT_EQ(cWaveDampRegion::FindDampLevel(0, 5), -1);
}

} // namespace
