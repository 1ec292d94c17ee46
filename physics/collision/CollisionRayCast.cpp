#include "physics/PhysicsScene.h"
#include "physics/collision/CollisionSystem.h"

namespace Dyn {

namespace {

// Whether the segment from s to e passes through the box (slab test).
bool SegmentHitsBox(const Vec3& s, const Vec3& e, const Bounds& box) {
    float enter = 0.0f, exit = 1.0f;
    for (int32_t k = 0; k < 3; ++k) {
        const float lo = box.min[k], hi = box.max[k], a = s[k], b = e[k];
        float in, out;
        if (b > a) {
            if (a > hi || b < lo) return false;
            in = a < lo ? (lo - a) / (b - a) : 0.0f;
            out = b > hi ? (hi - a) / (b - a) : 1.0f;
        } else {
            if (b > hi || a < lo) return false;
            in = a > hi ? (hi - a) / (b - a) : 0.0f;
            out = b < lo ? (lo - a) / (b - a) : 1.0f;
        }
        enter = Max(enter, in);
        exit = Min(exit, out);
        if (enter > exit) return false;
    }
    return true;
}

} // namespace

bool CollisionSystem::RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                              const Shape*& shape) const {
    Vec3 current = end;
    bool found = false;
    auto visit = [&](const Body* body) {
        if (!SegmentHitsBox(start, current, body->WorldBox())) return;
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
    for (const Body* b = scene->FirstStaticBody(); b != scene->StaticEnd(); b = Scene::Next(b))
        visit(b);
    for (const Body* b = scene->FirstDynamicBody(); b != scene->DynamicEnd(); b = Scene::Next(b))
        visit(b);
    return found;
}

bool Scene::RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                    const Shape*& shape) const {
    return collision->RayCast(start, end, groupMask, point, normal, shape);
}

} // namespace Dyn
