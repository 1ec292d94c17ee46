// The torpedo run's geometry: the clear sectors round the target, the swing towards the nearest one,
// the time to the release and the distance ratio the aim reads.
#include "units/air/bot/TorpedoContext.h"

#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kSector = kPi / 18.0f;

float HeadingOf(float x, float z) {
    float h = kHalfPi - std::atan2(z, x);
    if (h < 0.0f) h += kTwoPi;
    return h;
}

// Land 10 m high within 1 km of the origin except in a 6-degree gap round the heading.
TorpedoGroundHeight LandWithGap(float gapHeading) {
    return [gapHeading](float x, float z) {
        const float r = std::sqrt(x * x + z * z);
        if (r < 1.0f || r > 1000.0f) return -50.0f;
        return std::fabs(AngleDiff(HeadingOf(x, z), gapHeading)) < 0.05f ? -50.0f : 10.0f;
    };
}

TEST(TorpedoContextTest, TheScanFindsTheOneClearSectorAndFailsSteepGroundFurtherOut) {
    std::array<uint8_t, TorpedoContext::kSectors> flags{};
    // Open sea all round.
    const TorpedoGroundHeight sea = [](float, float) { return -50.0f; };
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, sea), 36);

    // Land everywhere but the gap at 90 degrees: only sector 9 is clear.
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, LandWithGap(9.0f * kSector)), 1);
    for (int32_t k = 0; k < TorpedoContext::kSectors; ++k)
        EXPECT_EQ(flags[static_cast<size_t>(k)], k == 9 ? 1 : 0) << k;

    // A 100 m ridge from 500 to 700 m north only: beyond 450 m the rise counts, (100 - 20) / 140 at
    // 540 m is far above the limit there (0.06 + 0.025 + 0.045); sector 0 alone fails.
    const TorpedoGroundHeight ridge = [](float x, float z) {
        return std::fabs(x) < 30.0f && z > 500.0f && z < 700.0f ? 100.0f : -50.0f;
    };
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, ridge), 35);
    EXPECT_EQ(flags[0], 0);
    // A low hummock (15 m, under the 20 m floor of the target's ground) blocks nothing out there.
    const TorpedoGroundHeight low = [](float x, float z) {
        return std::fabs(x) < 30.0f && z > 500.0f && z < 700.0f ? 15.0f : -50.0f;
    };
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, low), 36);

    // A reef ring from 400 to 440 m blocks every sector from 420 m; from 340 m on the samples
    // fall inside it and beyond it, on open water: all clear.
    const TorpedoGroundHeight reef = [](float x, float z) {
        const float r2 = x * x + z * z;
        return r2 > 400.0f * 400.0f && r2 < 440.0f * 440.0f ? 10.0f : -50.0f;
    };
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, reef), 36);

    // Land all round: the scan comes in to a start of 100 m and still finds nothing.
    const TorpedoGroundHeight island = [](float x, float z) { return x * x + z * z < 1e6f ? 10.0f : -50.0f; };
    EXPECT_EQ(TorpedoContext::ScanSectors(flags, {}, 2000.0f, island), 0);
}

