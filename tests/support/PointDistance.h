#pragma once
// The straight distance between two points.
#include "core/math/Vector3.h"

inline float Distance(const cVector3& a, const cVector3& b) {
    return (a - b).Length();
}
