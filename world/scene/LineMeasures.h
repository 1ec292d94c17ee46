#pragma once
// Distances between points, lines and segments for the path code. Directions are expected to be
// of unit length; a length here is sqrt(v.v) when v.v exceeds 1e-10 and 0 below that, so points a
// hair apart count as one.
#include "core/math/Vector3.h"

// The distance from p to the line through a along d.
float PointLineDistance(const cVector3& p, const cVector3& a, const cVector3& d);
// The foot of p on the line through a along d, and the distance from p to it.
void ClosestPointOnLine(cVector3& out, const cVector3& p, const cVector3& a, const cVector3& d, float& distance);
// The distance between the lines (p1, d1) and (p2, d2), with the closest points q1 on the first
// and q2 on the second when asked. Parallel lines (a dot product of exactly 1, or no solution for
// the closest points) measure from p1 to the second line.
float LineLineDistance(const cVector3& p1, const cVector3& d1, const cVector3& p2, const cVector3& d2,
                       cVector3* q1 = nullptr, cVector3* q2 = nullptr);
// The distance from p to the segment from a to b.
float PointSegmentDistance(const cVector3& p, const cVector3& a, const cVector3& b);
// Whether p lies between the two planes through a and b across the segment (on them counts).
bool PointWithinSegmentSlab(const cVector3& p, const cVector3& a, const cVector3& b);
