#include "physics/Bounds.h"
#include "physics/RadixSort.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PhysicsMath, SignOfZeroAndNegativeZeroIsMinusOne) {
    EXPECT_EQ(Dyn::Sign(0.0f), -1.0f);
    EXPECT_EQ(Dyn::Sign(-0.0f), -1.0f);
    EXPECT_EQ(Dyn::Sign(0.0), -1.0);
    EXPECT_EQ(Dyn::Sign(-0.0), -1.0);
    EXPECT_EQ(Dyn::Sign(1e-30f), 1.0f);
}

TEST(PhysicsMath, SafeNormaliseHasItsOwnToleranceInFloatAndDouble) {
    // Squared length 2.5e-7: below the float tolerance 1e-6, above the double one 1e-7.
    Dyn::Vec3 f(0.0005f, 0.0f, 0.0f);
    f.SafeNormalize();
    EXPECT_EQ(f, Dyn::Vec3(0.0f, 0.0f, 0.0f));
    Dyn::Vec3d d(0.0005, 0.0, 0.0);
    d.SafeNormalize();
    EXPECT_DOUBLE_EQ(d.x, 1.0);
    EXPECT_EQ(d.y, 0.0);
}

TEST(PhysicsMath, EmptyBoundsGrownByAPointBecomeThatPoint) {
    Dyn::Bounds b;
    b.Include(Dyn::Vec3(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(b.min, Dyn::Vec3(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(b.max, Dyn::Vec3(1.0f, -2.0f, 3.0f));
}

TEST(PhysicsMath, ParallelLinesGiveParametersZero) {
    float a = 5.0f, b = 5.0f;
    Dyn::ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST(PhysicsMath, RadixSortIsStableAndPutsNegativeFloatsFirst) {
    const float keys[] = {3.5f, -1.0f, 0.0f, -0.0f, 3.5f, -200.0f, 1e-20f, -1.0f, 1e30f, 3.5f};
    std::vector<Dyn::RadixRecord> records;
    for (uint32_t i = 0; i < std::size(keys); ++i)
        records.push_back({Dyn::FloatToSortableKey(keys[i]), i});
    std::vector<Dyn::RadixRecord> scratch(records.size());
    Dyn::RadixSort(records.data(), scratch.data(), static_cast<uint32_t>(records.size()));
    // Values are the input positions: equal keys keep their order, negative zero sorts below zero.
    const uint32_t expected[] = {5, 1, 7, 3, 2, 6, 0, 4, 9, 8};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].value, expected[i]) << "place " << i;
}
