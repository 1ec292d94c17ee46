#include "core/math/Intersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

TEST(Intersection, SegmentHitsSphere) {
    const cVector3 centre{0, 0, 0};
    struct Case {
        cVector3 start, end;
        bool hits;
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, {5, 0, 0}, true},     // starts inside and leaves
        {{-5, 0, 0}, {-1.01f, 0, 0}, false}, // ends just before the sphere
        {{-5, 0, 0}, {-0.9f, 0, 0}, true},   // ends inside
        {{-5, 0.5f, 0}, {5, 0.5f, 0}, true}, // passes through
        {{-5, 1, 0}, {5, 1, 0}, true},       // grazes
        {{-5, 1.1f, 0}, {5, 1.1f, 0}, false},
        {{2, 0, 0}, {5, 0, 0}, false},            // the sphere lies behind the start
        {{0.2f, 0.2f, 0}, {0.2f, 0.2f, 0}, true}, // zero length, inside
        {{3, 0, 0}, {3, 0, 0}, false},            // zero length, outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentHitsSphere(centre, c.start, 1.0f, c.end), c.hits)
            << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
}

TEST(Intersection, SegmentTriangleHit) {
    const cVector3 a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
    cVector3 hit;
    ASSERT_TRUE(SegmentTriangleHit({1, 1, -2}, {1, 1, 2}, a, b, c, hit));
    EXPECT_NEAR(hit.x, 1.0f, 1e-6f);
    EXPECT_NEAR(hit.y, 1.0f, 1e-6f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-6f);
    ASSERT_TRUE(SegmentTriangleHit({1, 1, 2}, {1, 1, -6}, a, b, c, hit)); // from the other side
    EXPECT_NEAR(hit.z, 0.0f, 1e-6f);

    EXPECT_FALSE(SegmentTriangleHit({3, 3, -2}, {3, 3, 2}, a, b, c, hit));         // beyond the hypotenuse
    EXPECT_FALSE(SegmentTriangleHit({-1, 1, -2}, {-1, 1, 2}, a, b, c, hit));       // beside an edge
    EXPECT_FALSE(SegmentTriangleHit({1, 1, 1}, {1, 1, 3}, a, b, c, hit));          // stops short
    EXPECT_FALSE(SegmentTriangleHit({0, 1, 1}, {4, 1, 1}, a, b, c, hit));          // parallel to the plane
    EXPECT_FALSE(SegmentTriangleHit({1, 0, -1}, {1, 0, 1}, a, b, {8, 0, 0}, hit)); // degenerate
}

namespace {

// Reference in double precision by a different route: the projection onto the plane when it falls
// inside, else the nearest of the three edges.
double ReferenceDistanceSquared(const cVector3& pf, const cVector3& af, const cVector3& bf, const cVector3& cf) {
    struct D {
        double x, y, z;
    };
    auto sub = [](D u, D v) { return D{u.x - v.x, u.y - v.y, u.z - v.z}; };
    auto dot = [](D u, D v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    auto cross = [](D u, D v) { return D{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x}; };
    auto edge = [&](D p, D u, D v) {
        const D e = sub(v, u);
        const double len = dot(e, e);
        double t = len > 0 ? dot(sub(p, u), e) / len : 0;
        t = std::clamp(t, 0.0, 1.0);
        const D q{u.x + e.x * t, u.y + e.y * t, u.z + e.z * t};
        return dot(sub(p, q), sub(p, q));
    };
    const D p{pf.x, pf.y, pf.z}, a{af.x, af.y, af.z}, b{bf.x, bf.y, bf.z}, c{cf.x, cf.y, cf.z};
    double best = std::min({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
    const D n = cross(sub(b, a), sub(c, a));
    const double nn = dot(n, n);
    if (nn > 0) {
        const double h = dot(sub(p, a), n) / nn;
        const D q{p.x - n.x * h, p.y - n.y * h, p.z - n.z * h};
        const double w0 = dot(cross(sub(b, a), sub(q, a)), n), w1 = dot(cross(sub(c, b), sub(q, b)), n),
                     w2 = dot(cross(sub(a, c), sub(q, c)), n);
        if (w0 >= 0 && w1 >= 0 && w2 >= 0) best = std::min(best, h * h * nn);
    }
    return best;
}

} // namespace

TEST(Intersection, PointTriangleDistanceMatchesAReference) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    for (int n = 0; n < 4000; ++n) {
        const cVector3 a{coord(rng), coord(rng), coord(rng)}, b{coord(rng), coord(rng), coord(rng)},
            c{coord(rng), coord(rng), coord(rng)}, p{coord(rng), coord(rng), coord(rng)};
        const double expected = ReferenceDistanceSquared(p, a, b, c);
        EXPECT_NEAR(PointTriangleDistanceSquared(p, a, b, c), expected, 1e-3 + 1e-4 * expected) << n;
    }
    // Corners, edges and the interior of one triangle.
    const cVector3 a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    EXPECT_NEAR(PointTriangleDistanceSquared({0.5f, 0.5f, 3}, a, b, c), 9.0f, 1e-5f);
    EXPECT_NEAR(PointTriangleDistanceSquared({-1, -1, 0}, a, b, c), 2.0f, 1e-5f);
    EXPECT_NEAR(PointTriangleDistanceSquared({2, 2, 0}, a, b, c), 2.0f, 1e-5f);
    EXPECT_NEAR(PointTriangleDistanceSquared({1, -3, 0}, a, b, c), 9.0f, 1e-5f);
}

TEST(Intersection, PointTriangleDistanceOfDegenerateTriangles) {
    struct Case {
        cVector3 a, b, c, p;
        float expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {3, 1, 0}, 1.0f}, // collinear: nearest the segment
        {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {5, 0, 0}, 1.0f}, // collinear, middle corner last
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 3}, 4.0f}, // one point
        {{0, 0, 0}, {0, 0, 0}, {0, 3, 0}, {1, 1, 0}, 1.0f}, // two corners coincide
    };
    for (const Case& c : cases) {
        const float got = PointTriangleDistanceSquared(c.p, c.a, c.b, c.c);
        EXPECT_NEAR(got, c.expected, 1e-5f);
    }
}
