#include "ai/map/PlanarGeometry.h"

#include "core/math/Rect2.h"
#include "core/math/Scalar.h"

#include <cmath>
#include <initializer_list>

bool cBox2::IntersectsSegment(const cVector2& start, const cVector2& end) const {
    return SegmentRectOverlap({minX, minY}, {maxX, maxY}, start, end);
}

void Normalize2(cVector2& v) {
    const float squared = LengthSq2(v);
    const float length = squared <= 1e-10f ? 0.00001f : std::sqrt(squared);
    v.x /= length;
    v.y /= length;
}

cVector2 Normalized2(cVector2 v) {
    Normalize2(v);
    return v;
}

bool NearlyEqual(float a, float b) {
    return std::fabs(a - b) < 0.0001f * FloatMax(1.0f, FloatMax(std::fabs(a), std::fabs(b)));
}

bool LineIntersect2(const cVector2& p0, const cVector2& d0, const cVector2& p1, const cVector2& d1, float& t0,
                    float& t1) {
    const float c = d1.x * d0.y - d1.y * d0.x;
    if (NearlyEqual(c, 0.0f)) return false;
    const float dy = p1.y - p0.y;
    const float dx = p1.x - p0.x;
    t0 = (d1.x * dy - d1.y * dx) / c;
    t1 = (d0.x * dy - d0.y * dx) / c;
    return true;
}

bool SegmentsIntersect2(const cVector2& a0, const cVector2& a1, const cVector2& b0, const cVector2& b1,
                        cVector2& point) {
    const cVector2 da = Sub2(a1, a0);
    float t0 = 0.0f, t1 = 0.0f;
    if (!LineIntersect2(a0, da, b0, Sub2(b1, b0), t0, t1)) return false;
    if (t0 < 0.0f || t0 > 1.0f || t1 < 0.0f || t1 > 1.0f) return false;
    point = Add2(a0, Scale2(da, t0));
    return true;
}

namespace {

float PointToSegment(const cVector2& p, const cVector2& a, const cVector2& b) {
    return std::sqrt(LengthSq2(Sub2(p, ClosestPointOnSegment2(a, b, p))));
}

} // namespace

float SegmentSegmentDistance2(const cVector2& a0, const cVector2& a1, const cVector2& b0, const cVector2& b1) {
    cVector2 crossing;
    if (SegmentsIntersect2(a0, a1, b0, b1, crossing)) return 0.0f;
    float best = PointToSegment(a0, b0, b1);
    best = FloatMin(best, PointToSegment(a1, b0, b1));
    best = FloatMin(best, PointToSegment(b0, a0, a1));
    return FloatMin(best, PointToSegment(b1, a0, a1));
}

cVector2 ClosestPointOnSegment2(const cVector2& a, const cVector2& b, const cVector2& p) {
    const cVector2 d = Sub2(b, a);
    float t = 0.0f, s = 0.0f;
    // A segment without length has no perpendicular: its start is the answer.
    if (!LineIntersect2(a, d, p, {-d.y, d.x}, t, s)) t = 0.0f;
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    return Add2(Scale2(a, 1.0f - t), Scale2(b, t));
}

int SegmentCircleIntersect2(const cVector2& centre, const cVector2& a, float radius, const cVector2& b,
                            cVector2 points[2]) {
    const cVector2 ab = Sub2(b, a);
    const float length = cVector2{ab.x, ab.y}.Length();
    const cVector2 u = Normalized2(ab);
    const cVector2 ac = Sub2(centre, a);
    const float t = Dot2(ac, u);
    const float s = std::fabs(Cross2(u, ac));
    if (s >= radius) return 0;
    const float h = std::sqrt(radius * radius - s * s);
    int count = 0;
    for (const float along : {t - h, t + h})
        if (along > 0.0f && along < length) points[count++] = Add2(a, Scale2(u, along));
    return count;
}

