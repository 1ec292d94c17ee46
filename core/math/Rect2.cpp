#include "core/math/Rect2.h"

#include <cmath>

void cRect2::AddPoint(const cVector2& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
}

bool SegmentRectOverlap(const cVector2& rectMin, const cVector2& rectMax, const cVector2& start, const cVector2& end) {
    const float hx = (rectMax.x - rectMin.x) * 0.5f, hy = (rectMax.y - rectMin.y) * 0.5f;
    const float wx = (end.x - start.x) * 0.5f, wy = (end.y - start.y) * 0.5f;
    const float dx = (start.x + end.x) * 0.5f - (rectMin.x + rectMax.x) * 0.5f;
    const float dy = (start.y + end.y) * 0.5f - (rectMin.y + rectMax.y) * 0.5f;
    const float awx = std::fabs(wx), awy = std::fabs(wy);
    if (std::fabs(dx) > awx + hx) return false;
    if (std::fabs(dy) > awy + hy) return false;
    return std::fabs(dy * wx - dx * wy) <= hx * awy + hy * awx;
}
