// The helm's clamp of its desired heading between the edges of the close ships its feelers met: the
// edge each box offers, the free interval the nearest edges open and the farther ones narrow, and
// the obstacle distance it reports.
#include "ai/ship/ObstacleEdgeClamp.h"

#include "ai/ship/ShipBox.h"
#include "core/math/Scalar.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Edge = ObstacleEdgeClamp::Edge;
constexpr int32_t kLeft = ObstacleEdgeClamp::kLeftEdge;
constexpr int32_t kRight = ObstacleEdgeClamp::kRightEdge;

TEST(ObstacleEdgeClampTest, ABoxOffersTheEdgeOnTheSideThePassChose) {
    // Seen from the origin heading north. A box 20 wide and 40 long ahead, round (0, 100): its near
    // corners (-10, 80) and (10, 80) are the outermost, at bearings -/+0.12435. Kind 1 takes the port
    // corner unless the starboard one needs 25 degrees less turn; kind 2 the other way round. A box
    // round (40, 100) to starboard: port corner (30, 120) at 0.24498, starboard corner (50, 80) at
    // 0.55860; without a kind the smaller turn (port) wins.
    struct Case {
        cVector2 centre;
        int32_t kind;
        int32_t edgeKind;
        float distanceSq, bearing;
    } cases[] = {
        {{0, 100}, 1, kLeft, 6500, -0.124355f},  {{0, 100}, 2, kRight, 6500, 0.124355f},
        {{40, 100}, 1, kLeft, 15300, 0.244979f}, {{40, 100}, 2, kRight, 8900, 0.558599f},
        {{40, 100}, 0, kLeft, 15300, 0.244979f},
    };
    for (const Case& c : cases) {
        ShipBox box;
        box.box2.centre = c.centre;
        box.box2.axisA = {1, 0};
        box.box2.axisB = {0, 1};
        box.box2.halfA = 10;
        box.box2.halfB = 20;
        const Edge edge = ObstacleEdgeClamp::EdgeOf(box, {0, 0}, 0.0f, c.kind);
        EXPECT_EQ(edge.kind, c.edgeKind) << c.centre.x << " " << c.kind;
        EXPECT_FLOAT_EQ(edge.distanceSq, c.distanceSq) << c.centre.x << " " << c.kind;
        EXPECT_NEAR(AngleDiff(edge.bearing, c.bearing), 0.0f, 1e-5f) << c.centre.x << " " << c.kind;
    }
}

TEST(ObstacleEdgeClampTest, TheNearestEdgesOpenTheIntervalAndFartherOnesNarrowItUntilItCloses) {
    struct Case {
        const char* what;
        std::vector<Edge> edges;
        float desired;
        float heading, distance, lower, upper;
    } cases[] = {
        // A ship passed on its left keeps the heading to port of its edge, 100 m off.
        {"left only", {{kLeft, 10000, 0.3f}}, 0.5f, 0.3f, 100, -ObstacleEdgeClamp::kOpenSide, 0.3f},
        {"left, heading free", {{kLeft, 10000, 0.3f}}, -1.0f, -1.0f, 100, -ObstacleEdgeClamp::kOpenSide, 0.3f},
        {"right only", {{kRight, 2500, -0.2f}}, -0.6f, -0.2f, 50, -0.2f, ObstacleEdgeClamp::kOpenSide},
        // Between a ship to port (passed on its right) and one to starboard (passed on its left):
        // the nearer left edge at 0.4 and right edge at -0.1 open it; a left edge farther off at
        // 0.2 narrows it; one at 0.5 would widen it and is passed over; the right edge at 0.3
        // would leave less than 0.01 and closes it at 0.19..0.2, 400 m off.
        {"closing",
         {{kLeft, 90000, 0.2f},
          {kRight, 160000, 0.3f},
          {kLeft, 40000, 0.4f},
          {kRight, 10000, -0.1f},
          {kLeft, 62500, 0.5f}},
         0.0f,
         0.19f,
         400,
         0.19f,
         0.2f},
        // Already closed by the two nearest: the farther right edge pins the interval to the left
        // edge's 0.01 below; the distance is the closing edge's.
        {"closed at once", {{kLeft, 10000, -0.2f}, {kRight, 40000, 0.1f}}, 0.5f, -0.2f, 200, -0.21f, -0.2f},
        // A farther left edge that would cross the right one pins the interval 0.01 above it.
        {"left closes", {{kRight, 10000, 0.3f}, {kLeft, 40000, 0.1f}}, 0.0f, 0.3f, 200, 0.3f, 0.31f},
        // Narrowing to less than 0.01 closes it too, from either side.
        {"left within 0.01", {{kRight, 10000, 0.3f}, {kLeft, 40000, 0.305f}}, 0.5f, 0.31f, 200, 0.3f, 0.31f},
        {"right within 0.01", {{kLeft, 10000, 0.3f}, {kRight, 40000, 0.295f}}, -0.5f, 0.29f, 200, 0.29f, 0.3f},
        // An interval that stays open reports the nearest edge.
        {"open", {{kRight, 40000, -0.1f}, {kLeft, 10000, 0.3f}}, 0.1f, 0.1f, 100, -0.1f, 0.3f},
    };
    for (Case& c : cases) {
        const ObstacleEdgeClamp::Result r = ObstacleEdgeClamp::Clamp(c.desired, 0.0f, c.edges);
        EXPECT_TRUE(r.clamped) << c.what;
        EXPECT_NEAR(r.heading, c.heading, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(r.obstacleDistance, c.distance) << c.what;
        EXPECT_NEAR(r.lower, c.lower, 1e-5f) << c.what;
        EXPECT_NEAR(r.upper, c.upper, 1e-5f) << c.what;
    }
    // No edge: nothing to clamp, no obstacle distance.
    std::vector<Edge> none;
    const ObstacleEdgeClamp::Result r = ObstacleEdgeClamp::Clamp(0.7f, 0.0f, none);
    EXPECT_FALSE(r.clamped);
    EXPECT_FLOAT_EQ(r.heading, 0.7f);
    EXPECT_FLOAT_EQ(r.obstacleDistance, -1.0f);
}

TEST(ObstacleEdgeClampTest, TheIntervalIsTakenRelativeToTheTravelHeadingAcrossTheWrap) {
    // Heading 3.0 (astern of a ship heading -0.14): a left edge at bearing -3.0 lies 0.2832 to
    // starboard; a desired heading of -2.5 (0.7832 to starboard) is turned back to the edge.
    std::vector<Edge> edges = {{kLeft, 400, -3.0f}};
    const ObstacleEdgeClamp::Result r = ObstacleEdgeClamp::Clamp(-2.5f, 3.0f, edges);
    EXPECT_NEAR(r.upper, 2.0f * kPi - 6.0f, 1e-5f);
    EXPECT_NEAR(r.heading, -3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.obstacleDistance, 20.0f);
}

} // namespace
