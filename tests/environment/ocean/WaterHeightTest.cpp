#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A water environment without graphics, its sea advanced to 4 s of the ocean's clock.
class WaterHeightTest : public ::testing::Test {
protected:
    void SetUp() override {
        water.Attach(new cWaterEnvironment());
        camera.Attach(new cCamera(cString("Operator")));
        camera->SetWorldPosition({0.0f, 30.0f, 0.0f});
    }
    cOceanSurface& Ocean() { return *water->GetOcean(); }
    void Advance() { water->Update(camera.Get(), 40.0f, 40.0f); }
    // A 2 x 2 damping map from (minX, minZ) to (maxX, maxZ): texels row by row, row 0 at +z.
    static cWaveDampRegion Region(float minX, float minZ, float maxX, float maxZ, std::vector<uint8_t> texels,
                                  float size = 2.0f) {
        cWaveDampRegion region;
        region.SetBounds(minX, minZ, maxX, maxZ);
        region.texels = std::move(texels);
        region.width = region.height = size;
        return region;
    }

    cRefPtr<cWaterEnvironment> water;
    cRefPtr<cCamera> camera;
};

TEST_F(WaterHeightTest, TheSeaIsFlatBeforeTheFirstFrameAndMovesAfterIt) {
    EXPECT_EQ(water->GetWaterHeight(12.0f, -40.0f), 0.0f);
    Advance();
    EXPECT_FLOAT_EQ(Ocean().heightScale, 1.4f);
    float largest = 0.0f;
    for (float x = 0.0f; x < 300.0f; x += 7.0f)
        largest = std::max(largest, std::fabs(water->GetWaterHeight(x, 13.0f)));
    EXPECT_GT(largest, 0.01f);
}

// A frame that draws nothing advances only the waves: the heights and the slopes that hulls and
// shells read are those a drawn frame of the same time gives, and they move on from frame to frame.
TEST_F(WaterHeightTest, WavesAdvancedAloneAgreeWithADrawnFrame) {
    cRefPtr<cWaterEnvironment> undrawn;
    undrawn.Attach(new cWaterEnvironment());
    const struct { float x, z; } points[] = {{12.0f, -40.0f}, {-55.5f, 120.25f}, {203.0f, 9.0f}};
    float before[3] = {};
    undrawn->AdvanceWaves(39.5f);
    for (size_t i = 0; i < 3; ++i)
        before[i] = undrawn->GetWaterHeight(points[i].x, points[i].z);
    Advance();
    undrawn->AdvanceWaves(40.0f);
    EXPECT_FLOAT_EQ(undrawn->GetOcean()->heightScale, Ocean().heightScale);
    int moved = 0;
    for (size_t i = 0; i < 3; ++i) {
        const float h = water->GetWaterHeight(points[i].x, points[i].z);
        EXPECT_FLOAT_EQ(undrawn->GetWaterHeight(points[i].x, points[i].z), h) << i;
        const auto [sx, sz] = Ocean().GetWaveSlope(points[i].x, points[i].z);
        const auto [ux, uz] = undrawn->GetOcean()->GetWaveSlope(points[i].x, points[i].z);
        EXPECT_FLOAT_EQ(ux, sx) << i;
        EXPECT_FLOAT_EQ(uz, sz) << i;
        if (std::fabs(h - before[i]) > 1e-4f) ++moved;
    }
    EXPECT_GE(moved, 2);
}

TEST_F(WaterHeightTest, TheSimpleOceanIsFlatForGood) {
    cRefPtr<cWaterEnvironment> simple;
    simple.Attach(new cWaterEnvironment(nullptr, true));
    simple->Update(camera.Get(), 40.0f, 40.0f);
    cVector3 normal;
    for (const float x : {0.0f, 17.5f, -300.0f}) {
        EXPECT_EQ(simple->GetWaterHeight(x, 3.0f), 0.0f);
        simple->GetWaterNormal(&normal, x, 3.0f);
        EXPECT_EQ(normal, (cVector3{0.0f, 1.0f, 0.0f}));
    }
}

