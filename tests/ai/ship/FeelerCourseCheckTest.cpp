// The helm's check of its feelers' hits against the course it plans: a ship lying stopped forgets
// the hits right over its feelers' starts, a ship under way measures how far along its planned turn
// (or its straight course) each hit's obstacle lies.
#include "ai/ship/FeelerCourseCheck.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/CourseProbe.h"
#include "ai/ship/NearbyShip.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr float kDeg = 0.017453292f;

// A close ship's record with an axis-aligned box 2.
std::unique_ptr<NearbyShip> Box(cVector2 centre, float halfX, float halfZ) {
    auto record = std::make_unique<NearbyShip>(nullptr, nullptr, 1.0f);
    record->box2.centre = centre;
    record->box2.axisA = {1, 0};
    record->box2.axisB = {0, 1};
    record->box2.halfA = halfX;
    record->box2.halfB = halfZ;
    record->otherAlive = true;
    return record;
}

// Under way north from the origin on a turning circle of 100 m; the straight course reaches 300.
FeelerCourseCheck::Input UnderWay(float errorDeg) {
    FeelerCourseCheck::Input in;
    in.travelMode = 1;
    in.forwardSpeed = 5.0f;
    in.desiredHeading = errorDeg * kDeg;
    in.turnRadius = 100.0f;
    in.reach = 300.0f;
    return in;
}

TEST(FeelerCourseCheckTest, AStoppedShipForgetsOnlyTheHitsOverItsFeelersStarts) {
    struct Case {
        int32_t travelMode;
        float speed;
        bool contactKept;
    } cases[] = {
        {0, 0.5f, false},  // stopped and still: the contact goes
        {0, 1.0f, true},   // still moving at 1 m/s
        {1, 0.0f, true},   // about to get under way
        {0, -3.0f, false}, // drifting astern counts as below 1
    };
    for (const Case& c : cases) {
        std::array<Feeler, 12> feelers{};
        feelers[0].hit = true;
        feelers[0].hitDistance = 0.0f;
        feelers[1].hit = true;
        feelers[1].hitDistance = 40.0f;
        FeelerCourseCheck::Input in;
        in.travelMode = c.travelMode;
        in.forwardSpeed = c.speed;
        FeelerCourseCheck::Run(feelers, in);
        EXPECT_EQ(feelers[0].hit, c.contactKept) << c.travelMode << " " << c.speed;
        EXPECT_EQ(feelers[0].hitDistance, 0.0f);
        EXPECT_TRUE(feelers[1].hit) << c.travelMode << " " << c.speed;
        EXPECT_EQ(feelers[1].hitDistance, 40.0f);
    }
}

TEST(FeelerCourseCheckTest, ThePlannedCourseIsTheTurnOnTheSideOfTheErrorOrTheStraightCourse) {
    // Round the circle of 100 m through the error, as chords of at most 15 degrees: 90 degrees to
    // starboard end 100 east and 100 north; astern (heading south) the same turn ends west.
    struct Case {
        float travelDeg, errorDeg;
        size_t points;
        float endX, endZ;
    } cases[] = {
        {0, 90, 7, 100, 100},     {0, -90, 7, -100, 100},           {0, 30, 3, 13.397f, 50},
        {180, 90, 7, -100, -100}, {0, 5.2f, 2, 0.41156f, 9.06326f}, {0, -4.9f, 2, 0, 300},
    };
    for (const Case& c : cases) {
        FeelerCourseCheck::Input in = UnderWay(c.travelDeg + c.errorDeg);
        in.travelHeading = c.travelDeg * kDeg;
        std::vector<cVector2> points;
        FeelerCourseCheck::PlannedCourse(in, points);
        ASSERT_EQ(points.size(), c.points) << c.travelDeg << " " << c.errorDeg;
        EXPECT_NEAR(points.front().x, 0.0f, 1e-4f);
        EXPECT_NEAR(points.back().x, c.endX, 2e-3f) << c.travelDeg << " " << c.errorDeg;
        EXPECT_NEAR(points.back().y, c.endZ, 2e-3f) << c.travelDeg << " " << c.errorDeg;
    }
}

TEST(FeelerCourseCheckTest, EachHitsObstacleIsMeasuredAlongThePlannedCourse) {
    // A box round (13.4, 50) lies where a 30 degree turn to starboard ends: its second chord, from
    // (3.407, 25.882) to (13.397, 50), meets the box's south face z = 45 at 0.7927 of its 26.105 m,
    // 46.80 m along. The straight course misses it; a box 100 m ahead it meets at its face, 95 m.
    struct Case {
        float errorDeg;
        cVector2 centre;
        float along;
    } cases[] = {
        {30, {13.4f, 50}, 46.80f}, {-30, {-13.4f, 50}, 46.80f}, {4, {13.4f, 50}, -1},
        {4, {0, 100}, 95},         {30, {0, 100}, -1},
    };
    for (const Case& c : cases) {
        std::array<Feeler, 12> feelers{};
        std::unique_ptr<NearbyShip> record = Box(c.centre, 5, 5);
        feelers[3].hit = true;
        feelers[3].hitDistance = 120.0f;
        feelers[3].blocker = record.get();
        // A feeler without a hit records nothing, even when its old blocker lies on the course.
        feelers[4].blocker = record.get();
        feelers[4].courseDistance = 7.0f;
        FeelerCourseCheck::Run(feelers, UnderWay(c.errorDeg));
        EXPECT_NEAR(feelers[3].courseDistance, c.along, 0.02f) << c.errorDeg << " " << c.centre.x;
        EXPECT_EQ(feelers[4].courseDistance, -1.0f);
        // The hit itself stays for the thrust.
        EXPECT_TRUE(feelers[3].hit);
    }
    // A dead ship's box is no obstacle any more.
    std::array<Feeler, 12> feelers{};
    std::unique_ptr<NearbyShip> record = Box({0, 100}, 5, 5);
    record->otherAlive = false;
    feelers[0].hit = true;
    feelers[0].blocker = record.get();
    FeelerCourseCheck::Run(feelers, UnderWay(0));
    EXPECT_EQ(feelers[0].courseDistance, -1.0f);
}

TEST(FeelerCourseCheckTest, ALandHitIsMeasuredAgainstTheProbesShore) {
    // A breakwater at z = 200..220 across the way: the straight course meets it at 200; a turn of
    // 90 degrees to starboard on the circle of 100 m never reaches it.
    GetAiMap()->Reset();
    auto outline = std::make_unique<ZoneOutline>(1);
    outline->Build({{-50, 200}, {600, 200}, {600, 220}, {-50, 220}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->GetOrCreateGroup(1)->AddOutline(std::move(outline));
    CourseProbe probe;
    CourseProbe::Request request;
    request.halfX = request.halfZ = 400;
    request.layer = 1;
    ASSERT_TRUE(probe.RefreshCache(request));
    for (const auto& [errorDeg, along] : {std::pair{0.0f, 200.0f}, std::pair{90.0f, -1.0f}}) {
        std::array<Feeler, 12> feelers{};
        feelers[2].hit = true;
        feelers[2].hitDistance = 200.0f;
        FeelerCourseCheck::Input in = UnderWay(errorDeg);
        in.probe = &probe;
        FeelerCourseCheck::Run(feelers, in);
        EXPECT_NEAR(feelers[2].courseDistance, along, 1e-3f) << errorDeg;
    }
    GetAiMap()->Reset();
}

} // namespace
