#include "physics/dynamics/Body.h"

#include "physics/PhysicsScene.h"
#include "physics/collision/CollisionSystem.h"
#include "physics/shapes/Shape.h"

namespace Dyn {

void Body::SetTransform(const Matrix34& m) {
    transform = m;
    scene->GetCollisionSystem().NoteBodiesMoved();
    // A static body in the broad phase gets its world box refreshed there instead (dynamic ones
    // get theirs in every collision stage). Bodies asleep on it are woken: their contacts with it
    // are gone, and asleep they would hang where it was.
    if (IsStatic() && IsInBroadPhase()) {
        WakeTouchingBodies();
        proxy->box = WorldBox();
        scene->GetCollisionSystem().GetBroadPhase().UpdateProxy(proxy);
        return;
    }
    motion->previousTransform = m;
}

Matrix34 Body::GetInterpolatedTransform(float t) const {
    return Interpolate(motion->previousTransform, transform, t);
}

void Body::StorePreviousTransforms(Body* first, const Body* end) {
    for (Body* body = first; body != end; body = body->next)
        body->motion->previousTransform = body->transform;
}

void Body::UpdateBounds() {
    Bounds bounds;
    for (const Shape* shape = shapes; shape; shape = shape->Next())
        bounds.Include(shape->GetLocalBounds());
    if (!shapes) bounds = Bounds::FromCorners({}, {});
    localMin = bounds.min;
    localMax = bounds.max;
    scene->GetCollisionSystem().NoteBodiesMoved();
    if (IsInBroadPhase()) {
        proxy->box = WorldBox();
        scene->GetCollisionSystem().GetBroadPhase().UpdateProxy(proxy);
    }
}

void Body::AddToBroadPhase() {
    // A full broad phase refuses the proxy: the body then collides with nothing.
    proxy = scene->GetCollisionSystem().GetBroadPhase().CreateProxy(this, WorldBox(), IsStatic());
    if (proxy) SetInBroadPhase();
}

Manifold* Body::FindManifold(const Body* other) const {
    // The manifold of (this, other) is in both lists, and at most one is: the shorter list is
    // searched. A terrain tile or floor touches a hundred rocks, each of which touches a few
    // bodies, and every manifold looked at is a load from anywhere in memory.
    if (other->manifolds.Count() < manifolds.Count()) {
        for (Manifold* m : other->manifolds)
            if (m->bodyA == this) return m;
        return nullptr;
    }
    for (Manifold* m : manifolds)
        if (m->bodyB == other) return m;
    return nullptr;
}

void Body::RemoveManifold(Manifold* manifold) {
    const uint32_t at = manifolds.Find(0, manifolds.Count(), manifold);
    if (at == manifolds.Count()) return;
    manifolds[at] = manifolds.Back();
    manifolds.PopBack();
}

void Body::WakeTouchingBodies() {
    for (Manifold* m : manifolds) {
        Body* other = m->bodyA == this ? m->bodyB : m->bodyA;
        other->Wake();
    }
}

void Body::DropManifolds() {
    WakeTouchingBodies();
    ManifoldCache& cache = scene->GetCollisionSystem().GetManifolds();
    while (!manifolds.IsEmpty())
        cache.ReleaseManifold(manifolds[0]);
}

void Body::LinkShape(Shape* shape) {
    shape->next = shapes;
    shape->prev = nullptr;
    if (shapes) shapes->prev = shape;
    shapes = shape;
}

void Body::DeleteShapes() {
    while (shapes) {
        Shape* next = shapes->next;
        delete shapes;
        shapes = next;
    }
}

} // namespace Dyn
