#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/Body.h"

namespace Dyn {

const SphereRayIntersection SphereRayIntersection::instance;
const BoxRayIntersection BoxRayIntersection::instance;

bool SphereRayIntersection::Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const {
    const auto& sphere = static_cast<const SphereShape&>(shape);
    const Matrix34 frame = shape.WorldFrame(shape.GetBody()->GetTransform());
    const Vec3 c = frame.translation;
    const float r = sphere.GetRadius();
    const Vec3 d = end - start;
    const float a = d.LengthSquared();
    // A segment of no length hits nothing.
    if (a == 0.0f) return false;
    const Vec3 s = start - c;
    const float b = 2.0f * Dot(s, d);
    const float cc = s.LengthSquared() - r * r;
    const float discriminant = b * b - 4.0f * a * cc;
    if (discriminant < 0.0f) return false;
    const float root = Sqrt(discriminant);
    const float s0 = (-b - root) / (2.0f * a);
    if (s0 > 1.0f) return false;
    if (s0 < 0.0f) {
        if ((root - b) / (2.0f * a) < 0.0f) return false;
        out.point = start;
        out.normal = d / Sqrt(a);
        return true;
    }
    out.point = start + d * s0;
    Vec3 n = out.point - c;
    n.Normalize();
    out.normal = n;
    return true;
}

bool BoxRayIntersection::Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const {
    const auto& box = static_cast<const BoxShape&>(shape);
    const Matrix34 frame = shape.WorldFrame(shape.GetBody()->GetTransform());
    const Vec3 h = box.GetHalfExtents();
    const Vec3 s = frame.InverseTransformPoint(start);
    const Vec3 e = frame.InverseTransformPoint(end);
    float tEnter = 0.0f, tExit = 1.0f;
    int32_t k = 0;
    for (int32_t i = 0; i < 3; ++i) {
        float entry, exit;
        if (e[i] > s[i]) {
            if (s[i] > h[i] || e[i] < -h[i]) return false;
            entry = s[i] < -h[i] ? (-h[i] - s[i]) / (e[i] - s[i]) : 0.0f;
            exit = e[i] > h[i] ? (h[i] - s[i]) / (e[i] - s[i]) : 1.0f;
        } else {
            if (e[i] > h[i] || s[i] < -h[i]) return false;
            entry = s[i] > h[i] ? (h[i] - s[i]) / (e[i] - s[i]) : 0.0f;
            exit = e[i] < -h[i] ? (-h[i] - s[i]) / (e[i] - s[i]) : 1.0f;
        }
        if (entry > tEnter) tEnter = entry, k = i;
        tExit = Min(tExit, exit);
        if (tEnter > tExit) return false;
    }
    const Vec3 hit = s + (e - s) * tEnter;
    Vec3 local;
    // A start inside the box on its yz-plane has no side: it takes +x.
    local[k] = hit[k] == 0.0f ? 1.0f : Sign(hit[k]);
    out.point = frame.TransformPoint(hit);
    out.normal = frame.TransformDirection(local);
    return true;
}

} // namespace Dyn
