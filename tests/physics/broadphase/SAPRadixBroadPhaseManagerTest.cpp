#include "physics/broadphase/SAPRadixBroadPhaseManager.h"
#include "physics/Profiler.h"
#include "physics/broadphase/SAPBroadPhaseManager2.h"
#include "support/BroadPhasePairs.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

TEST(SAPRadixBroadPhase, GivesTheLinkedListKindsPairsOnRandomBoxes) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f), size(0.2f, 2.0f);
    Dyn::SAPRadixBroadPhaseManager radix;
    Dyn::SAPBroadPhaseManager2 linked;
    std::vector<Dyn::BroadPhaseProxy*> a, b;
    for (int i = 0; i < 400; ++i) {
        const Dyn::Bounds box = Box(place(random), 0.3f * place(random), place(random), size(random));
        const bool isStatic = i % 7 == 0;
        a.push_back(radix.CreateProxy(nullptr, box, isStatic));
        b.push_back(linked.CreateProxy(nullptr, box, isStatic));
    }
    for (int round = 0; round < 5; ++round) {
        radix.Update();
        linked.Update();
        // The radix kind also reports pairs of two static boxes.
        EXPECT_EQ(Pairs(radix, false), Pairs(linked));
        EXPECT_GE(Pairs(radix).size(), Pairs(radix, false).size());
        // Move the dynamic boxes a little; remove one from the middle of the array.
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i]->isStatic) continue;
            const Dyn::Vec3 step{0.5f * place(random) / 20.0f, 0, 0.5f * place(random) / 20.0f};
            a[i]->box.min += step, a[i]->box.max += step;
            b[i]->box = a[i]->box;
            linked.UpdateProxy(b[i]);
        }
        const size_t middle = a.size() / 2;
        radix.DestroyProxy(a[middle]);
        linked.DestroyProxy(b[middle]);
        a.erase(a.begin() + static_cast<long>(middle));
        b.erase(b.begin() + static_cast<long>(middle));
    }
}

TEST(SAPRadixBroadPhase, TouchingSignsAxisAndRemoval) {
    Dyn::SAPRadixBroadPhaseManager radix;
    // Faces touching at x = 0; minima on both sides of zero.
    Dyn::BroadPhaseProxy* left = radix.CreateProxy(nullptr, Dyn::Bounds::FromCorners({-1, 0, 0}, {0, 1, 1}), true);
    Dyn::BroadPhaseProxy* right = radix.CreateProxy(nullptr, Dyn::Bounds::FromCorners({0, 0, 0}, {1, 1, 1}), true);
    radix.Update();
    ASSERT_EQ(radix.GetPairCount(), 1);
    EXPECT_EQ(radix.GetFirstPair()->first, left);
    EXPECT_EQ(radix.GetNextPair(radix.GetFirstPair()), nullptr);
    // Centres spread along z: the next update sorts along z.
    for (int i = 0; i < 5; ++i)
        radix.CreateProxy(nullptr, Box(0.1f * static_cast<float>(i), 10.0f, 10.0f * static_cast<float>(i), 0.5f),
                          false);
    radix.Update();
    EXPECT_EQ(radix.GetSortAxis(), 2);
    // Removing the proxy in the last slot or one in the middle drops its pairs at once.
    radix.DestroyProxy(right);
    EXPECT_EQ(radix.GetPairCount(), 0);
    radix.Update();
    EXPECT_EQ(radix.GetPairCount(), 0);
    radix.DestroyProxy(left);
    radix.Update();
    EXPECT_EQ(radix.GetPairCount(), 0);
}

// Touching on an axis other than the sort axis, with the box sorted first lying above: still a
// pair. Centres far out along x but spread along y: the spread is taken about the mean, so the
// next update sorts along y.
TEST(SAPRadixBroadPhase, TouchingBelowTheFirstBoxAndTheSpreadAboutTheMean) {
    Dyn::SAPRadixBroadPhaseManager radix;
    Dyn::BroadPhaseProxy* above = radix.CreateProxy(nullptr, Dyn::Bounds::FromCorners({0, 1, 0}, {1, 2, 1}), false);
    Dyn::BroadPhaseProxy* below =
        radix.CreateProxy(nullptr, Dyn::Bounds::FromCorners({0.5f, 0, 0}, {1.5f, 1, 1}), false);
    radix.Update();
    ASSERT_EQ(radix.GetPairCount(), 1);
    EXPECT_EQ(radix.GetFirstPair()->first, above);
    EXPECT_EQ(radix.GetFirstPair()->second, below);
    radix.DestroyProxy(above);
    radix.DestroyProxy(below);
    // x from 100 to 100.4 (spread 0.1 about the mean), y from 0 to 8 (spread 40).
    for (int i = 0; i < 5; ++i)
        radix.CreateProxy(nullptr, Box(100.0f + 0.1f * static_cast<float>(i), 2.0f * static_cast<float>(i), 0.0f, 0.5f),
                          false);
    radix.Update();
    EXPECT_EQ(radix.GetSortAxis(), 1);
}

TEST(SAPRadixBroadPhase, TheSweepCountsProxiesCandidatesAndPairsInItsSections) {
    Dyn::Profiler profiler;
    Dyn::SAPRadixBroadPhaseManager radix;
    // A lone box: one proxy swept, no candidate and no pair, so only the first counter exists.
    radix.CreateProxy(nullptr, Box(0.0f, 0.0f, 0.0f, 1.0f), false);
    radix.Update();
    ASSERT_NE(profiler.Section(11), nullptr);
    EXPECT_EQ(profiler.Section(11)->Calls(), 1);
    EXPECT_EQ(profiler.Section(12), nullptr);
    EXPECT_EQ(profiler.Section(13), nullptr);
    profiler.Reset();
    // With it, three boxes in a row along x: the one at 1.5 overlaps its two neighbours, the
    // outer two only reach it.
    for (float x : {1.5f, 3.0f})
        radix.CreateProxy(nullptr, Box(x, 0.0f, 0.0f, 1.0f), false);
    // A box far above: a candidate along x, no pair.
    radix.CreateProxy(nullptr, Box(0.5f, 10.0f, 0.0f, 1.0f), false);
    radix.Update();
    ASSERT_NE(profiler.Section(11), nullptr);
    EXPECT_EQ(profiler.Section(11)->Name(), "SAPObjectNum");
    EXPECT_EQ(profiler.Section(11)->Calls(), 4);
    EXPECT_EQ(profiler.Section(12)->Calls(), 4);
    EXPECT_EQ(profiler.Section(13)->Calls(), 2);
    // The counts sit under the sweep in the report's tree.
    const auto& under = profiler.Section(10)->Children();
    EXPECT_EQ(under.Count(), 3u);
    EXPECT_EQ(under[2], profiler.Section(13));
}
