#pragma once
// What a contact test finds: up to 8 points, each the point on A in A's body frame, the point on B
// in B's body frame and the world unit normal from A towards B. The depth is not stored: it is
// normal . (world point on A - world point on B), positive while the shapes overlap.
#include "physics/Matrix.h"

#include <cstdint>

namespace Dyn {

struct ContactPoint {
    Vec3 pointA;
    Vec3 pointB;
    Vec3 normal;
};

struct ContactResult {
    static constexpr int32_t kMaxPoints = 8;
    int32_t count = 0;
    ContactPoint points[kMaxPoints];

    // Appends a point given in world space, carried into the two body frames.
    void Add(const Vec3& worldA, const Matrix34& transformA, const Vec3& worldB, const Matrix34& transformB,
             const Vec3& normal) {
        if (count == kMaxPoints) return;
        points[count++] = {transformA.InverseTransformPoint(worldA), transformB.InverseTransformPoint(worldB), normal};
    }
};

} // namespace Dyn
