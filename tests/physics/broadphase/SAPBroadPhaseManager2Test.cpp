#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "support/BroadPhasePairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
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
    Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, Box(0.0f), false);
    Dyn::BroadPhaseProxy* b = manager.CreateProxy(nullptr, Box(3.0f), false);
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
    manager.UpdateProxy(b);
    EXPECT_EQ(manager.GetPairCount(), 0);

    Dyn::SAPBroadPhaseManager2 bulk;
    bulk.CreateProxy(nullptr, Box(0.0f), false);
    bulk.CreateProxy(nullptr, Box(1.0f), false);
    for (int i = 0; i < 49; ++i)
        bulk.CreateProxy(nullptr, Box(100.0f + 10.0f * static_cast<float>(i)), false);
    bulk.Update();
    EXPECT_EQ(bulk.GetPairCount(), 1);
}

TEST(SAPBroadPhaseManager2, FiftyOneWaitingProxiesTakeTheBulkPathAndFiftyDoNot) {
    for (int count : {50, 51}) {
        Dyn::SAPBroadPhaseManager2 manager;
        Dyn::BroadPhaseProxy* mover = manager.CreateProxy(nullptr, Box(-50.0f), false);
        manager.Update();
        std::vector<Dyn::BroadPhaseProxy*> proxies{mover};
        for (int i = 0; i < count; ++i)
            proxies.push_back(
                manager.CreateProxy(nullptr, Box(0.7f * static_cast<float>(i), 0.3f * (i % 3)), i % 4 == 0));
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
    Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, Box(0.0f), true);
    Dyn::BroadPhaseProxy* b = manager.CreateProxy(nullptr, Box(0.5f), true);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    Dyn::BroadPhaseProxy* d = manager.CreateProxy(nullptr, Box(5.0f), false);
    manager.Update();
    a->box = Box(5.2f);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    manager.UpdateProxy(a);
    EXPECT_EQ(Pairs(manager), (cPairSet{{a->serial, d->serial}}));
    manager.DestroyProxy(d);
    EXPECT_EQ(manager.GetPairCount(), 0);
    manager.DestroyProxy(b);
    manager.DestroyProxy(a);
}

TEST(SAPBroadPhaseManager2, AProxyRemovedWhilePendingNeverPairsAndKeepsTheOthersInOrder) {
    Dyn::SAPBroadPhaseManager2 manager;
    Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, Box(0.0f), false);
    Dyn::BroadPhaseProxy* b = manager.CreateProxy(nullptr, Box(0.1f), false);
    Dyn::BroadPhaseProxy* c = manager.CreateProxy(nullptr, Box(0.2f), false);
    manager.DestroyProxy(b);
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
        proxies.push_back(manager.CreateProxy(nullptr, Box(2.0f * static_cast<float>(i)), false));
    manager.Update();
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % 1000) / 1000.0f;
    };
    for (int step = 0; step < 30; ++step) {
        // The draws are made one statement each: the order of a call's arguments is the compiler's
        // choice, and each compiler would see other boxes.
        for (Dyn::BroadPhaseProxy* p : proxies) {
            if (p->isStatic) continue;
            const float size = 0.3f + next();
            const float z = 3.0f * next();
            const float y = 3.0f * next();
            const float x = 40.0f * next();
            p->box = Box(x, y, z, size);
        }
        if (step == 10)
            for (int i = 0; i < 60; ++i) {
                const float y = 3.0f * next();
                const float x = 40.0f * next();
                proxies.push_back(manager.CreateProxy(nullptr, Box(x, y), i % 2 == 0));
            }
        manager.Update();
        ASSERT_EQ(Pairs(manager), BruteForce(proxies)) << step;
    }
}

