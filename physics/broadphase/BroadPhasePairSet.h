#pragma once
// The overlapping pairs a sweep-and-prune broad phase keeps: records from a pool, each listed in
// both of its proxies' pair arrays. A pair is unique per two proxies, with the older proxy (the
// lower serial) first, so the order of the pairs handed to the narrow phase does not depend on
// which proxy moved.
#include "physics/ObjectPool.h"
#include "physics/broadphase/BroadPhase.h"

#include <cstdint>

namespace Dyn {

class BroadPhasePairSet {
public:
    uint32_t Count() const { return pairs.Count(); }
    BroadPhasePair* First() const { return pairs.Count() == 0 ? nullptr : pairs.First(); }
    BroadPhasePair* Next(const BroadPhasePair* pair) const { return pair->next == pairs.End() ? nullptr : pair->next; }

    // The pair of the two proxies, searched in the shorter of their arrays; null without one.
    BroadPhasePair* Find(const BroadPhaseProxy* p, const BroadPhaseProxy* q) const;
    // Adds the pair unless it exists: adding it twice would leave a copy behind after its removal.
    void Add(BroadPhaseProxy* p, BroadPhaseProxy* q);
    // Adds the pair, known to be absent, without searching for it.
    void AddNew(BroadPhaseProxy* p, BroadPhaseProxy* q);
    void Remove(BroadPhaseProxy* p, BroadPhaseProxy* q);
    void Remove(BroadPhasePair* pair);
    // Frees every pair of the proxy, for its removal.
    void RemoveAllOf(BroadPhaseProxy* proxy);
    // Frees every pair, one by one, oldest first; the proxies' arrays are the caller's to empty.
    void Clear() {
        while (pairs.Count() > 0)
            pairs.Free(pairs.First());
    }

private:
    static void Unlist(BroadPhaseProxy* proxy, const BroadPhasePair* pair);

    ObjectPool<BroadPhasePair> pairs;
};

} // namespace Dyn
