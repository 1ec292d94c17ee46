#pragma once
// Rectangle in the map plane: it contains its min edges and excludes its max edges. A default
// rectangle is empty for accumulation, so the first AddPoint makes it the point.
#include "core/math/Vector2.h"

#include <cfloat>

struct cRect2 {
    cVector2 min{FLT_MAX, FLT_MAX};
    cVector2 max{-FLT_MAX, -FLT_MAX};

    // min.x <= x < max.x and min.y <= y < max.y.
    bool Contains(const cVector2& p) const { return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y; }
    // Grows the rectangle's bounds to the point, each axis on its own.
    void AddPoint(const cVector2& p);
};

// Separating-axis test of the segment start-end against the rectangle.
bool SegmentRectOverlap(const cVector2& rectMin, const cVector2& rectMax, const cVector2& start, const cVector2& end);