TEST(TorpedoContextTest, ThePlaneSwingsTowardsTheNearestClearSector) {
    std::array<uint8_t, TorpedoContext::kSectors> flags{};
    flags[9] = 1;
    struct Case {
        float bearing;
        int32_t sector, right, left;
        float correction;
    } cases[] = {
        // Sector 4: the clear one lies 4 sectors on clockwise (5..8 blocked): turn left.
        {45.0f, 4, 4, 31, -4.0f * kSector},
        // Sector 12: 3 back anticlockwise (12, 11, 10 blocked): turn right.
        {125.0f, 12, 32, 3, 3.0f * kSector},
        // In the clear sector itself: no swing, but the next one clockwise is blocked.
        {95.0f, 9, 35, 0, 0.0f},
        // A bearing of a full turn is sector 0.
        {360.0f, 0, 8, 27, -8.0f * kSector},
    };
    for (const Case& c : cases) {
        const auto s = TorpedoContext::StepsToClearSector(flags, 1, c.bearing * kPi / 180.0f);
        EXPECT_EQ(s.planeSector, c.sector) << c.bearing;
        EXPECT_EQ(s.right, c.right) << c.bearing;
        EXPECT_EQ(s.left, c.left) << c.bearing;
        EXPECT_NEAR(s.correction, c.correction, 1e-5f) << c.bearing;
        EXPECT_FALSE(s.clear) << c.bearing;
    }
    // Two clear sectors side by side with the plane in the first: clear.
    flags[10] = 1;
    EXPECT_TRUE(TorpedoContext::StepsToClearSector(flags, 2, 95.0f * kPi / 180.0f).clear);
    // All clear (or none): a straight run.
    flags.fill(1);
    auto s = TorpedoContext::StepsToClearSector(flags, 36, 1.0f);
    EXPECT_TRUE(s.clear);
    EXPECT_EQ(s.correction, 0.0f);
    flags.fill(0);
    s = TorpedoContext::StepsToClearSector(flags, 0, 1.0f);
    EXPECT_TRUE(s.clear);
    EXPECT_EQ(s.correction, 0.0f);
}

TEST(TorpedoContextTest, ReleaseTimeAndDistanceRatio) {
    struct Case {
        float fall, speed, dropSpeed, release, distance, expected;
    } cases[] = {
        // Drop 160 m; slowing 0.5 s over 30 m; then (600 - 160 - 30) / 40 at the drop speed.
        {2.0f, 80.0f, 40.0f, 600.0f, 1000.0f, 2.0f + 0.5f + 410.0f / 40.0f},
        // Nearer than the release distance: 20 m left, inside the slowing: 0.5 x 20 / 30.
        {2.0f, 80.0f, 40.0f, 600.0f, 180.0f, 2.0f + 0.5f * 20.0f / 30.0f},
        // Inside the drop distance: the fall alone.
        {2.0f, 80.0f, 40.0f, 600.0f, 100.0f, 2.0f},
        // Slower than the drop speed: no slowing.
        {2.0f, 30.0f, 40.0f, 600.0f, 1000.0f, 2.0f + 540.0f / 40.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TorpedoContext::ReleaseTime(c.fall, c.speed, c.dropSpeed, c.release, c.distance), c.expected, 1e-4f)
            << c.distance << " " << c.speed;

    EXPECT_FLOAT_EQ(TorpedoContext::DistanceRatio(300.0f, 500.0f), 0.6f);
    EXPECT_FLOAT_EQ(TorpedoContext::DistanceRatio(1200.0f, 600.0f), 2.0f);
    // A short release distance counts the excess per 600 m.
    EXPECT_FLOAT_EQ(TorpedoContext::DistanceRatio(1000.0f, 500.0f), 500.0f / 600.0f + 1.0f);
}

} // namespace

namespace {

TEST(TorpedoContextTest, TheFarReleaseDistanceRulesTheFirstFifteenSecondsAndTheDebugLineShowsTheRatio) {
    TorpedoContext c(nullptr, nullptr);
    c.nearReleaseDistance = 500.0f;
    c.farReleaseDistance = 1000.0f;
    c.distance = 1000.0f;
    c.steps.planeSector = 4;
    c.steps.right = 4;
    c.steps.left = 31;
    c.elapsed = 14.9f;
    EXPECT_EQ(c.RelevantReleaseDistance(), 1000.0f);
    EXPECT_EQ(c.DebugLine(), " dr:1.000000  dir:4 lr:4-31");
    // From 15 s on the near one: 500 m beyond it counts per 600 m.
    c.elapsed = 15.0f;
    EXPECT_EQ(c.RelevantReleaseDistance(), 500.0f);
    EXPECT_EQ(c.DebugLine(), " dr:1.833333  dir:4 lr:4-31");
}

} // namespace
