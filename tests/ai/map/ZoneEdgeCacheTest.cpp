#include "ai/map/ZoneEdgeCache.h"
#include "ai/map/ZoneOutline.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

const cBox2 kCacheBorder{-1000, -1000, 1000, 1000};

// The square 0..100, counter-clockwise: edge 0 along the bottom, 3 (the closing edge) up the left.
ZoneOutline Square() {
    ZoneOutline outline(0);
    outline.Build({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, kCacheBorder);
    return outline;
}

std::vector<ZoneEdge*> Walk(const ZoneEdgeCache& cache) {
    std::vector<ZoneEdge*> edges;
    for (ZoneEdge* e = cache.GetRoot(); e && edges.size() < 100; e = ZoneEdgeCache::Following(e))
        edges.push_back(e);
    return edges;
}

TEST(ZoneEdgeCacheTest, ChainsFollowTheOutlines) {
    const ZoneOutline square = Square();
    ZoneEdgeCache cache;

    // The whole outline: one closed chain, its final edge marked last, each edge visited once.
    cache.RebuildFrom({&square}, {-10, -10, 110, 110});
    std::vector<ZoneEdge*> edges = Walk(cache);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_FLOAT_EQ(edges[0]->x0, 0.0f);
    EXPECT_FLOAT_EQ(edges[0]->z0, 100.0f);
    EXPECT_TRUE(edges[3]->last);
    EXPECT_EQ(edges[3]->next, edges[0]);
    EXPECT_EQ(edges[0]->prev, edges[3]);

    // Inside the zone but touching no edge: empty.
    cache.RebuildFrom({&square}, {40, 40, 60, 60});
    EXPECT_EQ(cache.GetRoot(), nullptr);
    // The overlap is strict: the right edge (x = 100) lying on the rectangle's west side is left out.
    cache.RebuildFrom({&square}, {100, 20, 150, 80});
    EXPECT_EQ(cache.GetRoot(), nullptr);

    // The top-left corner: the top edge (walked last) and the closing edge (walked first) are one
    // chain across the ring's start, beginning with the top edge.
    cache.RebuildFrom({&square}, {-10, 90, 50, 110});
    edges = Walk(cache);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_FLOAT_EQ(edges[0]->x0, 100.0f);
    EXPECT_FLOAT_EQ(edges[0]->z0, 100.0f);
    EXPECT_FLOAT_EQ(edges[1]->x0, 0.0f);
    EXPECT_FLOAT_EQ(edges[1]->z1, 0.0f);
    EXPECT_EQ(edges[0]->next, edges[1]);
    EXPECT_EQ(edges[1]->prev, edges[0]);
    EXPECT_EQ(edges[1]->next, nullptr);
    EXPECT_FALSE(edges[1]->last);

    // Two outlines: the first one's chain leads on to the second's.
    ZoneOutline other(0);
    other.Build({{300, 0}, {400, 0}, {400, 100}, {300, 100}}, kCacheBorder);
    cache.RebuildFrom({&square, &other}, {-10, -10, 500, 110});
    edges = Walk(cache);
    ASSERT_EQ(edges.size(), 8u);
    EXPECT_EQ(edges[3]->nextChain, edges[4]);
    EXPECT_EQ(edges[0]->nextChain, edges[4]);
}

TEST(ZoneEdgeCacheTest, QueriesOverCachedEdges) {
    const ZoneOutline square = Square();
    ZoneEdgeCache cache;
    cVector2 hit{-1, -1};
    EXPECT_EQ(cache.FirstHit({-50, 50}, {150, 50}, hit), nullptr);
    EXPECT_FLOAT_EQ(hit.x, -1.0f);
    EXPECT_EQ(cache.MinDistance({0, 0}), FLT_MAX);

    cache.RebuildFrom({&square}, {-10, -10, 110, 110});
    const ZoneEdge* first = cache.FirstHit({150, 50}, {-50, 50}, hit);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(hit.x, 100.0f);
    EXPECT_FLOAT_EQ(first->x0, 100.0f);
    EXPECT_FLOAT_EQ(cache.MinDistance({130, 50}), 30.0f);

    // From (150, 50) with radius 60, headed west (3 pi / 2): the circle crosses the right edge at
    // (100, 50 +- 33.17). Bounded to the north side (within 1 rad), the crossing atan(33.17 / 50)
    // north of west is taken; the heading comes back wrapped into (-pi, pi]. A bound of 0.5 rad
    // leaves it out.
    float best = 3.1415927f * 1.5f + 1.0f;
    const ZoneEdge* crossed = cache.CircleCrossingNearHeading({150, 50}, 60.0f, 3.1415927f * 1.5f, best);
    ASSERT_NE(crossed, nullptr);
    EXPECT_FLOAT_EQ(crossed->x0, 100.0f);
    EXPECT_NEAR(best, -1.5707964f + 0.58568f, 1e-4f);
    best = 3.1415927f * 1.5f + 0.5f;
    EXPECT_EQ(cache.CircleCrossingNearHeading({150, 50}, 60.0f, 3.1415927f * 1.5f, best), nullptr);
    // Bounded to the south side: the crossing south of west.
    best = 3.1415927f * 1.5f - 1.0f;
    ASSERT_NE(cache.CircleCrossingNearHeading({150, 50}, 60.0f, 3.1415927f * 1.5f, best), nullptr);
    EXPECT_NEAR(best, -1.5707964f - 0.58568f, 1e-4f);
    best = 3.1415927f * 1.5f - 0.5f;
    EXPECT_EQ(cache.CircleCrossingNearHeading({150, 50}, 60.0f, 3.1415927f * 1.5f, best), nullptr);
    // An edge with one end inside the circle still counts: from (130, 90) with r = 40 the right
    // edge (its top end 31.6 away) is crossed at (100, 63.54), atan(26.46 / 30) south of west.
    best = 3.1415927f * 1.5f - 1.0f;
    crossed = cache.CircleCrossingNearHeading({130, 90}, 40.0f, 3.1415927f * 1.5f, best);
    ASSERT_NE(crossed, nullptr);
    EXPECT_FLOAT_EQ(crossed->x0, 100.0f);
    EXPECT_FLOAT_EQ(crossed->z0, 0.0f);
    EXPECT_NEAR(best, -1.5707964f - 0.7227342f, 1e-4f);

    // Looking west and north-west from (150, 50): the nearest end of an edge ahead is a corner of
    // the right edge, sqrt(5000) away, that is 30.71 beyond r = 40.
    EXPECT_NEAR(cache.WedgeClearance({150, 50}, 40.0f, {-1, 0}, {-0.70710677f, 0.70710677f}),
                std::sqrt(5000.0f) - 40.0f, 1e-3f);
    // Looking west and north: the right edge's part south of the point (north component below 0)
    // is cut off, so its nearest end is (100, 50), 50 away: 10 beyond r = 40. Uncut, the corner
    // (100, 0) would give 30.71 again.
    EXPECT_NEAR(cache.WedgeClearance({150, 50}, 40.0f, {-1, 0}, {0, 1}), 10.0f, 1e-3f);
}

TEST(ZoneEdgeCacheTest, ChainExitStopsOnAClosedChainInsideTheCircle) {
    // A zone of no width along z = 0: the point on its line is never on either side of an edge,
    // and every end lies inside the circle.
    ZoneOutline sliver(0);
    ASSERT_TRUE(sliver.Build({{0, 0}, {100, 0}, {200, 0}}, kCacheBorder));
    ZoneEdgeCache cache;
    cache.RebuildFrom({&sliver}, {-10, -10, 210, 10});
    ASSERT_NE(cache.GetRoot(), nullptr);
    cVector2 exit{-1, -1};
    EXPECT_TRUE(cache.ChainExit(cache.GetRoot(), {50, 0}, 1000.0f, true, true, exit));
    EXPECT_FLOAT_EQ(exit.y, 0.0f);

    // Leaving the circle: the crossing on the edge.
    const ZoneOutline square = Square();
    cache.RebuildFrom({&square}, {-10, -10, 110, 110});
    // From the bottom edge walking forward, the point (50, -30) lies right of it; the edge's far
    // end (100, 0) is outside r = 40, so the exit is where the edge leaves the circle.
    const ZoneEdge* bottom = ZoneEdgeCache::Following(cache.GetRoot());
    ASSERT_FLOAT_EQ(bottom->z0, 0.0f);
    ASSERT_TRUE(cache.ChainExit(bottom, {50, -30}, 40.0f, true, true, exit));
    EXPECT_NEAR(exit.x, 50.0f + std::sqrt(700.0f), 1e-3f);
    EXPECT_NEAR(exit.y, 0.0f, 1e-4f);
}

TEST(ZoneEdgeCacheTest, ChainExitTakesTheCrossingTowardsTheWalkAndStopsWhereTheFarEndsComeCloser) {
    ZoneEdgeCache cache;
    cVector2 exit{-1, -1};
    // The bottom edge of the square seen from (50, -10) with r = 30 leaves the circle at
    // x = 50 -+ sqrt(800): forward (towards (100, 0)) the exit is the eastern crossing, backward
    // (towards (0, 0)) the western one.
    const ZoneOutline square = Square();
    cache.RebuildFrom({&square}, {-10, -10, 110, 110});
    const ZoneEdge* bottom = ZoneEdgeCache::Following(cache.GetRoot());
    ASSERT_FLOAT_EQ(bottom->z0, 0.0f);
    ASSERT_FLOAT_EQ(bottom->z1, 0.0f);
    ASSERT_TRUE(cache.ChainExit(bottom, {50, -10}, 30.0f, true, true, exit));
    EXPECT_NEAR(exit.x, 50.0f + std::sqrt(800.0f), 1e-3f);
    EXPECT_NEAR(exit.y, 0.0f, 1e-4f);
    ASSERT_TRUE(cache.ChainExit(bottom, {50, -10}, 30.0f, false, true, exit));
    EXPECT_NEAR(exit.x, 50.0f - std::sqrt(800.0f), 1e-3f);

    // A bottom of two edges seen from (180, -50) inside r = 500: the far ends come closer
    // ((100, 0) is 8900 away squared, (200, 0) 2900). Told not to keep going, the walk stops at
    // the second edge's near end (100, 0); keeping on, it runs to the corner (200, 0), where the
    // right edge turns away from the point.
    ZoneOutline flat(0);
    ASSERT_TRUE(flat.Build({{0, 0}, {100, 0}, {200, 0}, {200, 100}, {0, 100}}, kCacheBorder));
    cache.RebuildFrom({&flat}, {-10, -10, 210, 110});
    const ZoneEdge* first = ZoneEdgeCache::Following(cache.GetRoot());
    ASSERT_FLOAT_EQ(first->x0, 0.0f);
    ASSERT_FLOAT_EQ(first->x1, 100.0f);
    ASSERT_FLOAT_EQ(first->z1, 0.0f);
    ASSERT_TRUE(cache.ChainExit(first, {180, -50}, 500.0f, true, false, exit));
    EXPECT_FLOAT_EQ(exit.x, 100.0f);
    EXPECT_FLOAT_EQ(exit.y, 0.0f);
    ASSERT_TRUE(cache.ChainExit(first, {180, -50}, 500.0f, true, true, exit));
    EXPECT_FLOAT_EQ(exit.x, 200.0f);
    EXPECT_FLOAT_EQ(exit.y, 0.0f);
}

} // namespace
