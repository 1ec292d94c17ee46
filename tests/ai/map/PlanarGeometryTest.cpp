#include "ai/map/PlanarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPoint(const cVector2& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}

TEST(PlanarGeometryTest, LineAndSegmentIntersections) {
    float t0 = 0.0f, t1 = 0.0f;
    ASSERT_TRUE(LineIntersect2({0, 0}, {1, 0}, {2, -1}, {0, 1}, t0, t1));
    EXPECT_FLOAT_EQ(t0, 2.0f);
    EXPECT_FLOAT_EQ(t1, 1.0f);

    struct Case {
        cVector2 a0, a1, b0, b1;
        bool hit;
        cVector2 point;
    };
    const Case cases[] = {
        {{0, 0}, {4, 0}, {1, -1}, {1, 3}, true, {1, 0}},
        // Touching at an end counts.
        {{0, 0}, {2, 0}, {2, 0}, {2, 5}, true, {2, 0}},
        // Overlapping collinear segments are parallel: no crossing.
        {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false, {}},
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
        // Nearly parallel (determinant 0.00005 relative): refused.
        {{0, 0}, {1, 0}, {0, 1}, {1, 1.00005f}, false, {}},
    };
    for (const Case& c : cases) {
        cVector2 point{-99, -99};
        EXPECT_EQ(SegmentsIntersect2(c.a0, c.a1, c.b0, c.b1, point), c.hit);
        if (c.hit) ExpectPoint(point, c.point.x, c.point.y);
    }
    EXPECT_FLOAT_EQ(SegmentSegmentDistance2({0, 0}, {2, 0}, {1, 3}, {1, 5}), 3.0f);
    EXPECT_FLOAT_EQ(SegmentSegmentDistance2({0, 0}, {4, 0}, {1, -1}, {1, 3}), 0.0f);
    EXPECT_NEAR(SegmentSegmentDistance2({0, 0}, {2, 0}, {3, 4}, {5, 4}), std::sqrt(17.0f), 1e-5f);

    ExpectPoint(ClosestPointOnSegment2({0, 0}, {10, 0}, {3, 5}), 3, 0);
    ExpectPoint(ClosestPointOnSegment2({0, 0}, {10, 0}, {12, 1}), 10, 0);
    ExpectPoint(ClosestPointOnSegment2({0, 0}, {10, 0}, {-2, 1}), 0, 0);

    const cBox2 box{0, 0, 10, 10};
    EXPECT_TRUE(box.IntersectsSegment({-5, 5}, {5, 5}));
    EXPECT_FALSE(box.IntersectsSegment({-5, -1}, {20, -1}));
    // Its bounding box overlaps the box, the segment passes the corner (0, 10) above it.
    EXPECT_FALSE(box.IntersectsSegment({-3, 8}, {3, 14}));
}

TEST(PlanarGeometryTest, CircleConstructions) {
    cVector2 points[2];
    ASSERT_EQ(SegmentCircleIntersect2({5, 4}, {0, 0}, 5.0f, {10, 0}, points), 2);
    ExpectPoint(points[0], 2, 0);
    ExpectPoint(points[1], 8, 0);
    // An end exactly on the circle is not reported.
    ASSERT_EQ(SegmentCircleIntersect2({5, 0}, {0, 0}, 3.0f, {8, 0}, points), 1);
    ExpectPoint(points[0], 2, 0);
    EXPECT_EQ(SegmentCircleIntersect2({5, 5}, {0, 0}, 5.0f, {10, 0}, points), 0);
    // The same circle on the other side of the segment: the side does not matter, it only touches.
    EXPECT_EQ(SegmentCircleIntersect2({5, -5}, {0, 0}, 5.0f, {10, 0}, points), 0);
    // A segment that starts on the circle and runs inside it: the start is not a crossing, the far
    // crossing (10 along) lies beyond its end.
    EXPECT_EQ(SegmentCircleIntersect2({5, 0}, {0, 0}, 5.0f, {4, 0}, points), 0);

    cVector2 t1, t2;
    ASSERT_TRUE(CircleTangentPoints({0, 0}, 3.0f, {5, 0}, t1, t2));
    ExpectPoint(t1, 1.8f, 2.4f);
    ExpectPoint(t2, 1.8f, -2.4f);
    EXPECT_FALSE(CircleTangentPoints({0, 0}, 3.0f, {3, 0}, t1, t2));
    ASSERT_TRUE(CircleTangentPointsOrInside({0, 0, 3}, {1, 0}, t1, t2));
    ExpectPoint(t1, 1, std::sqrt(8.0f));
    ExpectPoint(t2, 1, -std::sqrt(8.0f));
    EXPECT_FALSE(CircleTangentPointsOrInside({0, 0, 3}, {0, 3}, t1, t2));
    EXPECT_FALSE(CircleTangentPointsOrInside({0, 0, 3}, {0, 0}, t1, t2));

    struct Case {
        cVector2 c1;
        float r1;
        int count;
        cVector2 p, q;
    };
    const Case cases[] = {
        {{6, 0}, 5, 2, {3, -4}, {3, 4}}, {{10, 0}, 5, 1, {5, 0}, {5, 0}}, {{0, 0}, 5, -2, {}, {}},
        {{1, 0}, 1, -1, {}, {}},         {{11, 0}, 5, 0, {}, {}},
        // Touching from inside (d = r0 - r1 exactly) is not "one inside the other": a = 5 puts the
        // base on the big circle at (5, 0), and the two points meet there.
        {{4, 0}, 1, 2, {5, 0}, {5, 0}},
    };
    for (const Case& c : cases) {
        cVector2 p, q;
        EXPECT_EQ(CircleCircleIntersect2({0, 0}, c.c1, 5.0f, c.r1, p, q), c.count);
        if (c.count > 0) {
            ExpectPoint(p, c.p.x, c.p.y);
            ExpectPoint(q, c.q.x, c.q.y);
        }
    }
}

TEST(PlanarGeometryTest, WeightsTurnsAndTolerances) {
    float u = 0.0f, v = 0.0f, w = 0.0f;
    Barycentric2({0, 0}, {4, 0}, {0, 4}, {1, 2}, u, v, w);
    EXPECT_FLOAT_EQ(u, 0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.25f);

    EXPECT_NEAR(TurnAngle2({0, 0}, {1, 0}, {1, 1}), 0.7853982f, 1e-5f);
    EXPECT_NEAR(TurnAngle2({0, 0}, {1, 0}, {1, -1}), -0.7853982f, 1e-5f);
    EXPECT_NEAR(TurnAngle2({0, 0}, {2, 0}, {0, 3}), 1.5707964f, 1e-4f);

    EXPECT_TRUE(NearlyEqual(1000.0f, 1000.05f));
    EXPECT_FALSE(NearlyEqual(1.0f, 1.0002f));
    cVector2 n{3, 4};
    Normalize2(n);
    ExpectPoint(n, 0.6f, 0.8f);
    // Too short to have a direction: divided by 0.00001, not by its length.
    cVector2 tiny{1e-6f, 0};
    Normalize2(tiny);
    ExpectPoint(tiny, 0.1f, 0);
}

} // namespace
