#include "core/math/PlaneSet.h"
#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A camera at the origin looking along +z with a 90 degree square view from 1 to 100: its frustum
// is |x| < z, |y| < z, 1 < z < 100.
cPlaneSet CameraPlanes() {
    cMatrix4 view, projection, viewProjection;
    MatrixLookAt(view, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    MatrixPerspectiveFov(projection, kHalfPi, 1.0f, 1.0f, 100.0f);
    view.Multiply(projection, viewProjection);
    cPlane frustum[6];
    FrustumPlanesFromMatrix(frustum, viewProjection);
    cPlaneSet set;
    set.SetFrustumPlanes(frustum, 3);
    return set;
}

cBoundingBox BoxAround(const cVector3& centre, float half) {
    cBoundingBox box;
    box.AddPoint(centre - cVector3{half, half, half});
    box.AddPoint(centre + cVector3{half, half, half});
    return box;
}

} // namespace

TEST(PlaneSet, FrustumPlanesOfAViewProjection) {
    const cPlaneSet set = CameraPlanes();
    ASSERT_EQ(set.GetCount(), 6);
    const float r = std::sqrt(0.5f);
    const cPlane expected[6] = {{{r, 0, r}, 0, 3}, {{-r, 0, r}, 0, 3}, {{0, -r, r}, 0, 3},
                                {{0, r, r}, 0, 3}, {{0, 0, 1}, 1, 3},  {{0, 0, -1}, -100, 3}};
    for (int32_t i = 0; i < 6; ++i) {
        const cPlane& plane = set.GetPlane(i);
        EXPECT_NEAR(plane.normal.x, expected[i].normal.x, 1e-6f) << i;
        EXPECT_NEAR(plane.normal.y, expected[i].normal.y, 1e-6f) << i;
        EXPECT_NEAR(plane.normal.z, expected[i].normal.z, 1e-6f) << i;
        EXPECT_NEAR(plane.distance, expected[i].distance, 1e-3f) << i;
        EXPECT_EQ(set.GetPlaneFlags(i), 3);
    }
}

TEST(PlaneSet, SpheresAndBoxesAgainstEachPlane) {
    const cPlaneSet set = CameraPlanes();
    struct Case {
        cVector3 centre;
        float radius;
        int32_t sphereCode;
        int32_t boxIndex; // rejecting plane of a box of the same half size, 6 when none
    };
    const Case cases[] = {
        {{0, 0, 50}, 1, cPlaneSet::kInside, 6},
        {{-60, 0, 50}, 1, cPlaneSet::kOutside, 0},
        {{60, 0, 50}, 1, cPlaneSet::kOutside, 1},
        {{0, 60, 50}, 1, cPlaneSet::kOutside, 2},
        {{0, -60, 50}, 1, cPlaneSet::kOutside, 3},
        {{0, 0, 0.5f}, 0.1f, cPlaneSet::kOutside, 4},
        {{0, 0, 150}, 1, cPlaneSet::kOutside, 5},
        {{-50, 0, 50}, 1, cPlaneSet::kInside & ~1, 6},                           // straddles the left plane
        {{0, 0, 1}, 0.5f, cPlaneSet::kInside & ~(1 << 8), 6},                    // straddles the near plane
        {{0, 99.5f, 99.5f}, 1, cPlaneSet::kInside & ~((1 << 4) | (1 << 10)), 6}, // top and far
        // Straight behind the camera the side planes meet: the left plane rejects first.
        {{0, 0, -5}, 0.1f, cPlaneSet::kOutside, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.TestSphere(c.centre, c.radius, 0), c.sphereCode)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
        int32_t index = -1;
        const int32_t code = set.TestBox(BoxAround(c.centre, c.radius), &index);
        EXPECT_EQ(code, c.boxIndex == 6 ? cPlaneSet::kInside : cPlaneSet::kOutside);
        EXPECT_EQ(index, c.boxIndex) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

TEST(PlaneSet, IdentitySetResetAndCounts) {
    cPlaneSet set;
    EXPECT_EQ(set.GetCount(), 6);
    EXPECT_EQ(set.GetPlaneFlags(5), 7);
    EXPECT_EQ(set.GetPlaneFlags(6), 1);
    // The unit sphere at the origin straddles the side planes of the identity frustum.
    EXPECT_EQ(set.TestSphere({0, 0, 0}, 1.0f, 0), 0);

    set.Reset();
    set.SetCount(1);
    EXPECT_EQ(set.GetPlane(0).normal, (cVector3{0, 1, 0}));
    EXPECT_EQ(set.TestSphere({0, 2, 0}, 1.0f, 0), 1);
    EXPECT_EQ(set.TestSphere({0, -2, 0}, 1.0f, 0), cPlaneSet::kOutside);
    EXPECT_EQ(set.TestSphere({0, 1, 0}, 1.0f, 0), 0);   // g equal to r straddles
    EXPECT_EQ(set.TestSphere({0, -1, 0}, 1.0f, 0), 0);  // g equal to -r is not rejected
    EXPECT_EQ(set.TestSphere({0, 5, 0}, 1.0f, 16), 17); // the caller's code is kept

    set.SetCount(0);
    int32_t index = -1;
    EXPECT_EQ(set.TestSphere({0, -9, 0}, 1.0f, 0), 0);
    EXPECT_EQ(set.TestBox(BoxAround({0, -9, 0}, 1), &index), cPlaneSet::kInside);
    EXPECT_EQ(index, 0);

    set.SetCount(6);
    for (int32_t i = 6; i < 16; ++i)
        EXPECT_TRUE(set.AddPlane({{1, 0, 0}, 0}, 9));
    EXPECT_FALSE(set.AddPlane({{1, 0, 0}, 0}, 9)); // a seventeenth plane is refused
    EXPECT_EQ(set.GetCount(), 16);
    EXPECT_EQ(set.GetPlaneFlags(15), 9);
    set.SetCount(40);
    EXPECT_EQ(set.GetCount(), 16);
}

TEST(PlaneSet, PlaneHelpers) {
    cPlane plane{{0, 3, 4}, 10, 5};
    PlaneNormalize(plane);
    EXPECT_FLOAT_EQ(plane.normal.y, 0.6f);
    EXPECT_FLOAT_EQ(plane.normal.z, 0.8f);
    EXPECT_FLOAT_EQ(plane.distance, 2.0f);
    cPlane flat{{0, 0, 0}, 3, 0};
    PlaneNormalize(flat);
    EXPECT_EQ(flat.distance, 0.0f);

    cMatrix4 scale;
    scale.m[0][0] = 2, scale.m[1][1] = 3, scale.m[2][2] = 4, scale.m[3][0] = 1;
    cPlane moved;
    PlaneTransform(moved, {{0, 1, 0}, 2, 8}, scale);
    EXPECT_EQ(moved.normal, (cVector3{2, 3, 0})); // the row (n, s) times the matrix
    EXPECT_EQ(moved.distance, 2.0f);
    EXPECT_EQ(moved.flags, 8);

    cMatrix4 rigid;
    MatrixRotationY(rigid, kHalfPi);
    rigid.SetTranslation({1, 2, 3});
    PlaneTransformRigid(moved, {{1, 0, 0}, 2, 8}, rigid);
    EXPECT_NEAR(moved.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(moved.normal.z, -1.0f, 1e-6f);
    EXPECT_NEAR(moved.distance, 5.0f, 1e-6f); // s - n'.t
}
