#pragma once
// The single-axis broad phase: every update sorts all proxies by their box minimum on one axis
// (a four-pass radix sort), sweeps the sorted array for overlapping boxes, and picks the next
// update's axis from the spread of the box centres. Nothing but the proxies, the pairs of the
// last update and the axis lives from one update to the next. Pairs of two static proxies are
// reported like any other, and touching boxes pair.
#include "physics/RadixSort.h"
#include "physics/broadphase/BroadPhase.h"

#include <memory>

namespace Dyn {

class SAPRadixBroadPhaseManager final : public BroadPhaseManager {
public:
    SAPRadixBroadPhaseManager() = default;
    ~SAPRadixBroadPhaseManager() override;
    SAPRadixBroadPhaseManager(const SAPRadixBroadPhaseManager&) = delete;
    SAPRadixBroadPhaseManager& operator=(const SAPRadixBroadPhaseManager&) = delete;

    BroadPhaseProxy* CreateProxy(Body* body, const Bounds& box, bool isStatic) override;
    void DestroyProxy(BroadPhaseProxy* proxy) override;
    void Update() override;
    int32_t GetPairCount() const override { return static_cast<int32_t>(pairs.Count()); }
    BroadPhasePair* GetFirstPair() const override;
    BroadPhasePair* GetNextPair(const BroadPhasePair* pair) const override;

    int32_t GetSortAxis() const { return axis; }

private:
    PtrArray<BroadPhaseProxy> proxies;
    Array<RadixRecord> records;
    Array<RadixRecord> scratch;
    // The proxy of a record's value, in sorted order for the sweep.
    PtrArray<BroadPhaseProxy> sorted;
    mutable Array<BroadPhasePair> pairs;
    int32_t axis = 0;
    uint64_t nextSerial = 0;
};

} // namespace Dyn
