#include "physics/broadphase/SAPBroadPhaseManager.h"

#include "physics/broadphase/SAPCapacities.h"

namespace Dyn {

namespace {

// New entries start above every real key and walk down to their places.
constexpr uint32_t kTopKey = 0xFFFFFFFFu;

uint32_t MinKey(const BroadPhaseProxy* p, int32_t axis) {
    return FloatToSortableKey(p->box.min[axis]);
}
uint32_t MaxKey(const BroadPhaseProxy* p, int32_t axis) {
    return FloatToSortableKey(p->box.max[axis]);
}

} // namespace

SAPBroadPhaseManager::SAPBroadPhaseManager() {
    pending.Reserve(kSapPendingCapacity);
}

BroadPhaseProxy* SAPBroadPhaseManager::CreateProxy(Body* body, const Bounds& box, bool isStatic) {
    // Two entries per proxy on an axis, placed by 16-bit indexes.
    if (dynamicProxies.Count() + staticProxies.Count() >= kMaxProxies) return nullptr;
    BroadPhaseProxy* proxy = (isStatic ? staticProxies : dynamicProxies).Alloc();
    proxy->body = body;
    proxy->box = box;
    proxy->isStatic = isStatic;
    proxy->inserted = false;
    proxy->serial = nextSerial++;
    proxy->pairs.Reserve(kSapInitialPairCapacity);
    pending.PushBack(proxy);
    return proxy;
}

void SAPBroadPhaseManager::DestroyProxy(BroadPhaseProxy* proxy) {
    if (proxy->inserted) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            Array<Entry>& entries = axes[axis];
            const uint32_t a = proxy->minIndex[axis];
            const uint32_t b = proxy->maxIndex[axis];
            const uint32_t lo = a < b ? a : b;
            const uint32_t hi = a < b ? b : a;
            // The entries behind each removed one move down and their owners learn their places.
            uint32_t to = lo;
            for (uint32_t from = lo + 1; from < entries.Count(); ++from) {
                if (from == hi) continue;
                entries[to] = entries[from];
                Place(to, axis);
                ++to;
            }
            entries.Resize(to);
        }
        pairs.RemoveAllOf(proxy);
    } else {
        const uint32_t at = pending.Find(0, pending.Count(), proxy);
        if (at < pending.Count()) pending.Erase(at);
    }
    (proxy->isStatic ? staticProxies : dynamicProxies).Free(proxy);
}

void SAPBroadPhaseManager::UpdateProxy(BroadPhaseProxy* proxy) {
    if (!proxy->inserted) return;
    for (int32_t axis = 0; axis < 3; ++axis)
        UpdateAxis(proxy, axis);
}

void SAPBroadPhaseManager::Update() {
    if (pending.Count() > kBulkInsertAbove) {
        BulkInsert();
        return;
    }
    InsertPending();
    for (BroadPhaseProxy* p = dynamicProxies.First(); p != dynamicProxies.End(); p = p->next)
        for (int32_t axis = 0; axis < 3; ++axis)
            UpdateAxis(p, axis);
}

void SAPBroadPhaseManager::UpdateAxis(BroadPhaseProxy* p, int32_t axis) {
    Array<Entry>& entries = axes[axis];
    const uint32_t n = entries.Count();
    const int32_t b = (axis + 1) % 3;
    const int32_t c = (axis + 2) % 3;
    auto overlapsElsewhere = [&](const BroadPhaseProxy* q) {
        return q != p && !(p->isStatic && q->isStatic) && OverlapOnAxis(p, q, b) && OverlapOnAxis(p, q, c);
    };
    uint32_t i = p->minIndex[axis];
    uint32_t j = p->maxIndex[axis];
    const Entry minEntry{MinKey(p, axis), entries[i].owner};
    const Entry maxEntry{MaxKey(p, axis), entries[j].owner};
    // The interval grows first (minimum down, maximum up: pairs only added), then shrinks (minimum
    // up, maximum down: pairs only removed), so a box that jumps farther than its own size still
    // passes every entry between its old and new place. Equal keys never pass.
    while (i > 0 && minEntry.key < entries[i - 1].key) {
        const Entry& q = entries[i - 1];
        if (!q.IsMin() && overlapsElsewhere(q.Proxy())) pairs.Add(p, q.Proxy());
        entries[i] = q;
        Place(i, axis);
        --i;
    }
    entries[i] = minEntry;
    Place(i, axis);
    j = p->maxIndex[axis];
    while (j + 1 < n && maxEntry.key > entries[j + 1].key) {
        const Entry& q = entries[j + 1];
        if (q.IsMin() && overlapsElsewhere(q.Proxy())) pairs.Add(p, q.Proxy());
        entries[j] = q;
        Place(j, axis);
        ++j;
    }
    entries[j] = maxEntry;
    Place(j, axis);
    i = p->minIndex[axis];
    while (i + 1 < n && minEntry.key > entries[i + 1].key) {
        const Entry& q = entries[i + 1];
        if (!q.IsMin() && overlapsElsewhere(q.Proxy())) pairs.Remove(p, q.Proxy());
        entries[i] = q;
        Place(i, axis);
        ++i;
    }
    entries[i] = minEntry;
    Place(i, axis);
    j = p->maxIndex[axis];
    while (j > 0 && maxEntry.key < entries[j - 1].key) {
        const Entry& q = entries[j - 1];
        if (q.IsMin() && overlapsElsewhere(q.Proxy())) pairs.Remove(p, q.Proxy());
        entries[j] = q;
        Place(j, axis);
        --j;
    }
    entries[j] = maxEntry;
    Place(j, axis);
}

