#include "units/DerivedConstants.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DerivedConstants, StartupValues) {
    EXPECT_EQ(MapZoomRatio, (std::array<float, 4>{4.0f, 3.0f, 2.0f, 1.0f}));
    EXPECT_FLOAT_EQ(HullCompartmentFactor, 1.0f);
}

TEST(DerivedConstants, RatiosFollowTheDistancesAndLevelThreeKeepsItsFactor) {
    const std::array<float, 4> saved = MapZoomDistance;
    MapZoomDistance = {20000.0f, 10000.0f, 6000.0f, 3000.0f};
    RecomputeMapZoomRatios();
    EXPECT_FLOAT_EQ(MapZoomRatio[0], 20000.0f * 0.25f / 3000.0f);
    EXPECT_FLOAT_EQ(MapZoomRatio[1], 10000.0f * 0.5f / 3000.0f);
    EXPECT_FLOAT_EQ(MapZoomRatio[2], 1.5f);
    EXPECT_FLOAT_EQ(MapZoomRatio[3], 1.0f);
    MapZoomDistance = saved;
    RecomputeMapZoomRatios();
}

TEST(DerivedConstants, HullFactorIsLog2OfTheRootOfTheTuning) {
    struct sCase {
        float tuning;
        float factor;
    };
    // Each case starts from the previous factor: refused values keep it.
    const sCase cases[] = {{16.0f, 2.0f}, {4.0f, 1.0f},     {2.0f, 0.5f}, {0.0f, 0.5f},
                           {-4.0f, 0.5f}, {INFINITY, 0.5f}, {NAN, 0.5f},  {1.0f, 0.0f}};
    for (const sCase& c : cases) {
        SetHullCompartmentFactor(c.tuning);
        EXPECT_FLOAT_EQ(HullCompartmentFactor, c.factor) << c.tuning;
    }
}