TEST_F(WaterHeightTest, ThePatternRepeatsEveryLayerScale) {
    Advance();
    const struct { float x, z; } points[] = {{10.0f, 20.0f}, {-55.5f, 120.25f}, {299.0f, -1.0f}};
    for (const auto& p : points) {
        const float h = Ocean().GetWaveHeight(p.x, p.z);
        EXPECT_NEAR(Ocean().GetWaveHeight(p.x + 300.0f, p.z), h, 1e-4f);
        EXPECT_NEAR(Ocean().GetWaveHeight(p.x, p.z - 300.0f), h, 1e-4f);
    }
    // After SetLayer with 150 the pattern repeats every 150 units.
    Ocean().SetLayer(0.6f, 150.0f, 1.0f);
    EXPECT_NEAR(Ocean().GetWaveHeight(160.0f, 7.0f), Ocean().GetWaveHeight(10.0f, 7.0f), 1e-4f);
}

TEST_F(WaterHeightTest, TheTileEdgesReadColumnsZeroAndSixtyThree) {
    Advance();
    const cWaveField& field = *Ocean().GetWaveField();
    EXPECT_FLOAT_EQ(Ocean().GetWaveHeight(0.0f, 0.0f), field.NodeHeight(0, 0) * 1.4f);
    const float nearEdge = std::nextafter(300.0f, 0.0f);
    EXPECT_NEAR(Ocean().GetWaveHeight(nearEdge, 0.0f), field.NodeHeight(63, 0) * 1.4f, 1e-3f);
}

TEST_F(WaterHeightTest, DampingRegionsDecideByEdgeRowAndOrder) {
    // Rows: row 0 (at maxZ) {255, 0}, row 1 (at minZ) {128, 64}.
    Ocean().AddDampRegion(Region(0.0f, 0.0f, 10.0f, 10.0f, {255, 0, 128, 64}));
    // Overlaps the first on x 5..10: the first added decides there.
    Ocean().AddDampRegion(Region(5.0f, 0.0f, 20.0f, 10.0f, {0, 0, 0, 0}));
    const struct {
        float x, z, expected;
    } cases[] = {
        {0.0f, 10.0f, 1.0f},           // edge corner, row 0, column 0: 255
        {9.0f, 10.0f, 0.0f},           // row 0, column 1: 0, still the first region
        {0.0f, 0.0f, 128.0f / 255.0f}, // z = minZ reads the last row
        {10.0f, 0.0f, 64.0f / 255.0f}, // x = maxX is inside and clamps to the last column
        {15.0f, 5.0f, 0.0f},           // only the second region
        {25.0f, 5.0f, 1.0f},           // no region: undamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        EXPECT_FLOAT_EQ(Ocean().GetWaveDamping(c.x, c.z), c.expected);
    }
}

TEST_F(WaterHeightTest, ADampingTexelScalesTheWave) {
    Advance();
    const float free = water->GetWaterHeight(50.0f, 50.0f);
    ASSERT_NE(free, 0.0f);
    Ocean().AddDampRegion(Region(40.0f, 40.0f, 60.0f, 60.0f, {128}, 1.0f));
    EXPECT_FLOAT_EQ(water->GetWaterHeight(50.0f, 50.0f),
                    static_cast<float>(static_cast<double>(free) * static_cast<double>(128.0f / 255.0f)));
}

