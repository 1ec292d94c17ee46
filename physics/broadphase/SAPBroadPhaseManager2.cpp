#include "physics/broadphase/SAPBroadPhaseManager2.h"

#include "physics/broadphase/SAPCapacities.h"

namespace Dyn {

namespace {

float BoxMin(const BroadPhaseProxy* p, int32_t axis) {
    return p->box.min[axis];
}
float BoxMax(const BroadPhaseProxy* p, int32_t axis) {
    return p->box.max[axis];
}

} // namespace

SAPBroadPhaseManager2::SAPBroadPhaseManager2() {
    pending.Reserve(kSapPendingCapacity);
}

void SAPBroadPhaseManager2::Unlink(SAPEndpoint* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void SAPBroadPhaseManager2::LinkAfter(SAPEndpoint* node, SAPEndpoint* after) {
    node->prev = after;
    node->next = after->next;
    after->next->prev = node;
    after->next = node;
}

BroadPhaseProxy* SAPBroadPhaseManager2::CreateProxy(Body* body, const Bounds& box, bool isStatic) {
    BroadPhaseProxy* proxy = (isStatic ? staticProxies : dynamicProxies).Alloc();
    proxy->body = body;
    proxy->box = box;
    proxy->isStatic = isStatic;
    proxy->inserted = false;
    proxy->serial = nextSerial++;
    proxy->pairs.Reserve(kSapInitialPairCapacity);
    pending.PushBack(proxy);
    proxiesChanged = true;
    return proxy;
}

void SAPBroadPhaseManager2::DestroyProxy(BroadPhaseProxy* proxy) {
    if (proxy->inserted) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            // The pool links a freed record out of the list wherever it stands.
            axes[axis].Free(proxy->minEndpoint[axis]);
            axes[axis].Free(proxy->maxEndpoint[axis]);
        }
        pairs.RemoveAllOf(proxy);
    } else {
        const uint32_t at = pending.Find(0, pending.Count(), proxy);
        if (at < pending.Count()) {
            for (uint32_t i = at; i + 1 < pending.Count(); ++i)
                pending[i] = pending[i + 1];
            pending.PopBack();
        }
    }
    (proxy->isStatic ? staticProxies : dynamicProxies).Free(proxy);
    proxiesChanged = true;
}

void SAPBroadPhaseManager2::UpdateProxy(BroadPhaseProxy* proxy) {
    // While sweeping the lists are not kept: the next sweep takes the new box.
    if (!proxy->inserted || sweeping) return;
    for (int32_t axis = 0; axis < 3; ++axis)
        UpdateAxis(proxy, axis);
}

void SAPBroadPhaseManager2::Update() {
    if (BeginSweep() > 0) {
        SortChunks();
        SweepChunks();
        EndSweep();
        return;
    }
    for (int32_t axis = 0; axis < 3; ++axis)
        CompactIfScattered(axis);
    if (pending.Count() > kBulkInsertAbove) {
        BulkInsert();
        return;
    }
    InsertPending();
    for (BroadPhaseProxy* p = dynamicProxies.First(); p != dynamicProxies.End(); p = p->next)
        for (int32_t axis = 0; axis < 3; ++axis)
            UpdateAxis(p, axis);
}

void SAPBroadPhaseManager2::CompactIfScattered(int32_t axis) {
    const uint32_t count = axes[axis].Count();
    if (compactionFraction == 0 || count == 0 || relinks[axis] <= count / compactionFraction) return;
    axes[axis].Compact(compactScratch, [axis](SAPEndpoint* node) {
        BroadPhaseProxy* owner = node->Proxy();
        (node->IsMin() ? owner->minEndpoint : owner->maxEndpoint)[axis] = node;
    });
    relinks[axis] = 0;
    ++compactions;
}

bool SAPBroadPhaseManager2::OverlapOnAxis(const BroadPhaseProxy* p, const BroadPhaseProxy* q, int32_t axis) {
    return p->minEndpoint[axis]->value <= q->maxEndpoint[axis]->value &&
           q->minEndpoint[axis]->value <= p->maxEndpoint[axis]->value;
}

