#include "render/debug/DebugDraw.h"

#include "core/DebugDraw.h"

#include "render/Texture.h"
#include "render/resources/D3DTexture2D.h"
#include "scene/Camera.h"
#include "support/DebugLogCapture.h"
#include "support/GlRendererFixture.h"
#include "support/ReferenceImage.h"
#include "support/ScriptedRenderer.h"
#include "tools/texture/TextureWriter.h"
#include "render/resources/TextureLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

TEST(DebugDrawShapes, SphereIsThreeCirclesOfThirtyDegreeSteps) {
    struct {
        uint32_t code;
        uint32_t colour;
    } const cases[] = {{1365, 0xFF0000FFu}, {0, 0xFFFF0000u}, {1364, 0xFFFF0000u}};
    for (const auto& c : cases) {
        cDebugDraw::sSphere sphere{{1.0f, 2.0f, 3.0f}, 2.0f, c.code, nullptr};
        cDebugDraw::sVertex v[cDebugDraw::kSphereVertices];
        cDebugDraw::BuildSphere(sphere, v);
        for (const auto& vertex : v) {
            EXPECT_EQ(vertex.colour, c.colour);
            const float dx = vertex.x - 1.0f, dy = vertex.y - 2.0f, dz = vertex.z - 3.0f;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 2.0f, 1e-4f);
        }
        // Circle 1 in the z plane from the top, circle 2 starts at 30 degrees, circle 3 in the y plane.
        EXPECT_NEAR(v[0].y, 4.0f, 1e-5f);
        EXPECT_NEAR(v[12].y, 4.0f, 1e-4f);
        EXPECT_NEAR(v[13].z, 3.0f + 2.0f * 0.5f, 1e-4f);
        EXPECT_NEAR(v[25].x, 3.0f, 1e-5f);
        EXPECT_NEAR(v[37].x, 3.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v[30].y, 2.0f);
    }
}

TEST(DebugDrawShapes, RectanglesMapScreenFractionsToClipSpace) {
    struct {
        float x, y, w, h;
        float left, top, right, bottom;
    } const cases[] = {{0, 0, 1, 1, -1, 1, 1, -1}, {0.5f, 0.5f, 0.25f, 0.5f, 0, 0, 0.5f, -1}};
    for (const auto& c : cases) {
        cDebugDraw::sRectangle rectangle;
        rectangle.x = c.x;
        rectangle.y = c.y;
        rectangle.width = c.w;
        rectangle.height = c.h;
        rectangle.colour = 0xFF123456u;
        cDebugDraw::sVertex v[6];
        cDebugDraw::BuildRectangle(rectangle, v);
        // (left, bottom), (left, top), (right, bottom), (right, top), (right, bottom), (left, top)
        const float expected[6][2] = {{c.left, c.bottom}, {c.left, c.top},     {c.right, c.bottom},
                                      {c.right, c.top},   {c.right, c.bottom}, {c.left, c.top}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
            EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
            EXPECT_FLOAT_EQ(v[i].z, 0.5f);
            EXPECT_EQ(v[i].colour, 0xFF123456u);
        }
    }
}

TEST(DebugDrawQueues, EndOfFrameDropsOtherPassSpheresAndEmptiesQueuesEvenWhenNotDrawing) {
    cScriptedRenderer s;
    cRefPtr<cCamera> main, shadow;
    main.Attach(new cCamera("main"));
    main->SetPassIndex(0);
    shadow.Attach(new cCamera("shadow"));
    shadow->SetPassIndex(2);
    cRenderer& r = *s.renderer;

    r.BeginFrame();
    r.AddDebugSphere({0, 0, 0}, 1.0f, main.Get(), 1365);
    r.AddDebugSphere({0, 0, 0}, 1.0f, shadow.Get(), 0);
    r.AddDebugLine({0, 0, 0}, {1, 1, 1}, 0xFFFFFFFF, 0xFFFFFFFF);
    r.AddDebugLine2D(0.1f, 0.1f, 0.2f, 0.2f, 0xFFFFFFFF, 0xFFFFFFFF);
    r.AddDebugSprite(nullptr, 0, 0, 1, 1, 0xFF00FF00, 0, 0, 1, 1);
    s.script->Clear();
    r.EndFrame();
    cDebugDraw* debug = GetDebugDraw();
    // One sphere, the screen lines, the rectangles; the 3D lines wait for their caller.
    EXPECT_EQ(debug->LastFrameDraws(), 3);
    EXPECT_EQ(s.Count("DrawPrimitiveUP"), 3u);
    EXPECT_EQ(debug->SphereCount() + debug->ScreenVertexCount() + debug->RectangleCount(), 0u);
    EXPECT_EQ(debug->LineVertexCount(), 2u);
    r.ClearDebugLines();
    EXPECT_EQ(debug->LineVertexCount(), 0u);

    // With the device lost nothing is drawn, yet the queues empty.
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.Unfocus();
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICELOST);
    r.BeginFrame();
    ASSERT_TRUE(r.IsDeviceLost());
    r.AddDebugLine2D(0.1f, 0.1f, 0.2f, 0.2f, 0xFFFFFFFF, 0xFFFFFFFF);
    r.AddDebugSphere({0, 0, 0}, 1.0f, main.Get(), 0);
    s.script->Clear();
    debug->DrawEndOfFrame();
    EXPECT_EQ(debug->LastFrameDraws(), 0);
    EXPECT_EQ(s.Count("DrawPrimitiveUP"), 0u);
    EXPECT_EQ(debug->SphereCount() + debug->ScreenVertexCount(), 0u);
}

