#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const cBox2 kOutlineBorder{-1000, -1000, 1000, 1000};

std::unique_ptr<ZoneOutline> MakeOutline(const std::vector<cVector2>& path, const cBox2& border = kOutlineBorder) {
    auto outline = std::make_unique<ZoneOutline>(0);
    outline->Build(path, border);
    return outline;
}

// The square 0..100 on both axes, counter-clockwise.
std::unique_ptr<ZoneOutline> OutlineSquare(float offset = 0.0f) {
    return MakeOutline({{offset, 0}, {offset + 100, 0}, {offset + 100, 100}, {offset, 100}});
}

void ExpectOutlinePoint(const cVector2& p, float x, float y, float tolerance = 1e-3f) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

TEST(ZoneOutlineTest, BuildsCounterClockwiseThinnedAndClipped) {
    // Drawn clockwise: reversed, with normals out of the zone at 45 degrees.
    const auto square = MakeOutline({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    ASSERT_EQ(square->GetCount(), 4);
    ExpectOutlinePoint(square->GetVertex(0)->Position(), 10, 0);
    ExpectOutlinePoint(square->GetVertex(1)->Position(), 10, 10);
    ExpectOutlinePoint(square->GetVertex(0)->Normal(), 0.70710677f, -0.70710677f);
    ExpectOutlinePoint(square->GetVertex(3)->Normal(), -0.70710677f, -0.70710677f);
    EXPECT_NEAR(square->GetVertex(0)->turn, -1.5707964f, 1e-5f);
    EXPECT_FLOAT_EQ(square->GetVertex(0)->edgeLength, 10.0f);

    // Points 3 apart: only every second one is more than 5 from the last kept.
    std::vector<cVector2> dense;
    for (int i = 0; i < 8; ++i)
        dense.push_back({3.0f * static_cast<float>(i), 0.0f});
    dense.push_back({21, 40});
    const auto thinned = MakeOutline(dense);
    EXPECT_EQ(thinned->GetCount(), 5);
    // 4 apart: every second one as well (16 is not more than 25).
    std::vector<cVector2> four;
    for (int i = 0; i < 7; ++i)
        four.push_back({4.0f * static_cast<float>(i), 0.0f});
    four.push_back({12, 40});
    EXPECT_EQ(MakeOutline(four)->GetCount(), 5);
    EXPECT_EQ(MakeOutline({{0, 0}, {50, 0}})->GetCount(), 0);

    // Crossing the border: cut 100 beyond it; wholly beyond: nothing.
    const auto cut = MakeOutline({{900, -100}, {1300, -100}, {1300, 100}, {900, 100}});
    ASSERT_EQ(cut->GetCount(), 4);
    float maxX = -FLT_MAX;
    for (int i = 0; i < 4; ++i)
        maxX = std::fmax(maxX, cut->GetVertex(i)->x);
    EXPECT_FLOAT_EQ(maxX, 1100.0f);
    EXPECT_EQ(MakeOutline({{1150, -100}, {1300, -100}, {1300, 100}, {1150, 100}})->GetCount(), 0);
}

TEST(ZoneOutlineTest, ClippingThatRepeatsAVertexStaysFinite) {
    // The tip lies exactly on the clip line x = 1100: the clip emits it twice, an edge of length 0.
    const auto outline = MakeOutline({{1000, -60}, {1100, 0}, {1000, 60}});
    ASSERT_EQ(outline->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const ZoneVertex* v = outline->GetVertex(i);
        EXPECT_TRUE(std::isfinite(v->dirX) && std::isfinite(v->dirZ) && std::isfinite(v->normalX) &&
                    std::isfinite(v->normalZ) && std::isfinite(v->turn))
            << i;
    }
    // The nearest border point of (1050, 5): the foot on the edge from the tip back to (1000, 60),
    // at t = 5300 / 13600 (the zero-length edge is passed over).
    ExpectOutlinePoint(outline->PushOut({1050, 5}, 0.0f, true), 1061.0294f, 23.382353f);
    const cVector2 near = outline->PushOut({1095, 0}, 5.0f, true);
    EXPECT_TRUE(std::isfinite(near.x) && std::isfinite(near.y));
    EXPECT_FALSE(outline->Contains(near));
    cVector2 end;
    int32_t edge = -7;
    ASSERT_TRUE(outline->ClipSegment({1200, 0}, {1000, 0}, end, edge));
    ExpectOutlinePoint(end, 1100, 0);
}

TEST(ZoneOutlineTest, SegmentQueries) {
    const auto square = OutlineSquare();
    EXPECT_TRUE(square->Contains({0.01f, 50}));
    // On the left edge: only edges strictly left of the point count, and there are none.
    EXPECT_FALSE(square->Contains({0, 50}));
    // The bounds are half-open: at the maximum x the left edge alone would count it inside.
    EXPECT_FALSE(square->Contains({100, 50}));
    EXPECT_FALSE(square->Contains({50, 100}));
    // A notch from the top edge down to a tip at (100, 50): the points level with the tip, on
    // either side of it, are inside; the notch itself is not. Counting the tip once (the edge
    // into it ending open, the edge out of it starting closed) would put (150, 50) outside.
    const auto notched = MakeOutline({{0, 0}, {200, 0}, {200, 100}, {150, 100}, {100, 50}, {50, 100}, {0, 100}});
    EXPECT_TRUE(notched->Contains({150, 50}));
    EXPECT_TRUE(notched->Contains({30, 50}));
    EXPECT_FALSE(notched->Contains({100, 60}));
    EXPECT_TRUE(notched->Contains({100, 40}));

    struct Case {
        cVector2 a, b;
        bool clear;
    };
    const Case cases[] = {
        {{-50, 50}, {-10, 50}, true}, {{-50, 50}, {50, 50}, false},   {{-50, 50}, {150, 50}, false},
        {{40, 40}, {60, 60}, false},  {{-50, -50}, {150, -10}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square->IsSegmentClear(c.a, c.b), c.clear) << c.a.x << " " << c.b.x;

    cVector2 end;
    int32_t edge = -7;
    ASSERT_TRUE(square->ClipSegment({-50, 50}, {150, 50}, end, edge));
    ExpectOutlinePoint(end, 0, 50);
    EXPECT_EQ(edge, 3);
    ASSERT_TRUE(square->ClipSegment({50, 50}, {150, 50}, end, edge));
    ExpectOutlinePoint(end, 100, 50);
    EXPECT_EQ(edge, 1);
    EXPECT_FALSE(square->ClipSegment({-50, -50}, {-10, -10}, end, edge));
}

TEST(ZoneOutlineTest, GroupQueriesPushOutMoveInsideAndDistance) {
    ZoneGroup group(0);
    group.AddOutline(OutlineSquare());
    group.AddOutline(OutlineSquare(50));

    // The crossing nearest to from, over both zones.
    cVector2 hit;
    ZoneOutline* zone = nullptr;
    int32_t edge = -1;
    ASSERT_TRUE(group.SegmentHit({200, 50}, {-50, 50}, hit, &zone, &edge));
    ExpectOutlinePoint(hit, 150, 50);
    EXPECT_EQ(zone, group.GetOutline(1));
    EXPECT_EQ(edge, 1);
    // The other way the first zone's crossing is the nearer one: the second zone's, farther on,
    // must not replace it.
    ASSERT_TRUE(group.SegmentHit({-50, 50}, {200, 50}, hit, &zone, &edge));
    ExpectOutlinePoint(hit, 0, 50);
    EXPECT_EQ(zone, group.GetOutline(0));
    EXPECT_EQ(edge, 3);
    EXPECT_FALSE(group.IsSegmentClear({200, 50}, {-50, 50}));
    EXPECT_TRUE(group.IsSegmentClear({200, -50}, {-50, -50}));

    ZoneGroup single(0);
    single.AddOutline(OutlineSquare());
    // Pushed to the nearest border point; the margin follows the corner normals blended along the
    // edge (half of each 45-degree normal at the edge's middle).
    ExpectOutlinePoint(single.PushOut({10, 50}, 0.0f, true), 0, 50);
    ExpectOutlinePoint(single.PushOut({10, 50}, 5.0f, true), -3.5355339f, 50);
    // At t = 0.8 along the left edge (from (0, 100) down to (0, 0)): 0.2 of the upper corner's
    // normal and 0.8 of the lower one's.
    ExpectOutlinePoint(single.PushOut({10, 20}, 5.0f, true), -3.5355339f, 20.0f - 2.1213203f);
    ExpectOutlinePoint(single.PushOut({-10, 50}, 5.0f, true), -10, 50);
    ExpectOutlinePoint(single.PushOut({-10, 50}, 0.0f, false), 0, 50);

    EXPECT_FLOAT_EQ(single.Distance({50, 50}, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(single.Distance({130, 50}, 100.0f), 30.0f);
    EXPECT_FLOAT_EQ(single.Distance({130, 130}, 100.0f), std::sqrt(1800.0f));
    EXPECT_EQ(single.Distance({1000, 1000}, 100.0f), FLT_MAX);
    EXPECT_EQ(ZoneGroup(0).Distance({0, 0}, 100.0f), FLT_MAX);

    // Inside, the way out points from the point to the nearest border point (pushed 1 out).
    cVector2 away{9, 9};
    EXPECT_FLOAT_EQ(single.GetOutline(0)->DistanceAndAway({50, 10}, 100.0f, away), 0.0f);
    ExpectOutlinePoint(away, 0, -1, 1e-5f);
    EXPECT_FLOAT_EQ(single.GetOutline(0)->DistanceAndAway({50, 130}, 100.0f, away), 30.0f);
    ExpectOutlinePoint(away, 0, 1, 1e-5f);
    ExpectOutlinePoint(single.MoveInside({130, 50}, 100.0f, 10.0f), 90, 50);
    ExpectOutlinePoint(single.MoveInside({50, 50}, 100.0f, 10.0f), 50, 50);
    ExpectOutlinePoint(single.MoveInside({130, 50}, 10.0f, 10.0f), 130, 50);
    EXPECT_EQ(single.FindZoneContaining({50, 50}), single.GetOutline(0));
    EXPECT_EQ(single.FindZoneContaining({150, 50}), nullptr);
}

} // namespace

namespace {

// The corner's free water along its normal, probed once over the zones of the AI map's group.
TEST(ZoneOutlineTest, FreeDistanceOfACornerIsHalfTheGapToTheNextZone) {
    AiMap* map = GetAiMap();
    map->Reset();
    ZoneGroup* group = map->GetOrCreateGroup(0);
    group->AddOutline(OutlineSquare());
    ZoneOutline* square = group->GetOutline(0);

    // (100, 0) faces open water to the south-east: the whole 800.
    ZoneVertex* open = square->GetVertex(1);
    ASSERT_FLOAT_EQ(open->x, 100.0f);
    ASSERT_FLOAT_EQ(open->z, 0.0f);
    square->ComputeFreeDistance(open);
    EXPECT_FLOAT_EQ(open->freeDistance.load(), 800.0f);

    // (100, 100) faces a second zone whose corner lies 99 along its normal: the probe starts one
    // unit out, so half of the remaining 98.
    group->AddOutline(MakeOutline({{170, 170}, {270, 170}, {270, 270}, {170, 270}}));
    ZoneVertex* facing = square->GetVertex(2);
    square->ComputeFreeDistance(facing);
    EXPECT_NEAR(facing->freeDistance.load(), 49.0f, 0.01f);
    // Computed once: a later call keeps the value.
    facing->freeDistance.store(33.0f);
    square->ComputeFreeDistance(facing);
    EXPECT_FLOAT_EQ(facing->freeDistance.load(), 33.0f);
    ExpectOutlinePoint(square->GetOffsetVertex(2, 10.0f), 100.0f + 7.0710678f, 100.0f + 7.0710678f);
    map->Reset();
}

} // namespace

TEST(ZoneOutlineTest, TangentCornersSeenFromAPointBeyondTheCrossedEdge) {
    // A course from the south towards (50, 200) crosses the square's southern edge 0 (vertex 0 to
    // vertex 1). Walking forward the first corner it can pass is the north-east one (vertex 2),
    // walking backward the north-west one (vertex 3, reported by the index of the vertex before
    // it, 2); each passing point lies out along the corner's bisector.
    const auto square = OutlineSquare();
    const float r = 5.0f / std::sqrt(2.0f);
    struct Case {
        int32_t stop, sides;
        float offset;
        int32_t result;
        bool fore, back;
        float foreX, foreY, backX, backY;
    } cases[] = {
        {-1, 0, 5.0f, 0, true, true, 100 + r, 100 + r, -r, 100 + r},
        {-1, 1, 5.0f, 1, true, false, 100 + r, 100 + r, 0, 0},
        {-1, -1, 5.0f, -1, false, true, 0, 0, -r, 100 + r},
        // An offset below 1 is raised to 1; with no other zone, 50 is taken whole.
        {-1, 1, 0.5f, 1, true, false, 100 + 0.70711f, 100 + 0.70711f, 0, 0},
        {-1, 1, 50.0f, 1, true, false, 100 + 10 * r, 100 + 10 * r, 0, 0},
        // Stopping at vertex 1: the forward walk sees only vertex 1; the backward walk may cover
        // three vertices and still finds vertex 3.
        {1, 0, 5.0f, -1, false, true, 0, 0, -r, 100 + r},
        // Stopping at vertex 3: forward three vertices suffice; backward the walk from 0 back to 3
        // covers one vertex (0 - 3 wraps to 1) and finds nothing.
        {3, 0, 5.0f, 1, true, false, 100 + r, 100 + r, 0, 0},
    };
    for (const Case& c : cases) {
        cVector2 back{-7, -7}, fore{-7, -7};
        int32_t backIndex = -7, foreIndex = -7;
        EXPECT_EQ(square->FindTangentVertices({50, 200}, 0, c.stop, c.sides, c.offset, back, fore, backIndex, foreIndex),
                  c.result)
            << c.stop << " " << c.sides;
        if (c.fore) {
            EXPECT_EQ(foreIndex, 2);
            ExpectOutlinePoint(fore, c.foreX, c.foreY);
        } else {
            EXPECT_EQ(foreIndex, -7);
        }
        if (c.back) {
            EXPECT_EQ(backIndex, 2);
            ExpectOutlinePoint(back, c.backX, c.backY);
        } else {
            EXPECT_EQ(backIndex, -7);
        }
    }
    // From the east, crossing the eastern edge 1 (vertex 1 to 2) towards (-100, 50): forward the
    // north-west corner (3), backward the south-west corner (0; reported as 3, the vertex before).
    cVector2 back, fore;
    int32_t backIndex = -1, foreIndex = -1;
    EXPECT_EQ(square->FindTangentVertices({-100, 50}, 1, -1, 0, 5.0f, back, fore, backIndex, foreIndex), 0);
    EXPECT_EQ(foreIndex, 3);
    ExpectOutlinePoint(fore, -r, 100 + r);
    EXPECT_EQ(backIndex, 3);
    ExpectOutlinePoint(back, -r, -r);
}
