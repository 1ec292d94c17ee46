#include "physics/collision/ShapeIntersect.h"

namespace Dyn {

const SphereSphereIntersect SphereSphereIntersect::instance;

bool SphereSphereIntersect::Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                                      const Matrix34& transformB) const {
    const auto& sphereA = static_cast<const SphereShape&>(a);
    const auto& sphereB = static_cast<const SphereShape&>(b);
    const float rA = sphereA.GetRadius(), rB = sphereB.GetRadius();
    const Vec3 cA = transformA.TransformPoint(a.GetLocalPose().translation);
    const Vec3 cB = transformB.TransformPoint(b.GetLocalPose().translation);
    const Vec3 d = cB - cA;
    const float lengthSquared = d.LengthSquared();
    if (lengthSquared >= (rA + rB) * (rA + rB)) return false;
    // Equal centres give no direction: they are pushed apart along y.
    const Vec3 n = lengthSquared > 0.0f ? d / Sqrt(lengthSquared) : Vec3{0.0f, 1.0f, 0.0f};
    out.count = 0;
    out.Add(cA + n * rA, transformA, cB - n * rB, transformB, n);
    return true;
}

} // namespace Dyn
