#include "core/math/Rect2.h"

#include <gtest/gtest.h>

TEST(Rect2, ContainsItsMinEdgesOnly) {
    cRect2 rect;
    rect.AddPoint({0, 0});
    rect.AddPoint({4, 2});
    EXPECT_EQ(rect.min.x, 0.0f);
    EXPECT_EQ(rect.max.y, 2.0f);
    struct Case {
        cVector2 p;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},  {{0, 1}, true},      {{3.9f, 1.9f}, true}, {{4, 1}, false},
                          {{1, 2}, false}, {{-0.1f, 1}, false}, {{2, -1}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(rect.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(Rect2, SegmentOverlap) {
    const cVector2 lo{0, 0}, hi{2, 2};
    struct Case {
        cVector2 start, end;
        bool hits;
    };
    const Case cases[] = {
        {{1, 1}, {1.5f, 1.5f}, true}, {{-1, 1}, {3, 1}, true},
        {{-1, -1}, {3, 3}, true},     {{2, 0}, {3, -1}, true}, // touches a corner
        {{1, 4}, {4, 1}, false},                               // passes the corner diagonally outside
        {{3, 0}, {3, 2}, false},      {{-2, -1}, {-1, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentRectOverlap(lo, hi, c.start, c.end), c.hits);
        EXPECT_EQ(SegmentRectOverlap(lo, hi, c.end, c.start), c.hits);
    }
}
