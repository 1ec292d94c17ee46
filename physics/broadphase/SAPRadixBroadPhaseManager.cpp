#include "physics/broadphase/SAPRadixBroadPhaseManager.h"

#include "physics/Profiler.h"

namespace Dyn {

SAPRadixBroadPhaseManager::~SAPRadixBroadPhaseManager() {
    for (BroadPhaseProxy* proxy : proxies)
        delete proxy;
}

BroadPhaseProxy* SAPRadixBroadPhaseManager::CreateProxy(Body* body, const Bounds& box, bool isStatic) {
    BroadPhaseProxy* proxy = new BroadPhaseProxy;
    proxy->body = body;
    proxy->box = box;
    proxy->isStatic = isStatic;
    proxy->inserted = true;
    proxy->serial = nextSerial++;
    proxy->slot = proxies.Count();
    proxies.PushBack(proxy);
    return proxy;
}

void SAPRadixBroadPhaseManager::DestroyProxy(BroadPhaseProxy* proxy) {
    const uint32_t slot = proxy->slot;
    if (slot >= proxies.Count() || proxies[slot] != proxy) return;
    // The last proxy takes the slot; pairs of the last update stay until the next one, so the
    // proxy goes only once no pair can name it.
    proxies[slot] = proxies.Back();
    proxies[slot]->slot = slot;
    proxies.PopBack();
    for (uint32_t i = 0; i < pairs.Count();) {
        if (pairs[i].first == proxy || pairs[i].second == proxy)
            pairs.Erase(i);
        else
            ++i;
    }
    delete proxy;
}

void SAPRadixBroadPhaseManager::Update() {
    const uint32_t n = proxies.Count();
    records.Resize(n);
    scratch.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
        records[i] = {FloatToSortableKey(proxies[i]->box.min[axis]), i};
    {
        ProfileScope section(9, "SAPSort");
        RadixSort(records.Data(), scratch.Data(), n);
    }
    ProfileScope section(10, "SAPSweep");
    pairs.Clear();
    sorted.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
        sorted[i] = proxies[records[i].value];
    Vec3d sum, squares;
    // Counted here and added to their sections once: timing each would cost more than the sweep.
    int32_t candidateCount = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const BroadPhaseProxy* p = sorted[i];
        const Vec3 c = p->box.Center();
        sum = sum + Vec3d(c);
        squares = squares + Vec3d(c.x * c.x, c.y * c.y, c.z * c.z);
        const float reach = p->box.max[axis];
        for (uint32_t j = i + 1; j < n && !(sorted[j]->box.min[axis] > reach); ++j) {
            const BroadPhaseProxy* q = sorted[j];
            ++candidateCount;
            bool overlap = true;
            for (int32_t k = 0; k < 3 && overlap; ++k)
                overlap = !(p->box.min[k] > q->box.max[k]) && !(q->box.min[k] > p->box.max[k]);
            if (!overlap) continue;
            // The older proxy first, so that pairs come out the same in every run.
            BroadPhasePair pair;
            pair.first = const_cast<BroadPhaseProxy*>(p->serial < q->serial ? p : q);
            pair.second = const_cast<BroadPhaseProxy*>(p->serial < q->serial ? q : p);
            pairs.PushBack(pair);
        }
    }
    // A counting section is made by its first event, as a timed one would be by its first
    // passage: a sweep with no candidate adds no "SAPPossiblePairNum" to the tree.
    if (Profiler* profiler = Profiler::Active()) {
        const int32_t counts[3] = {static_cast<int32_t>(n), candidateCount, static_cast<int32_t>(pairs.Count())};
        const char* names[3] = {"SAPObjectNum", "SAPPossiblePairNum", "SAPPairNum"};
        for (int32_t k = 0; k < 3; ++k)
            if (counts[k] > 0) profiler->GetSection(11 + k, names[k])->AddCalls(counts[k]);
    }
    // The axis along which the centres spread most (the spread is n times the variance).
    const double count = n > 0 ? static_cast<double>(n) : 1.0;
    const double spread[3] = {squares.x - sum.x * sum.x / count, squares.y - sum.y * sum.y / count,
                              squares.z - sum.z * sum.z / count};
    axis = 0;
    if (spread[1] > spread[axis]) axis = 1;
    if (spread[2] > spread[axis]) axis = 2;
}

BroadPhasePair* SAPRadixBroadPhaseManager::GetFirstPair() const {
    return pairs.IsEmpty() ? nullptr : &pairs[0];
}

BroadPhasePair* SAPRadixBroadPhaseManager::GetNextPair(const BroadPhasePair* pair) const {
    const BroadPhasePair* next = pair + 1;
    return next < pairs.Data() + pairs.Count() ? const_cast<BroadPhasePair*>(next) : nullptr;
}

} // namespace Dyn
