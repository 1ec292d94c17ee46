#pragma once
// Sweep and prune over three linked lists of endpoints, one per axis, kept in ascending order. A
// proxy's endpoints move through their lists as its box changes and pairs are added or removed as
// they pass the endpoints of other proxies, after a test of the other two axes; endpoints of equal
// value never pass, so a move that only brings two boxes to touch pairs nothing. Proxies added
// since the last Update wait in a pending array; more than 50 of them are inserted in bulk
// (radix-sorted and merged) and every pair is then rebuilt by one sweep along x.
//
// Two static proxies never form a pair. Update moves the dynamic proxies only; a static one moves
// through UpdateProxy.
//
// The walks along an axis list are dependent loads, one node after the other; once nodes have been
// relinked a good deal the list's order no longer follows memory and each step of a walk waits on
// the cache. Update then lays the axis's nodes out again in list order (`ObjectPool::Compact`),
// which changes addresses only: the lists, the pairs and their order stay as they were.
//
// A large scene (more dynamic proxies than the sweep threshold) finds its pairs by one sweep of
// every proxy's current box at each Update instead: thousands of resting bodies jitter within a
// thin band of heights, and their endpoints would pass each other on that axis at every step. The
// boxes are sorted by their minimum along the axis of largest spread of the box centres and swept
// in fixed chunks of that order; a chunk may run on any thread (SweepChunks), each pairs its own
// proxies with those after them that overlap on all three axes (touching counts; two static
// proxies never pair). Pairs found again keep their records and their place; pairs not found are
// freed; new ones follow in the sweep's order. Neither depends on the number of threads. The
// endpoint lists are left alone meanwhile, and laid out again from the boxes when the scene falls
// back to the threshold, so that the moving endpoints take over from the sweep's pairs.
#include "physics/ObjectPool.h"
#include "physics/RadixSort.h"
#include "physics/broadphase/BroadPhase.h"
#include "physics/broadphase/BroadPhasePairSet.h"
#include "physics/dynamics/ChunkPhases.h"

namespace Dyn {

class SAPBroadPhaseManager2 : public BroadPhaseManager {
public:
    static constexpr uint32_t kBulkInsertAbove = 50;

    SAPBroadPhaseManager2();
    ~SAPBroadPhaseManager2() override = default;

    BroadPhaseProxy* CreateProxy(Body* body, const Bounds& box, bool isStatic) override;
    void DestroyProxy(BroadPhaseProxy* proxy) override;
    void UpdateProxy(BroadPhaseProxy* proxy) override;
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

    // Updates sweep above this many dynamic proxies, whatever the number of threads.
    static constexpr uint32_t kDefaultSweepAbove = 1024;
    // Proxies per chunk: a few hundred pair tests, tens of microseconds.
    static constexpr uint32_t kDefaultSweepChunk = 256;
    void SetSweepThreshold(uint32_t dynamicProxies) { sweepAbove = dynamicProxies; }
    // The pairs' order follows the chunks' size, never the number of threads.
    void SetSweepChunk(uint32_t proxies) { sweepChunk = proxies > 0 ? proxies : 1; }
    // Whether the next Update sweeps: the scene is large, or was at the last Update (the update
    // that finds it small again still sweeps, then lays the lists out for the moving endpoints).
    bool WillSweep() const { return sweeping || dynamicProxies.Count() > sweepAbove; }
    // A sweeping Update in parts, for a caller that runs the middle two on several threads:
    // BeginSweep inserts the waiting proxies and returns the number of chunks (0 when the update
    // does not sweep). Then each thread calls SortChunks, which reads the boxes in chunks and lets
    // one thread sort them (the others return at once, free for other work), and SweepChunks, which
    // waits for the sort and sweeps chunks until none is left to claim. EndSweep, once every
    // SweepChunks call has returned, frees the pairs not found and adds the new ones.
    int32_t BeginSweep();
    void SortChunks();
    void SweepChunks();
    void EndSweep();
    // The axis the last sweep ran along.
    int32_t SweepAxis() const { return sweepAxis; }

private:
    void InsertPending();
    // Gives the proxy its two endpoints on every axis, at the top of the lists, linked at the end.
    void MakeEndpoints(BroadPhaseProxy* p);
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

    // One proxy's box in the sweep's order: its interval on the sweep axis, then on the other two.
    struct SweepBox {
        float lo, hi;
        float bLo, bHi, cLo, cHi;
        BroadPhaseProxy* proxy;
    };
    struct NewPair {
        BroadPhaseProxy* p;
        BroadPhaseProxy* q;
    };
    // The phases of a sweep: the boxes read in chunks with their sort keys on all three axes, the
    // keys of the sweep axis sorted by one thread, the boxes placed in sorted order in chunks, then
    // swept in chunks.
    enum SweepPhase : uint32_t { kGatherPhase, kSortPhase, kPlacePhase, kSweepPhase, kSweepPhaseCount };
    void GatherChunk(uint32_t chunk);
    void SortKeys();
    void PlaceChunk(uint32_t chunk);
    void SweepChunk(uint32_t chunk);
    // Sorts every axis list by the boxes, a minimum before a maximum of equal value, so that the
    // lists agree with the sweep's pairs (touching boxes pair).
    void RebuildLists();
    uint32_t sweepAbove = kDefaultSweepAbove;
    uint32_t sweepChunk = kDefaultSweepChunk;
    bool sweeping = false;
    bool leavingSweep = false;
    int32_t sweepAxis = 0;
    uint32_t sweepStamp = 0;
    int32_t sweepChunks = 0;
    // Every proxy, dynamic ones first, each pool in its order; made again after adds and removes.
    PtrArray<BroadPhaseProxy> sweepProxies;
    bool proxiesChanged = true;
    // The boxes in sweepProxies' order, x, y and z, and each gather chunk's sums of the box
    // centres and of their squares, added up in chunk order for the choice of axis.
    struct GatheredBox {
        Bounds box;
        BroadPhaseProxy* proxy;
    };
    struct CentreSums {
        double sum[3];
        double squares[3];
    };
    Array<GatheredBox> sweepGather;
    Array<RadixRecord> axisKeys[3];
    Array<CentreSums> chunkSums;
    Array<SweepBox> sweepBoxes;
    Array<Array<NewPair>> chunkNewPairs;
    ChunkPhases sweepPhases;
    PtrArray<SAPEndpoint> rebuildNodes;
};

} // namespace Dyn
