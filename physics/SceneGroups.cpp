// Contact groups: the islands of manifolds that the solver tasks solve one by one. A group grows
// from a manifold that touches a moving body through every moving body it reaches; static bodies
// carry nothing across, so two stacks on one floor are two groups. Groups whose bodies have all
// come to rest are put to sleep after the step.
#include "physics/PhysicsScene.h"

#include <cstdint>

namespace Dyn {

namespace {

bool Moving(const Body* body) {
    return !body->IsStaticOrResting();
}

} // namespace

void Scene::CreateGroups() {
    // The groups of the last step keep their storage: a scene of thousands of small islands would
    // otherwise allocate and free every group's list at every step.
    groupCount = 0;
    // A body or manifold is visited when its mark is this pass's stamp: nothing needs clearing
    // first, which saved two walks through the lists (a fifth of the grouping). New ones start at
    // 0; should the stamp run out, every mark goes back to 0.
    ManifoldCache& cache = collision->GetManifolds();
    if (groupStamp == INT32_MAX) {
        for (Body* body = dynamicBodies.First(); body != dynamicBodies.End(); body = body->next)
            body->groupMark = 0;
        for (Manifold* m = cache.First(); m != cache.End(); m = m->next)
            m->groupMark = 0;
        groupStamp = 0;
    }
    const int32_t visited = ++groupStamp;
    PtrArray<Manifold>& stack = groupStack;
    stack.Clear();
    for (Manifold* seed = cache.First(); seed != cache.End(); seed = seed->next) {
        if (seed->count == 0 || seed->groupMark == visited) continue;
        if (!Moving(seed->bodyA) && !Moving(seed->bodyB)) continue;
        if (groupCount == groups.Count()) groups.PushBack(Group());
        Group& group = groups[groupCount++];
        group.manifolds.Clear();
        seed->groupMark = visited;
        stack.PushBack(seed);
        while (!stack.IsEmpty()) {
            Manifold* s = stack.Back();
            stack.PopBack();
            group.manifolds.PushBack(s);
            for (Body* body : {s->bodyA, s->bodyB}) {
                if (body->IsStatic() || body->groupMark == visited) continue;
                body->groupMark = visited;
                for (Manifold* m : body->manifolds) {
                    if (m->count == 0 || m->groupMark == visited) continue;
                    m->groupMark = visited;
                    stack.PushBack(m);
                    m->bodyA->Wake();
                    m->bodyB->Wake();
                }
            }
        }
    }
}

void Scene::SleepGroups() {
    for (uint32_t g = 0; g < groupCount; ++g) {
        const Group& group = groups[g];
        bool resting = true;
        for (const Manifold* m : group.manifolds)
            resting = resting && m->bodyA->IsStaticOrResting() && m->bodyB->IsStaticOrResting();
        if (!resting) continue;
        for (Manifold* m : group.manifolds) {
            m->bodyA->SetAsleep();
            m->bodyB->SetAsleep();
        }
    }
    groupCount = 0;
}

} // namespace Dyn