void SAPBroadPhaseManager2::UpdateAxis(BroadPhaseProxy* p, int32_t axis) {
    SAPEndpoint* minNode = p->minEndpoint[axis];
    SAPEndpoint* maxNode = p->maxEndpoint[axis];
    minNode->value = BoxMin(p, axis);
    maxNode->value = BoxMax(p, axis);
    const int32_t b = (axis + 1) % 3;
    const int32_t c = (axis + 2) % 3;
    auto overlapsElsewhere = [&](const BroadPhaseProxy* q) {
        return !(p->isStatic && q->isStatic) && OverlapOnAxis(p, q, b) && OverlapOnAxis(p, q, c);
    };
    // The interval grows first (minimum down, maximum up: pairs only added), then shrinks (minimum
    // up, maximum down: pairs only removed). A box that jumps farther than its own size thus still
    // passes every endpoint between its old and new place, and the list stays sorted.
    SAPEndpoint* n = minNode->prev;
    if (!IsSentinel(n, axis) && minNode->value < n->value) {
        while (!IsSentinel(n, axis) && minNode->value < n->value) {
            if (!n->IsMin() && overlapsElsewhere(n->Proxy())) pairs.Add(p, n->Proxy());
            n = n->prev;
        }
        Unlink(minNode);
        ++relinks[axis];
        LinkAfter(minNode, n);
    }
    n = maxNode->next;
    if (!IsSentinel(n, axis) && maxNode->value > n->value) {
        while (!IsSentinel(n, axis) && maxNode->value > n->value) {
            if (n->IsMin() && overlapsElsewhere(n->Proxy())) pairs.Add(p, n->Proxy());
            n = n->next;
        }
        Unlink(maxNode);
        ++relinks[axis];
        LinkAfter(maxNode, n->prev);
    }
    n = minNode->next;
    if (!IsSentinel(n, axis) && minNode->value > n->value) {
        while (!IsSentinel(n, axis) && minNode->value > n->value) {
            if (!n->IsMin() && overlapsElsewhere(n->Proxy())) pairs.Remove(p, n->Proxy());
            n = n->next;
        }
        Unlink(minNode);
        ++relinks[axis];
        LinkAfter(minNode, n->prev);
    }
    n = maxNode->prev;
    if (!IsSentinel(n, axis) && maxNode->value < n->value) {
        while (!IsSentinel(n, axis) && maxNode->value < n->value) {
            if (n->IsMin() && overlapsElsewhere(n->Proxy())) pairs.Remove(p, n->Proxy());
            n = n->prev;
        }
        Unlink(maxNode);
        ++relinks[axis];
        LinkAfter(maxNode, n);
    }
}

void SAPBroadPhaseManager2::SlideDown(SAPEndpoint* node, int32_t axis) {
    SAPEndpoint* n = node->prev;
    if (IsSentinel(n, axis) || !(n->value > node->value)) return;
    while (!IsSentinel(n, axis) && n->value > node->value)
        n = n->prev;
    Unlink(node);
    LinkAfter(node, n);
    ++relinks[axis];
}

void SAPBroadPhaseManager2::MakeEndpoints(BroadPhaseProxy* p) {
    for (int32_t axis = 0; axis < 3; ++axis) {
        SAPEndpoint* minNode = axes[axis].Alloc();
        SAPEndpoint* maxNode = axes[axis].Alloc();
        minNode->owner = reinterpret_cast<uintptr_t>(p) | 1u;
        maxNode->owner = reinterpret_cast<uintptr_t>(p);
        p->minEndpoint[axis] = minNode;
        p->maxEndpoint[axis] = maxNode;
        minNode->value = kMaxFloat;
        maxNode->value = kMaxFloat;
    }
}

void SAPBroadPhaseManager2::InsertPending() {
    for (BroadPhaseProxy* p : pending) {
        // The endpoints start at the top; the walks below bring them down to their places.
        MakeEndpoints(p);
        for (int32_t axis = 0; axis < 2; ++axis) {
            p->minEndpoint[axis]->value = BoxMin(p, axis);
            p->maxEndpoint[axis]->value = BoxMax(p, axis);
            SlideDown(p->minEndpoint[axis], axis);
            SlideDown(p->maxEndpoint[axis], axis);
        }
        UpdateAxis(p, 2);
        p->inserted = true;
    }
    pending.Clear();
}

