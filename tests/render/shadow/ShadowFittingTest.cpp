// The fitting of the shadow-buffer pass's split cameras: pure maths on a pass without a renderer.
#include "render/shadow/ShadowBufferPass.h"

#include "core/SingletonRegistry.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float Determinant3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

float Determinant(const cMatrix4& m) {
    float result = 0.0f;
    for (int c = 0; c < 4; ++c) {
        float minor[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int cc = 0; cc < 4; ++cc)
                if (cc != c) minor[k++] = m.m[r][cc];
        const float sign = (c % 2 == 0) ? 1.0f : -1.0f;
        result +=
            sign * m.m[0][c] *
            Determinant3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    }
    return result;
}

bool Finite(const cMatrix4& m) {
    for (const auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

cVector3 Normal(const cVector3& v) {
    cVector3 n;
    Vec3NormalizeTo(n, v);
    return n;
}

struct ShadowFitting : ::testing::Test {
    cRefPtr<cShadowBufferPass> pass;
    cRefPtr<cCamera> view;

    ShadowFitting() {
        new cShadowDepthTarget(2048, 2048); // owned by the registry; no renderer, so never active
        pass.Attach(cShadowBufferPass::Create(nullptr));
        view.Attach(new cCamera(cString("view")));
        // At 10 m, looking north (+z), level.
        view->LookAt({0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 100.0f});
        view->SetFov(0.8f);
        view->SetAspect(1.5f);
        pass->SetViewCamera(view.Get());
    }
    ~ShadowFitting() override {
        pass->SetViewCamera(nullptr);
        pass.Reset();
        view.Reset();
        DestroySingletons();
    }

    // The slice's eight corners in the world.
    std::vector<cVector3> SliceCorners(float n, float f) {
        const float tH = std::tan(view->GetHorizontalFov() * 0.5f);
        const float tV = std::tan(view->GetFov() * 0.5f);
        std::vector<cVector3> corners;
        for (float d : {n, f})
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    cVector3 world;
                    TransformPoint(world, {sx * tH * d, sy * tV * d, d}, view->WorldMatrix());
                    corners.push_back(world);
                }
        return corners;
    }
};

} // namespace

TEST(ShadowSlide, WorkedSlides) {
    struct {
        float n, f, factor, sine, slide;
    } const cases[] = {
        {5.0f, 35.0f, 1.5f, 1.0f, 10.0001f},     // split 0 across the light: 30 x 1.5 - 35 + 0.0001
        {300.0f, 1000.0f, 1.5f, 1.0f, 50.0001f}, // split 3: 700 x 1.5 - 1000 + 0.0001
        {300.0f, 1000.0f, 1.0f, 1.0f, 0.0f},     // q = 1 below f / (f - n) = 1.43: no slide
        {5.0f, 35.0f, 1.5f, 0.5f, 55.0001f},     // q = 3
    };
    for (const auto& c : cases) {
        const cShadowBufferPass::sSlide s = cShadowBufferPass::SlideBack(c.n, c.f, c.factor, c.sine);
        EXPECT_NEAR(s.slide, c.slide, 1e-3f) << c.n << " " << c.sine;
        EXPECT_FLOAT_EQ(s.nearDistance, c.n + s.slide);
        EXPECT_FLOAT_EQ(s.farDistance, c.f + s.slide);
    }
    const cShadowBufferPass::sSlide split0 = cShadowBufferPass::SlideBack(5.0f, 35.0f, 1.5f, 1.0f);
    EXPECT_NEAR(split0.nearDistance, 15.0001f, 1e-4f);
    EXPECT_NEAR(split0.farDistance, 45.0001f, 1e-4f);
    // The view parallel to the light (sine 0): the largest finite slide, as for a sine of 1e-6.
    const cShadowBufferPass::sSlide parallel = cShadowBufferPass::SlideBack(5.0f, 35.0f, 1.5f, 0.0f);
    EXPECT_TRUE(std::isfinite(parallel.slide));
    EXPECT_EQ(parallel.slide, cShadowBufferPass::SlideBack(5.0f, 35.0f, 1.5f, 1e-6f).slide);
}

