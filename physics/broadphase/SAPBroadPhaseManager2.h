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
// The walks along an axis list are dependent loads, one node after the other; once nodes have been
// relinked a good deal the list's order no longer follows memory and each step of a walk waits on
// the cache. Update then lays the axis's nodes out again in list order (`ObjectPool::Compact`),
// which changes addresses only: the lists, the pairs and their order stay as they were.
#include "physics/ObjectPool.h"
#include "physics/RadixSort.h"
#include "physics/broadphase/BroadPhase.h"
#include "physics/broadphase/BroadPhasePairSet.h"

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
    int32_t GetPairCount() const override { return static_cast<int32_t>(pairs.Count()); }
    BroadPhasePair* GetFirstPair() const override { return pairs.First(); }
    BroadPhasePair* GetNextPair(const BroadPhasePair* pair) const override { return pairs.Next(pair); }

    uint32_t PendingCount() const { return pending.Count(); }
    // How many times Update has laid an axis's nodes out again, over all axes.
    uint32_t CompactionCount() const { return compactions; }
    // An axis is laid out again once its nodes have been relinked more than count / fraction times
    // since the last time; 0 never lays them out.
    void SetCompactionFraction(uint32_t fraction) { compactionFraction = fraction; }
    static constexpr uint32_t kDefaultCompactionFraction = 8;
    BroadPhasePair* FindPair(const BroadPhaseProxy* p, const BroadPhaseProxy* q) const { return pairs.Find(p, q); }

private:
    void InsertPending();
    void BulkInsert();
    // Moves the proxy's endpoints on one axis to its box, adding and removing pairs on the way.
    void UpdateAxis(BroadPhaseProxy* p, int32_t axis);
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

    // Lays an axis's nodes out in list order once enough of them have been relinked.
    void CompactIfScattered(int32_t axis);
    uint32_t relinks[3] = {};
    uint32_t compactions = 0;
    uint32_t compactionFraction = kDefaultCompactionFraction;
    Array<SAPEndpoint> compactScratch;
};

} // namespace Dyn