void SAPBroadPhaseManager2::SortAxis(int32_t axis) {
    // Insertion sort: the list was sorted by last step's values and moves little.
    SAPEndpoint* node = axes[axis].First();
    while (node != axes[axis].End()) {
        SAPEndpoint* next = node->next;
        SlideDown(node, axis);
        node = next;
    }
}

void SAPBroadPhaseManager2::BulkInsert() {
    for (BroadPhaseProxy* p = dynamicProxies.First(); p != dynamicProxies.End(); p = p->next)
        p->pairs.Clear();
    for (BroadPhaseProxy* p = staticProxies.First(); p != staticProxies.End(); p = p->next)
        p->pairs.Clear();
    const uint32_t count = pending.Count();
    sortRecords.Resize(2 * count);
    sortScratch.Resize(2 * count);
    for (int32_t axis = 0; axis < 3; ++axis) {
        // The proxies already in the list are moved to their current boxes first: merging the new
        // endpoints into an order of last step's values would make the sweep miss pairs.
        for (BroadPhaseProxy* p = dynamicProxies.First(); p != dynamicProxies.End(); p = p->next) {
            if (!p->inserted) continue;
            p->minEndpoint[axis]->value = BoxMin(p, axis);
            p->maxEndpoint[axis]->value = BoxMax(p, axis);
        }
        SortAxis(axis);
        for (uint32_t i = 0; i < count; ++i) {
            sortRecords[2 * i] = {FloatToSortableKey(BoxMin(pending[i], axis)), 2 * i};
            sortRecords[2 * i + 1] = {FloatToSortableKey(BoxMax(pending[i], axis)), 2 * i + 1};
        }
        RadixSort(sortRecords.Data(), sortScratch.Data(), 2 * count);
        // From the largest down, each new endpoint walks down from the one placed before it.
        SAPEndpoint* from = axes[axis].End()->prev;
        for (uint32_t k = 2 * count; k-- > 0;) {
            const uint32_t index = sortRecords[k].value;
            BroadPhaseProxy* p = pending[index / 2];
            const bool isMin = (index & 1u) == 0;
            SAPEndpoint* node = axes[axis].Alloc();
            node->value = isMin ? BoxMin(p, axis) : BoxMax(p, axis);
            node->owner = reinterpret_cast<uintptr_t>(p) | (isMin ? 1u : 0u);
            (isMin ? p->minEndpoint : p->maxEndpoint)[axis] = node;
            Unlink(node);
            SAPEndpoint* at = from;
            while (!IsSentinel(at, axis) && at->value > node->value)
                at = at->prev;
            LinkAfter(node, at);
            ++relinks[axis];
            from = node;
        }
    }
    for (BroadPhaseProxy* p : pending)
        p->inserted = true;
    pending.Clear();
    pairs.Clear();
    for (SAPEndpoint* n = axes[0].First(); n != axes[0].End(); n = n->next) {
        if (!n->IsMin()) continue;
        BroadPhaseProxy* p = n->Proxy();
        for (SAPEndpoint* m = n->next; m != axes[0].End(); m = m->next) {
            if (!m->IsMin()) continue;
            BroadPhaseProxy* q = m->Proxy();
            if (q->box.min.x > p->box.max.x) break;
            if (p->isStatic && q->isStatic) continue;
            bool overlap = true;
            for (int32_t axis = 0; axis < 3; ++axis)
                overlap = overlap && p->box.min[axis] <= q->box.max[axis] && q->box.min[axis] <= p->box.max[axis];
            if (overlap) pairs.Add(p, q);
        }
    }
}