TEST(DebugDrawQueues, TheCoreQueuesLinesAndBoxesReachTheRenderersQueuesOnce) {
    cScriptedRenderer s;
    cDebugDraw* debug = GetDebugDraw();
    debug->ClearLines();
    DebugDrawLineColor({1, 2, 3}, {4, 5, 6}, {1, 0, 0, 1});
    DebugDrawLine2D({0, 1, 0, 1}, 0.25f, 0.5f, 0.75f, 0.5f);
    DebugDrawBox({10, 20, 30}, {1, 2, 3}, {0, 0, 1, 0.5f});
    debug->AddQueuedDrawing();
    // The line, then the box's twelve edges; one screen line.
    ASSERT_EQ(debug->LineVertexCount(), 2u + 24u);
    EXPECT_EQ(debug->ScreenVertexCount(), 2u);
    // The queues of core are empty now: a second take adds nothing.
    debug->AddQueuedDrawing();
    EXPECT_EQ(debug->LineVertexCount(), 26u);

    // Every edge joins two corners of the box (centre +- half extents) that differ in one axis by
    // the full extent; each corner meets three edges.
    std::vector<cDebugDraw::sVertex> vertices = debug->LineVertices();
    EXPECT_EQ(vertices[0].x, 1.0f);
    EXPECT_EQ(vertices[1].z, 6.0f);
    EXPECT_EQ(vertices[0].colour, 0xFFFF0000u);
    std::map<std::tuple<float, float, float>, int> corners;
    const float extent[3] = {2, 4, 6};
    for (size_t i = 2; i < vertices.size(); i += 2) {
        const cDebugDraw::sVertex& a = vertices[i];
        const cDebugDraw::sVertex& b = vertices[i + 1];
        EXPECT_EQ(a.colour, 0x7F0000FFu);
        const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        int axes = 0;
        for (int k = 0; k < 3; ++k)
            if (d[k] != 0.0f) {
                ++axes;
                EXPECT_EQ(d[k], extent[k]) << "edge " << i / 2;
            }
        EXPECT_EQ(axes, 1) << "edge " << i / 2;
        for (const cDebugDraw::sVertex* v : {&a, &b}) {
            EXPECT_TRUE(v->x == 9.0f || v->x == 11.0f);
            EXPECT_TRUE(v->y == 18.0f || v->y == 22.0f);
            EXPECT_TRUE(v->z == 27.0f || v->z == 33.0f);
            ++corners[{v->x, v->y, v->z}];
        }
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& [corner, count] : corners)
        EXPECT_EQ(count, 3);
    debug->DrawLines(nullptr);
    EXPECT_EQ(debug->LineVertexCount(), 0u);
    debug->DrawEndOfFrame();
}

TEST(DebugDrawQueues, SpriteHoldsItsTextureUntilTheFrameEnds) {
    cScriptedRenderer s;
    cRefPtr<cTexture> texture;
    texture.Attach(s.renderer->CreateTexture(4, 4, 1, D3DFMT_A8R8G8B8, 0));
    ASSERT_NE(texture.Get(), nullptr);
    const int32_t before = texture->RefCount();
    s.renderer->BeginFrame();
    s.renderer->AddDebugSprite(texture.Get(), 0, 0, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1);
    EXPECT_EQ(texture->RefCount(), before + 1);
    s.renderer->EndFrame();
    EXPECT_EQ(texture->RefCount(), before);
}

namespace {
class DebugDrawGlTest : public GlRendererFixture {};
} // namespace

