#include "physics/collision/CollisionSystem.h"

#include "physics/PhysicsScene.h"
#include "physics/Profiler.h"
#include "physics/broadphase/SAPBroadPhaseManager.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "physics/broadphase/SAPRadixBroadPhaseManager.h"
#include "physics/dynamics/TaskScheduler.h"

namespace Dyn {

namespace {

constexpr uint32_t kReportCapacity = 1000;

std::unique_ptr<BroadPhaseManager> MakeBroadPhase(BroadPhaseKind kind) {
    switch (kind) {
    case BroadPhaseKind::SortedArrays:
        return std::make_unique<SAPBroadPhaseManager>();
    case BroadPhaseKind::RadixSweep:
        return std::make_unique<SAPRadixBroadPhaseManager>();
    case BroadPhaseKind::LinkedLists:
        break;
    }
    return std::make_unique<SAPBroadPhaseManager2>();
}

} // namespace

void CollisionSystem::IntersectTask2::Run() {
    system->IntersectChunks();
}

void CollisionSystem::IntersectChunks() {
    const int32_t pairs = static_cast<int32_t>(candidates.Count());
    chunkPhases.Drain(0, chunkCount, [&](int32_t chunk) {
        Array<PairHit>& hits = chunkHits[static_cast<uint32_t>(chunk)];
        hits.Clear();
        const int32_t first = chunk * kPairsPerChunk;
        const int32_t last = first + kPairsPerChunk < pairs ? first + kPairsPerChunk - 1 : pairs - 1;
        IntersectPairs(first, last, hits);
    });
}

CollisionSystem::CollisionSystem(Scene* scene, TaskScheduler& scheduler, BroadPhaseKind kind)
    : scene(scene), scheduler(scheduler), broadPhase(MakeBroadPhase(kind)), broadPhaseKind(kind), manifolds(scene) {
    const ShapeIntersect* sphereSphere = &SphereSphereIntersect::instance;
    const ShapeIntersect* boxSphere = &BoxSphereIntersect::instance;
    pairTable[kShapeSphere * 6 + kShapeSphere] = sphereSphere;
    pairTable[kShapeSphere * 6 + kShapeBox] = boxSphere;
    pairTable[kShapeBox * 6 + kShapeSphere] = boxSphere;
    pairTable[kShapeBox * 6 + kShapeBox] = &BoxBoxIntersect::instance;
    // Every other pair of convex kinds meets through the general test. Spheres, boxes and
    // cylinders never touch terrain.
    const ShapeIntersect* general = &GeneralConvexIntersect::instance;
    for (int32_t kind : {kShapeSphere, kShapeBox, kShapeCylinder, kShapeConvexMesh}) {
        pairTable[kind * 6 + kShapeCylinder] = general;
        pairTable[kind * 6 + kShapeConvexMesh] = general;
    }
    pairTable[kShapeTerrain * 6 + kShapeConvexMesh] = &TerrainConvexMeshIntersect::instance;
    pairTable[kShapeConvexMesh * 6 + kShapeTerrain] = &TerrainConvexMeshIntersect::instance;
    // Both orders of sphere or box against cylinder or convex mesh.
    for (int32_t kind : {kShapeCylinder, kShapeConvexMesh}) {
        pairTable[kind * 6 + kShapeSphere] = general;
        pairTable[kind * 6 + kShapeBox] = general;
    }
    rayTable[kShapeSphere] = &SphereRayIntersection::instance;
    rayTable[kShapeBox] = &BoxRayIntersection::instance;
    rayTable[kShapeCylinder] = &ConvexRayIntersection::instance;
    rayTable[kShapeConvexMesh] = &ConvexRayIntersection::instance;
    const uint32_t taskCount = scheduler.GetThreadCount() > 0 ? scheduler.GetThreadCount() : 1;
    tasks.Resize(taskCount);
    broadPhaseTask.system = this;
    refreshTask.system = this;
    for (uint32_t i = 0; i < taskCount; ++i) {
        tasks[i].system = this;
        taskPointers.PushBack(&tasks[i]);
    }
    reports.Reserve(kReportCapacity);
}

void CollisionSystem::Collide() {
    ProfileScope collide(2, "Collide");
    {
        ProfileScope section(3, "BroadPhase");
        for (Body* body = scene->FirstDynamicBody(); body != scene->DynamicEnd(); body = Scene::Next(body))
            if (body->IsInBroadPhase() && !body->IsAsleep()) body->GetProxy()->box = body->WorldBox();
    }
    if (manifolds.Count() >= kRefreshBesideBroadPhase && scheduler.GetThreadCount() > 0) {
        {
            ProfileScope section(4, "BroadPhaseUpdate");
            // The stepping thread updates the broad phase; should no worker take the refresh by
            // then, the stepping thread runs it after.
            scheduler.RunTasksWithCaller(besideTasks, 2);
        }
        ProfileScope section(14, "ManifoldUpdate");
        ReleaseEmptyManifolds();
    } else {
        {
            ProfileScope section(4, "BroadPhaseUpdate");
            broadPhase->Update();
        }
        ProfileScope section(14, "ManifoldUpdate");
        UpdateManifolds();
    }
    const int32_t n = broadPhase->GetPairCount();
    reports.Clear();
    if (n > 0) {
        ProfileScope loop(15, "IntersectLoop");
        {
            ProfileScope section(16, "GetManifold");
            candidates.Clear();
            // The radix kind also pairs two static bodies, which never collide.
            for (BroadPhasePair* pair = broadPhase->GetFirstPair(); pair; pair = broadPhase->GetNextPair(pair))
                if (!(pair->first->body->IsAsleep() && pair->second->body->IsAsleep()) &&
                    !(pair->first->isStatic && pair->second->isStatic))
                    candidates.PushBack(pair);
        }
        if (!candidates.IsEmpty()) {
            const int32_t pairs = static_cast<int32_t>(candidates.Count());
            const int32_t shares = pairs / pairsPerTask > 1 ? pairs / pairsPerTask : 1;
            const int32_t wanted =
                shares < static_cast<int32_t>(tasks.Count()) ? shares : static_cast<int32_t>(tasks.Count());
            chunkCount = (pairs + kPairsPerChunk - 1) / kPairsPerChunk;
            if (chunkHits.Count() < static_cast<uint32_t>(chunkCount)) chunkHits.Resize(static_cast<uint32_t>(chunkCount));
            chunkPhases.Reset(1);
            {
                ProfileScope tests(17, "PairTests");
                // The stepping thread takes part; a light batch wakes nobody.
                scheduler.RunTasksWithCaller(taskPointers.Data(), wanted);
            }
            ProfileScope merge(18, "MergeHits");
            MergeHits(chunkCount);
        }
    }
    ReportContacts();
}

void CollisionSystem::UpdateManifolds() {
    RefreshManifolds();
    ReleaseEmptyManifolds();
}

void CollisionSystem::RefreshManifolds() {
    for (Manifold* m = manifolds.First(); m != manifolds.End(); m = m->next)
        if (!(m->bodyA->IsAsleep() && m->bodyB->IsAsleep())) m->Refresh();
}

void CollisionSystem::ReleaseEmptyManifolds() {
    Manifold* m = manifolds.First();
    while (m != manifolds.End()) {
        Manifold* next = m->next;
        if (m->count == 0) manifolds.ReleaseManifold(m);
        m = next;
    }
}

void CollisionSystem::IntersectPairs(int32_t first, int32_t last, Array<PairHit>& hits) const {
    PairHit hit;
    for (int32_t i = first; i <= last; ++i) {
        const BroadPhasePair* pair = candidates[static_cast<uint32_t>(i)];
        const Body* bodyA = pair->first->body;
        const Body* bodyB = pair->second->body;
        for (const Shape* a = bodyA->GetShape(); a; a = a->Next()) {
            for (const Shape* b = bodyB->GetShape(); b; b = b->Next()) {
                if (!FiltersMatch(a->GetGroupBits(), a->GetMaskBits(), b->GetGroupBits(), b->GetMaskBits())) continue;
                const ShapeIntersect* test = PairTest(a->GetKind(), b->GetKind());
                if (!test) continue;
                hit.result.count = 0;
                if (!test->Intersect(hit.result, *a, bodyA->GetTransform(), *b, bodyB->GetTransform())) continue;
                hit.a = a;
                hit.b = b;
                hits.PushBack(hit);
            }
        }
    }
}

void CollisionSystem::MergeHits(int32_t chunks) {
    for (int32_t c = 0; c < chunks; ++c) {
        for (const PairHit& hit : chunkHits[static_cast<uint32_t>(c)]) {
            Body* bodyA = hit.a->GetBody();
            Body* bodyB = hit.b->GetBody();
            Manifold* manifold = manifolds.GetManifold(bodyA, bodyB);
            manifold->friction = CombinedFriction(hit.a->GetFriction(), hit.b->GetFriction());
            manifold->restitution = CombinedRestitution(hit.a->GetRestitution(), hit.b->GetRestitution());
            for (int32_t i = 0; i < hit.result.count; ++i)
                manifold->AddPoint(hit.result.points[i]);
            const ContactCallback* callbackA = bodyA->GetContactListener();
            const ContactCallback* callbackB = bodyB->GetContactListener();
            if ((callbackA && (callbackA->interestMask & hit.b->GetGroupBits())) ||
                (callbackB && (callbackB->interestMask & hit.a->GetGroupBits())))
                reports.PushBack({manifold, hit.a, hit.b});
        }
    }
}

void CollisionSystem::ReportContacts() {
    for (const ReportEntry& entry : reports) {
        const Manifold& m = *entry.manifold;
        ShapeContactReport report;
        report.count = m.count;
        for (int32_t i = 0; i < m.count; ++i)
            report.points[i] = m.bodyA->GetTransform().TransformPoint(m.points[i].pointA);
        // One normal for the manifold: its first point's.
        if (m.count > 0) report.normal = m.points[0].normal;
        if (ContactCallback* callback = m.bodyA->GetContactListener()) {
            report.ownShape = entry.a;
            report.otherShape = entry.b;
            callback->OnContact(report);
        }
        if (ContactCallback* callback = m.bodyB->GetContactListener()) {
            report.ownShape = entry.b;
            report.otherShape = entry.a;
            callback->OnContact(report);
        }
    }
}

} // namespace Dyn
