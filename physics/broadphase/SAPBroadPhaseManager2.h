#pragma once
// Sweep and prune over three linked lists of endpoints, one per axis, kept in ascending order. A
// proxy's endpoints move through their lists as its box changes and pairs are added or removed as
// they pass the endpoints of other proxies, after a test of the other two axes; endpoints of equal
// value never pass, so a move that only brings two boxes to touch pairs nothing. Proxies added
// since the last Update wait in a pending array; more than 50 of them are inserted in bulk
// (radix-sorted and merged) and every pair is then rebuilt by one sweep along x.
//
// Two static proxies never form a pair. Update moves the dynamic proxies only; a static one moves
// through UpdateObject.
//
// With a scheduler and enough moving proxies, Update walks the three axes at once, one task each.
// The walk of one axis only ever reads and moves that axis's endpoints, so each task moves its
// list exactly as the one-by-one update would; what crosses axes is the overlap test on the other
// two and the pair changes. A task records its pair changes instead of making them, and tests the
// other axes against the values the one-by-one update would have seen at that moment: the new
// value for a proxy it has already moved (and, for the mover itself, the axes below the walked
// one), the value of the last update otherwise. The stepping thread then makes the recorded
// changes in the one-by-one order (mover by mover, axis by axis), so the pairs and their order
// come out the same bits on any number of threads.
#include "physics/ObjectPool.h"
#include "physics/RadixSort.h"
#include "physics/broadphase/BroadPhase.h"
#include "physics/broadphase/BroadPhasePairSet.h"
#include "physics/dynamics/Task.h"

namespace Dyn {

class SAPBroadPhaseManager2 : public BroadPhaseManager {
public:
    static constexpr uint32_t kBulkInsertAbove = 50;

    SAPBroadPhaseManager2();
    ~SAPBroadPhaseManager2() override = default;

    BroadPhaseProxy* AddObject(Body* body, const Bounds& box, bool isStatic) override;
    void RemoveObject(BroadPhaseProxy* proxy) override;
    void UpdateObject(BroadPhaseProxy* proxy) override;
    void Update() override;
    void ShareUpdate(TaskScheduler* taskScheduler, int32_t minMovers) override {
        scheduler = taskScheduler;
        moversToShare = minMovers > 1 ? minMovers : 1;
    }
    int32_t GetPairCount() const override { return static_cast<int32_t>(pairs.Count()); }
    BroadPhasePair* GetFirstPair() const override { return pairs.First(); }
    BroadPhasePair* GetNextPair(const BroadPhasePair* pair) const override { return pairs.Next(pair); }

    uint32_t PendingCount() const { return pending.Count(); }
    BroadPhasePair* FindPair(const BroadPhaseProxy* p, const BroadPhaseProxy* q) const { return pairs.Find(p, q); }

private:
    // A pair change found by an axis task: the mover's place in the movers' list, the other proxy.
    struct PairChange {
        uint32_t mover;
        bool add;
        BroadPhaseProxy* other;
    };
    class AxisTask : public Task {
    public:
        void Run() override { manager->WalkAxis(axis); }
        SAPBroadPhaseManager2* manager = nullptr;
        int32_t axis = 0;
    };

    void InsertPending();
    // The shared update: lists the movers with their endpoints' values of the last update, walks
    // the axes on the tasks, then makes the pair changes in order.
    void UpdateShared();
    // One axis task's whole walk over the movers, into changes[axis].
    void WalkAxis(int32_t axis);
    // UpdateAxis for the mover at place i, recording its pair changes.
    void RecordAxis(BroadPhaseProxy* p, uint32_t i, int32_t axis);
    // The value of the proxy's minimum (or maximum) on axis b that the one-by-one update saw while
    // it moved the mover at place i on axis a.
    float SeenValue(const BroadPhaseProxy* q, bool isMin, int32_t b, uint32_t i, int32_t a) const;
    void MakeRecordedChanges();
    void BulkInsert();
    // Moves the proxy's endpoints on one axis to its box, adding and removing pairs on the way.
    void UpdateAxis(BroadPhaseProxy* p, int32_t axis);
    // The walk of UpdateAxis: hands change(q, add) every proxy q passed for which
    // overlapsElsewhere(q) holds.
    template <class Overlap, class Change>
    void MoveEndpoints(BroadPhaseProxy* p, int32_t axis, const Overlap& overlapsElsewhere, const Change& change);
    // Moves one endpoint down from where it stands, with no pair changes.
    void SlideDown(SAPEndpoint* node, int32_t axis);
    // Re-sorts one axis list after its values changed, with no pair changes.
    void SortAxis(int32_t axis);
    static bool OverlapOnAxis(const BroadPhaseProxy* p, const BroadPhaseProxy* q, int32_t axis);
    static void Unlink(SAPEndpoint* node);
    static void LinkAfter(SAPEndpoint* node, SAPEndpoint* after);
    bool IsSentinel(const SAPEndpoint* node, int32_t axis) const {
        return node == axes[axis].End() || node == axes[axis].Head();
    }

    ObjectPool<SAPEndpoint> axes[3];
    BroadPhasePairSet pairs;
    ObjectPool<BroadPhaseProxy> dynamicProxies;
    ObjectPool<BroadPhaseProxy> staticProxies;
    PtrArray<BroadPhaseProxy> pending;
    Array<RadixRecord> sortRecords;
    Array<RadixRecord> sortScratch;
    uint64_t nextSerial = 0;

    TaskScheduler* scheduler = nullptr;
    int32_t moversToShare = 1;
    PtrArray<BroadPhaseProxy> movers;
    // Each mover's endpoint values before this update, by its place.
    Array<Bounds> placed;
    Array<PairChange> changes[3];
    AxisTask axisTasks[3];
};

} // namespace Dyn
