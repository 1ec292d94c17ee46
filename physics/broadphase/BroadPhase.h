#pragma once
// The broad phase keeps one proxy per body that takes part in collision detection and the set of
// proxy pairs whose world boxes overlap. The collision system writes each moving body's box into
// its proxy before every Update and then walks the pairs for the narrow phase.
#include "physics/Array.h"
#include "physics/Bounds.h"

#include <cstdint>

namespace Dyn {

class Body;
struct SAPEndpoint;
struct BroadPhasePair;

struct BroadPhaseProxy {
    Body* body = nullptr;
    Bounds box;
    bool isStatic = false;
    // 0 while pending, 1 once the endpoints are in the axis lists.
    bool inserted = false;
    // Counts proxies as they are made: a pair names the older proxy first, so that pairs and
    // everything built from them come out the same in every run.
    uint64_t serial = 0;
    // The proxy's place in a sorting manager's array.
    uint32_t slot = 0;
    // The places of the proxy's minimum and maximum entries in a sorted-array manager's axis arrays.
    uint16_t minIndex[3] = {};
    uint16_t maxIndex[3] = {};
    SAPEndpoint* minEndpoint[3] = {};
    SAPEndpoint* maxEndpoint[3] = {};
    PtrArray<BroadPhasePair> pairs;
    BroadPhaseProxy* prev = nullptr;
    BroadPhaseProxy* next = nullptr;
};

struct BroadPhasePair {
    BroadPhaseProxy* first = nullptr;
    BroadPhaseProxy* second = nullptr;
    // The collision system's note of where it tested the pair early (-1: not yet); it checks the
    // note against the proxies before it trusts it.
    int32_t earlyTest = -1;
    // The last sweep that found the pair (0: none yet); a sweep frees the pairs it did not find.
    uint32_t sweepStamp = 0;
    BroadPhasePair* prev = nullptr;
    BroadPhasePair* next = nullptr;
};

// One end of a proxy's interval on one axis. The owner word is the proxy's address with bit 0 set
// for a minimum.
struct SAPEndpoint {
    float value = 0.0f;
    uintptr_t owner = 0;
    SAPEndpoint* prev = nullptr;
    SAPEndpoint* next = nullptr;

    BroadPhaseProxy* Proxy() const { return reinterpret_cast<BroadPhaseProxy*>(owner & ~uintptr_t{1}); }
    bool IsMin() const { return owner & 1u; }
};

// The broad phases a collision system can be made with: sorted endpoint arrays, linked endpoint
// lists (the default), or a radix sort and sweep of every proxy at each update.
enum class BroadPhaseKind : int32_t { SortedArrays = 1, LinkedLists = 2, RadixSweep = 3 };

class BroadPhaseManager {
public:
    virtual BroadPhaseProxy* CreateProxy(Body* body, const Bounds& box, bool isStatic) = 0;
    virtual void DestroyProxy(BroadPhaseProxy* proxy) = 0;
    // The caller has written a new box into the proxy.
    virtual void UpdateProxy(BroadPhaseProxy*) {}
    virtual void Update() = 0;
    virtual int32_t GetPairCount() const = 0;
    virtual BroadPhasePair* GetFirstPair() const = 0;
    virtual BroadPhasePair* GetNextPair(const BroadPhasePair* pair) const = 0;
    virtual ~BroadPhaseManager() = default;
};

} // namespace Dyn
