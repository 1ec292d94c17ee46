#pragma once
// Single-precision geometry of the horizontal plane: the AI passes world x and z as a cVector2's x
// and y. Squared lengths at or below 1e-10 count as zero everywhere; NearlyEqual's relative
// tolerance (0.0001) decides whether two lines are parallel, so nearly parallel segments never
// intersect, even when they overlap.
#include "core/math/Vector2.h"

struct cCircle2 {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
};

struct cBox2 {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;

    // Separating-axis test of the segment against the box.
    bool IntersectsSegment(const cVector2& start, const cVector2& end) const;
};

// --- Small vector arithmetic ---
inline cVector2 Add2(const cVector2& a, const cVector2& b) {
    return {a.x + b.x, a.y + b.y};
}
inline cVector2 Sub2(const cVector2& a, const cVector2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline cVector2 Scale2(const cVector2& a, float s) {
    return {a.x * s, a.y * s};
}
inline float Dot2(const cVector2& a, const cVector2& b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross2(const cVector2& a, const cVector2& b) {
    return a.x * b.y - a.y * b.x;
}
inline float LengthSq2(const cVector2& a) {
    return a.x * a.x + a.y * a.y;
}

// Divides by the length; a vector of squared length at most 1e-10 is divided by 0.00001 instead.
void Normalize2(cVector2& v);
cVector2 Normalized2(cVector2 v);

// |a - b| < 0.0001 * max(1, |a|, |b|).
bool NearlyEqual(float a, float b);
// Solves p0 + t0 d0 = p1 + t1 d1; false for (nearly) parallel directions.
bool LineIntersect2(const cVector2& p0, const cVector2& d0, const cVector2& p1, const cVector2& d1, float& t0,
                    float& t1);
// Both parameters within [0, 1], ends included; point = a0 + t0 (a1 - a0).
bool SegmentsIntersect2(const cVector2& a0, const cVector2& a1, const cVector2& b0, const cVector2& b1,
                        cVector2& point);
float SegmentSegmentDistance2(const cVector2& a0, const cVector2& a1, const cVector2& b0, const cVector2& b1);
// The point of the segment a-b nearest to p.
cVector2 ClosestPointOnSegment2(const cVector2& a, const cVector2& b, const cVector2& p);
// The crossings of the circle with the segment a-b, in order from a, each only strictly between
// the ends: 0, 1 or 2.
int SegmentCircleIntersect2(const cVector2& centre, const cVector2& a, float radius, const cVector2& b,
                            cVector2 points[2]);
// For a point outside the circle: the middle of the chord between the two tangent points and half
// the chord; false when the point is on or inside the circle.
bool CircleTangentChord(const cCircle2& circle, const cVector2& p, cVector2& base, cVector2& halfChord);
// The same; for a point inside, the chord through it perpendicular to the radius. False within
// 1e-6 of the centre or of the circle.
bool CircleTangentChordOrInside(const cCircle2& circle, const cVector2& p, cVector2& base, cVector2& halfChord);
bool CircleTangentPoints(const cCircle2& circle, const cVector2& p, cVector2& t1, cVector2& t2);
bool CircleTangentPoints(const cVector2& centre, float radius, const cVector2& p, cVector2& t1, cVector2& t2);
bool CircleTangentPointsOrInside(const cCircle2& circle, const cVector2& p, cVector2& t1, cVector2& t2);
// 0 apart, 1 touching (p = q), 2 crossing, -1 one inside the other, -2 the same circle.
int CircleCircleIntersect2(const cVector2& c0, const cVector2& c1, float r0, float r1, cVector2& p, cVector2& q);
int CircleCircleIntersect2(const cCircle2& a, const cCircle2& b, cVector2& p, cVector2& q);
// u the weight of b, v of c, w = 1 - u - v. A triangle without area gives u = v = -1 (outside).
void Barycentric2(const cVector2& a, const cVector2& b, const cVector2& c, const cVector2& p, float& u, float& v,
                  float& w);
// asin of the cross product of the unit vectors a->b and a->c, clamped to +-pi/2: positive when c
// lies left of the directed line a->b (a counter-clockwise turn).
float TurnAngle2(const cVector2& a, const cVector2& b, const cVector2& c);
