#include "physics/broadphase/BroadPhasePairSet.h"

namespace Dyn {

BroadPhasePair* BroadPhasePairSet::Find(const BroadPhaseProxy* p, const BroadPhaseProxy* q) const {
    const BroadPhaseProxy* shorter = q->pairs.Count() < p->pairs.Count() ? q : p;
    const BroadPhaseProxy* other = shorter == p ? q : p;
    for (BroadPhasePair* pair : shorter->pairs)
        if (pair->first == other || pair->second == other) return pair;
    return nullptr;
}

void BroadPhasePairSet::Add(BroadPhaseProxy* p, BroadPhaseProxy* q) {
    if (p == q || Find(p, q)) return;
    AddNew(p, q);
}

void BroadPhasePairSet::AddNew(BroadPhaseProxy* p, BroadPhaseProxy* q) {
    BroadPhasePair* pair = pairs.Alloc();
    const bool pFirst = p->serial < q->serial;
    pair->first = pFirst ? p : q;
    pair->second = pFirst ? q : p;
    p->pairs.PushBack(pair);
    q->pairs.PushBack(pair);
}

void BroadPhasePairSet::Unlist(BroadPhaseProxy* proxy, const BroadPhasePair* pair) {
    const uint32_t at = proxy->pairs.Find(0, proxy->pairs.Count(), const_cast<BroadPhasePair*>(pair));
    if (at == proxy->pairs.Count()) return;
    proxy->pairs[at] = proxy->pairs.Back();
    proxy->pairs.PopBack();
}

void BroadPhasePairSet::Remove(BroadPhaseProxy* p, BroadPhaseProxy* q) {
    if (p == q) return;
    BroadPhasePair* pair = Find(p, q);
    if (pair) Remove(pair);
}

void BroadPhasePairSet::Remove(BroadPhasePair* pair) {
    Unlist(pair->first, pair);
    Unlist(pair->second, pair);
    pairs.Free(pair);
}

void BroadPhasePairSet::RemoveAllOf(BroadPhaseProxy* proxy) {
    for (BroadPhasePair* pair : proxy->pairs) {
        BroadPhaseProxy* other = pair->first == proxy ? pair->second : pair->first;
        Unlist(other, pair);
        pairs.Free(pair);
    }
    proxy->pairs.Clear();
}

} // namespace Dyn