TEST_F(DebugDrawGlTest, SphereAndRectanglesMatchTheReferenceImage) {
    Start(128, 96);
    if (IsSkipped()) return;
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera("main"));
    camera->SetPassIndex(0);
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(100.0f);
    camera->SetAspect(128.0f / 96.0f);
    camera->LookAt({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    renderer->AddDebugSphere({0.0f, 0.0f, 0.0f}, 3.0f, camera.Get(), 1365);
    renderer->AddDebugSphere({4.0f, 2.0f, 0.0f}, 1.0f, camera.Get(), 7);
    renderer->AddDebugSprite(nullptr, 0.05f, 0.05f, 0.2f, 0.1f, 0xFF00FF00, 0, 0, 1, 1);
    renderer->AddDebugSprite(nullptr, 0.7f, 0.8f, 0.25f, 0.15f, 0xFFFFFF00, 0, 0, 1, 1);
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();
    // The rectangles fill their part of the screen whatever the reference holds.
    EXPECT_EQ(pixels[static_cast<size_t>(10) * 128 + 15] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixels[static_cast<size_t>(88) * 128 + 110] & 0xFFFFFF, 0xFFFF00u);
    reference_image::Expect("debug_sphere_rectangles", pixels, 128, 96);
}

// The texture view draws a 2 x 2 picture (red, blue over green, white) into the top left 320
// pixels at once: each quarter's middle samples its texel's centre. Outside the square the clear
// colour stays; the unlocked view's 512-pixel square covers the whole 400 x 360 target.
TEST_F(DebugDrawGlTest, TheTextureViewFillsItsSquareAtTheTopLeft) {
    Start(400, 360);
    if (IsSkipped()) return;
    texturewriter::sPicture picture{2, 2, {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u, 0xFFFFFFFFu}};
    platform::cGraphicsTexture* made = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), texturewriter::TgaBytes(picture), 0, 0, 1,
                                            D3DPOOL_MANAGED, &made),
              D3D_OK);
    cRefPtr<cTexture> texture;
    texture.Attach(new cTexture(made));
    made->Release();
    const auto at = [](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)] & 0xFFFFFFu;
    };

    cDebugLogCapture log;
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    renderer->ShowTexture(texture.Get());
    std::vector<uint32_t> pixels = ReadBack();
    EXPECT_EQ(at(pixels, 80, 80), 0xFF0000u);
    EXPECT_EQ(at(pixels, 240, 80), 0x0000FFu);
    EXPECT_EQ(at(pixels, 80, 240), 0x00FF00u);
    EXPECT_EQ(at(pixels, 240, 240), 0xFFFFFFu);
    EXPECT_EQ(at(pixels, 330, 80), 0x202020u);
    EXPECT_EQ(at(pixels, 80, 330), 0x202020u);
    EXPECT_TRUE(log.Has("Texture db {"));
    EXPECT_TRUE(log.Has("}"));
    renderer->EndFrame();

    cDebugLogCapture quiet;
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    renderer->ShowTextureUnlocked(texture.Get(), 0);
    pixels = ReadBack();
    // u = 399 / 512 and v = 10 / 512: past the right texel's centre, short of the top one's, so
    // the clamped edge gives the top right texel alone (wrapping would blend in the far side).
    EXPECT_EQ(at(pixels, 399, 10), 0x0000FFu);
    EXPECT_EQ(at(pixels, 10, 10), 0xFF0000u);
    EXPECT_NE(at(pixels, 350, 340), 0x202020u);
    EXPECT_FALSE(quiet.Has("Texture db {"));
    renderer->EndFrame();
}

TEST(DebugDrawShapes, TheTextureViewIsAStripOfTheSquareAtHalfDepth) {
    cDebugDraw::sTextureVertex square[4];
    cDebugDraw::BuildTextureView(320.0f, square);
    const float expected[4][6] = {{0, 0, 0.5f, 0.5f, 0, 0},
                                  {320, 0, 0.5f, 0.5f, 1, 0},
                                  {0, 320, 0.5f, 0.5f, 0, 1},
                                  {320, 320, 0.5f, 0.5f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(square[i].x, expected[i][0]);
        EXPECT_EQ(square[i].y, expected[i][1]);
        EXPECT_EQ(square[i].z, expected[i][2]);
        EXPECT_EQ(square[i].rhw, expected[i][3]);
        EXPECT_EQ(square[i].u, expected[i][4]);
        EXPECT_EQ(square[i].v, expected[i][5]);
    }
}
