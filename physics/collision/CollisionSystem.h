#pragma once
// The collision stage of a scene: the broad phase finds the body pairs whose boxes overlap, the
// manifolds of earlier steps are refreshed, and the narrow-phase tasks run the shape-pair tests of
// the pair table over chunks of the pairs on the task threads. The tasks only compute: each chunk
// keeps its pairs' results, and the stepping thread then merges them into the manifolds and records
// the callback reports in pair order, so that nothing depends on how many threads ran or which
// finished first. The chunks are claimed one by one (ChunkPhases), so a worker that wakes late or
// loses its core takes less of the work instead of holding up the step.
//
// The broad phase's update runs on the stepping thread alone. Meanwhile the workers refresh the
// manifolds and test the pairs the broad phase held before the update (their bodies have already
// moved): most of them are still there after it, and a test depends only on the two bodies' shapes
// and poses. After the update only the pairs that are new are tested; the merge takes each pair's
// results from wherever they were computed, in the order of the updated pairs.
//
// A large scene's broad phase sweeps every box instead (SAPBroadPhaseManager2), in chunks that the
// stepping thread and the workers claim together with chunks of the manifold refresh and of the
// early tests; only the sort of the boxes and the pair changes after the sweep take one thread.
#include "physics/Array.h"
#include "physics/broadphase/BroadPhase.h"
#include "physics/collision/ContactCallback.h"
#include "physics/collision/Manifold.h"
#include "physics/collision/RayTree.h"
#include "physics/collision/ShapeIntersect.h"
#include "physics/dynamics/ChunkPhases.h"
#include "physics/dynamics/Task.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Dyn {

class Scene;
class SAPBroadPhaseManager2;
class TaskScheduler;

class CollisionSystem {
public:
    // One shape pair's result, kept by the task that tested it.
    struct PairHit {
        const Shape* a;
        const Shape* b;
        ContactResult result;
    };

    // A body pair to test, and where its results went: hitCount hits from hitStart in its chunk's
    // array.
    struct PairJob {
        const BroadPhaseProxy* first;
        const BroadPhaseProxy* second;
        int32_t chunk;
        uint32_t hitStart;
        uint32_t hitCount;
    };
    // Pairs tested in chunks of kPairsPerChunk, each chunk's hits apart; kept from step to step
    // with their storage.
    struct PairTestBatch {
        Array<PairJob> pairs;
        Array<Array<PairHit>> chunkHits;
        ChunkPhases phases;
        int32_t chunkCount = 0;
    };

    // Claims chunks of a batch of pairs until none is left.
    class IntersectTask2 : public Task {
    public:
        void Run() override;

        CollisionSystem* system = nullptr;
        PairTestBatch* batch = nullptr;
    };

    // The broad phase's update on the stepping thread while workers refresh the manifolds and run
    // the early tests: they touch different data (proxies and pairs; manifold points; the tests'
    // own results). The stepping thread then joins the early tests.
    class BroadPhaseTask : public Task {
    public:
        void Run() override {
            system->broadPhase->Update();
            if (system->earlyTests.chunkCount > 0) system->TestChunks(system->earlyTests);
        }

        CollisionSystem* system = nullptr;
    };
    // Claims chunks of the broad phase's sweep, the manifold refresh and the early tests until none
    // is left.
    class SweepTask : public Task {
    public:
        void Run() override;

        CollisionSystem* system = nullptr;
    };
    class RefreshTask : public Task {
    public:
        void Run() override { system->RefreshManifolds(); }

        CollisionSystem* system = nullptr;
    };

    // Merges chunks of the candidates whose manifolds exist until none is left.
    class MergeTask : public Task {
    public:
        void Run() override { system->MergeChunks(); }

        CollisionSystem* system = nullptr;
    };

    struct ReportEntry {
        Manifold* manifold;
        const Shape* a;
        const Shape* b;
    };

    static constexpr int32_t kDefaultPairsPerTask = 512;
    // Manifolds worth refreshing on a worker beside the broad phase: about 100 microseconds.
    static constexpr uint32_t kRefreshBesideBroadPhase = 512;
    // Pairs in a chunk: 30 to 200 microseconds of tests, while a claim costs well under one.
    static constexpr int32_t kPairsPerChunk = 64;
    // Candidates in a chunk of the merge (about 15 microseconds). A merge task takes as many
    // candidates as a test task its pairs: merging costs a fifth of a hull pair's test, but
    // hulls on terrain test cheaply and merge at about 0.15 microseconds each (3,800 of them
    // merged in 0.21 ms a step on 7 tasks against 0.29 on 3).
    static constexpr int32_t kMergeChunk = 128;

    CollisionSystem(Scene* scene, TaskScheduler& scheduler, BroadPhaseKind kind = BroadPhaseKind::LinkedLists);
    CollisionSystem(const CollisionSystem&) = delete;
    CollisionSystem& operator=(const CollisionSystem&) = delete;

    void Collide();
    // The fewest candidate pairs worth a task of their own; fewer run on fewer tasks.
    void SetPairsPerTask(int32_t pairs) { pairsPerTask = pairs > 1 ? pairs : 1; }
    // Refreshes the manifolds of earlier steps, then releases those left without points.
    void UpdateManifolds();
    void RefreshManifolds();
    void ReleaseEmptyManifolds();
    // Tests the candidate pairs first..last into hits.
    void IntersectPairs(int32_t first, int32_t last, Array<PairHit>& hits) const;
    // Tests the shapes of the two proxies' bodies into hits.
    void IntersectPair(const BroadPhaseProxy* first, const BroadPhaseProxy* second, Array<PairHit>& hits) const;
    void ReportContacts();

