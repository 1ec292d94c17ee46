#include "world/TrafficGrid.h"

#include <cmath>
#include <limits>

namespace {

// The offset's quotient by the cell size truncated toward zero, kept inside the int range (a far
// or non-finite offset would not convert).
int32_t Truncated(float offset, float cellSize) {
    const float quotient = std::trunc(offset / cellSize);
    constexpr float kLimit = static_cast<float>(std::numeric_limits<int32_t>::max() / 2);
    if (!(quotient > -kLimit)) return static_cast<int32_t>(-kLimit);
    if (!(quotient < kLimit)) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(quotient);
}

// The first index whose line is at or above the offset.
int32_t FirstIndex(float offset, float cellSize) {
    const int32_t index = Truncated(offset, cellSize);
    return static_cast<float>(index) * cellSize < offset ? index + 1 : index;
}

// The last index whose line is below the offset.
int32_t LastIndex(float offset, float cellSize) {
    const int32_t index = Truncated(offset, cellSize);
    return static_cast<float>(index) * cellSize < offset ? index : index - 1;
}

} // namespace

cTrafficGrid::Range cTrafficGrid::RangeOf(const cBoundingBox& box) const {
    Range range;
    if (!(cellSize > 0.0f)) return range;
    range.firstColumn = FirstIndex(box.min.x - originX, cellSize);
    range.lastColumn = LastIndex(box.max.x - originX, cellSize);
    range.firstRow = FirstIndex(box.min.z - originZ, cellSize);
    range.lastRow = LastIndex(box.max.z - originZ, cellSize);
    return range;
}
