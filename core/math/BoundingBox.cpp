#include "core/math/BoundingBox.h"

#include <cmath>

void cBoundingBox::AddPoint(const cVector3& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
}

bool BoxesOverlap(const cVector3& aMin, const cVector3& aMax, const cVector3& bMin, const cVector3& bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
           bMin.z <= aMax.z;
}

namespace {

float AxisDistanceSquared(float p, float lo, float hi) {
    if (p < lo) return (lo - p) * (lo - p);
    if (p > hi) return (p - hi) * (p - hi);
    return 0.0f;
}

} // namespace

float PointBoxDistanceSquared(const cVector3& p, const cVector3& boxMin, const cVector3& boxMax) {
    return AxisDistanceSquared(p.x, boxMin.x, boxMax.x) + AxisDistanceSquared(p.y, boxMin.y, boxMax.y) +
           AxisDistanceSquared(p.z, boxMin.z, boxMax.z);
}

bool SegmentBoxOverlap(const cVector3& boxMin, const cVector3& boxMax, const cVector3& start, const cVector3& end) {
    const cVector3 h = (boxMax - boxMin) * 0.5f;
    const cVector3 w = (end - start) * 0.5f;
    const cVector3 d = (start + end) * 0.5f - (boxMin + boxMax) * 0.5f;
    const float awx = std::fabs(w.x), awy = std::fabs(w.y), awz = std::fabs(w.z);
    // The box's own axes.
    if (std::fabs(d.x) > awx + h.x) return false;
    if (std::fabs(d.z) > awz + h.z) return false;
    if (std::fabs(d.y) > awy + h.y) return false;
    // The segment direction crossed with each box axis.
    if (std::fabs(d.y * w.z - d.z * w.y) > h.y * awz + h.z * awy) return false;
    if (std::fabs(d.y * w.x - d.x * w.y) > h.x * awy + h.y * awx) return false;
    if (std::fabs(d.x * w.z - d.z * w.x) > h.x * awz + h.z * awx) return false;
    return true;
}

namespace {

// One slab of the slab method: narrows [entry, exit] to the part of the segment within [lo, hi]
// on this axis; false when the segment misses the slab.
bool ClipSlab(float s, float e, float lo, float hi, float& entry, float& exit) {
    const float d = e - s;
    float axisEntry = 0.0f, axisExit = 1.0f;
    if (e > s) {
        if (s > hi || e < lo) return false;
        if (s < lo) axisEntry = (lo - s) / d;
        if (e > hi) axisExit = (hi - s) / d;
    } else {
        if (e > hi || s < lo) return false;
        if (s > hi) axisEntry = (hi - s) / d;
        if (e < lo) axisExit = (lo - s) / d;
    }
    if (axisEntry > entry) entry = axisEntry;
    if (axisExit < exit) exit = axisExit;
    return entry <= exit;
}

} // namespace

bool SegmentBoxEntry(cVector3& entryPoint, const cVector3& boxMin, const cVector3& boxMax, const cVector3& start,
                     const cVector3& end) {
    float entry = 0.0f, exit = 1.0f;
    if (!ClipSlab(start.x, end.x, boxMin.x, boxMax.x, entry, exit)) return false;
    if (!ClipSlab(start.y, end.y, boxMin.y, boxMax.y, entry, exit)) return false;
    if (!ClipSlab(start.z, end.z, boxMin.z, boxMax.z, entry, exit)) return false;
    entryPoint = start + (end - start) * entry;
    return true;
}