int32_t SAPBroadPhaseManager2::BeginSweep() {
    if (!WillSweep()) return 0;
    leavingSweep = dynamicProxies.Count() <= sweepAbove;
    sweeping = true;
    // Waiting proxies get endpoints for the lists to come; their values wait for RebuildLists.
    for (BroadPhaseProxy* p : pending) {
        MakeEndpoints(p);
        p->inserted = true;
    }
    pending.Clear();
    if (proxiesChanged) {
        sweepProxies.Clear();
        for (ObjectPool<BroadPhaseProxy>* pool : {&dynamicProxies, &staticProxies})
            for (BroadPhaseProxy* p = pool->First(); p != pool->End(); p = p->next)
                sweepProxies.PushBack(p);
        proxiesChanged = false;
    }
    const uint32_t n = sweepProxies.Count();
    sweepChunks = n > 0 ? static_cast<int32_t>((n + sweepChunk - 1) / sweepChunk) : 1;
    const uint32_t chunks = static_cast<uint32_t>(sweepChunks);
    sweepGather.Resize(n);
    for (Array<RadixRecord>& keys : axisKeys)
        keys.Resize(n);
    sortScratch.Resize(n);
    sweepBoxes.Resize(n);
    chunkSums.Resize(chunks);
    if (chunkNewPairs.Count() < chunks) chunkNewPairs.Resize(chunks);
    // Never 0, so that the stamp of an earlier sweep or of no sweep (0) is never taken for this one.
    if (++sweepStamp == 0) sweepStamp = 1;
    sweepPhases.Reset(kSweepPhaseCount);
    return sweepChunks;
}

void SAPBroadPhaseManager2::SortChunks() {
    sweepPhases.Run(kGatherPhase, sweepChunks, [this](int32_t chunk) { GatherChunk(static_cast<uint32_t>(chunk)); });
    sweepPhases.Drain(kSortPhase, 1, [this](int32_t) { SortKeys(); });
}

void SAPBroadPhaseManager2::SweepChunks() {
    sweepPhases.Wait(kSortPhase, 1);
    sweepPhases.Run(kPlacePhase, sweepChunks, [this](int32_t chunk) { PlaceChunk(static_cast<uint32_t>(chunk)); });
    sweepPhases.Drain(kSweepPhase, sweepChunks, [this](int32_t chunk) { SweepChunk(static_cast<uint32_t>(chunk)); });
}

void SAPBroadPhaseManager2::GatherChunk(uint32_t chunk) {
    const uint32_t n = sweepProxies.Count();
    const uint32_t first = chunk * sweepChunk;
    const uint32_t end = first + sweepChunk < n ? first + sweepChunk : n;
    CentreSums sums = {};
    for (uint32_t i = first; i < end; ++i) {
        BroadPhaseProxy* p = sweepProxies[i];
        sweepGather[i] = {p->box, p};
        for (int32_t axis = 0; axis < 3; ++axis) {
            axisKeys[axis][i] = {FloatToSortableKey(p->box.min[axis]), i};
            const double centre = (static_cast<double>(p->box.min[axis]) + p->box.max[axis]) * 0.5;
            sums.sum[axis] += centre;
            sums.squares[axis] += centre * centre;
        }
    }
    chunkSums[chunk] = sums;
}

void SAPBroadPhaseManager2::SortKeys() {
    const uint32_t n = sweepGather.Count();
    CentreSums total = {};
    for (const CentreSums& sums : chunkSums) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            total.sum[axis] += sums.sum[axis];
            total.squares[axis] += sums.squares[axis];
        }
    }
    // Along the axis of largest spread the fewest boxes share an interval.
    double spread[3];
    for (int32_t axis = 0; axis < 3; ++axis) {
        const double mean = n > 0 ? total.sum[axis] / n : 0.0;
        spread[axis] = (n > 0 ? total.squares[axis] / n : 0.0) - mean * mean;
    }
    sweepAxis = 0;
    if (spread[1] > spread[sweepAxis]) sweepAxis = 1;
    if (spread[2] > spread[sweepAxis]) sweepAxis = 2;
    RadixSort(axisKeys[sweepAxis].Data(), sortScratch.Data(), n);
}