TEST_F(WaterHeightTest, ADegenerateRectangleOrNonFiniteCoordinatesAnswerSafely) {
    Advance();
    Ocean().AddDampRegion(Region(5.0f, 5.0f, 5.0f, 5.0f, {0, 0, 0, 0}));
    EXPECT_EQ(Ocean().GetWaveDamping(5.0f, 5.0f), 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cVector3 normal;
    for (const float bad : {inf, -inf, nan}) {
        EXPECT_EQ(water->GetWaterHeight(bad, 1.0f), 0.0f);
        EXPECT_EQ(water->GetWaterHeight(1.0f, bad), 0.0f);
        water->GetWaterNormal(&normal, bad, bad);
        EXPECT_EQ(normal, (cVector3{0.0f, 1.0f, 0.0f}));
    }
}

TEST_F(WaterHeightTest, SegmentsCrossTheSurfaceOnlyFromOneSideToTheOther) {
    Advance();
    const cVector3 untouched{7.0f, 7.0f, 7.0f};
    cVector3 out = untouched;
    EXPECT_FALSE(water->IntersectSegment({0, 50, 0}, {30, 40, 0}, &out));
    EXPECT_EQ(out, untouched);
    EXPECT_FALSE(water->IntersectSegment({0, -50, 0}, {30, -40, 0}, &out));
    EXPECT_EQ(out, untouched);

    ASSERT_TRUE(water->IntersectSegment({3, 80, 9}, {40, -70, -20}, &out));
    EXPECT_NEAR(out.y, water->GetWaterHeight(out.x, out.z), 1.0f);
    cVector3 reversed;
    ASSERT_TRUE(water->IntersectSegment({40, -70, -20}, {3, 80, 9}, &reversed));
    EXPECT_EQ(reversed, out);
}

TEST_F(WaterHeightTest, ShortOrInfiniteSegmentsGiveTheirMidpoint) {
    Advance();
    cVector3 out;
    // Ends 0.005 apart in height.
    water->FindSurfaceCrossing(&out, {0, 0.004f, 0}, {100, -0.001f, 0});
    EXPECT_EQ(out, (cVector3{50.0f, 0.0015f, 0.0f}));
    // At most one unit long.
    water->FindSurfaceCrossing(&out, {0, 0.5f, 0}, {0, -0.5f, 0});
    EXPECT_EQ(out, (cVector3{0.0f, 0.0f, 0.0f}));
    // An infinite length would be halved for ever.
    const float inf = std::numeric_limits<float>::infinity();
    water->FindSurfaceCrossing(&out, {0, 10, 0}, {inf, -10, 0});
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.x, inf);
}

} // namespace

// The normal leans away from the rise: the height differences one unit to either side, not halved,
// give (-dx, 1, -dz) made unit length.
TEST_F(WaterHeightTest, TheNormalLeansAwayFromTheRise) {
    Advance();
    for (const auto& [x, z] : {std::pair{17.0f, -23.0f}, std::pair{151.0f, 88.0f}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << z);
        const float dx = water->GetWaterHeight(x + 1.0f, z) - water->GetWaterHeight(x - 1.0f, z);
        const float dz = water->GetWaterHeight(x, z + 1.0f) - water->GetWaterHeight(x, z - 1.0f);
        ASSERT_GT(std::fabs(dx) + std::fabs(dz), 0.01f);
        const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
        cVector3 normal;
        EXPECT_EQ(water->GetWaterNormal(&normal, x, z), &normal);
        EXPECT_NEAR(normal.x, -dx / length, 1e-5f);
        EXPECT_NEAR(normal.y, 1.0f / length, 1e-5f);
        EXPECT_NEAR(normal.z, -dz / length, 1e-5f);
    }
}

// On the still sea before the first frame: the halving stops once the piece left is at most one unit
// long; when its last midpoint was above the water the lower end is the answer, else that midpoint.
TEST_F(WaterHeightTest, TheBisectionEndsOnTheLowerEndOrTheLastMidpoint) {
    const struct {
        cVector3 above, below, expected;
    } cases[] = {
        // 0 in, then 4, 2, 1 above: the lower end, the surface itself.
        {{0, 8, 0}, {0, -8, 0}, {0, 0, 0}},
        // -7, -3, -1, 0 all in: the midpoint of the last piece, (0, 0.5, 0).
        {{0, 1, 0}, {0, -15, 0}, {0, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        cVector3 out;
        water->FindSurfaceCrossing(&out, c.above, c.below);
        EXPECT_EQ(out, c.expected) << c.above.y << " to " << c.below.y;
    }
}
