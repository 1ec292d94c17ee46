#pragma once
// An axis-aligned box: minimum corner, then maximum corner. The empty box has its minimum at the
// largest float and its maximum at minus that, so that growing it by anything gives that thing.
#include "physics/Matrix.h"

namespace Dyn {

struct Bounds {
    Vec3 min{kMaxFloat, kMaxFloat, kMaxFloat};
    Vec3 max{-kMaxFloat, -kMaxFloat, -kMaxFloat};

    static Bounds Empty() { return {}; }
    static Bounds FromCorners(const Vec3& low, const Vec3& high) {
        Bounds b;
        b.min = low, b.max = high;
        return b;
    }

    void SetEmpty() { *this = Bounds(); }
    void Include(const Vec3& p) {
        min = {Min(min.x, p.x), Min(min.y, p.y), Min(min.z, p.z)};
        max = {Max(max.x, p.x), Max(max.y, p.y), Max(max.z, p.z)};
    }
    void Include(const Bounds& b) {
        Include(b.min);
        Include(b.max);
    }
    Vec3 Center() const { return (min + max) / 2.0f; }

    // The box around this box carried by m: its centre moved, its half extents measured along
    // the world axes.
    Bounds Transformed(const Matrix34& m) const {
        const Vec3 c = Center();
        const Vec3 e = (max - min) / 2.0f;
        const Vec3 center = m.TransformPoint(c);
        const Matrix33& r = m.rotation;
        Vec3 extent;
        for (int k = 0; k < 3; ++k)
            extent[k] = Abs(r.r0[k]) * e.x + Abs(r.r1[k]) * e.y + Abs(r.r2[k]) * e.z;
        return FromCorners(center - extent, center + extent);
    }
};

} // namespace Dyn
