#include "world/scene/LineMeasures.h"

#include <cmath>

namespace {

float MeasuredLength(const cVector3& v) {
    const float s = v.LengthSquared();
    return s > 1e-10f ? std::sqrt(s) : 0.0f;
}

cVector3 Direction(const cVector3& a, const cVector3& b) {
    cVector3 d;
    Vec3NormalizeTo(d, b - a);
    return d;
}

} // namespace

float PointLineDistance(const cVector3& p, const cVector3& a, const cVector3& d) {
    const cVector3 w = p - a;
    return MeasuredLength(w - d * cVector3::Dot(w, d));
}

void ClosestPointOnLine(cVector3& out, const cVector3& p, const cVector3& a, const cVector3& d, float& distance) {
    out = a + d * cVector3::Dot(p - a, d);
    distance = MeasuredLength(p - out);
}

float LineLineDistance(const cVector3& p1, const cVector3& d1, const cVector3& p2, const cVector3& d2, cVector3* q1,
                       cVector3* q2) {
    const cVector3 w = p1 - p2;
    const float A = cVector3::Dot(d1, d1);
    const float B = cVector3::Dot(d1, d2);
    const float C = cVector3::Dot(d2, d2);
    const float D = cVector3::Dot(d1, w);
    const float E = cVector3::Dot(d2, w);
    const float divisor = A * C - B * B;
    // Exactly parallel unit directions, and any other pair without a single closest pair (opposite
    // directions, or parallel ones that rounding keeps off 1), measure from p1.
    if (B == 1.0f || divisor == 0.0f) {
        cVector3 foot;
        float distance = 0.0f;
        ClosestPointOnLine(foot, p1, p2, d2, distance);
        if (q1) *q1 = p1;
        if (q2) *q2 = foot;
        return distance;
    }
    const float t2 = (E * A - B * D) / divisor;
    const float t1 = -(D - B * t2) / A;
    const cVector3 c1 = p1 + d1 * t1;
    const cVector3 c2 = p2 + d2 * t2;
    if (q1) *q1 = c1;
    if (q2) *q2 = c2;
    return MeasuredLength(c1 - c2);
}

float PointSegmentDistance(const cVector3& p, const cVector3& a, const cVector3& b) {
    const cVector3 d = Direction(a, b);
    const float t = cVector3::Dot(p - a, d);
    if (t < 0.0f) return MeasuredLength(p - a);
    if (cVector3::Dot(b - p, d) < 0.0f) return MeasuredLength(p - b);
    return MeasuredLength((p - a) - d * t);
}

bool PointWithinSegmentSlab(const cVector3& p, const cVector3& a, const cVector3& b) {
    const cVector3 d = Direction(a, b);
    return !(cVector3::Dot(p - a, d) < 0.0f) && !(cVector3::Dot(b - p, d) < 0.0f);
}