TEST(SAPBroadPhaseManager2, PoolsGrowByBlocksOfAThousand) {
    Dyn::SAPBroadPhaseManager2 manager;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    for (int i = 0; i < 1001; ++i)
        proxies.push_back(manager.CreateProxy(nullptr, Box(3.0f * static_cast<float>(i)), false));
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    for (Dyn::BroadPhaseProxy* p : proxies)
        manager.DestroyProxy(p);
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
        laidOutProxies.push_back(laidOut.CreateProxy(nullptr, box, isStatic));
        keptProxies.push_back(kept.CreateProxy(nullptr, box, isStatic));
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
                laidOut.DestroyProxy(laidOutProxies[i]);
                kept.DestroyProxy(keptProxies[i]);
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

namespace {

// A pair record and the two proxies it joined: the pool hands a freed record out again.
using cPairRecord = std::pair<const Dyn::BroadPhasePair*, std::pair<uint64_t, uint64_t>>;

std::vector<cPairRecord> PairRecords(const Dyn::BroadPhaseManager& manager) {
    std::vector<cPairRecord> records;
    for (const Dyn::BroadPhasePair* p = manager.GetFirstPair(); p; p = manager.GetNextPair(p))
        records.push_back({p, {p->first->serial, p->second->serial}});
    return records;
}

// Checks the order rule of an update: the pairs that were there before and are still there keep
// their records and their order, ahead of every new pair.
void ExpectSurvivorsFirstInOrder(const std::vector<cPairRecord>& before, const Dyn::BroadPhaseManager& manager) {
    const std::vector<cPairRecord> after = PairRecords(manager);
    const std::set<cPairRecord> now(after.begin(), after.end());
    std::vector<cPairRecord> survivors;
    for (const cPairRecord& p : before)
        if (now.count(p)) survivors.push_back(p);
    ASSERT_LE(survivors.size(), after.size());
    EXPECT_TRUE(std::equal(survivors.begin(), survivors.end(), after.begin()));
}

// The new pairs of a sweep in the order it finds them: by the place of the pair's proxy of lower
// minimum on the sweep axis, then by the other's.
std::vector<std::pair<uint64_t, uint64_t>> SweepOrder(const std::vector<Dyn::BroadPhaseProxy*>& proxies,
                                                      const cPairSet& newPairs, int axis) {
    std::vector<const Dyn::BroadPhaseProxy*> sorted(proxies.begin(), proxies.end());
    std::sort(sorted.begin(), sorted.end(),
              [axis](const auto* p, const auto* q) { return p->box.min[axis] < q->box.min[axis]; });
    std::vector<std::pair<uint64_t, uint64_t>> order;
    for (size_t i = 0; i < sorted.size(); ++i)
        for (size_t j = i + 1; j < sorted.size(); ++j) {
            const std::pair<uint64_t, uint64_t> key{std::min(sorted[i]->serial, sorted[j]->serial),
                                                    std::max(sorted[i]->serial, sorted[j]->serial)};
            if (newPairs.count(key)) order.push_back(key);
        }
    return order;
}

} // namespace

// Cubes of half size 0.5 on one axis, at 0, 0.8, 1.6 and 10: the pairs ab, bc. Then d jumps to
// -0.8 (meets a), c leaves to 5 (bc ends) and e arrives at 4.2 (meets c). The sorted minimums are
// d -1.3, a -0.5, b 0.3, e 3.7, c 4.5: the sweep finds da (new), ab (kept), ec (new), so ab keeps
// its record and leads, ad and ce follow. The spread picks the axis, and the chunk size (one
// proxy, two, all) does not change the order.
TEST(SAPBroadPhaseManager2, ASweepKeepsSurvivingPairsFirstAndAppendsNewOnesInSweepOrder) {
    for (int axis = 0; axis < 3; ++axis) {
        for (uint32_t chunk : {1u, 2u, 256u}) {
            SCOPED_TRACE("axis " + std::to_string(axis) + " chunk " + std::to_string(chunk));
            auto at = [axis](float v) {
                Dyn::Vec3 c;
                c[axis] = v;
                return Box(c.x, c.y, c.z);
            };
            Dyn::SAPBroadPhaseManager2 manager;
            manager.SetSweepThreshold(0);
            manager.SetSweepChunk(chunk);
            Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, at(0.0f), false);
            Dyn::BroadPhaseProxy* b = manager.CreateProxy(nullptr, at(0.8f), false);
            Dyn::BroadPhaseProxy* c = manager.CreateProxy(nullptr, at(1.6f), false);
            Dyn::BroadPhaseProxy* d = manager.CreateProxy(nullptr, at(10.0f), false);
            manager.Update();
            EXPECT_EQ(manager.SweepAxis(), axis);
            using Order = std::vector<std::pair<uint64_t, uint64_t>>;
            ASSERT_EQ(PairOrder(manager), (Order{{a->serial, b->serial}, {b->serial, c->serial}}));
            const Dyn::BroadPhasePair* ab = manager.GetFirstPair();
            d->box = at(-0.8f);
            c->box = at(5.0f);
            Dyn::BroadPhaseProxy* e = manager.CreateProxy(nullptr, at(4.2f), false);
            manager.Update();
            EXPECT_EQ(PairOrder(manager),
                      (Order{{a->serial, b->serial}, {a->serial, d->serial}, {c->serial, e->serial}}));
            EXPECT_EQ(manager.GetFirstPair(), ab);
            EXPECT_EQ(manager.FindPair(b, c), nullptr);
            EXPECT_EQ(manager.FindPair(e, c), manager.GetNextPair(manager.GetNextPair(ab)));
        }
    }
}

