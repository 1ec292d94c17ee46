#include "physics/PhysicsScene.h"
#include "physics/collision/CollisionSystem.h"

namespace Dyn {

namespace {

// The bodies a ray may reach, by their index in the tree's list; reused by each thread's rays.
thread_local Array<int32_t> t_crossed;

} // namespace

void CollisionSystem::UpdateRayTree() const {
    const uint32_t version = layoutVersion.load(std::memory_order_acquire);
    if (rayTreeVersion.load(std::memory_order_acquire) == version) return;
    std::lock_guard<std::mutex> guard(rayTreeLock);
    if (rayTreeVersion.load(std::memory_order_relaxed) == version) return;
    rayBodies.Clear();
    Array<Bounds> boxes;
    for (const Body* b = scene->FirstStaticBody(); b != scene->StaticEnd(); b = Scene::Next(b))
        rayBodies.PushBack(b);
    for (const Body* b = scene->FirstDynamicBody(); b != scene->DynamicEnd(); b = Scene::Next(b))
        rayBodies.PushBack(b);
    boxes.Reserve(rayBodies.Count());
    for (const Body* b : rayBodies)
        boxes.PushBack(b->WorldBox());
    rayTree.Build(boxes.Data(), static_cast<int32_t>(boxes.Count()));
    rayTreeVersion.store(version, std::memory_order_release);
}

bool CollisionSystem::RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                              const Shape*& shape) const {
    Vec3 current = end;
    bool found = false;
    auto visit = [&](const Body* body) {
        // A body queued for removal is gone for the game; its owner may already have freed what
        // its shapes point at (the AI map's barrier hulls).
        if (body->IsRemovalQueued()) return;
        if (!RayTree::SegmentCrossesBox(start, current, body->WorldBox())) return;
        for (const Shape* s = body->GetShape(); s; s = s->Next()) {
            if (!(s->GetGroupBits() & groupMask)) continue;
            const RayIntersection* test = RayTest(s->GetKind());
            if (!test) continue;
            RayHit hit;
            if (!test->Intersect(hit, *s, start, current)) continue;
            shape = s;
            point = hit.point;
            normal = hit.normal;
            current = hit.point;
            found = true;
        }
    };
    // The bodies whose boxes the whole segment crosses, in list order: each is tested as a walk
    // over both lists would, and the segment shortens at every hit as it did there.
    UpdateRayTree();
    Array<int32_t>& crossed = t_crossed;
    crossed.Clear();
    rayTree.Query(start, end, crossed);
    for (int32_t index : crossed)
        visit(rayBodies[static_cast<uint32_t>(index)]);
    return found;
}

bool Scene::RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                    const Shape*& shape) const {
    return collision->RayCast(start, end, groupMask, point, normal, shape);
}

} // namespace Dyn