bool CircleTangentChord(const cCircle2& circle, const cVector2& p, cVector2& base, cVector2& halfChord) {
    const cVector2 centre{circle.x, circle.y};
    const cVector2 toP = Sub2(p, centre);
    const float h = toP.Length();
    if (circle.radius >= h || h <= 0.0f) return false;
    const cVector2 u = Scale2(toP, 1.0f / h);
    base = Add2(centre, Scale2(u, circle.radius * circle.radius / h));
    halfChord = Scale2({-u.y, u.x}, circle.radius * std::sqrt(h * h - circle.radius * circle.radius) / h);
    return true;
}

bool CircleTangentChordOrInside(const cCircle2& circle, const cVector2& p, cVector2& base, cVector2& halfChord) {
    const cVector2 toP = Sub2(p, {circle.x, circle.y});
    const float h = toP.Length();
    if (h < 1e-6f || std::fabs(h - circle.radius) < 1e-6f) return false;
    if (h > circle.radius) return CircleTangentChord(circle, p, base, halfChord);
    const cVector2 u = Scale2(toP, 1.0f / h);
    base = p;
    halfChord = Scale2({-u.y, u.x}, std::sqrt(circle.radius * circle.radius - h * h));
    return true;
}

bool CircleTangentPoints(const cCircle2& circle, const cVector2& p, cVector2& t1, cVector2& t2) {
    cVector2 base, half;
    if (!CircleTangentChord(circle, p, base, half)) return false;
    t1 = Add2(base, half);
    t2 = Sub2(base, half);
    return true;
}

bool CircleTangentPoints(const cVector2& centre, float radius, const cVector2& p, cVector2& t1, cVector2& t2) {
    return CircleTangentPoints(cCircle2{centre.x, centre.y, radius}, p, t1, t2);
}

bool CircleTangentPointsOrInside(const cCircle2& circle, const cVector2& p, cVector2& t1, cVector2& t2) {
    cVector2 base, half;
    if (!CircleTangentChordOrInside(circle, p, base, half)) return false;
    t1 = Add2(base, half);
    t2 = Sub2(base, half);
    return true;
}

int CircleCircleIntersect2(const cVector2& c0, const cVector2& c1, float r0, float r1, cVector2& p, cVector2& q) {
    const cVector2 between = Sub2(c1, c0);
    const float d = between.Length();
    if (r0 + r1 < d) return 0;
    if (d < 0.0001f && NearlyEqual(r0, r1)) return -2;
    if (d < std::fabs(r0 - r1)) return -1;
    const float a = (r0 * r0 + d * d - r1 * r1) / (2.0f * d);
    const cVector2 base = Add2(c0, Scale2(between, a / d));
    if (NearlyEqual(d, r0 + r1)) {
        p = q = base;
        return 1;
    }
    const cVector2 u = Scale2(between, 1.0f / d);
    const float rest = r0 * r0 - a * a;
    const cVector2 k = Scale2({-u.y, u.x}, rest > 0.0f ? std::sqrt(rest) : 0.0f);
    p = Sub2(base, k);
    q = Add2(base, k);
    return 2;
}

int CircleCircleIntersect2(const cCircle2& a, const cCircle2& b, cVector2& p, cVector2& q) {
    return CircleCircleIntersect2({a.x, a.y}, {b.x, b.y}, a.radius, b.radius, p, q);
}

void Barycentric2(const cVector2& a, const cVector2& b, const cVector2& c, const cVector2& p, float& u, float& v,
                  float& w) {
    const cVector2 v0 = Sub2(b, a), v1 = Sub2(c, a), v2 = Sub2(p, a);
    const float d00 = Dot2(v0, v0), d01 = Dot2(v0, v1), d11 = Dot2(v1, v1);
    const float d20 = Dot2(v2, v0), d21 = Dot2(v2, v1);
    const float denominator = d00 * d11 - d01 * d01;
    if (denominator == 0.0f) {
        u = v = -1.0f;
    } else {
        u = (d11 * d20 - d01 * d21) / denominator;
        v = (d00 * d21 - d01 * d20) / denominator;
    }
    w = 1.0f - u - v;
}

float TurnAngle2(const cVector2& a, const cVector2& b, const cVector2& c) {
    const float cross = Cross2(Normalized2(Sub2(b, a)), Normalized2(Sub2(c, a)));
    if (cross >= 1.0f) return kHalfPi;
    if (cross <= -1.0f) return -kHalfPi;
    return std::asin(cross);
}
