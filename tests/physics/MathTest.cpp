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

namespace {

void ExpectVec(const Dyn::Vec3& actual, const Dyn::Vec3& expected, float tolerance = 0.0f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quarter turn about y in the row convention (x goes to -z, z to x), moved to (1, 2, 3).
Dyn::Matrix34 TurnedAboutY() {
    Dyn::Matrix34 a;
    a.rotation.r0 = {0, 0, -1};
    a.rotation.r1 = {0, 1, 0};
    a.rotation.r2 = {1, 0, 0};
    a.translation = {1, 2, 3};
    return a;
}

// A quarter turn about z (x goes to y, y to -x), moved to (10, 0, 0).
Dyn::Matrix34 TurnedAboutZ() {
    Dyn::Matrix34 b;
    b.rotation.r0 = {0, 1, 0};
    b.rotation.r1 = {-1, 0, 0};
    b.rotation.r2 = {0, 0, 1};
    b.translation = {10, 0, 0};
    return b;
}

} // namespace

// Every pose and body transform of the library is a row-vector 3x4 transform: p maps to
// p.x r0 + p.y r1 + p.z r2 + t. The values below are worked by hand from that rule.
TEST(PhysicsMath, TransformsMapInvertComposeAndRelateInRowVectorOrder) {
    const Dyn::Matrix34 a = TurnedAboutY();
    const Dyn::Matrix34 b = TurnedAboutZ();
    ExpectVec(a.TransformPoint({2, 3, 4}), {5, 5, 1});
    ExpectVec(a.TransformDirection({2, 3, 4}), {4, 3, -2});
    ExpectVec(a.InverseTransformPoint({5, 5, 1}), {2, 3, 4});

    // a, then b: rotation rows b's image of a's rows, translation a's moved by b.
    const Dyn::Matrix34 ab = Dyn::Compose(a, b);
    ExpectVec(ab.rotation.r0, {0, 0, -1});
    ExpectVec(ab.rotation.r1, {-1, 0, 0});
    ExpectVec(ab.rotation.r2, {0, 1, 0});
    ExpectVec(ab.translation, {8, 1, 3});

    // b, then a is (0, 1, 0), (0, 0, 1), (1, 0, 0) at (1, 2, -7); seen from a's frame it is b again.
    const Dyn::Matrix34 ba = Dyn::Compose(b, a);
    ExpectVec(ba.rotation.r1, {0, 0, 1});
    ExpectVec(ba.translation, {1, 2, -7});
    const Dyn::Matrix34 back = Dyn::Relative(a, ba);
    EXPECT_TRUE(back == b);

    const Dyn::Matrix34 half = Dyn::Interpolate(Dyn::Matrix34::Identity(), a, 0.25f);
    ExpectVec(half.rotation.r0, {0.75f, 0, -0.25f});
    ExpectVec(half.translation, {0.25f, 0.5f, 0.75f});
}

TEST(PhysicsMath, VectorAndRotationFormulasByWorkedValues) {
    ExpectVec(Dyn::Cross(Dyn::Vec3(1, 2, 3), Dyn::Vec3(4, 5, 6)), {-3, 6, -3});
    ExpectVec(Dyn::Lerp({1, 2, 3}, {5, 2, -1}, 0.25f), {2, 2, 2});
    // (1, 0, 1) a quarter turn about z: the part along z stays, the rest turns from x to y.
    ExpectVec(Dyn::RotateAboutAxis({1, 0, 1}, {0, 0, 1}, Dyn::kPi / 2.0f), {0, 1, 1}, 1e-6f);
    // The identity turned a quarter about y: its rows become those of the turn about y.
    Dyn::Matrix33 turned;
    turned.RotateAboutAxis({0, 1, 0}, Dyn::kPi / 2.0f);
    ExpectVec(turned.r0, {0, 0, -1}, 1e-6f);
    ExpectVec(turned.r1, {0, 1, 0}, 1e-6f);
    ExpectVec(turned.r2, {1, 0, 0}, 1e-6f);
    // Orthonormalising keeps r2's direction, takes r0 from r1 x r2 and rebuilds r1.
    Dyn::Matrix33 skew;
    skew.r0 = {5, 5, 5};
    skew.r1 = {0, 3, 1};
    skew.r2 = {0, 0, 2};
    skew.Orthonormalize();
    ExpectVec(skew.r2, {0, 0, 1});
    ExpectVec(skew.r0, {1, 0, 0});
    ExpectVec(skew.r1, {0, 1, 0});

    // Line A through the origin along x, line B through (5, 4, 2) along (0.6, 0.8, 0): the closest
    // points are A at 2, (2, 0, 0), and B at -5, (2, 0, 2).
    float alongA = 0.0f, alongB = 0.0f;
    Dyn::ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {5, 4, 2}, {0.6f, 0.8f, 0}, alongA, alongB);
    EXPECT_NEAR(alongA, 2.0f, 1e-5f);
    EXPECT_NEAR(alongB, -5.0f, 1e-5f);
}

TEST(PhysicsMath, BoxesCarriedByATransformAndScalarHelpers) {
    // Centre (1, 0, 0), half extents (1, 2, 3): the centre goes to (1, 2, 2), the extents along the
    // world axes are (3, 2, 1).
    const Dyn::Bounds box = Dyn::Bounds::FromCorners({0, -2, -3}, {2, 2, 3});
    const Dyn::Bounds moved = box.Transformed(TurnedAboutY());
    ExpectVec(moved.min, {-2, 0, 1});
    ExpectVec(moved.max, {4, 4, 3});
    Dyn::Bounds grown = box;
    grown.Include(Dyn::Bounds::FromCorners({-1, 0, 0}, {1, 5, 1}));
    ExpectVec(grown.min, {-1, -2, -3});
    ExpectVec(grown.max, {2, 5, 3});

    EXPECT_EQ(Dyn::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Dyn::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Dyn::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_EQ(Dyn::ClampToRange(-4, 9), 0);
    EXPECT_EQ(Dyn::ClampToRange(12, 9), 9);
    EXPECT_EQ(Dyn::ClampToRange(5, 9), 5);
    EXPECT_EQ(Dyn::NextAxis(0), 1);
    EXPECT_EQ(Dyn::NextAxis(1), 2);
    EXPECT_EQ(Dyn::NextAxis(2), 0);
    EXPECT_EQ(Dyn::IdPair(7, 3).Key(), 3u * 65536u + 7u);
    EXPECT_EQ(Dyn::IdPair(3, 7).Key(), Dyn::IdPair(7, 3).Key());
    int32_t x = 4, y = 9;
    Dyn::SwapXor(x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 4);
    EXPECT_FLOAT_EQ(Dyn::DegreesToRadians(90.0f), 1.5707964f);
}