TEST_F(ShadowFitting, SplitCornersLandInTheirQuarterWithLinearDepth) {
    const float ranges[4][2] = {{5, 35}, {35, 100}, {100, 300}, {300, 1000}};
    // The sun high in the south-west, in front of the view (mirrored) and behind it (not).
    for (const cVector3& light : {Normal({-0.3f, 0.8f, 0.5f}), Normal({0.3f, 0.8f, -0.5f})}) {
        pass->SetLightDir(light);
        for (int32_t split = 0; split < 4; ++split) {
            SCOPED_TRACE(split);
            ASSERT_TRUE(pass->FitSplitCamera(ranges[split][0], ranges[split][1], split));
            EXPECT_EQ(pass->IsLightBehind(split), light.z < 0.0f);
            EXPECT_FALSE(pass->IsOrthographic(split));
            // Mirrored or not, the light projection keeps one winding.
            EXPECT_LT(Determinant(pass->GetSplitCamera(split)->GetProjectionMatrix()), 0.0f);
            const float left = (split & 1) ? 0.5f : 0.0f;
            const float top = (split & 2) ? 0.5f : 0.0f;
            float nearest = 1e10f, farthest = -1e10f;
            for (const cVector3& corner : SliceCorners(ranges[split][0], ranges[split][1])) {
                cVector4 t;
                cVector4{corner.x, corner.y, corner.z, 1.0f}.Transform(pass->GetTexMatrix(split), t);
                EXPECT_GE(t.x / t.w, left - 1e-3f);
                EXPECT_LE(t.x / t.w, left + 0.5f + 1e-3f);
                EXPECT_GE(t.y / t.w, top - 1e-3f);
                EXPECT_LE(t.y / t.w, top + 0.5f + 1e-3f);
                // Column 2 is the depth row: z is the linear light depth, not divided.
                const float* row = pass->GetDepthRow(split);
                const float depth = corner.x * row[0] + corner.y * row[1] + corner.z * row[2] + row[3];
                EXPECT_NEAR(t.z, depth, 1e-4f);
                nearest = std::min(nearest, depth);
                farthest = std::max(farthest, depth);
            }
            EXPECT_NEAR(nearest, 0.0f, 1e-4f);
            EXPECT_NEAR(farthest, 1.0f, 1e-4f);
            // The split camera stands where the view camera stands and hands its shaders the row.
            cCamera* camera = pass->GetSplitCamera(split);
            EXPECT_EQ(camera->GetShaderVector(), pass->GetDepthRow(split));
            EXPECT_EQ(camera->GetFadeDistance(), 30000.0f);
            EXPECT_NEAR((camera->GetWorldMatrix().Translation() - cVector3{0.0f, 10.0f, 0.0f}).Length(), 0.0f, 1e-3f);
        }
    }
}

TEST_F(ShadowFitting, ALightInTheVirtualNearPlaneIsOrthographic) {
    struct {
        cVector3 light;
        bool orthographic;
    } const cases[] = {
        {Normal({0.0f, 1.0f, 0.0005f}), true}, // view-space z 0.0005
        {{0.0f, 1.0f, 0.0f}, true},            // exactly in the plane: w = 0 taken as 1e-6
        {Normal({0.0f, 1.0f, 0.01f}), false},
    };
    for (const auto& c : cases) {
        pass->SetLightDir(c.light);
        ASSERT_TRUE(pass->FitSplitCamera(5.0f, 35.0f, 0));
        EXPECT_EQ(pass->IsOrthographic(0), c.orthographic) << c.light.z;
        EXPECT_TRUE(Finite(pass->GetTexMatrix(0)));
        for (const cVector3& corner : SliceCorners(5.0f, 35.0f)) {
            cVector4 t;
            cVector4{corner.x, corner.y, corner.z, 1.0f}.Transform(pass->GetTexMatrix(0), t);
            EXPECT_GE(t.x / t.w, -1e-3f);
            EXPECT_LE(t.x / t.w, 0.5f + 1e-3f);
            EXPECT_GE(t.y / t.w, -1e-3f);
            EXPECT_LE(t.y / t.w, 0.5f + 1e-3f);
        }
    }
}

