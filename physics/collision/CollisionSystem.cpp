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
    system->TestChunks(*batch);
}

void CollisionSystem::BeginBatch(PairTestBatch& batch) {
    batch.chunkCount = (static_cast<int32_t>(batch.pairs.Count()) + kPairsPerChunk - 1) / kPairsPerChunk;
    if (batch.chunkHits.Count() < static_cast<uint32_t>(batch.chunkCount))
        batch.chunkHits.Resize(static_cast<uint32_t>(batch.chunkCount));
    batch.phases.Reset(1);
}

void CollisionSystem::TestChunks(PairTestBatch& batch) {
    const uint32_t count = batch.pairs.Count();
    batch.phases.Drain(0, batch.chunkCount, [&](int32_t chunk) {
        Array<PairHit>& hits = batch.chunkHits[static_cast<uint32_t>(chunk)];
        hits.Clear();
        const uint32_t first = static_cast<uint32_t>(chunk * kPairsPerChunk);
        const uint32_t end = first + kPairsPerChunk < count ? first + kPairsPerChunk : count;
        for (uint32_t i = first; i < end; ++i) {
            PairJob& test = batch.pairs[i];
            test.chunk = chunk;
            test.hitStart = hits.Count();
            IntersectPair(test.first, test.second, hits);
            test.hitCount = hits.Count() - test.hitStart;
        }
    });
}

