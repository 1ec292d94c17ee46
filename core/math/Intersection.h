#pragma once
// Segment and point tests against spheres and triangles, used to decide what a shot, a blast or a
// moving body touches. Single precision throughout; none reports errors.
#include "core/math/Vector3.h"

// Whether the segment start-end enters the sphere or starts inside it. A zero-length segment is a
// point: it hits when it lies within the radius.
bool SegmentHitsSphere(const cVector3& centre, const cVector3& start, float radius, const cVector3& end);
// False when the segment misses the triangle abc or runs parallel to its plane (a degenerate
// triangle included); else true and the crossing point.
bool SegmentTriangleHit(const cVector3& start, const cVector3& end, const cVector3& a, const cVector3& b,
                        const cVector3& c, cVector3& hit);
// Squared distance from the point to the nearest point of the triangle abc (interior, edges or
// corners). A degenerate triangle is measured by its edges.
float PointTriangleDistanceSquared(const cVector3& point, const cVector3& a, const cVector3& b, const cVector3& c);