void SAPBroadPhaseManager2::PlaceChunk(uint32_t chunk) {
    const uint32_t n = sweepGather.Count();
    const uint32_t first = chunk * sweepChunk;
    const uint32_t end = first + sweepChunk < n ? first + sweepChunk : n;
    const int32_t a = sweepAxis;
    const int32_t b = (a + 1) % 3;
    const int32_t c = (a + 2) % 3;
    const Array<RadixRecord>& order = axisKeys[a];
    for (uint32_t i = first; i < end; ++i) {
        const GatheredBox& g = sweepGather[order[i].value];
        sweepBoxes[i] = {g.box.min[a], g.box.max[a], g.box.min[b], g.box.max[b], g.box.min[c], g.box.max[c], g.proxy};
    }
}

void SAPBroadPhaseManager2::SweepChunk(uint32_t chunk) {
    // Reads the boxes and the pair records' proxies; writes only the stamps of the pairs it finds
    // (each pair is found by exactly one chunk) and its own list of new pairs.
    Array<NewPair>& found = chunkNewPairs[chunk];
    found.Clear();
    // Held in locals: the stamps written below could alias the array's fields for the compiler.
    const SweepBox* boxes = sweepBoxes.Data();
    const uint32_t n = sweepBoxes.Count();
    const uint32_t stamp = sweepStamp;
    const uint32_t first = chunk * sweepChunk;
    const uint32_t end = first + sweepChunk < n ? first + sweepChunk : n;
    for (uint32_t i = first; i < end; ++i) {
        const SweepBox& p = boxes[i];
        for (uint32_t j = i + 1; j < n && !(boxes[j].lo > p.hi); ++j) {
            const SweepBox& q = boxes[j];
            if (!(p.bLo <= q.bHi && q.bLo <= p.bHi && p.cLo <= q.cHi && q.cLo <= p.cHi)) continue;
            if (p.proxy->isStatic && q.proxy->isStatic) continue;
            if (BroadPhasePair* pair = pairs.Find(p.proxy, q.proxy))
                pair->sweepStamp = stamp;
            else
                found.PushBack({p.proxy, q.proxy});
        }
    }
}

void SAPBroadPhaseManager2::EndSweep() {
    sweepPhases.Wait(kSweepPhase, sweepChunks);
    for (BroadPhasePair* pair = pairs.First(); pair;) {
        BroadPhasePair* next = pairs.Next(pair);
        if (pair->sweepStamp != sweepStamp) pairs.Remove(pair);
        pair = next;
    }
    for (uint32_t chunk = 0; chunk < static_cast<uint32_t>(sweepChunks); ++chunk)
        for (const NewPair& pair : chunkNewPairs[chunk])
            pairs.AddNew(pair.p, pair.q);
    if (leavingSweep) {
        RebuildLists();
        sweeping = false;
        leavingSweep = false;
    }
}

void SAPBroadPhaseManager2::RebuildLists() {
    const uint32_t n = dynamicProxies.Count() + staticProxies.Count();
    sortRecords.Resize(2 * n);
    sortScratch.Resize(2 * n);
    rebuildNodes.Resize(2 * n);
    for (int32_t axis = 0; axis < 3; ++axis) {
        // The minimums first: the sort keeps the order of equal keys.
        uint32_t k = 0;
        for (bool minimums : {true, false}) {
            for (ObjectPool<BroadPhaseProxy>* pool : {&dynamicProxies, &staticProxies}) {
                for (BroadPhaseProxy* p = pool->First(); p != pool->End(); p = p->next) {
                    SAPEndpoint* node = (minimums ? p->minEndpoint : p->maxEndpoint)[axis];
                    node->value = minimums ? BoxMin(p, axis) : BoxMax(p, axis);
                    sortRecords[k] = {FloatToSortableKey(node->value), k};
                    rebuildNodes[k++] = node;
                }
            }
        }
        RadixSort(sortRecords.Data(), sortScratch.Data(), 2 * n);
        for (uint32_t i = 0; i < 2 * n; ++i) {
            SAPEndpoint* node = rebuildNodes[sortRecords[i].value];
            Unlink(node);
            LinkAfter(node, axes[axis].End()->prev);
        }
        // Every node moved: the next Update lays the axis out in its new order.
        relinks[axis] = 2 * n;
    }
}

} // namespace Dyn
