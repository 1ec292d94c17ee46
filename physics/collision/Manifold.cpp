#include "physics/collision/Manifold.h"

#include "physics/dynamics/Body.h"

namespace Dyn {

namespace {

constexpr float kUnitNormalTolerance = 0.05f;
constexpr float kSeparatedDepth = -0.02f;

} // namespace

float Manifold::DepthOf(const ManifoldPoint& p) const {
    const Vec3 wA = bodyA->GetTransform().TransformPoint(p.pointA);
    const Vec3 wB = bodyB->GetTransform().TransformPoint(p.pointB);
    return Dot(p.normal, wA - wB);
}

int32_t Manifold::FindPoint(const ContactPoint& point) const {
    for (int32_t i = 0; i < count; ++i) {
        if ((points[i].pointA - point.pointA).LengthSquared() < kSameContactDistanceSquared ||
            (points[i].pointB - point.pointB).LengthSquared() < kSameContactDistanceSquared)
            return i;
    }
    return count;
}

void Manifold::AddPoint(const ContactPoint& point) {
    if (Abs(1.0f - point.normal.LengthSquared()) > kUnitNormalTolerance) return;
    int32_t slot = FindPoint(point);
    if (slot == count) {
        if (count < kMaxPoints) {
            ++count;
        } else {
            const Vec3& q = point.pointA;
            const Vec3 p0 = points[0].pointA, p1 = points[1].pointA, p2 = points[2].pointA, p3 = points[3].pointA;
            const float areas[4] = {Cross(q - p1, p3 - p2).LengthSquared(), Cross(q - p0, p3 - p2).LengthSquared(),
                                    Cross(q - p0, p3 - p1).LengthSquared(), Cross(q - p0, p2 - p1).LengthSquared()};
            slot = 0;
            for (int32_t i = 1; i < 4; ++i)
                if (areas[i] > areas[slot]) slot = i;
        }
        points[slot].impulse = 0.0f;
        points[slot].biasImpulse = 0.0f;
        points[slot].frictionImpulse = Vec3();
    }
    ManifoldPoint& p = points[slot];
    p.pointA = point.pointA;
    p.pointB = point.pointB;
    p.normal = point.normal;
    p.depth = DepthOf(p);
}

int32_t Manifold::Refresh() {
    int32_t i = 0;
    while (i < count) {
        ManifoldPoint& p = points[i];
        const Vec3 wA = bodyA->GetTransform().TransformPoint(p.pointA);
        const Vec3 wB = bodyB->GetTransform().TransformPoint(p.pointB);
        const Vec3 d = wA - wB;
        p.depth = Dot(p.normal, d);
        const Vec3 drift = d - p.normal * p.depth;
        if (p.depth < kSeparatedDepth || drift.LengthSquared() >= kSameContactDistanceSquared) {
            points[i] = points[count - 1];
            --count;
        } else {
            ++i;
        }
    }
    return count;
}

void Manifold::Bind(Body* a, Body* b) {
    count = 0;
    bodyA = a;
    bodyB = b;
    a->AddManifold(this);
    b->AddManifold(this);
}

Manifold* ManifoldCache::GetManifold(Body* a, Body* b) {
    lock.Enter();
    Manifold* manifold = a->FindManifold(b);
    if (!manifold) {
        manifold = pool.Alloc();
        manifold->Bind(a, b);
    }
    lock.Leave();
    return manifold;
}

void ManifoldCache::ReleaseManifold(Manifold* manifold) {
    manifold->bodyA->RemoveManifold(manifold);
    manifold->bodyB->RemoveManifold(manifold);
    pool.Free(manifold);
}

} // namespace Dyn
