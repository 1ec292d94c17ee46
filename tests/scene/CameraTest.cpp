#include "scene/Camera.h"

#include "core/SingletonRegistry.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "scene/FogSettings.h"
#include "scene/anim/3dNodeAnimator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A renderer that makes the system-memory surfaces the tiled render asks for.
class cSurfaceRenderer : public cRenderer {
public:
    cSurface* CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t flags) override {
        ++surfaces;
        lastWidth = width;
        lastHeight = height;
        return makeSurfaces ? new cD3DSurface(nullptr, flags, 0) : nullptr;
    }
    bool makeSurfaces = true;
    int32_t surfaces = 0;
    uint32_t lastWidth = 0;
    uint32_t lastHeight = 0;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = new cSurfaceRenderer(); // owned by the registry
        renderer->SetVideoMode(1024, 768, false, 0, false, false);
        camera = new cCamera("cam");
    }
    void TearDown() override {
        camera->Release();
        DestroySingletons();
    }

    cSurfaceRenderer* renderer = nullptr;
    cCamera* camera = nullptr;
};

class cZoomAnimator : public c3dNodeAnimator {
public:
    bool SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time) override {
        if (channel != cCamera::kZoomChannel) return false;
        out = 2.0f;
        return true;
    }
};

int32_t CountTile(void* userData) {
    return ++*static_cast<int32_t*>(userData);
}

// Records the projection each tile is drawn with.
struct sTileLog {
    cCamera* camera = nullptr;
    std::vector<std::array<float, 3>> tiles; // (0,0), (2,0), (2,1)
};

int32_t LogTile(void* userData) {
    auto* log = static_cast<sTileLog*>(userData);
    const cMatrix4& p = log->camera->GetProjectionMatrix();
    log->tiles.push_back({p.m[0][0], p.m[2][0], p.m[2][1]});
    return static_cast<int32_t>(log->tiles.size());
}

} // namespace

