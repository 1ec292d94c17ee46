#pragma once
// The distance between two points of the sea plane.
#include "ai/map/PlanarGeometry.h"

#include <cmath>

namespace ai_ship {

inline float Distance(const cVector2& a, const cVector2& b) {
    return std::sqrt(LengthSq2(Sub2(a, b)));
}

} // namespace ai_ship