uint32_t SAPBroadPhaseManager::SlideDown(uint32_t at, int32_t axis) {
    Array<Entry>& entries = axes[axis];
    const Entry moving = entries[at];
    while (at > 0 && moving.key < entries[at - 1].key) {
        entries[at] = entries[at - 1];
        Place(at, axis);
        --at;
    }
    entries[at] = moving;
    Place(at, axis);
    return at;
}

void SAPBroadPhaseManager::InsertPending() {
    for (BroadPhaseProxy* p : pending) {
        const uintptr_t owner = reinterpret_cast<uintptr_t>(p);
        for (int32_t axis = 0; axis < 3; ++axis) {
            Array<Entry>& entries = axes[axis];
            const bool placeNow = axis < 2;
            entries.PushBack({placeNow ? MinKey(p, axis) : kTopKey, owner | 1u});
            p->minIndex[axis] = static_cast<uint16_t>(entries.Count() - 1);
            entries.PushBack({placeNow ? MaxKey(p, axis) : kTopKey, owner});
            p->maxIndex[axis] = static_cast<uint16_t>(entries.Count() - 1);
            if (placeNow) {
                SlideDown(p->minIndex[axis], axis);
                SlideDown(p->maxIndex[axis], axis);
            }
        }
        // The last axis walks the entries down through the pair rules, which form the pairs.
        UpdateAxis(p, 2);
        p->inserted = true;
    }
    pending.Clear();
}

void SAPBroadPhaseManager::BulkInsert() {
    PtrArray<BroadPhaseProxy>& all = sorted;
    all.Clear();
    for (BroadPhaseProxy* p = dynamicProxies.First(); p != dynamicProxies.End(); p = p->next)
        all.PushBack(p);
    for (BroadPhaseProxy* p = staticProxies.First(); p != staticProxies.End(); p = p->next)
        all.PushBack(p);
    const uint32_t n = all.Count();
    double sum[3] = {};
    double squares[3] = {};
    for (BroadPhaseProxy* p : all) {
        p->pairs.Clear();
        for (int32_t k = 0; k < 3; ++k) {
            const double centre = (static_cast<double>(p->box.min[k]) + p->box.max[k]) * 0.5;
            sum[k] += centre;
            squares[k] += centre * centre;
        }
    }
    // The sweep runs along the axis of largest variance of the box centres.
    double variance[3];
    for (int32_t k = 0; k < 3; ++k) {
        const double mean = n > 0 ? sum[k] / n : 0.0;
        variance[k] = (n > 0 ? squares[k] / n : 0.0) - mean * mean;
    }
    sweepAxis = 0;
    if (variance[1] > variance[sweepAxis]) sweepAxis = 1;
    if (variance[2] > variance[sweepAxis]) sweepAxis = 2;
    const int32_t axis = sweepAxis;

    sortRecords.Resize(n);
    sortScratch.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
        sortRecords[i] = {MinKey(all[i], axis), i};
    RadixSort(sortRecords.Data(), sortScratch.Data(), n);
    PtrArray<BroadPhaseProxy> order;
    order.Resize(n);
    for (uint32_t i = 0; i < n; ++i)
        order[i] = all[sortRecords[i].value];

    pairs.Clear();
    for (uint32_t i = 0; i < n; ++i) {
        BroadPhaseProxy* p = order[i];
        const float reach = p->box.max[axis];
        for (uint32_t j = i + 1; j < n && !(order[j]->box.min[axis] > reach); ++j) {
            BroadPhaseProxy* q = order[j];
            if (p->isStatic && q->isStatic) continue;
            bool overlap = true;
            for (int32_t k = 0; k < 3 && overlap; ++k)
                overlap = p->box.min[k] <= q->box.max[k] && q->box.min[k] <= p->box.max[k];
            if (overlap) pairs.Add(p, q);
        }
    }

    for (BroadPhaseProxy* p : pending) {
        const uintptr_t owner = reinterpret_cast<uintptr_t>(p);
        for (int32_t k = 0; k < 3; ++k) {
            axes[k].PushBack({0, owner | 1u});
            axes[k].PushBack({0, owner});
        }
        p->inserted = true;
    }
    pending.Clear();

    for (int32_t k = 0; k < 3; ++k) {
        Array<Entry>& entries = axes[k];
        const uint32_t count = entries.Count();
        sortRecords.Resize(count);
        sortScratch.Resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const Entry& e = entries[i];
            const BroadPhaseProxy* p = e.Proxy();
            sortRecords[i] = {e.IsMin() ? MinKey(p, k) : MaxKey(p, k), i};
        }
        // Stable: a minimum stays before its maximum when the two keys are equal.
        RadixSort(sortRecords.Data(), sortScratch.Data(), count);
        entryScratch.Resize(count);
        for (uint32_t i = 0; i < count; ++i)
            entryScratch[i] = {sortRecords[i].key, entries[sortRecords[i].value].owner};
        for (uint32_t i = 0; i < count; ++i) {
            entries[i] = entryScratch[i];
            Place(i, k);
        }
    }
}

} // namespace Dyn