TEST_F(ShadowFitting, DegenerateSlicesAreSkipped) {
    // Looking straight down the light: s = 0 gives the largest finite slide, still a fit.
    view->LookAtUp({0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    pass->SetLightDir({0.0f, 1.0f, 0.0f});
    if (pass->FitSplitCamera(5.0f, 35.0f, 1)) {
        EXPECT_TRUE(Finite(pass->GetTexMatrix(1)));
        EXPECT_TRUE(Finite(pass->GetSplitCamera(1)->GetProjectionMatrix()));
    } else {
        EXPECT_EQ(pass->GetTexMatrix(1), cMatrix4::Identity());
    }

    // A lens of no width looking across the light: every corner at one light depth.
    view->LookAt({0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 100.0f});
    view->SetFov(0.0f);
    pass->SetLightDir({0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(pass->FitSplitCamera(5.0f, 35.0f, 2));
    EXPECT_EQ(pass->GetTexMatrix(2), cMatrix4::Identity());
    EXPECT_EQ(pass->GetViewProj(2), cMatrix4::Identity());
    EXPECT_EQ(pass->GetDepthMatrix(2), cMatrix4::Identity());
    // No view camera, or an empty range.
    EXPECT_FALSE(pass->FitSplitCamera(35.0f, 35.0f, 0));
    pass->SetViewCamera(nullptr);
    EXPECT_FALSE(pass->FitSplitCamera(5.0f, 35.0f, 0));
    EXPECT_FALSE(pass->FitSplitCamera(5.0f, 35.0f, 7));
}

TEST_F(ShadowFitting, BoxFitSpansTheBoxExactly) {
    const cVector3 boxMin{-20.0f, 0.0f, 30.0f}, boxMax{40.0f, 15.0f, 70.0f};
    ASSERT_TRUE(pass->FitBox(view.Get(), boxMin, boxMax));
    for (int32_t split = 0; split < 4; ++split)
        EXPECT_EQ(pass->GetSplitFar(split), 100.0f * static_cast<float>(split + 1));
    cVector3 low{1e10f, 1e10f, 1e10f}, high{-1e10f, -1e10f, -1e10f};
    const float* row = pass->GetDepthRow(0);
    float nearest = 1e10f, farthest = -1e10f;
    for (int i = 0; i < 8; ++i) {
        const cVector3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y,
                              (i & 4) ? boxMax.z : boxMin.z};
        cVector4 clip;
        cVector4{corner.x, corner.y, corner.z, 1.0f}.Transform(pass->GetViewProj(0), clip);
        low = {std::min(low.x, clip.x / clip.w), std::min(low.y, clip.y / clip.w), std::min(low.z, clip.z / clip.w)};
        high = {std::max(high.x, clip.x / clip.w), std::max(high.y, clip.y / clip.w),
                std::max(high.z, clip.z / clip.w)};
        const float depth = corner.x * row[0] + corner.y * row[1] + corner.z * row[2] + row[3];
        nearest = std::min(nearest, depth);
        farthest = std::max(farthest, depth);
    }
    // The orthographic width and height are exactly the corners' extent in the light's view.
    EXPECT_NEAR(low.x, -1.0f, 1e-4f);
    EXPECT_NEAR(high.x, 1.0f, 1e-4f);
    EXPECT_NEAR(low.y, -1.0f, 1e-4f);
    EXPECT_NEAR(high.y, 1.0f, 1e-4f);
    EXPECT_NEAR(low.z, 0.0f, 1e-4f);
    EXPECT_NEAR(high.z, 1.0f, 1e-4f);
    EXPECT_NEAR(nearest, 0.0f, 1e-4f);
    EXPECT_NEAR(farthest, 1.0f, 1e-4f);
    EXPECT_EQ(pass->GetSplitCamera(0)->GetShaderVector(), row);

    // Flat in x or y of the light's view (the light overhead sees world x and z), or a point.
    struct {
        cVector3 min, max;
    } const flat[] = {{{5.0f, 0.0f, 30.0f}, {5.0f, 15.0f, 70.0f}},
                      {{-20.0f, 0.0f, 50.0f}, {40.0f, 15.0f, 50.0f}},
                      {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}}};
    for (const auto& box : flat) {
        EXPECT_FALSE(pass->FitBox(view.Get(), box.min, box.max));
        EXPECT_EQ(pass->GetViewProj(0), cMatrix4::Identity());
        EXPECT_EQ(pass->GetTexMatrix(0), cMatrix4::Identity());
    }
}

// The light across the view (view-space z of its direction 0.0005, so |w| <= 0.001) takes the
// orthographic light projection, and the view looks across it: s = 1, q = 1.5, and split 0 slides
// back by N = 30 x 1.5 - 35 + 0.0001 = 10.0001 (n' = 15.0001, f' = 45.0001). Along the view axis the
// virtual camera's depth is f'/(f' - n') (1 - n'/z'), z' = z + N; an orthographic light keeps its
// ratios, so the slice's middle (z = 20) lies at (1/15 - 1/30) / (1/15 - 1/45) = 0.75 of the way
// from the near to the far end in the shadow texture (0.875 without the slide). The slice's corners
// reach 2 n' f / (n f') = 2.3333 above and below the axis in post-perspective space, so with 30
// units of extra depth on each side their light depths span [30, 34.667] of 64.667.
TEST_F(ShadowFitting, AnOrthographicLightSeesTheSlideBackAndItsDepthMargin) {
    pass->SetLightDir(Normal({0.0f, 1.0f, 0.0005f}));
    ASSERT_TRUE(pass->FitSplitCamera(5.0f, 35.0f, 0));
    ASSERT_TRUE(pass->IsOrthographic(0));
    const auto tex = [&](float z) {
        cVector4 t;
        cVector4{0.0f, 10.0f, z, 1.0f}.Transform(pass->GetTexMatrix(0), t);
        return cVector3{t.x / t.w, t.y / t.w, 0.0f};
    };
    const cVector3 nearEnd = tex(5.0f), middle = tex(20.0f), farEnd = tex(35.0f);
    const float whole = (farEnd - nearEnd).Length();
    ASSERT_GT(whole, 0.05f);
    EXPECT_NEAR((middle - nearEnd).Length() / whole, 0.75f, 1e-3f);
    EXPECT_NEAR((farEnd - middle).Length() / whole, 0.25f, 1e-3f);

    cCamera* camera = pass->GetSplitCamera(0);
    cMatrix4 viewProjection;
    camera->GetViewMatrix().Multiply(camera->GetProjectionMatrix(), viewProjection);
    float low = 1e10f, high = -1e10f;
    for (const cVector3& corner : SliceCorners(5.0f, 35.0f)) {
        cVector4 clip;
        cVector4{corner.x, corner.y, corner.z, 1.0f}.Transform(viewProjection, clip);
        low = std::min(low, clip.z / clip.w);
        high = std::max(high, clip.z / clip.w);
    }
    EXPECT_NEAR(low, 30.0f / 64.6667f, 2e-3f);
    EXPECT_NEAR(high, 34.6667f / 64.6667f, 2e-3f);
}

// The box's light camera is mirrored in x: an orthographic box has a positive determinant, the
// mirror makes it negative, the winding the split cameras have.
TEST_F(ShadowFitting, TheBoxCameraIsMirroredInX) {
    ASSERT_TRUE(pass->FitBox(view.Get(), {-20.0f, 0.0f, 30.0f}, {40.0f, 15.0f, 70.0f}));
    EXPECT_LT(Determinant(pass->GetSplitCamera(0)->GetProjectionMatrix()), 0.0f);
}