int32_t CollisionSystem::TasksFor(PairTestBatch& batch, Array<IntersectTask2>& list) {
    const int32_t pairs = static_cast<int32_t>(batch.pairs.Count());
    if (pairs == 0) return 0;
    const int32_t shares = pairs / pairsPerTask > 1 ? pairs / pairsPerTask : 1;
    const int32_t count = shares < static_cast<int32_t>(tasks.Count()) ? shares : static_cast<int32_t>(tasks.Count());
    BeginBatch(batch);
    for (int32_t i = 0; i < count; ++i)
        list[static_cast<uint32_t>(i)].batch = &batch;
    return count;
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
    for (int32_t shape : {kShapeSphere, kShapeBox, kShapeCylinder, kShapeConvexMesh}) {
        pairTable[shape * 6 + kShapeCylinder] = general;
        pairTable[shape * 6 + kShapeConvexMesh] = general;
    }
    pairTable[kShapeTerrain * 6 + kShapeConvexMesh] = &TerrainConvexMeshIntersect::instance;
    pairTable[kShapeConvexMesh * 6 + kShapeTerrain] = &TerrainConvexMeshIntersect::instance;
    // Both orders of sphere or box against cylinder or convex mesh.
    for (int32_t shape : {kShapeCylinder, kShapeConvexMesh}) {
        pairTable[shape * 6 + kShapeSphere] = general;
        pairTable[shape * 6 + kShapeBox] = general;
    }
    rayTable[kShapeSphere] = &SphereRayIntersection::instance;
    rayTable[kShapeBox] = &BoxRayIntersection::instance;
    rayTable[kShapeCylinder] = &ConvexRayIntersection::instance;
    rayTable[kShapeConvexMesh] = &ConvexRayIntersection::instance;
    const uint32_t taskCount = scheduler.GetThreadCount() > 0 ? scheduler.GetThreadCount() : 1;
    tasks.Resize(taskCount);
    earlyTasks.Resize(taskCount);
    mergeTasks.Resize(taskCount);
    broadPhaseTask.system = this;
    refreshTask.system = this;
    if (kind == BroadPhaseKind::LinkedLists) sweeper = static_cast<SAPBroadPhaseManager2*>(broadPhase.get());
    // The stepping thread takes part in the sweep, and so does every worker.
    sweepTasks.Resize(taskCount + 1);
    for (SweepTask& task : sweepTasks)
        task.system = this;
    for (uint32_t i = 0; i < taskCount; ++i) {
        tasks[i].system = this;
        earlyTasks[i].system = this;
        mergeTasks[i].system = this;
        mergeTaskPointers.PushBack(&mergeTasks[i]);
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
    // Beside the broad phase's update on the stepping thread: the manifold refresh and the early
    // tests, once they are worth a worker.
    const bool threads = scheduler.GetThreadCount() > 0;
    // A sweep refreshes in claimed chunks, which wake no worker of their own: any count will do.
    const bool refreshBeside =
        threads && (manifolds.Count() >= kRefreshBesideBroadPhase || (sweeper && sweeper->WillSweep()));
    earlyTests.pairs.Clear();
    if (!SweepBroadPhase(refreshBeside)) {
        // The radix kind makes its pair records anew at every update: no early test would be found.
        if (threads && broadPhaseKind != BroadPhaseKind::RadixSweep) ListEarlyTests();
        const int32_t early =
            earlyTests.pairs.Count() >= static_cast<uint32_t>(pairsPerTask) ? TasksFor(earlyTests, earlyTasks) : 0;
        if (early == 0) {
            earlyTests.pairs.Clear();
            earlyTests.chunkCount = 0;
        }
        ProfileScope section(4, "BroadPhaseUpdate");
        if (refreshBeside || early > 0) {
            besideTasks.Clear();
            besideTasks.PushBack(&broadPhaseTask);
            if (refreshBeside) besideTasks.PushBack(&refreshTask);
            for (uint32_t i = 0; i < static_cast<uint32_t>(early); ++i)
                besideTasks.PushBack(&earlyTasks[i]);
            // Should no worker take a task by the end of the update, the stepping thread runs it.
            scheduler.RunTasksWithCaller(besideTasks.Data(), static_cast<int32_t>(besideTasks.Count()));
        } else {
            broadPhase->Update();
        }
    }
    {
        ProfileScope section(14, "ManifoldUpdate");
        if (refreshBeside)
            ReleaseEmptyManifolds();
        else
            UpdateManifolds();
    }
    reports.Clear();
    if (broadPhase->GetPairCount() > 0) {
        ProfileScope loop(15, "IntersectLoop");
        {
            ProfileScope section(16, "GetManifold");
            ListCandidates();
        }
        {
            ProfileScope tests(17, "PairTests");
            // The stepping thread takes part; a light batch wakes nobody.
            const int32_t late = TasksFor(lateTests, tasks);
            if (late > 0) scheduler.RunTasksWithCaller(taskPointers.Data(), late);
        }
        ProfileScope merge(18, "MergeHits");
        MergeHits();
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

namespace {

// The radix kind also pairs two static bodies, which never collide.
bool IsCandidate(const BroadPhasePair* pair) {
    return !(pair->first->body->IsAsleep() && pair->second->body->IsAsleep()) &&
           !(pair->first->isStatic && pair->second->isStatic);
}

} // namespace

void CollisionSystem::ListEarlyTests() {
    for (BroadPhasePair* pair = broadPhase->GetFirstPair(); pair; pair = broadPhase->GetNextPair(pair)) {
        if (!IsCandidate(pair)) continue;
        pair->earlyTest = static_cast<int32_t>(earlyTests.pairs.Count());
        earlyTests.pairs.PushBack({pair->first, pair->second, 0, 0, 0});
    }
}

void CollisionSystem::ListCandidates() {
    candidates.Clear();
    candidateTests.Clear();
    lateTests.pairs.Clear();
    const uint32_t earlyCount = earlyTests.pairs.Count();
    for (BroadPhasePair* pair = broadPhase->GetFirstPair(); pair; pair = broadPhase->GetNextPair(pair)) {
        if (!IsCandidate(pair)) continue;
        candidates.PushBack(pair);
        // The note may be an older step's, or a removed pair's whose record the pool handed out
        // again: only a test of this step for the same two proxies counts.
        const uint32_t e = static_cast<uint32_t>(pair->earlyTest);
        if (pair->earlyTest >= 0 && e < earlyCount && earlyTests.pairs[e].first == pair->first &&
            earlyTests.pairs[e].second == pair->second) {
            candidateTests.PushBack({&earlyTests, e});
        } else {
            candidateTests.PushBack({&lateTests, lateTests.pairs.Count()});
            lateTests.pairs.PushBack({pair->first, pair->second, 0, 0, 0});
        }
    }
}

void CollisionSystem::IntersectPairs(int32_t first, int32_t last, Array<PairHit>& hits) const {
    for (int32_t i = first; i <= last; ++i) {
        const BroadPhasePair* pair = candidates[static_cast<uint32_t>(i)];
        IntersectPair(pair->first, pair->second, hits);
    }
}

void CollisionSystem::IntersectPair(const BroadPhaseProxy* first, const BroadPhaseProxy* second,
                                    Array<PairHit>& hits) const {
    PairHit hit;
    const Body* bodyA = first->body;
    const Body* bodyB = second->body;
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

void CollisionSystem::MergeHits() {
    const uint32_t count = candidateTests.Count();
    // A quarter more than asked: a settling scene gains candidates nearly every step, and growing
    // to the exact count copied the whole list each time.
    if (merges.Count() < count) merges.Resize(count + count / 4);
    const int32_t shares = static_cast<int32_t>(count) / pairsPerTask;
    const int32_t wanted =
        shares < static_cast<int32_t>(mergeTasks.Count()) ? shares : static_cast<int32_t>(mergeTasks.Count());
    if (wanted >= 2) {
        mergePhases.Reset(1);
        scheduler.RunTasksWithCaller(mergeTaskPointers.Data(), wanted);
    } else {
        for (uint32_t c = 0; c < count; ++c)
            MergeExisting(c);
    }
    for (uint32_t c = 0; c < count; ++c)
        if (merges[c].pending) MergeNew(c);
    for (uint32_t c = 0; c < count; ++c) {
        if (!merges[c].report) continue;
        const CandidateTest& t = candidateTests[c];
        const PairJob& test = t.batch->pairs[t.index];
        const Array<PairHit>& hits = t.batch->chunkHits[static_cast<uint32_t>(test.chunk)];
        for (uint32_t h = test.hitStart; h < test.hitStart + test.hitCount; ++h) {
            const PairHit& hit = hits[h];
            const ContactCallback* callbackA = hit.a->GetBody()->GetContactListener();
            const ContactCallback* callbackB = hit.b->GetBody()->GetContactListener();
            if ((callbackA && (callbackA->interestMask & hit.b->GetGroupBits())) ||
                (callbackB && (callbackB->interestMask & hit.a->GetGroupBits())))
                reports.PushBack({merges[c].manifold, hit.a, hit.b});
        }
    }
}

namespace {

void MergeHit(Manifold* manifold, const CollisionSystem::PairHit& hit) {
    manifold->friction = CombinedFriction(hit.a->GetFriction(), hit.b->GetFriction());
    manifold->restitution = CombinedRestitution(hit.a->GetRestitution(), hit.b->GetRestitution());
    for (int32_t i = 0; i < hit.result.count; ++i)
        manifold->AddPoint(hit.result.points[i]);
}

bool Reported(const CollisionSystem::PairHit& hit) {
    const ContactCallback* callbackA = hit.a->GetBody()->GetContactListener();
    const ContactCallback* callbackB = hit.b->GetBody()->GetContactListener();
    return (callbackA && (callbackA->interestMask & hit.b->GetGroupBits())) ||
           (callbackB && (callbackB->interestMask & hit.a->GetGroupBits()));
}

} // namespace

void CollisionSystem::MergeExisting(uint32_t candidate) {
    const CandidateTest& t = candidateTests[candidate];
    const PairJob& test = t.batch->pairs[t.index];
    CandidateMerge& merge = merges[candidate];
    merge = {nullptr, false, false};
    if (test.hitCount == 0) return;
    const Array<PairHit>& hits = t.batch->chunkHits[static_cast<uint32_t>(test.chunk)];
    for (uint32_t h = test.hitStart; h < test.hitStart + test.hitCount; ++h)
        merge.report = merge.report || Reported(hits[h]);
    // Every hit of the candidate joins the same two bodies.
    const PairHit& first = hits[test.hitStart];
    merge.manifold = first.a->GetBody()->FindManifold(first.b->GetBody());
    if (!merge.manifold) {
        merge.pending = true;
        return;
    }
    for (uint32_t h = test.hitStart; h < test.hitStart + test.hitCount; ++h)
        MergeHit(merge.manifold, hits[h]);
}

void CollisionSystem::MergeNew(uint32_t candidate) {
    const CandidateTest& t = candidateTests[candidate];
    const PairJob& test = t.batch->pairs[t.index];
    const Array<PairHit>& hits = t.batch->chunkHits[static_cast<uint32_t>(test.chunk)];
    Manifold* manifold = nullptr;
    for (uint32_t h = test.hitStart; h < test.hitStart + test.hitCount; ++h) {
        manifold = manifolds.GetManifold(hits[h].a->GetBody(), hits[h].b->GetBody());
        MergeHit(manifold, hits[h]);
    }
    merges[candidate].manifold = manifold;
}

void CollisionSystem::MergeChunks() {
    const int32_t count = static_cast<int32_t>(candidateTests.Count());
    mergePhases.Drain(0, (count + kMergeChunk - 1) / kMergeChunk, [&](int32_t chunk) {
        const int32_t end = (chunk + 1) * kMergeChunk < count ? (chunk + 1) * kMergeChunk : count;
        for (int32_t c = chunk * kMergeChunk; c < end; ++c)
            MergeExisting(static_cast<uint32_t>(c));
    });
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

void CollisionSystem::SweepTask::Run() {
    system->SweepAndRefreshChunks();
}

bool CollisionSystem::SweepBroadPhase(bool refreshBeside) {
    if (!sweeper || !sweeper->WillSweep()) return false;
    ProfileScope section(4, "BroadPhaseUpdate");
    const int32_t chunks = sweeper->BeginSweep();
    // Most of the pairs held before the sweep are still there after it, and a test depends only on
    // the two bodies: they are tested beside it, as beside the moving endpoints' update.
    if (scheduler.GetThreadCount() > 0) ListEarlyTests();
    if (earlyTests.pairs.Count() >= static_cast<uint32_t>(pairsPerTask)) {
        BeginBatch(earlyTests);
    } else {
        earlyTests.pairs.Clear();
        earlyTests.chunkCount = 0;
    }
    const uint32_t chunksPerBlock = ManifoldCache::kBlockRecords / kRefreshChunk;
    refreshChunks = refreshBeside ? static_cast<int32_t>(manifolds.BlockCount() * chunksPerBlock) : 0;
    refreshPhases.Reset(1);
    // Two chunks at least for each thread: waking a worker costs about what a chunk does.
    const int32_t work = chunks + refreshChunks + earlyTests.chunkCount;
    const int32_t wanted = work / 2 > 1 ? work / 2 : 1;
    const int32_t count = wanted < static_cast<int32_t>(sweepTasks.Count()) ? wanted : static_cast<int32_t>(sweepTasks.Count());
    if (count > 1) {
        sweepTaskPointers.Clear();
        for (int32_t i = 0; i < count; ++i)
            sweepTaskPointers.PushBack(&sweepTasks[static_cast<uint32_t>(i)]);
        scheduler.RunTasksWithCaller(sweepTaskPointers.Data(), count);
    } else {
        SweepAndRefreshChunks();
    }
    sweeper->EndSweep();
    return true;
}

void CollisionSystem::SweepAndRefreshChunks() {
    // The refresh and the early tests fill the time one thread takes to sort the boxes; the sweep
    // waits for the sort.
    sweeper->SortChunks();
    // Each manifold's refresh reads its two bodies and writes its own points alone.
    const uint32_t chunksPerBlock = ManifoldCache::kBlockRecords / kRefreshChunk;
    refreshPhases.Drain(0, refreshChunks, [&](int32_t chunk) {
        const uint32_t c = static_cast<uint32_t>(chunk);
        Manifold* first = manifolds.BlockRecords(c / chunksPerBlock) + (c % chunksPerBlock) * kRefreshChunk;
        for (Manifold* m = first; m != first + kRefreshChunk; ++m)
            if (m->bodyA && !(m->bodyA->IsAsleep() && m->bodyB->IsAsleep())) m->Refresh();
    });
    if (earlyTests.chunkCount > 0) TestChunks(earlyTests);
    sweeper->SweepChunks();
}

} // namespace Dyn
