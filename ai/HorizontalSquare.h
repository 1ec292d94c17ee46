#pragma once
// The squared distance of two points over the sea plane, heights left out.
#include "core/math/Vector3.h"

namespace ai_group {

inline float HorizontalSquare(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

} // namespace ai_group
