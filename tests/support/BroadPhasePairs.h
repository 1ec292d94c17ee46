#pragma once
// What the broad-phase tests compare: the pairs a manager reports, as sets of proxy serials.
#include "physics/broadphase/BroadPhase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

using cPairSet = std::set<std::pair<uint64_t, uint64_t>>;

// A cube of the given half size around the point.
inline Dyn::Bounds Box(float x, float y = 0.0f, float z = 0.0f, float half = 0.5f) {
    return Dyn::Bounds::FromCorners({x - half, y - half, z - half}, {x + half, y + half, z + half});
}

// The manager's pairs, each with the older proxy first and none listed twice. Without withStatic,
// pairs of two static proxies are left out of the set (the radix kind reports them).
inline cPairSet Pairs(const Dyn::BroadPhaseManager& manager, bool withStatic = true) {
    cPairSet pairs;
    int32_t count = 0;
    for (const Dyn::BroadPhasePair* p = manager.GetFirstPair(); p; p = manager.GetNextPair(p), ++count) {
        EXPECT_LT(p->first->serial, p->second->serial);
        if (!withStatic && p->first->isStatic && p->second->isStatic) continue;
        pairs.insert({p->first->serial, p->second->serial});
    }
    EXPECT_EQ(count, manager.GetPairCount());
    if (withStatic) {
        EXPECT_EQ(static_cast<size_t>(count), pairs.size());
    }
    return pairs;
}
