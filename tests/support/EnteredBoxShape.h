#pragma once
// An axis-aligned box in the world's grid, struck where a segment enters it (nothing is written
// into the hit when the segment misses).
#include "core/math/BoundingBox.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"

class cEnteredBoxShape : public cGridShape {
public:
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        cVector3 lo, hi, entry;
        GetBox(lo, hi);
        if (!SegmentBoxEntry(entry, lo, hi, start, end)) return false;
        hit.hitPoint = entry;
        return true;
    }
};
