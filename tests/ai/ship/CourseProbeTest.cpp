#include "ai/ship/CourseProbe.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "core/math/Scalar.h"

#include <cmath>
#include <memory>
#include <vector>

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
    // The AI map is the process's one: each test starts from an empty map.
    GetAiMap()->Reset();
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
    GetAiMap()->Reset();
    CourseProbe probe;
    EXPECT_FALSE(probe.RefreshCache(Around(0, 0, 300, 1)));
}

} // namespace

namespace {

void AddZone(const std::vector<cVector2>& points) {
    auto outline = std::make_unique<ZoneOutline>(1);
    outline->Build(points, {-5000, -5000, 5000, 5000});
    GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
}

CourseProbe::Course North(float side = 0.0f) {
    CourseProbe::Course course;
    course.origin = {0, 0};
    course.direction = {0, 1};
    course.lookAhead = 450;
    course.left = course.right = side;
    course.depth = 1;
    return course;
}

TEST(CourseProbeTest, ABlockedCourseTurnsRoundTheNearEndOfTheShore) {
    GetAiMap()->Reset();
    // A breakwater across the course from x = -50 to 600 at z = 200: round its west end, which is
    // in sight 14 degrees to port, not along the 650 m towards the east.
    AddZone({{-50, 200}, {600, 200}, {600, 220}, {-50, 220}});
    CourseProbe probe;
    CourseProbe::Course course = North();
    ASSERT_TRUE(probe.Check(course));
    EXPECT_NEAR(AngleDiff(course.resultHeading, std::atan2(-50.0f, 199.0f)), 0.0f, 0.01f);
    // A course that misses it, or too short a look, is left alone.
    CourseProbe::Course clear = North();
    clear.direction = {-1, 0};
    EXPECT_FALSE(probe.Check(clear));
    CourseProbe::Course shortLook = North();
    shortLook.lookAhead = 9;
    EXPECT_FALSE(probe.Check(shortLook));
}

TEST(CourseProbeTest, TheCorridorPushesAwayFromTheShoreBeside) {
    GetAiMap()->Reset();
    // Land 20 m to starboard from z = 100 to 300: its nearest corner gives (-20 + 50) / 100 = 0.3,
    // a turn of atan 0.3 to port.
    AddZone({{20, 100}, {200, 100}, {200, 300}, {20, 300}});
    CourseProbe probe;
    CourseProbe::Course course = North(50);
    ASSERT_TRUE(probe.Check(course));
    EXPECT_NEAR(AngleDiff(course.resultHeading, -std::atan(0.3f)), 0.0f, 1e-4f);
    // Without clearances there is nothing to push.
    CourseProbe::Course narrow = North(0);
    EXPECT_FALSE(probe.Check(narrow));
}

} // namespace