TEST_F(CameraTest, DefaultsGiveTheDirect3DProjection) {
    const cMatrix4& p = camera->GetProjectionMatrix();
    EXPECT_NEAR(p.m[1][1], 2.7474774f, 1e-5f);
    EXPECT_NEAR(p.m[0][0], 2.0606081f, 1e-5f);
    EXPECT_FLOAT_EQ(p.m[2][2], 50000.0f / 49999.0f);
    EXPECT_FLOAT_EQ(p.m[3][2], -50000.0f / 49999.0f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    EXPECT_TRUE(camera->CameraFlags() & cCamera::kProjectionValid);
    // Placed at (0, 100, 0) looking along +z, with a viewport of the back buffer.
    EXPECT_EQ(camera->WorldMatrix().Translation(), (cVector3{0.0f, 100.0f, 0.0f}));
    EXPECT_EQ(camera->GetDirection(), (cVector3{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(camera->GetViewport()->GetSize(), (cViewport::sPair{1024, 768}));
    EXPECT_FLOAT_EQ(camera->GetHorizontalFov(), 1.3333334f * 0.69813174f);

    cMatrix4 explicitProjection;
    explicitProjection.m[0][0] = 7.0f;
    camera->SetProjectionMatrix(explicitProjection);
    camera->SetAspect(2.0f);
    EXPECT_NEAR(camera->GetProjectionMatrix().m[0][0], 2.7474774f / 2.0f, 1e-5f);
    camera->SetProjectionMatrix(explicitProjection);
    camera->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera->GetProjectionMatrix(), explicitProjection);
    camera->SetFov(1.0f);
    EXPECT_NE(camera->GetProjectionMatrix(), explicitProjection);
}

TEST_F(CameraTest, PassIndexSetsTheMask) {
    camera->SetPassIndex(2);
    EXPECT_EQ(camera->GetCameraPassMask(), 4u);
    EXPECT_TRUE(camera->GetCameraPassMask() & 0xfffffu);
    EXPECT_FALSE(camera->GetCameraPassMask() & 0x3u);
    camera->SetPassIndex(33);
    EXPECT_EQ(camera->GetCameraPassMask(), 2u);
    camera->SetPassIndex(20);
    EXPECT_EQ(camera->GetCameraPassMask(), 0x100000u);
}

TEST_F(CameraTest, ClipCodesOfSpheresAndBoxes) {
    // The left edge of the view at depth 1000 lies at x = -1000 aspect tan(20 degrees).
    const float leftEdge = -1000.0f * 1.3333334f * std::tan(0.34906587f);
    struct sCase {
        cVector4 sphere;
        int32_t code;
    };
    const sCase cases[] = {
        {{0.0f, 100.0f, 1000.0f, 10.0f}, 0x555},
        {{leftEdge, 100.0f, 1000.0f, 10.0f}, 0x554},
        {{0.0f, 100.0f, -10.0f, 1.0f}, 0xAAA},
        {{0.0f, 100.0f, 60000.0f, 1.0f}, 0xAAA},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(camera->TestSphere(c.sphere), c.code) << c.sphere.x << " " << c.sphere.z;
    EXPECT_EQ(camera->GetFrustumPlaneCount(), 6);
    EXPECT_EQ(camera->GetFrustumPlane(0).flags, cCamera::kFrustumTag);

    // A user plane keeps y above 100: the seventh plane adds its own bit pair.
    camera->SetClipPlane({{0.0f, 1.0f, 0.0f}, 100.0f, 0});
    EXPECT_EQ(camera->TestSphere({0.0f, 150.0f, 1000.0f, 10.0f}), 0x1555);
    EXPECT_EQ(camera->TestSphere({0.0f, 50.0f, 1000.0f, 10.0f}), 0xAAA);
    EXPECT_EQ(camera->GetFrustumPlane(6).flags, cCamera::kUserPlaneTag);
    // Moving the camera rebuilds planes 0-5 and keeps the user plane.
    camera->SetPosition({0.0f, 120.0f, 0.0f});
    EXPECT_EQ(camera->TestSphere({0.0f, 150.0f, 1000.0f, 10.0f}), 0x1555);
    camera->ClearClipPlane();
    EXPECT_EQ(camera->TestSphere({0.0f, 50.0f, 1000.0f, 10.0f}), 0x555);

    cBoundingBox inside{{-10.0f, 90.0f, 990.0f}, {10.0f, 110.0f, 1010.0f}};
    cBoundingBox behind{{-10.0f, 90.0f, -30.0f}, {10.0f, 110.0f, -20.0f}};
    EXPECT_EQ(camera->TestBox(inside), 0x555);
    EXPECT_EQ(camera->TestBox(behind), 0xAAA);
}

TEST_F(CameraTest, AxesAndPlacement) {
    camera->SetDirection({0.0f, 100.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    EXPECT_EQ(camera->GetUpVector(), (cVector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(camera->GetRightVector(), (cVector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(camera->GetTarget(), (cVector3{0.0f, 99.0f, 0.0f}));

    camera->LookAt({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(camera->GetTarget(), (cVector3{10.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(camera->GetDirection().x, 1.0f, 1e-6f);
    const cVector3 up = camera->GetUpVector();
    const cVector3 right = camera->GetRightVector();
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    // right = forward x up, as the shaders and billboards take it.
    EXPECT_NEAR(right.z, 1.0f, 1e-6f);
    // The view maps the target onto the +z axis.
    cVector3 inView;
    TransformPoint(inView, {10.0f, 0.0f, 0.0f}, camera->GetViewMatrix());
    EXPECT_NEAR(inView.x, 0.0f, 1e-5f);
    EXPECT_NEAR(inView.z, 10.0f, 1e-5f);
    // The inverse view-projection undoes the view-projection.
    cMatrix4 product;
    camera->GetViewProjMatrix().Multiply(camera->GetInvViewProjMatrix(), product);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-3f);
}

// A placement by matrix looks along the matrix's third row: a quarter turn about y at (5, 6, 7)
// looks along +x at (6, 6, 7).
TEST_F(CameraTest, APlacedCameraLooksAlongItsThirdRow) {
    cMatrix4 turned;
    turned.SetAxis(0, {0, 0, -1});
    turned.SetAxis(1, {0, 1, 0});
    turned.SetAxis(2, {1, 0, 0});
    turned.SetTranslation({5, 6, 7});
    camera->SetWorldMatrix(turned);
    EXPECT_EQ(camera->GetDirection(), (cVector3{1, 0, 0}));
    EXPECT_EQ(camera->GetTarget(), (cVector3{6, 6, 7}));
    // The view then maps a point 10 along +x to 10 ahead.
    cVector3 inView;
    TransformPoint(inView, {15, 6, 7}, camera->GetViewMatrix());
    EXPECT_NEAR(inView.z, 10.0f, 1e-5f);
    // Clip space: ahead on the axis lands at x = y = 0, depth between 0 and w.
    const cMatrix4& vp = camera->GetViewProjMatrix();
    const float p[4] = {15, 6, 7, 1};
    float clip[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            clip[c] += p[k] * vp.m[k][c];
    EXPECT_NEAR(clip[0], 0.0f, 1e-4f);
    EXPECT_NEAR(clip[1], 0.0f, 1e-4f);
    EXPECT_NEAR(clip[3], 10.0f, 1e-4f);
    EXPECT_NEAR(clip[2], (10.0f - 1.0f) * 50000.0f / 49999.0f, 1e-3f);
}

TEST_F(CameraTest, ZoomChannelAndTargetNode) {
    cZoomAnimator* animator = new cZoomAnimator();
    camera->SetAnimator(animator);
    animator->Release();
    c3dNode* target = new c3dNode("target");
    target->SetPosition({0.0f, 0.0f, 50.0f});
    camera->SetTargetNode(target);
    camera->SetPosition({0.0f, 0.0f, 0.0f});
    camera->GetProjectionMatrix();
    camera->Animate(0, 0.0f, true);
    // Zoom 2: field of view 2 atan(1 / 2), so the rebuilt projection's y scale is the zoom itself.
    EXPECT_FLOAT_EQ(camera->GetFov(), 2.0f * std::atan(0.5f));
    EXPECT_NEAR(camera->GetProjectionMatrix().m[1][1], 2.0f, 1e-5f);
    EXPECT_EQ(camera->GetTarget(), (cVector3{0.0f, 0.0f, 50.0f}));
    target->Release();
}

TEST_F(CameraTest, ApplyLoadsClipPlanesViewportAndClear) {
    cFogSettings* fog = new cFogSettings();
    fog->SetFogColor({1.0f, 0.0f, 0.0f, 1.0f});
    camera->SetFogSettings(fog);
    fog->Release();
    camera->SetClipPlane({{0.0f, 1.0f, 0.0f}, 100.0f, 0});
    camera->SetClearFlags(7);
    camera->Apply();
    // Only the user plane is a hardware clip plane; the frustum's tag 7 marks culling only.
    EXPECT_EQ(renderer->GetClipPlaneCount(), 1);
    EXPECT_EQ(renderer->GetClipPlaneEnable(), 1u);
    EXPECT_EQ(renderer->GetCameraClipPlanes().GetCount(), 7);
    EXPECT_EQ(renderer->GetFogColor(), 0xFFFF0000u);
    EXPECT_EQ(renderer->GetViewport(), camera->GetViewport());
    EXPECT_EQ(renderer->ClearCount(), 1u);
    // A clear without flags sends nothing; a camera that does not apply does nothing.
    camera->SetClearFlags(0);
    camera->Clear();
    camera->SetApplyEnabled(false);
    camera->SetClearFlags(7);
    camera->Apply();
    EXPECT_EQ(renderer->ClearCount(), 1u);
}

TEST_F(CameraTest, RenderTiledDrawsEveryTileOrNothing) {
    int32_t tiles = 0;
    renderer->BeginFrame();
    const cMatrix4 projection = camera->GetProjectionMatrix();
    EXPECT_EQ(camera->RenderTiled("shot.bmp", 4096, 3072, &CountTile, &tiles), 16);
    EXPECT_EQ(tiles, 16);
    EXPECT_EQ(renderer->lastWidth, 4096u);
    EXPECT_EQ(renderer->lastHeight, 3072u);
    EXPECT_EQ(camera->GetProjectionMatrix(), projection);
    EXPECT_TRUE(renderer->IsInFrame());

    // No surface, an empty viewport or a request below one tile: nothing is drawn.
    tiles = 0;
    renderer->makeSurfaces = false;
    EXPECT_EQ(camera->RenderTiled("shot.bmp", 4096, 3072, &CountTile, &tiles), 0);
    renderer->makeSurfaces = true;
    EXPECT_EQ(camera->RenderTiled("shot.bmp", 512, 3072, &CountTile, &tiles), 0);
    camera->GetViewport()->SetSize({0, 768});
    EXPECT_EQ(camera->RenderTiled("shot.bmp", 4096, 3072, &CountTile, &tiles), 0);
    EXPECT_EQ(tiles, 0);
    EXPECT_EQ(renderer->surfaces, 2);
    EXPECT_TRUE(renderer->IsInFrame());
}

// Two by two tiles of 1024 x 768: the projection is stretched twice across and down, and shifted
// by (nx - 1) - 2i across and -((ny - 1) - 2j) down, column by column.
TEST_F(CameraTest, EachTileIsDrawnWithItsShiftedProjection) {
    sTileLog log;
    log.camera = camera;
    const float xScale = camera->GetProjectionMatrix().m[0][0];
    EXPECT_EQ(camera->RenderTiled("shot.bmp", 2048, 1536, &LogTile, &log), 4);
    ASSERT_EQ(log.tiles.size(), 4u);
    const float shifts[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    for (size_t t = 0; t < 4; ++t) {
        EXPECT_FLOAT_EQ(log.tiles[t][0], 2.0f * xScale) << t;
        EXPECT_EQ(log.tiles[t][1], shifts[t][0]) << t;
        EXPECT_EQ(log.tiles[t][2], shifts[t][1]) << t;
    }
    EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().m[0][0], xScale);
    EXPECT_EQ(camera->GetProjectionMatrix().m[2][0], 0.0f);
}

// Pitched up by 45 degrees along +z: up = ((f x Y) x f) normalised = (0, 1, -1) / sqrt 2 and
// right = f x up = (-1, 0, 0); moving the camera drops the cached axes.
TEST_F(CameraTest, UpAndRightFollowAPitchedView) {
    const float h = std::sqrt(0.5f);
    camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 10.0f});
    const cVector3 up = camera->GetUpVector();
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, h, 1e-5f);
    EXPECT_NEAR(up.z, -h, 1e-5f);
    const cVector3 right = camera->GetRightVector();
    EXPECT_NEAR(right.x, -1.0f, 1e-5f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);
    EXPECT_NEAR(right.z, 0.0f, 1e-5f);
    EXPECT_NEAR(camera->GetDirection().y, h, 1e-5f);
    camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, -10.0f, 10.0f});
    EXPECT_NEAR(camera->GetUpVector().z, h, 1e-5f);
}
