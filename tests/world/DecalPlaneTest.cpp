#include "world/DecalPlane.h"

#include <gtest/gtest.h>

namespace {

TEST(DecalPlaneTest, SignedDistancesFromAPlaneThroughAPoint) {
    const sDecalPlane plane = MakeDecalPlane({1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(plane.normal, (cVector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(plane.distance, 2.0f);
    EXPECT_EQ(DecalPlaneDistance(plane, {7.0f, 5.0f, -4.0f}), 3.0f);
    EXPECT_EQ(DecalPlaneDistance(plane, {0.0f, -1.0f, 0.0f}), -3.0f);
    EXPECT_EQ(DecalPlaneDistance(plane, {9.0f, 2.0f, 9.0f}), 0.0f);

    // The normal is kept as given: a longer one scales the distances.
    const sDecalPlane tilted = MakeDecalPlane({1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(tilted.distance, 2.0f);
    EXPECT_EQ(DecalPlaneDistance(tilted, {3.0f, 0.0f, 0.0f}), 4.0f);
}

TEST(DecalPlaneTest, TheDotProductIsRoundedOnce) {
    // 1 + 2^-24 + 2^-24 is 1 + 2^-23 in exact arithmetic; summed in single precision each small
    // part would round away.
    const float tiny = 1.0f / 16777216.0f;
    const sDecalPlane plane = MakeDecalPlane({1.0f, tiny, tiny}, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(plane.distance, 1.0f + 2.0f * tiny);
}

} // namespace