// Random boxes in a crowded band, a fifth static, sweeping in chunks of seven: after every update
// exactly the overlapping pairs (touching included, never two static ones), the survivors first in
// their old order and the new ones in sweep order, through moves, jumps, adds, removes and static
// moves (which the next update takes up).
TEST(SAPBroadPhaseManager2, SweepingKeepsExactlyTheOverlappingPairsThroughAddsRemovesAndMoves) {
    Dyn::SAPBroadPhaseManager2 manager;
    manager.SetSweepThreshold(8);
    manager.SetSweepChunk(7);
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    uint32_t seed = 5;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Fine steps: boxes of equal minimum would leave the sweep's order to the proxies' order.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto add = [&](bool isStatic) {
        proxies.push_back(
            manager.CreateProxy(nullptr, Box(30.0f * next(), 2.0f * next(), 2.0f * next(), 0.3f + next()), isStatic));
    };
    for (int i = 0; i < 40; ++i)
        add(i % 5 == 0);
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<cPairRecord> before = PairRecords(manager);
        const cPairSet old = Pairs(manager);
        for (size_t i = 0; i < proxies.size(); ++i) {
            Dyn::BroadPhaseProxy* p = proxies[i];
            if (p->isStatic) {
                if (step % 6 == 3 && i % 10 == 0) {
                    p->box = Box(30.0f * next(), 2.0f * next(), 2.0f * next());
                    manager.UpdateProxy(p);
                }
                continue;
            }
            const Dyn::Vec3 c = p->box.Center();
            const float jump = (i + static_cast<size_t>(step)) % 11 == 0 ? 15.0f : 0.5f;
            p->box = Box(c.x + jump * (next() - 0.5f), 2.0f * next(), 2.0f * next(), 0.3f + next());
        }
        if (step % 7 == 2)
            for (int i = 0; i < 9; ++i)
                add(i % 4 == 0);
        if (step % 7 == 5)
            for (size_t i = 1; i < proxies.size(); i += 8) {
                manager.DestroyProxy(proxies[i]);
                proxies.erase(proxies.begin() + static_cast<std::ptrdiff_t>(i));
            }
        ASSERT_TRUE(manager.WillSweep());
        manager.Update();
        const cPairSet now = Pairs(manager);
        ASSERT_EQ(now, BruteForce(proxies));
        std::map<uint64_t, const Dyn::BroadPhaseProxy*> bySerial;
        for (const Dyn::BroadPhaseProxy* p : proxies)
            bySerial[p->serial] = p;
        for (const auto& [p, q] : now)
            ASSERT_NE(manager.FindPair(bySerial[p], bySerial[q]), nullptr);
        ExpectSurvivorsFirstInOrder(before, manager);
        cPairSet added;
        for (const auto& pair : now)
            if (!old.count(pair)) added.insert(pair);
        const std::vector<std::pair<uint64_t, uint64_t>> order = PairOrder(manager);
        const std::vector<std::pair<uint64_t, uint64_t>> newOnes(
            order.end() - static_cast<std::ptrdiff_t>(added.size()), order.end());
        EXPECT_EQ(newOnes, SweepOrder(proxies, added, manager.SweepAxis()));
    }
}

