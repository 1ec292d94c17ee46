#include "core/math/BoundingBox.h"

#include <gtest/gtest.h>

#include <random>

TEST(BoundingBox, AccumulatesFromEmpty) {
    cBoundingBox box;
    EXPECT_EQ(box.min.x, 3.4028235e38f);
    EXPECT_EQ(box.max.z, -3.4028235e38f);
    box.AddPoint({1, -2, 3}); // the first point sets both corners on every axis
    EXPECT_EQ(box.min, (cVector3{1, -2, 3}));
    EXPECT_EQ(box.max, (cVector3{1, -2, 3}));
    box.AddPoint({-1, 5, 3});
    EXPECT_EQ(box.min, (cVector3{-1, -2, 3}));
    EXPECT_EQ(box.max, (cVector3{1, 5, 3}));
}

TEST(BoundingBox, OverlapAndDistance) {
    const cVector3 lo{0, 0, 0}, hi{1, 1, 1};
    struct Case {
        cVector3 min, max;
        bool overlap;
    };
    const Case cases[] = {
        {{1, 0, 0}, {2, 1, 1}, true},                   // sharing a face
        {{1, 1, 1}, {2, 2, 2}, true},                   // sharing a corner
        {{0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}, true}, // inside
        {{1.01f, 0, 0}, {2, 1, 1}, false},
        {{0, 0, -2}, {1, 1, -0.5f}, false}, // apart on z only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOverlap(lo, hi, c.min, c.max), c.overlap);
        EXPECT_EQ(BoxesOverlap(c.min, c.max, lo, hi), c.overlap);
    }

    EXPECT_EQ(PointBoxDistanceSquared({0.5f, 0.5f, 0.5f}, lo, hi), 0.0f);
    EXPECT_EQ(PointBoxDistanceSquared({2, 0, 0}, lo, hi), 1.0f);
    EXPECT_EQ(PointBoxDistanceSquared({-1, 3, 0.5f}, lo, hi), 5.0f);
}

TEST(BoundingBox, SegmentTests) {
    const cVector3 lo{0, 0, 0}, hi{2, 2, 2};
    struct Case {
        cVector3 start, end;
        bool hits;
        cVector3 entry;
    };
    const Case cases[] = {
        {{1, 1, 1}, {5, 5, 5}, true, {1, 1, 1}},   // starts inside: the start itself
        {{-2, 1, 1}, {4, 1, 1}, true, {0, 1, 1}},  // enters through the -x face
        {{1, 5, 1}, {1, -3, 1}, true, {1, 2, 1}},  // downward through the top
        {{-1, -1, 1}, {3, 3, 1}, true, {0, 0, 1}}, // diagonal through an edge
        {{-2, 1, 1}, {-1, 1, 1}, false, {}},       // ends before the box
        {{-1, 3, 1}, {3, 3.5f, 1}, false, {}},     // passes above
        {{1, 4, 1}, {4, 1, 1}, false, {}},         // passes the corner diagonally outside
        {{3, 3, 3}, {3, 3, 3}, false, {}},         // a point outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentBoxOverlap(lo, hi, c.start, c.end), c.hits);
        cVector3 entry{99, 99, 99};
        EXPECT_EQ(SegmentBoxEntry(entry, lo, hi, c.start, c.end), c.hits);
        if (c.hits) {
            EXPECT_NEAR(entry.x, c.entry.x, 1e-6f);
            EXPECT_NEAR(entry.y, c.entry.y, 1e-6f);
            EXPECT_NEAR(entry.z, c.entry.z, 1e-6f);
        }
    }
}

TEST(BoundingBox, SeparatingAxesAgreeWithSlabs) {
    // Two different methods must agree away from grazing contacts.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-3.0f, 3.0f);
    const cVector3 lo{-1, -0.5f, 0}, hi{1, 0.5f, 2};
    int hits = 0;
    for (int n = 0; n < 5000; ++n) {
        const cVector3 a{coord(rng), coord(rng), coord(rng)}, b{coord(rng), coord(rng), coord(rng)};
        cVector3 entry;
        const bool slab = SegmentBoxEntry(entry, lo, hi, a, b);
        if (slab) {
            ++hits;
            EXPECT_LE(PointBoxDistanceSquared(entry, lo, hi), 1e-10f);
        }
        // Grazing contacts may go either way: shrinking and growing the box must then disagree.
        const cVector3 e{1e-4f, 1e-4f, 1e-4f};
        if (SegmentBoxEntry(entry, lo + e, hi - e, a, b) != SegmentBoxEntry(entry, lo - e, hi + e, a, b)) continue;
        EXPECT_EQ(SegmentBoxOverlap(lo, hi, a, b), slab) << n;
    }
    EXPECT_GT(hits, 500);
}
