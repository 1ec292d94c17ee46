#include "physics/collision/ShapeIntersect.h"

namespace Dyn {

const BoxSphereIntersect BoxSphereIntersect::instance;

bool BoxSphereIntersect::Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                                   const Matrix34& transformB) const {
    const bool swapped = a.GetKind() != kShapeBox;
    const auto& box = static_cast<const BoxShape&>(swapped ? b : a);
    const auto& sphere = static_cast<const SphereShape&>(swapped ? a : b);
    const Matrix34& boxTransform = swapped ? transformB : transformA;
    const Matrix34& sphereTransform = swapped ? transformA : transformB;
    const Matrix34 frame = box.WorldFrame(boxTransform);
    const Vec3 center = sphereTransform.TransformPoint(sphere.GetLocalPose().translation);
    const Vec3 h = box.GetHalfExtents();
    const float r = sphere.GetRadius();
    const Vec3 l = frame.InverseTransformPoint(center);
    Vec3 e;
    for (int k = 0; k < 3; ++k)
        e[k] = l[k] < -h[k] ? l[k] + h[k] : (l[k] > h[k] ? l[k] - h[k] : 0.0f);
    const float distanceSquared = e.LengthSquared();
    if (distanceSquared > r * r) return false;
    Vec3 local;
    float depth;
    if (distanceSquared > 0.0f) {
        const float distance = Sqrt(distanceSquared);
        local = e / distance;
        depth = r - distance;
    } else {
        // The centre is inside: it leaves through the nearest of all six faces (the first of
        // equals), so that a sphere that came in from below goes back out below.
        int32_t axis = 0;
        float side = 1.0f;
        float best = kMaxFloat;
        for (int32_t k = 0; k < 3; ++k) {
            const float up = h[k] - l[k];
            const float down = h[k] + l[k];
            if (up < best) best = up, axis = k, side = 1.0f;
            if (down < best) best = down, axis = k, side = -1.0f;
        }
        local[axis] = side;
        depth = best + r;
    }
    const Vec3 n = frame.TransformDirection(local);
    const Vec3 onBox = center + n * (depth - r);
    const Vec3 onSphere = center - n * r;
    out.count = 0;
    if (swapped)
        out.Add(onSphere, transformA, onBox, transformB, -n);
    else
        out.Add(onBox, transformA, onSphere, transformB, n);
    return true;
}

} // namespace Dyn
