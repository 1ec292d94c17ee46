#include "physics/broadphase/SAPBroadPhaseManager.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "support/BroadPhasePairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// The arrays are sorted, and every proxy's stored places name its own entries.
void ExpectConsistent(const Dyn::SAPBroadPhaseManager& manager, const std::vector<Dyn::BroadPhaseProxy*>& proxies) {
    for (int32_t axis = 0; axis < 3; ++axis) {
        const auto& entries = manager.Axis(axis);
        ASSERT_EQ(entries.Count(), 2 * proxies.size());
        for (uint32_t i = 1; i < entries.Count(); ++i)
            ASSERT_LE(entries[i - 1].key, entries[i].key) << axis << " " << i;
        for (const Dyn::BroadPhaseProxy* p : proxies) {
            const auto& min = entries[p->minIndex[axis]];
            const auto& max = entries[p->maxIndex[axis]];
            ASSERT_TRUE(min.IsMin() && min.Proxy() == p);
            ASSERT_TRUE(!max.IsMin() && max.Proxy() == p);
            ASSERT_EQ(min.key, Dyn::FloatToSortableKey(p->box.min[axis]));
            ASSERT_EQ(max.key, Dyn::FloatToSortableKey(p->box.max[axis]));
        }
    }
}

} // namespace

TEST(SAPBroadPhaseManager, GivesTheLinkedListKindsPairsThroughMovesInsertionsAndRemovals) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), size(0.2f, 2.0f), jump(-1.5f, 1.5f);
    Dyn::SAPBroadPhaseManager arrays;
    Dyn::SAPBroadPhaseManager2 linked;
    std::vector<Dyn::BroadPhaseProxy*> a, b;
    auto add = [&](int i) {
        const Dyn::Bounds box = Box(place(random), 0.3f * place(random), place(random), size(random));
        const bool isStatic = i % 7 == 0;
        a.push_back(arrays.CreateProxy(nullptr, box, isStatic));
        b.push_back(linked.CreateProxy(nullptr, box, isStatic));
    };
    for (int i = 0; i < 300; ++i)
        add(i);
    for (int round = 0; round < 12; ++round) {
        arrays.Update();
        linked.Update();
        ExpectConsistent(arrays, a);
        ASSERT_EQ(Pairs(arrays), Pairs(linked)) << round;
        // Moves far past a box's own size, so pairs are made and unmade over and over.
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i]->isStatic) continue;
            const Dyn::Vec3 step{jump(random), jump(random), jump(random)};
            a[i]->box.min += step, a[i]->box.max += step;
            b[i]->box = a[i]->box;
        }
        // Removals from the middle of the arrays; a few new boxes one by one, then a batch.
        for (int k = 0; k < 3; ++k) {
            const size_t at = (a.size() / 3) * static_cast<size_t>(k);
            arrays.DestroyProxy(a[at]);
            linked.DestroyProxy(b[at]);
            a.erase(a.begin() + static_cast<long>(at));
            b.erase(b.begin() + static_cast<long>(at));
        }
        for (int k = 0; k < (round == 6 ? 20 : 4); ++k)
            add(k + 1);
    }
}

TEST(SAPBroadPhaseManager, TheEleventhPendingProxyTakesTheBulkPath) {
    // A row of boxes touching along z: a walking endpoint never passes an equal one, so one-by-one
    // insertion pairs none of them; the bulk sweep pairs touching boxes.
    for (const auto& [count, pairs] : {std::pair{10, 0}, std::pair{11, 10}}) {
        Dyn::SAPBroadPhaseManager arrays;
        for (int i = 0; i < count; ++i)
            arrays.CreateProxy(nullptr, Box(0.0f, 0.0f, static_cast<float>(i), 0.5f), false);
        arrays.Update();
        EXPECT_EQ(arrays.PendingCount(), 0u);
        EXPECT_EQ(arrays.GetPairCount(), pairs) << count;
        // The boxes are spread along z: the bulk sweep ran along it.
        if (count == 11) {
            EXPECT_EQ(arrays.GetSweepAxis(), 2);
        }
    }
    // Far out along x (100 to 101) but spread along y (0 to 20): the variance is taken about the
    // mean, so the sweep runs along y.
    Dyn::SAPBroadPhaseManager far;
    for (int i = 0; i < 11; ++i)
        far.CreateProxy(nullptr, Box(100.0f + 0.1f * static_cast<float>(i), 2.0f * static_cast<float>(i), 0.0f, 0.5f),
                        false);
    far.Update();
    EXPECT_EQ(far.GetSweepAxis(), 1);
    // Centres spread alike on all three axes: the variances tie and a later axis wins only when
    // strictly larger, so the sweep stays on x.
    Dyn::SAPBroadPhaseManager diagonal;
    for (int i = 0; i < 11; ++i) {
        const float at = 3.0f * static_cast<float>(i);
        diagonal.CreateProxy(nullptr, Box(at, at, at, 0.5f), false);
    }
    diagonal.Update();
    EXPECT_EQ(diagonal.GetSweepAxis(), 0);
    EXPECT_EQ(diagonal.GetPairCount(), 0);
}

