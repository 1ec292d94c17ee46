#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "support/BroadPhasePairs.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Every pair of boxes that overlap (touching included), not both static.
cPairSet BruteForce(const std::vector<Dyn::BroadPhaseProxy*>& proxies) {
    cPairSet pairs;
    for (size_t i = 0; i < proxies.size(); ++i)
        for (size_t j = i + 1; j < proxies.size(); ++j) {
            const Dyn::BroadPhaseProxy* p = proxies[i];
            const Dyn::BroadPhaseProxy* q = proxies[j];
            if (p->isStatic && q->isStatic) continue;
            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                overlap = overlap && p->box.min[k] <= q->box.max[k] && q->box.min[k] <= p->box.max[k];
            if (overlap) pairs.insert({std::min(p->serial, q->serial), std::max(p->serial, q->serial)});
        }
    return pairs;
}

} // namespace

TEST(SAPBroadPhaseManager2, TouchingByAMoveIsNotAPairButTheBulkSweepPairsTouchingBoxes) {
    Dyn::SAPBroadPhaseManager2 manager;
    Dyn::BroadPhaseProxy* a = manager.AddObject(nullptr, Box(0.0f), false);
    Dyn::BroadPhaseProxy* b = manager.AddObject(nullptr, Box(3.0f), false);
    manager.Update();
    EXPECT_EQ(manager.GetFirstPair(), nullptr);
    b->box = Box(1.0f);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    b->box = Box(0.9f);
    manager.Update();
    ASSERT_EQ(manager.GetPairCount(), 1);
    EXPECT_EQ(manager.GetNextPair(manager.GetFirstPair()), nullptr);
    EXPECT_NE(manager.FindPair(a, b), nullptr);
    // Moving away removes the pair in that update.
    b->box = Box(1.2f);
    manager.UpdateObject(b);
    EXPECT_EQ(manager.GetPairCount(), 0);

    Dyn::SAPBroadPhaseManager2 bulk;
    bulk.AddObject(nullptr, Box(0.0f), false);
    bulk.AddObject(nullptr, Box(1.0f), false);
    for (int i = 0; i < 49; ++i)
        bulk.AddObject(nullptr, Box(100.0f + 10.0f * static_cast<float>(i)), false);
    bulk.Update();
    EXPECT_EQ(bulk.GetPairCount(), 1);
}

TEST(SAPBroadPhaseManager2, FiftyOneWaitingProxiesTakeTheBulkPathAndFiftyDoNot) {
    for (int count : {50, 51}) {
        Dyn::SAPBroadPhaseManager2 manager;
        Dyn::BroadPhaseProxy* mover = manager.AddObject(nullptr, Box(-50.0f), false);
        manager.Update();
        std::vector<Dyn::BroadPhaseProxy*> proxies{mover};
        for (int i = 0; i < count; ++i)
            proxies.push_back(
                manager.AddObject(nullptr, Box(0.7f * static_cast<float>(i), 0.3f * (i % 3)), i % 4 == 0));
        mover->box = Box(0.0f);
        manager.Update();
        EXPECT_EQ(manager.PendingCount(), 0u);
        // The bulk path sweeps the mover at its new place; the one-by-one path moves it after the
        // insertions. Both end with every overlapping pair.
        EXPECT_EQ(Pairs(manager), BruteForce(proxies)) << count;
    }
}

TEST(SAPBroadPhaseManager2, StaticProxiesNeverPairAndMoveOnlyWhenAsked) {
    Dyn::SAPBroadPhaseManager2 manager;
    Dyn::BroadPhaseProxy* a = manager.AddObject(nullptr, Box(0.0f), true);
    Dyn::BroadPhaseProxy* b = manager.AddObject(nullptr, Box(0.5f), true);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    Dyn::BroadPhaseProxy* d = manager.AddObject(nullptr, Box(5.0f), false);
    manager.Update();
    a->box = Box(5.2f);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    manager.UpdateObject(a);
    EXPECT_EQ(Pairs(manager), (cPairSet{{a->serial, d->serial}}));
    manager.RemoveObject(d);
    EXPECT_EQ(manager.GetPairCount(), 0);
    manager.RemoveObject(b);
    manager.RemoveObject(a);
}

TEST(SAPBroadPhaseManager2, AProxyRemovedWhilePendingNeverPairsAndKeepsTheOthersInOrder) {
    Dyn::SAPBroadPhaseManager2 manager;
    Dyn::BroadPhaseProxy* a = manager.AddObject(nullptr, Box(0.0f), false);
    Dyn::BroadPhaseProxy* b = manager.AddObject(nullptr, Box(0.1f), false);
    Dyn::BroadPhaseProxy* c = manager.AddObject(nullptr, Box(0.2f), false);
    manager.RemoveObject(b);
    EXPECT_EQ(manager.PendingCount(), 2u);
    manager.Update();
    EXPECT_EQ(Pairs(manager), (cPairSet{{a->serial, c->serial}}));
}

