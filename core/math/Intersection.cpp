// PointTriangleDistanceSquared follows the region method: with the triangle written
// A + s (B - A) + t (C - A), the squared distance is a quadratic in (s, t). Its unconstrained
// minimum, scaled by the determinant, falls in one of seven regions of the plane cut out by the
// lines s = 0, t = 0 and s + t = 1; the region tells which edge or corner holds the constrained
// minimum, where the quadratic is evaluated directly.
#include "core/math/Intersection.h"

#include <cmath>

bool SegmentHitsSphere(const cVector3& centre, const cVector3& start, float radius, const cVector3& end) {
    const cVector3 d = end - start;
    const cVector3 m = start - centre;
    const float a = d.LengthSquared();
    const float mm = m.LengthSquared() - radius * radius;
    // Solving for t would divide 0 by 0 and report a hit whatever the distance.
    if (a == 0.0f) return mm <= 0.0f;
    const float f = 2.0f * cVector3::Dot(d, m);
    const float disc = f * f - 4.0f * a * mm;
    if (disc < 0.0f) return false;
    const float g = std::sqrt(disc);
    const float t1 = (-f - g) / (2.0f * a);
    if (t1 > 1.0f) return false;
    if (t1 < 0.0f) return (g - f) / (2.0f * a) >= 0.0f;
    return true;
}

bool SegmentTriangleHit(const cVector3& start, const cVector3& end, const cVector3& a, const cVector3& b,
                        const cVector3& c, cVector3& hit) {
    const cVector3 dir = end - start;
    const cVector3 e1 = b - a;
    const cVector3 e2 = c - a;
    cVector3 p;
    cVector3::Cross(p, dir, e2);
    const float det = cVector3::Dot(p, e1);
    if (det > -0.0001f && det < 0.0001f) return false;
    const cVector3 t = start - a;
    const float u = cVector3::Dot(t, p) / det;
    if (u < 0.0f || u > 1.0f) return false;
    cVector3 q;
    cVector3::Cross(q, t, e1);
    const float v = cVector3::Dot(dir, q) / det;
    if (v < 0.0f || u + v > 1.0f) return false;
    const float along = cVector3::Dot(e2, q) / det;
    if (along < 0.0f || along > 1.0f) return false;
    hit = start + dir * along;
    return true;
}

namespace {

float PointSegmentDistanceSquared(const cVector3& point, const cVector3& a, const cVector3& b) {
    const cVector3 edge = b - a;
    const float lengthSquared = edge.LengthSquared();
    float t = 0.0f;
    if (lengthSquared > 0.0f) {
        t = cVector3::Dot(point - a, edge) / lengthSquared;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
    return (a + edge * t - point).LengthSquared();
}

} // namespace

float PointTriangleDistanceSquared(const cVector3& point, const cVector3& a, const cVector3& b, const cVector3& c) {
    const cVector3 diff = a - point;
    const cVector3 edge0 = b - a;
    const cVector3 edge1 = c - a;
    const float a00 = edge0.LengthSquared();
    const float a01 = cVector3::Dot(edge0, edge1);
    const float a11 = edge1.LengthSquared();
    const float b0 = cVector3::Dot(edge0, diff);
    const float b1 = cVector3::Dot(edge1, diff);
    const float c0 = diff.LengthSquared();
    const float det = std::fabs(a00 * a11 - a01 * a01);

    // Collinear or coincident corners leave no plane to project on (the region formulas would
    // divide by a zero determinant); the nearest point then lies on an edge. Below this relative
    // size the determinant is rounding noise.
    if (!(det > 1e-6f * a00 * a11)) {
        const float d0 = PointSegmentDistanceSquared(point, a, b);
        const float d1 = PointSegmentDistanceSquared(point, b, c);
        const float d2 = PointSegmentDistanceSquared(point, c, a);
        return std::fmin(d0, std::fmin(d1, d2));
    }

    float s = a01 * b1 - a11 * b0;
    float t = a01 * b0 - a00 * b1;
    float distance;

    // On the edge t = 0 (parameter s), s = 0 (parameter t) or s + t = 1, in closed form.
    auto edgeS = [&]() {
        if (b0 >= 0.0f) return c0;
        if (-b0 >= a00) return a00 + 2.0f * b0 + c0;
        const float ss = -b0 / a00;
        return b0 * ss + c0;
    };
    auto edgeT = [&]() {
        if (b1 >= 0.0f) return c0;
        if (-b1 >= a11) return a11 + 2.0f * b1 + c0;
        const float tt = -b1 / a11;
        return b1 * tt + c0;
    };
    auto quadratic = [&](float ss, float tt) {
        return ss * (a00 * ss + a01 * tt + 2.0f * b0) + tt * (a01 * ss + a11 * tt + 2.0f * b1) + c0;
    };

    if (s + t <= det) {
        if (s < 0.0f) {
            if (t < 0.0f) {
                // Region 4: the corner A, or the edge beside it toward which the gradient points.
                distance = b0 < 0.0f ? edgeS() : edgeT();
            } else {
                distance = edgeT(); // region 3
            }
        } else if (t < 0.0f) {
            distance = edgeS(); // region 5
        } else {
            const float inverse = 1.0f / det; // region 0: inside the triangle
            distance = quadratic(s * inverse, t * inverse);
        }
    } else if (s < 0.0f) {
        // Region 2: the edge s + t = 1 or the edge s = 0.
        const float tmp0 = a01 + b0;
        const float tmp1 = a11 + b1;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                distance = a00 + 2.0f * b0 + c0;
            } else {
                s = numer / denom;
                distance = quadratic(s, 1.0f - s);
            }
        } else if (tmp1 <= 0.0f) {
            distance = a11 + 2.0f * b1 + c0;
        } else {
            distance = b1 >= 0.0f ? c0 : edgeT();
        }
    } else if (t < 0.0f) {
        // Region 6: the edge s + t = 1 or the edge t = 0.
        const float tmp0 = a01 + b1;
        const float tmp1 = a00 + b0;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                distance = a11 + 2.0f * b1 + c0;
            } else {
                t = numer / denom;
                distance = quadratic(1.0f - t, t);
            }
        } else if (tmp1 <= 0.0f) {
            distance = a00 + 2.0f * b0 + c0;
        } else {
            distance = b0 >= 0.0f ? c0 : edgeS();
        }
    } else {
        // Region 1: the edge s + t = 1.
        const float numer = a11 + b1 - a01 - b0;
        if (numer <= 0.0f) {
            distance = a11 + 2.0f * b1 + c0;
        } else {
            const float denom = a00 - 2.0f * a01 + a11;
            if (numer >= denom) {
                distance = a00 + 2.0f * b0 + c0;
            } else {
                s = numer / denom;
                distance = quadratic(s, 1.0f - s);
            }
        }
    }
    // Rounding can leave the expression slightly negative.
    return std::fabs(distance);
}
