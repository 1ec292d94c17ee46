#pragma once
// Axis-aligned box in 3D and the box tests of the scene, the collision code and the AI map.
// Boxes that only touch overlap. A default box is empty for accumulation (min above max), so the
// first AddPoint makes it the point.
#include "core/math/Vector3.h"

#include <cfloat>

struct cBoundingBox {
    cVector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    // Grows the box to hold the point, each axis on its own.
    void AddPoint(const cVector3& point);
};

// True when the boxes overlap or touch on all three axes.
bool BoxesOverlap(const cVector3& aMin, const cVector3& aMax, const cVector3& bMin, const cVector3& bMax);
// 0 inside the box, else the squared distance to its nearest point.
float PointBoxDistanceSquared(const cVector3& point, const cVector3& boxMin, const cVector3& boxMax);
// Separating-axis test of the segment start-end against the box.
bool SegmentBoxOverlap(const cVector3& boxMin, const cVector3& boxMax, const cVector3& start, const cVector3& end);
// False when the segment misses the box; else true and the first point of the segment inside the
// box (the start itself when it lies inside).
bool SegmentBoxEntry(cVector3& entry, const cVector3& boxMin, const cVector3& boxMax, const cVector3& start,
                     const cVector3& end);