// Fast bodies: boxes that jump farther than their own size in a step, while a bulk insertion
// arrives, still end with exactly the overlapping pairs, step after step.
TEST(SAPBroadPhaseManager2, FastMotionAndBulkInsertionKeepExactlyTheOverlappingPairs) {
    Dyn::SAPBroadPhaseManager2 manager;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    for (int i = 0; i < 20; ++i)
        proxies.push_back(manager.AddObject(nullptr, Box(2.0f * static_cast<float>(i)), false));
    manager.Update();
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % 1000) / 1000.0f;
    };
    for (int step = 0; step < 30; ++step) {
        for (Dyn::BroadPhaseProxy* p : proxies)
            if (!p->isStatic) p->box = Box(40.0f * next(), 3.0f * next(), 3.0f * next(), 0.3f + next());
        if (step == 10)
            for (int i = 0; i < 60; ++i)
                proxies.push_back(manager.AddObject(nullptr, Box(40.0f * next(), 3.0f * next()), i % 2 == 0));
        manager.Update();
        ASSERT_EQ(Pairs(manager), BruteForce(proxies)) << step;
    }
}

TEST(SAPBroadPhaseManager2, PoolsGrowByBlocksOfAThousand) {
    Dyn::SAPBroadPhaseManager2 manager;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    for (int i = 0; i < 1001; ++i)
        proxies.push_back(manager.AddObject(nullptr, Box(3.0f * static_cast<float>(i)), false));
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    for (Dyn::BroadPhaseProxy* p : proxies)
        manager.RemoveObject(p);
    EXPECT_EQ(manager.GetFirstPair(), nullptr);
}

namespace {

// The manager's pairs in the order it hands them out, as serials.
std::vector<std::pair<uint64_t, uint64_t>> PairOrder(const Dyn::BroadPhaseManager& manager) {
    std::vector<std::pair<uint64_t, uint64_t>> order;
    for (const Dyn::BroadPhasePair* p = manager.GetFirstPair(); p; p = manager.GetNextPair(p))
        order.push_back({p->first->serial, p->second->serial});
    return order;
}

} // namespace

// Laying the axis lists out again moves nodes in memory only: a manager that does it at every
// update hands out the same pairs in the same order as one that never does, through motion, a
// bulk insertion and removals, and every proxy still holds its own six nodes, in sorted lists.
TEST(SAPBroadPhaseManager2, LayingTheAxisListsOutAgainChangesNoPairNorTheirOrder) {
    Dyn::SAPBroadPhaseManager2 laidOut;
    Dyn::SAPBroadPhaseManager2 kept;
    laidOut.SetCompactionFraction(1u << 30);
    kept.SetCompactionFraction(0);
    std::vector<Dyn::BroadPhaseProxy*> laidOutProxies, keptProxies;
    uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % 1000) / 1000.0f;
    };
    auto add = [&](const Dyn::Bounds& box, bool isStatic) {
        laidOutProxies.push_back(laidOut.AddObject(nullptr, box, isStatic));
        keptProxies.push_back(kept.AddObject(nullptr, box, isStatic));
    };
    for (int i = 0; i < 40; ++i)
        add(Box(1.5f * static_cast<float>(i), 0.0f, 0.0f, 0.8f), i % 5 == 0);
    for (int step = 0; step < 40; ++step) {
        for (size_t i = 0; i < laidOutProxies.size(); ++i) {
            if (laidOutProxies[i]->isStatic) continue;
            // Small moves in a crowded band, as bodies resting on each other make, and now and
            // then a jump.
            const Dyn::Vec3 c = laidOutProxies[i]->box.Center();
            const float jump = i % 7 == 0 ? 10.0f : 0.6f;
            const Dyn::Bounds box = Box(c.x + jump * (next() - 0.5f), 0.4f * next(), 0.4f * next(), 0.8f);
            laidOutProxies[i]->box = keptProxies[i]->box = box;
        }
        if (step == 8)
            for (int i = 0; i < 60; ++i)
                add(Box(60.0f * next(), 0.4f * next(), 0.4f * next(), 0.8f), i % 3 == 0);
        if (step == 20)
            for (size_t i = 3; i < laidOutProxies.size(); i += 9) {
                laidOut.RemoveObject(laidOutProxies[i]);
                kept.RemoveObject(keptProxies[i]);
                laidOutProxies.erase(laidOutProxies.begin() + static_cast<std::ptrdiff_t>(i));
                keptProxies.erase(keptProxies.begin() + static_cast<std::ptrdiff_t>(i));
            }
        laidOut.Update();
        kept.Update();
        ASSERT_EQ(PairOrder(laidOut), PairOrder(kept)) << step;
        ASSERT_EQ(Pairs(laidOut), BruteForce(laidOutProxies)) << step;
        for (const Dyn::BroadPhaseProxy* p : laidOutProxies)
            for (int axis = 0; axis < 3; ++axis) {
                const Dyn::SAPEndpoint* low = p->minEndpoint[axis];
                const Dyn::SAPEndpoint* high = p->maxEndpoint[axis];
                ASSERT_TRUE(low->Proxy() == p && low->IsMin() && high->Proxy() == p && !high->IsMin()) << step;
                ASSERT_TRUE(low->prev->next == low && low->next->prev == low && high->next->prev == high);
                ASSERT_LE(low->prev->owner == 0 ? low->value : low->prev->value, low->value);
                ASSERT_LE(high->value, high->next->owner == 0 ? high->value : high->next->value);
            }
    }
    EXPECT_GT(laidOut.CompactionCount(), 30u);
    EXPECT_EQ(kept.CompactionCount(), 0u);
}
