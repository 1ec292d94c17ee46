#pragma once
// The iterative convex tests work in double; their results go back to the float types of the contacts.
#include "physics/Vec3.h"

namespace Dyn {

inline Vec3 ToFloat(const Vec3d& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

} // namespace Dyn