TEST(SAPBroadPhaseManager, StaticProxiesNeverPairAndASeparatedPairGoes) {
    Dyn::SAPBroadPhaseManager arrays;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    proxies.push_back(arrays.CreateProxy(nullptr, Box(0.0f, 0.0f, 0.0f, 1.0f), true));
    proxies.push_back(arrays.CreateProxy(nullptr, Box(0.5f, 0.0f, 0.0f, 1.0f), true));
    proxies.push_back(arrays.CreateProxy(nullptr, Box(5.0f, 0.0f, 0.0f, 1.0f), false));
    arrays.Update();
    EXPECT_EQ(arrays.GetPairCount(), 0);
    // The dynamic box passes over both static ones and back, along x then diagonally.
    Dyn::BroadPhaseProxy* mover = proxies[2];
    for (const Dyn::Bounds& box :
         {Box(0.2f, 0.0f, 0.0f, 1.0f), Box(0.2f, 0.5f, 0.5f, 1.0f), Box(5.0f, 3.0f, 3.0f, 1.0f)}) {
        mover->box = box;
        arrays.Update();
        ExpectConsistent(arrays, proxies);
        EXPECT_EQ(arrays.GetPairCount(), box.min.x < 1.0f ? 2 : 0);
    }
}

TEST(SAPBroadPhaseManager, RefusesTheProxyPastTheIndexRange) {
    Dyn::SAPBroadPhaseManager arrays;
    std::vector<Dyn::BroadPhaseProxy*> proxies;
    for (uint32_t i = 0; i < Dyn::SAPBroadPhaseManager::kMaxProxies; ++i) {
        const float x = static_cast<float>(i % 256) * 3.0f;
        const float z = static_cast<float>(i / 256) * 3.0f;
        proxies.push_back(arrays.CreateProxy(nullptr, Box(x, 0.0f, z, 1.0f), false));
    }
    EXPECT_EQ(arrays.CreateProxy(nullptr, Box(0.0f, 0.0f, 0.0f, 1.0f), false), nullptr);
    arrays.Update();
    EXPECT_EQ(arrays.GetPairCount(), 0);
    // The last entries sit at place 65,535; a move there still finds its neighbour.
    Dyn::BroadPhaseProxy* last = proxies.back();
    EXPECT_EQ(last->maxIndex[0], 65535);
    last->box = Box(static_cast<float>(254 * 3) + 1.0f, 0.0f, static_cast<float>(127 * 3), 1.0f);
    arrays.Update();
    EXPECT_EQ(arrays.GetPairCount(), 1);
    ExpectConsistent(arrays, proxies);
    // A freed place takes a new proxy again.
    arrays.DestroyProxy(proxies.front());
    EXPECT_NE(arrays.CreateProxy(nullptr, Box(0.0f, 0.0f, 0.0f, 1.0f), false), nullptr);
}

// Touching on an axis the bulk sweep does not run along, the box sorted first lying above: a
// pair. Nine boxes 10 apart along z send the sweep along z; the first box (z from -0.5) rests on
// one that starts later along z (-0.3), the two meeting at y = 0.5.
TEST(SAPBroadPhaseManager, TheBulkSweepPairsBoxesTouchingAcrossAnotherAxis) {
    Dyn::SAPBroadPhaseManager stacked;
    stacked.CreateProxy(nullptr, Box(0.0f, 1.0f, 0.0f, 0.5f), false);
    stacked.CreateProxy(nullptr, Box(0.0f, 0.0f, 0.2f, 0.5f), false);
    for (int i = 1; i < 10; ++i)
        stacked.CreateProxy(nullptr, Box(0.0f, 0.0f, 10.0f * static_cast<float>(i), 0.5f), false);
    stacked.Update();
    EXPECT_EQ(stacked.GetSweepAxis(), 2);
    EXPECT_EQ(stacked.GetPairCount(), 1);
}
