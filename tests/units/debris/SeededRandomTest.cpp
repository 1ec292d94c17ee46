// The repeatable values of the decoration, worked by hand from the hash and the unit mapping.
#include "units/debris/SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SeededRandom, HashesFoldTheListInOrder) {
    const struct {
        SeedList seeds;
        uint32_t hash;
    } cases[] = {
        {{}, 0u},
        {{0}, 0u},
        {{1}, 1u},
        {{1, 0}, 4241u},
        {{0, 1}, 1u},
        {{2, 3}, 8485u},
        // Wraps: -1 is all bits set, and (2^32 - 1) * 4241 + 5 = 5 - 4241 modulo 2^32.
        {{-1, 5}, 4294963060u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HashSeeds(c.seeds), c.hash) << ::testing::PrintToString(c.seeds);
}

TEST(SeededRandom, UnitValuesComeFromTheWrappedAffineRemainder) {
    EXPECT_FLOAT_EQ(SeedToUnit(0u), static_cast<float>(55146.0 / 369097.0));
    // All bits set: t = 2^32 + 424243 - 506131 = 4294885408, r = 72716.
    EXPECT_FLOAT_EQ(SeedToUnit(0xFFFFFFFFu), static_cast<float>(72716.0 / 369097.0));
    // Seed 1: 930374 mod 369097 = 192180.
    EXPECT_FLOAT_EQ(SeedToUnit(1u), static_cast<float>(192180.0 / 369097.0));
    EXPECT_FLOAT_EQ(SeedListToUnit({1, 0}), SeedToUnit(4241u));
}

TEST(SeededRandom, PicksTheFirstIndexWhoseSumLiesStrictlyAbove) {
    // Seeds whose unit value is exactly 0.25 and just below it are not at hand; the pick is tested
    // with weights placed around a known unit value instead.
    const float u = SeedToUnit(0u); // 0.149408
    EXPECT_EQ(PickWeighted(0u, {u, 1.0f - u}), 1) << "a sum equal to u does not pick";
    EXPECT_EQ(PickWeighted(0u, {std::nextafter(u, 1.0f), 0.5f}), 0);
    EXPECT_EQ(PickWeighted(0u, {0.1f, 0.1f, 0.8f}), 1);
    EXPECT_EQ(PickWeighted(0u, {}), 0);
    EXPECT_EQ(PickWeighted(0u, {0.0f, 0.0f}), 0);
    EXPECT_EQ(PickWeighted(0u, {0.05f, 0.05f}), 0) << "weights that fall short pick 0";
    EXPECT_EQ(PickWeightedBySeeds({1, 0}, {0.1f, 0.1f, 0.8f}), PickWeighted(4241u, {0.1f, 0.1f, 0.8f}));
}

TEST(SeededRandom, NormalisingDividesBySum) {
    WeightList weights = {1.0f, 1.0f, 2.0f};
    NormalizeWeights(weights);
    EXPECT_EQ(weights, (WeightList{0.25f, 0.25f, 0.5f}));

    WeightList empty;
    NormalizeWeights(empty);
    EXPECT_TRUE(empty.empty());

    // All zeros give quotients that are not numbers, and no pick succeeds on them.
    WeightList zeros = {0.0f, 0.0f};
    NormalizeWeights(zeros);
    EXPECT_TRUE(std::isnan(zeros[0]) && std::isnan(zeros[1]));
    EXPECT_EQ(PickWeighted(7u, zeros), 0);
}
