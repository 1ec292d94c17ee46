#include "ai/ship/CourseProbe.h"

#include "ai/map/AiMap.h"

#include <gtest/gtest.h>

namespace {

CourseProbe::Request Around(float x, float z, float half, int32_t layer) {
    CourseProbe::Request request;
    request.centre = {x, z};
    request.halfX = request.halfZ = half;
    request.layer = layer;
    return request;
}

TEST(CourseProbeTest, CacheGrowsAndIsReusedWithinItsAreaAndLayer) {
    GetAiMap()->GetOrCreateGroup(1);
    CourseProbe probe;
    // The first refresh uses at least 500 of half-size (1.2 x 300 = 360 is less).
    EXPECT_TRUE(probe.RefreshCache(Around(0, 0, 300, 1)));
    EXPECT_EQ(probe.Rebuilds(), 1);
    EXPECT_FLOAT_EQ(probe.Area().minX, -500.0f);
    EXPECT_FLOAT_EQ(probe.Area().maxY, 500.0f);
    // Inside the cached area, same layer: nothing rebuilt.
    EXPECT_TRUE(probe.RefreshCache(Around(100, 100, 300, 1)));
    EXPECT_TRUE(probe.RefreshCache(Around(200, -200, 300, 1)));
    EXPECT_EQ(probe.Rebuilds(), 1);
    // Another layer always rebuilds.
    EXPECT_TRUE(probe.RefreshCache(Around(0, 0, 300, 2)));
    EXPECT_EQ(probe.Rebuilds(), 2);
    EXPECT_EQ(probe.Layer(), 2);
    // Leaving the area: rebuilt round the new centre, never smaller than before.
    EXPECT_TRUE(probe.RefreshCache(Around(600, 0, 300, 2)));
    EXPECT_EQ(probe.Rebuilds(), 3);
    EXPECT_FLOAT_EQ(probe.Area().minX, 100.0f);
    EXPECT_FLOAT_EQ(probe.Area().maxX, 1100.0f);
    EXPECT_TRUE(probe.RefreshCache(Around(600, 0, 1000, 2)));
    EXPECT_FLOAT_EQ(probe.Area().maxX, 1800.0f);
    // A disabled probe answers false and rebuilds nothing.
    probe.SetEnabled(false);
    EXPECT_FALSE(probe.RefreshCache(Around(5000, 0, 300, 2)));
    EXPECT_EQ(probe.Rebuilds(), 4);
    EXPECT_EQ(probe.segmentIndex, -1);
    float crossing = 0;
    EXPECT_FALSE(probe.CircleCrossing({0, 0}, 100, 0, crossing));
}

TEST(CourseProbeTest, AMapWithoutZonesGivesNoCache) {
    CourseProbe probe;
    EXPECT_FALSE(probe.RefreshCache(Around(0, 0, 300, 1)));
}

} // namespace
