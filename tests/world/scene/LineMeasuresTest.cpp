#include "world/scene/LineMeasures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const cVector3& a, const cVector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(LineMeasuresTest, PointsAndLines) {
    EXPECT_FLOAT_EQ(PointLineDistance({3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), 4.0f);
    // Closer than 1e-5 counts as on the line.
    EXPECT_EQ(PointLineDistance({5.0f, 1e-6f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}), 0.0f);

    cVector3 foot;
    float distance = 0.0f;
    ClosestPointOnLine(foot, {2.0f, 5.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, distance);
    ExpectNear(foot, {0.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(distance, std::sqrt(20.0f));
}

TEST(LineMeasuresTest, LineLineDistanceFindsTheClosestPoints) {
    cVector3 q1, q2;
    // Two skew lines: the x axis, and a line along z through (0, 3, 0) shifted to x = 2.
    const float d =
        LineLineDistance({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 7.0f}, {0.0f, 0.0f, 1.0f}, &q1, &q2);
    EXPECT_FLOAT_EQ(d, 3.0f);
    ExpectNear(q1, {2.0f, 0.0f, 0.0f});
    ExpectNear(q2, {2.0f, 3.0f, 0.0f});
    EXPECT_FLOAT_EQ(LineLineDistance({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 7.0f}, {0.0f, 0.0f, 1.0f}),
                    3.0f);
}

TEST(LineMeasuresTest, ParallelLinesMeasureFromTheFirstPoint) {
    // The same direction (dot product exactly 1) and the opposite one, which leaves no single
    // pair of closest points.
    for (const cVector3 d2 : {cVector3{0.0f, 0.0f, 1.0f}, cVector3{0.0f, 0.0f, -1.0f}}) {
        cVector3 q1, q2;
        const float d = LineLineDistance({1.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 2.0f, 0.0f}, d2, &q1, &q2);
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_FLOAT_EQ(d, std::sqrt(5.0f));
        ExpectNear(q1, {1.0f, 0.0f, 4.0f});
        ExpectNear(q2, {0.0f, 2.0f, 4.0f});
    }
}

TEST(LineMeasuresTest, SegmentDistancesAndTheSlab) {
    const cVector3 a{0.0f, 0.0f, 0.0f};
    const cVector3 b{10.0f, 0.0f, 0.0f};
    struct cCase {
        cVector3 p;
        float distance;
        bool within;
    };
    const cCase cases[] = {
        {{5.0f, 3.0f, 0.0f}, 3.0f, true},   // beside the middle
        {{-3.0f, 4.0f, 0.0f}, 5.0f, false}, // before a
        {{13.0f, 0.0f, 4.0f}, 5.0f, false}, // beyond b: the distance to b
        {{10.0f, 2.0f, 0.0f}, 2.0f, true},  // on the plane through b
        {{0.0f, 0.0f, 0.0f}, 0.0f, true},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.p.x);
        EXPECT_FLOAT_EQ(PointSegmentDistance(c.p, a, b), c.distance);
        EXPECT_EQ(PointWithinSegmentSlab(c.p, a, b), c.within);
    }
    // A segment of no length is a point.
    EXPECT_FLOAT_EQ(PointSegmentDistance({3.0f, 4.0f, 0.0f}, a, a), 5.0f);
}

} // namespace
