#include "core/view/ScreenProjection.h"

#include "core/random/RandomThreads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With the identity as view-projection a point is its own normalised device coordinates (w = 1),
// which makes every expected value exact.
SScreenView IdentityView() {
    return SScreenView{};
}

// w = -1 for every point: everything lies behind the eye.
SScreenView BehindView() {
    SScreenView view;
    view.viewProj.m[3][3] = -1.0f;
    return view;
}

} // namespace

TEST(ScreenProjection, VisibilityBitsAreClosedBelowAndOpenAbove) {
    struct Case {
        cVector3 point;
        bool limitDepth;
        uint32_t bits;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.5f}, true, 7},  {{-1.0f, -1.0f, 0.0f}, true, 7}, // the lower edges are inside
        {{1.0f, 0.0f, 0.5f}, true, 6},                                   // the right edge is outside
        {{0.0f, 1.0f, 0.5f}, true, 5},                                   // so is the top edge
        {{0.0f, 0.0f, -0.1f}, true, 3},                                  // in front of the near plane
        {{0.0f, 0.0f, 1.0f}, true, 3},                                   // on the far plane, depth limited
        {{0.0f, 0.0f, 5.0f}, false, 7},                                  // beyond the far plane without the limit
        {{2.0f, -3.0f, 0.5f}, true, 4},
    };
    for (const Case& c : cases) {
        cVector3 out;
        EXPECT_EQ(WorldToScreen(IdentityView(), c.point, out, kScreenUnit, c.limitDepth), c.bits)
            << c.point.x << ' ' << c.point.y << ' ' << c.point.z;
    }
}

TEST(ScreenProjection, BehindTheEyeIsNeverVisibleButStillProjected) {
    for (int32_t mode = 0; mode < 5; ++mode) {
        cVector3 out;
        EXPECT_EQ(WorldToScreen(BehindView(), {0.5f, 0.5f, 0.5f}, out, mode, false), 0u) << mode;
        if (mode == 4) {
            EXPECT_EQ(out, (cVector3{-0.5f, -0.5f, -0.5f}));
        }
    }
}

TEST(ScreenProjection, Modes) {
    SScreenView view = IdentityView();
    view.wideScreen = true;
    view.aspect = 16.0f / 9.0f * 2.0f; // k = 0.5
    view.horizontalScale = 0.5f;
    struct Case {
        int32_t mode;
        cVector3 point;
        float x, y;
    };
    const Case cases[] = {
        {kScreenUnit, {0.0f, 0.0f, 0.5f}, 0.5f, 0.5f},      {kScreenUnit, {-1.0f, 1.0f, 0.5f}, 0.0f, 0.0f},
        {kScreenAspect, {0.5f, 0.5f, 0.5f}, 0.75f, 0.375f}, {kScreenGui, {0.0f, 0.0f, 0.5f}, 512.0f, 384.0f},
        {kScreenGui, {-1.0f, -1.0f, 0.5f}, 0.0f, 768.0f},   {kScreenAspectScaled, {0.5f, 0.5f, 0.5f}, 0.625f, 0.375f},
        {7, {0.25f, -0.75f, 0.5f}, 0.25f, -0.75f},
    };
    for (const Case& c : cases) {
        float x = -1.0f, y = -1.0f;
        WorldToScreen2D(view, c.point, x, y, c.mode, true);
        EXPECT_EQ(x, c.x) << c.mode;
        EXPECT_EQ(y, c.y) << c.mode;
    }

    SScreenView narrow = IdentityView();
    narrow.aspect = 4.0f / 3.0f; // k = 1
    cVector3 out;
    WorldToScreen(narrow, {0.5f, 0.5f, 0.5f}, out, kScreenAspect, true);
    EXPECT_EQ(out.y, 0.25f);
}

TEST(ScreenProjection, ProjectPointDividesByW) {
    cMatrix4 m;
    m.m[3][3] = 2.0f;
    cVector3 out;
    float inverseW = 0.0f;
    ProjectPoint(out, {2.0f, 4.0f, 6.0f}, m, &inverseW);
    EXPECT_EQ(out, (cVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(inverseW, 0.5f);
}

class ScreenRayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A camera at height 20 looking along +z, tilted down by 30 degrees.
        cMatrix4 view, projection, viewProj;
        MatrixLookAt(view, {0.0f, 20.0f, 0.0f}, {0.0f, 20.0f - 0.5f, std::sqrt(0.75f)}, {0.0f, 1.0f, 0.0f});
        MatrixPerspectiveFov(projection, 1.0f, 640.0f / 480.0f, 1.0f, 1000.0f);
        view.Multiply(projection, viewProj);
        MatrixInverse(inverseViewProj, viewProj);
        screen.viewProj = viewProj;
    }

    cMatrix4 inverseViewProj;
    SScreenView screen;
};

TEST_F(ScreenRayTest, CentreRayMeetsTheSeaWhereTheCameraLooks) {
    cVector3 out, far;
    ASSERT_TRUE(ScreenToHeight(inverseViewProj, 640, 480, out, 320.0f, 240.0f, 0.0f, far));
    // 20 m up looking 30 degrees down meets the sea 40 m along the view, 20 * sqrt(3) ahead.
    EXPECT_NEAR(out.x, 0.0f, 1e-3f);
    EXPECT_NEAR(out.y, 0.0f, 1e-3f);
    EXPECT_NEAR(out.z, 20.0f * std::sqrt(3.0f), 1e-2f);

    // The point found projects back to the screen centre.
    float x = 0.0f, y = 0.0f;
    EXPECT_EQ(WorldToScreen2D(screen, out, x, y, kScreenUnit, true), 7u);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
}

TEST_F(ScreenRayTest, HeightsTheRayCannotReach) {
    cVector3 out{9.0f, 9.0f, 9.0f}, far;
    // The ray points down from 20 m: a plane above the eye lies behind the near point.
    EXPECT_FALSE(ScreenToHeight(inverseViewProj, 640, 480, out, 320.0f, 240.0f, 50.0f, far));
    EXPECT_EQ(out, (cVector3{9.0f, 9.0f, 9.0f}));
    // A viewport without area gives no ray.
    EXPECT_FALSE(ScreenToHeight(inverseViewProj, 0, 480, out, 0.0f, 0.0f, 0.0f, far));
    cVector3 nearPoint;
    EXPECT_FALSE(ScreenToWorldRay(inverseViewProj, 640, 0, nearPoint, 0.0f, 0.0f, far));

    // A level camera's centre ray runs parallel to every height plane.
    cMatrix4 inverse;
    EXPECT_FALSE(ScreenToHeight(inverse, 2, 2, out, 1.0f, 1.0f, 0.0f, far));
}

TEST(ScreenProjection, RandomUnitVectorsHaveLengthOne) {
    SeedRandom(1, 1234);
    float sumZ = 0.0f;
    for (int32_t i = 0; i < 1000; ++i) {
        cVector3 v;
        RandomUnitVector(v);
        EXPECT_NEAR(cVector3::Dot(v, v), 1.0f, 1e-5f);
        sumZ += v.z;
    }
    EXPECT_NEAR(sumZ / 1000.0f, 0.0f, 0.1f);
}