// Below the threshold the endpoints move; above it every update sweeps; the update that finds the
// scene small again still sweeps and lays the lists out from the boxes, after which the endpoints
// take over from the sweep's pairs. The pairs stay exact and in order on both crossings, and the
// lists sorted.
TEST(SAPBroadPhaseManager2, CrossingTheSweepThresholdBothWaysKeepsThePairsExactAndInOrder) {
    Dyn::SAPBroadPhaseManager2 manager;
    manager.SetSweepThreshold(30);
    manager.SetSweepChunk(4);
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    uint32_t seed = 9;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) % 1000) / 1000.0f;
    };
    auto add = [&](bool isStatic) {
        proxies.push_back(
            manager.CreateProxy(nullptr, Box(25.0f * next(), 0.5f * next(), 0.5f * next(), 0.8f), isStatic));
    };
    for (int i = 0; i < 30; ++i)
        add(i % 6 == 0);
    for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // 25 dynamic proxies; 35 from step 6; 23 from step 14, the first update of which sweeps.
        if (step == 6)
            for (int i = 0; i < 10; ++i)
                add(false);
        if (step == 14) {
            std::vector<Dyn::BroadPhaseProxy*> kept;
            int removed = 0;
            for (size_t i = 0; i < proxies.size(); ++i) {
                if (!proxies[i]->isStatic && i % 3 == 1 && removed < 12) {
                    manager.DestroyProxy(proxies[i]);
                    ++removed;
                } else {
                    kept.push_back(proxies[i]);
                }
            }
            ASSERT_EQ(removed, 12);
            proxies = kept;
        }
        const bool sweeps = step >= 6 && step <= 14;
        EXPECT_EQ(manager.WillSweep(), sweeps);
        const std::vector<cPairRecord> before = PairRecords(manager);
        for (size_t i = 0; i < proxies.size(); ++i) {
            if (proxies[i]->isStatic) continue;
            const Dyn::Vec3 c = proxies[i]->box.Center();
            const float jump = i % 9 == 0 ? 8.0f : 0.6f;
            proxies[i]->box = Box(c.x + jump * (next() - 0.5f), 0.5f * next(), 0.5f * next(), 0.8f);
        }
        manager.Update();
        ASSERT_EQ(Pairs(manager), BruteForce(proxies));
        // Moving endpoints may remove a pair on one axis and add it again on the next, into a
        // record at the end: the order rule holds for sweeps.
        if (sweeps) ExpectSurvivorsFirstInOrder(before, manager);
        if (manager.WillSweep()) continue;
        for (const Dyn::BroadPhaseProxy* p : proxies)
            for (int axis = 0; axis < 3; ++axis) {
                const Dyn::SAPEndpoint* low = p->minEndpoint[axis];
                const Dyn::SAPEndpoint* high = p->maxEndpoint[axis];
                ASSERT_EQ(low->value, p->box.min[axis]);
                ASSERT_LE(low->prev->owner == 0 ? low->value : low->prev->value, low->value);
                ASSERT_LE(high->value, high->next->owner == 0 ? high->value : high->next->value);
            }
    }
    EXPECT_FALSE(manager.WillSweep());
}

// Boxes that touch pair in a sweep; the lists laid out after it put a minimum before a maximum of
// the same value, so the moving endpoints agree: parting ends the pair, touching again by a move
// pairs nothing, overlapping does.
TEST(SAPBroadPhaseManager2, ATouchingPairFoundBySweepEndsWhenTheBoxesPartAfterTheLists) {
    Dyn::SAPBroadPhaseManager2 manager;
    manager.SetSweepThreshold(2);
    Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, Box(0.0f), false);
    Dyn::BroadPhaseProxy* b = manager.CreateProxy(nullptr, Box(1.0f), false);
    Dyn::BroadPhaseProxy* c = manager.CreateProxy(nullptr, Box(50.0f), false);
    manager.Update();
    EXPECT_EQ(Pairs(manager), (cPairSet{{a->serial, b->serial}}));
    manager.DestroyProxy(c);
    ASSERT_TRUE(manager.WillSweep());
    manager.Update();
    ASSERT_FALSE(manager.WillSweep());
    EXPECT_EQ(manager.GetPairCount(), 1);
    for (const auto& [x, pairs] : {std::pair{1.1f, 0}, {1.0f, 0}, {0.9f, 1}}) {
        b->box = Box(x);
        manager.Update();
        EXPECT_EQ(manager.GetPairCount(), pairs) << x;
    }
}

// While sweeping nobody keeps the endpoint lists: a static proxy's move waits for the next sweep
// instead of walking them, and the pair it makes is then found as any other.
TEST(SAPBroadPhaseManager2, AStaticMoveWhileSweepingWaitsForTheNextSweep) {
    Dyn::SAPBroadPhaseManager2 manager;
    manager.SetSweepThreshold(0);
    Dyn::BroadPhaseProxy* a = manager.CreateProxy(nullptr, Box(10.0f), false);
    manager.CreateProxy(nullptr, Box(20.0f), false);
    Dyn::BroadPhaseProxy* s = manager.CreateProxy(nullptr, Box(100.0f), true);
    manager.Update();
    EXPECT_EQ(manager.GetPairCount(), 0);
    for (float x : {0.0f, 10.5f}) {
        s->box = Box(x);
        manager.UpdateProxy(s);
        EXPECT_EQ(manager.GetPairCount(), 0) << x;
    }
    manager.Update();
    EXPECT_EQ(Pairs(manager), (cPairSet{{a->serial, s->serial}}));
}