    // The nearest shape whose group bits share a bit with groupMask that the segment from start to
    // end reaches: its point, normal and shape. False when none is hit (the outputs then mean
    // nothing).
    bool RayCast(const Vec3& start, const Vec3& end, uint32_t groupMask, Vec3& point, Vec3& normal,
                 const Shape*& shape) const;
    // A body was made, removed, moved or reshaped: the next ray rebuilds its tree over the boxes.
    void NoteBodiesMoved() { layoutVersion.fetch_add(1, std::memory_order_relaxed); }

    // The test of a shape pair by kinds, or null when the two never collide.
    const ShapeIntersect* PairTest(int32_t kindA, int32_t kindB) const { return pairTable[kindA * 6 + kindB]; }
    const RayIntersection* RayTest(int32_t kind) const { return rayTable[kind]; }

    BroadPhaseManager& GetBroadPhase() { return *broadPhase; }
    BroadPhaseKind GetBroadPhaseKind() const { return broadPhaseKind; }
    ManifoldCache& GetManifolds() { return manifolds; }
    uint32_t GetManifoldCount() const { return manifolds.Count(); }
    uint32_t ReportCount() const { return reports.Count(); }
    // The pairs the last collide tested (both bodies not asleep, not both static).
    uint32_t CandidateCount() const { return candidates.Count(); }
    uint32_t TaskCount() const { return tasks.Count(); }

private:
    // Sizes the batch's chunks and makes them unclaimed.
    static void BeginBatch(PairTestBatch& batch);
    // Tests the chunks of the batch that this thread claims.
    void TestChunks(PairTestBatch& batch);
    // Points as many tasks of the list at the batch as its pairs are worth, and returns the count.
    int32_t TasksFor(PairTestBatch& batch, Array<IntersectTask2>& list);
    // Notes the pairs that the broad phase holds now (before its update) for the early tests.
    void ListEarlyTests();
    // The candidates after the broad phase's update, each found among the early tests or added to
    // the late ones.
    void ListCandidates();
    // Merges every candidate's results into the manifolds as if in candidate order. A candidate's
    // hits reach only its own manifold, so the candidates whose manifolds exist are merged in
    // chunks on the workers; the stepping thread then makes the new manifolds in candidate order,
    // which keeps the manifold list and the bodies' arrays as a serial merge leaves them, and
    // lists the reports in candidate order.
    void MergeHits();
    void MergeExisting(uint32_t candidate);
    void MergeNew(uint32_t candidate);
    void MergeChunks();
    // The broad phase's update when it sweeps, its chunks on the workers and the stepping thread
    // with the early tests and (when refreshBeside) the manifold refresh; false (nothing done)
    // when it does not sweep.
    bool SweepBroadPhase(bool refreshBeside);
    void SweepAndRefreshChunks();

    const ShapeIntersect* pairTable[36] = {};
    const RayIntersection* rayTable[6] = {};
    Scene* scene;
    TaskScheduler& scheduler;
    std::unique_ptr<BroadPhaseManager> broadPhase;
    BroadPhaseKind broadPhaseKind;
    // The broad phase when it is of the kind that sweeps large scenes; null otherwise.
    SAPBroadPhaseManager2* sweeper = nullptr;
    Array<SweepTask> sweepTasks;
    PtrArray<Task> sweepTaskPointers;
    // The manifolds refreshed beside a sweep, by their places in the pool's blocks (a walk of the
    // list would wait on memory at each record): chunks of a quarter block, about 20 microseconds.
    static constexpr uint32_t kRefreshChunk = ManifoldCache::kBlockRecords / 4;
    static_assert(ManifoldCache::kBlockRecords % kRefreshChunk == 0, "the chunks must tile a block");
    int32_t refreshChunks = 0;
    ChunkPhases refreshPhases;
    ManifoldCache manifolds;
    PtrArray<BroadPhasePair> candidates;
    Array<IntersectTask2> tasks;
    PtrArray<Task> taskPointers;
    // The workers' tasks for the early tests run beside these.
    Array<IntersectTask2> earlyTasks;
    BroadPhaseTask broadPhaseTask;
    RefreshTask refreshTask;
    PtrArray<Task> besideTasks;
    PairTestBatch earlyTests;
    PairTestBatch lateTests;
    // For each candidate: its batch (early or late) and place in it.
    struct CandidateTest {
        const PairTestBatch* batch;
        uint32_t index;
    };
    Array<CandidateTest> candidateTests;
    // For each candidate: its manifold (null without hits), whether a hit is reported, and whether
    // the manifold is still to be made.
    struct CandidateMerge {
        Manifold* manifold;
        bool report;
        bool pending;
    };
    Array<CandidateMerge> merges;
    Array<MergeTask> mergeTasks;
    PtrArray<Task> mergeTaskPointers;
    ChunkPhases mergePhases;
    // A box pair takes about 0.4 microseconds, a hull pair 1 to 3, and a round trip to the
    // workers 20 microseconds on a quiet machine and 100 to 700 on a busy one: a share is worth a
    // worker from about 512 pairs (200 microseconds of boxes); fewer are tested on the stepping
    // thread, and a thousand hull pairs still spread over the workers.
    int32_t pairsPerTask = kDefaultPairsPerTask;
    Array<ReportEntry> reports;

    // Rays search a tree over the world boxes of every body, static ones first, then dynamic ones
    // (the order of the scene's lists), rebuilt by the first ray after the bodies changed. Rays
    // may come from several threads at once: one of them rebuilds under the lock.
    void UpdateRayTree() const;
    std::atomic<uint32_t> layoutVersion{0};
    mutable std::atomic<uint32_t> rayTreeVersion{~0u};
    mutable std::mutex rayTreeLock;
    mutable RayTree rayTree;
    mutable PtrArray<const Body> rayBodies;
};

} // namespace Dyn
