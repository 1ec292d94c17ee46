#pragma once
// Sweep and prune over three sorted arrays of endpoint entries, one per axis. It keeps the same
// pairs as the linked-list manager (SAPBroadPhaseManager2) but finds a proxy's endpoints by their
// 16-bit places in the arrays, so an axis holds at most 65,536 entries: a proxy past the 32,768th
// is refused. A moving endpoint shifts the entries it passes by one place; pairs are added and
// removed as endpoints pass, after a test of the other two axes on the entries' places. More than
// 10 proxies added since the last Update rebuild every pair by one sweep along the axis of largest
// spread, then re-sort all three arrays.
//
// Two static proxies never form a pair. Update moves the dynamic proxies only; a static one moves
// through UpdateProxy.
#include "physics/ObjectPool.h"
#include "physics/RadixSort.h"
#include "physics/broadphase/BroadPhase.h"
#include "physics/broadphase/BroadPhasePairSet.h"

namespace Dyn {

class SAPBroadPhaseManager : public BroadPhaseManager {
public:
    static constexpr uint32_t kBulkInsertAbove = 10;
    static constexpr uint32_t kMaxProxies = 32768;

    SAPBroadPhaseManager();
    ~SAPBroadPhaseManager() override = default;

    // Null when the manager already holds kMaxProxies proxies.
    BroadPhaseProxy* CreateProxy(Body* body, const Bounds& box, bool isStatic) override;
    void DestroyProxy(BroadPhaseProxy* proxy) override;
    void UpdateProxy(BroadPhaseProxy* proxy) override;
    void Update() override;
    int32_t GetPairCount() const override { return static_cast<int32_t>(pairs.Count()); }
    BroadPhasePair* GetFirstPair() const override { return pairs.First(); }
    BroadPhasePair* GetNextPair(const BroadPhasePair* pair) const override { return pairs.Next(pair); }

    uint32_t PendingCount() const { return pending.Count(); }
    BroadPhasePair* FindPair(const BroadPhaseProxy* p, const BroadPhaseProxy* q) const { return pairs.Find(p, q); }
    // The sweep axis of the last bulk insertion.
    int32_t GetSweepAxis() const { return sweepAxis; }

    struct Entry {
        uint32_t key;
        // The proxy's address, bit 0 set for a minimum.
        uintptr_t owner;
        BroadPhaseProxy* Proxy() const { return reinterpret_cast<BroadPhaseProxy*>(owner & ~uintptr_t{1}); }
        bool IsMin() const { return owner & 1u; }
    };
    const Array<Entry>& Axis(int32_t axis) const { return axes[axis]; }

private:
    void InsertPending();
    void BulkInsert();
    // Moves the proxy's entries on one axis to its box, adding and removing pairs on the way.
    void UpdateAxis(BroadPhaseProxy* p, int32_t axis);
    // Moves the entry at `at` down to its place, with no pair changes; returns its new place.
    uint32_t SlideDown(uint32_t at, int32_t axis);
    void Place(uint32_t at, int32_t axis) {
        const Entry& e = axes[axis][at];
        (e.IsMin() ? e.Proxy()->minIndex : e.Proxy()->maxIndex)[axis] = static_cast<uint16_t>(at);
    }
    bool OverlapOnAxis(const BroadPhaseProxy* p, const BroadPhaseProxy* q, int32_t axis) const {
        return p->maxIndex[axis] >= q->minIndex[axis] && q->maxIndex[axis] >= p->minIndex[axis];
    }

    Array<Entry> axes[3];
    BroadPhasePairSet pairs;
    ObjectPool<BroadPhaseProxy> dynamicProxies;
    ObjectPool<BroadPhaseProxy> staticProxies;
    PtrArray<BroadPhaseProxy> pending;
    Array<RadixRecord> sortRecords;
    Array<RadixRecord> sortScratch;
    PtrArray<BroadPhaseProxy> sorted;
    Array<Entry> entryScratch;
    int32_t sweepAxis = 0;
    uint64_t nextSerial = 0;
};

} // namespace Dyn
