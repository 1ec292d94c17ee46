// The renderer on the OpenGL backend under SDL's offscreen driver (Mesa llvmpipe, no display):
// what reaches the back buffer is read back and compared pixel by pixel.
#include "render/Renderer.h"

#include "core/SingletonRegistry.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "support/GlRendererFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace platform;

namespace {

class RendererGlTest : public GlRendererFixture {
protected:
    uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * renderer->GetBackBufferWidth() + x] & 0xFFFFFF;
    }
};

} // namespace

TEST_F(RendererGlTest, ClearsFillTheViewportAndItsPartOfARectangle) {
    Start(128, 96);
    if (IsSkipped()) return;
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF0000, 1.0f, 0);
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    viewport->SetPosition({16, 8});
    viewport->SetSize({32, 16});
    renderer->SetViewport(viewport.Get());
    renderer->Clear(D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    viewport->SetPosition({64, 32});
    viewport->SetSize({64, 64});
    renderer->SetViewport(viewport.Get());
    const cRenderer::sClearRect beyond{0, 0, 200, 200};
    const uint32_t grey = 0xFF808080;
    renderer->Clear(1, &beyond, D3DCLEAR_TARGET, &grey, 1.0f, 0);
    renderer->EndFrame();

    const std::vector<uint32_t> pixels = ReadBack();
    struct {
        int32_t x, y;
        uint32_t colour;
    } const cases[] = {
        {0, 0, 0xFF0000},    {15, 8, 0xFF0000},  {16, 8, 0x00FF00},  {47, 23, 0x00FF00},
        {48, 23, 0xFF0000},  {47, 24, 0xFF0000}, {63, 31, 0xFF0000}, {64, 32, 0x808080},
        {127, 95, 0x808080}, {0, 95, 0xFF0000},  {127, 0, 0xFF0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(pixels, c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST_F(RendererGlTest, ScissorsAndRectanglesClearOnlyTheirPixels) {
    Start(128, 96);
    if (IsSkipped()) return;
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport());
    viewport->SetScissorEnable(1);
    viewport->SetScissorRect(70, 40, 80, 50);
    renderer->SetViewport(viewport.Get());
    renderer->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    viewport->SetScissorEnable(0);
    renderer->SetViewport(viewport.Get());
    const cRenderer::sClearRect rect{100, 80, 104, 84};
    const uint32_t white = 0xFFFFFFFF;
    renderer->Clear(1, &rect, D3DCLEAR_TARGET, &white, 1.0f, 0);
    renderer->EndFrame();

    const std::vector<uint32_t> pixels = ReadBack();
    struct {
        int32_t x, y;
        uint32_t colour;
    } const cases[] = {{70, 40, 0x0000FF},  {79, 49, 0x0000FF},  {69, 40, 0}, {80, 49, 0},  {79, 50, 0},
                       {100, 80, 0xFFFFFF}, {103, 83, 0xFFFFFF}, {99, 80, 0}, {104, 83, 0}, {103, 84, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(At(pixels, c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// The box drawn through S times the inverse of the camera's view-projection lands at S's corners
// in normalised device space: x and y at ±0.4975, so its edges lie on known pixel columns and
// rows (Direct3D's rule: the pixel whose centre is nearest).
TEST_F(RendererGlTest, DebugFrustumLinesLandOnTheirPixels) {
    Start(128, 96);
    if (IsSkipped()) return;
    cCamera* camera = new cCamera("cam");
    cMatrix4 inverse;
    MatrixInverse(inverse, camera->GetViewProjMatrix());
    cMatrix4 scale = {};
    scale.m[0][0] = 0.5f;
    scale.m[1][1] = 0.5f;
    scale.m[2][2] = 1.0f;
    scale.m[3][3] = 1.0f;
    cMatrix4 placement;
    scale.Multiply(inverse, placement);
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    renderer->DrawDebugFrustum(placement, camera);
    renderer->EndFrame();
    camera->Release();

    const std::vector<uint32_t> pixels = ReadBack();
    const int32_t left = 32, right = 96, top = 24, bottom = 72; // round((±0.4975 + 1) / 2 × size)
    const uint32_t line = 0xF00FFF;
    struct {
        int32_t x, y;
        uint32_t colour;
    } const cases[] = {{left, 48, line}, {right, 48, line},  {64, top, line},    {64, bottom, line},
                       {64, 48, 0},      {left - 2, 48, 0},  {left + 2, 48, 0},  {64, top - 2, 0},
                       {64, top + 2, 0}, {right + 2, 48, 0}, {64, bottom + 2, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(At(pixels, c.x, c.y), c.colour) << c.x << ", " << c.y;
}

namespace {

// Clears each tile to its own colour: tile k (in drawing order) gets 0xFF000000 | (k + 1) × 0x0F0F0F.
int32_t ClearTile(void* userData) {
    int32_t& tile = *static_cast<int32_t*>(userData);
    ++tile;
    cRenderer::Instance()->Clear(D3DCLEAR_TARGET, 0xFF000000u | static_cast<uint32_t>(tile) * 0x0F0F0Fu, 1.0f, 0);
    return tile;
}

} // namespace

TEST_F(RendererGlTest, RenderTiledWritesTheWholePictureFromItsTiles) {
    Start(1024, 768);
    if (IsSkipped()) return;
    cCamera* camera = new cCamera("cam");
    char name[] = "/tmp/vardeck-tiledXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    int32_t tiles = 0;
    EXPECT_EQ(camera->RenderTiled(name, 4096, 3072, &ClearTile, &tiles), 16);
    camera->Release();

    std::ifstream in(name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(name);
    ASSERT_GE(file.size(), 54u);
    const auto word = [&](size_t at) {
        return static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(word(18), 4096u);
    EXPECT_EQ(word(22), 3072u);
    ASSERT_EQ(file.size(), 54u + 4096u * 3072u * 4u);
    // Tiles are drawn column by column: tile (i, j) is number i × 4 + j + 1. Rows are stored bottom up.
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1023, 767}, {512, 384}}) {
                const int32_t x = i * 1024 + dx, y = j * 768 + dy;
                const uint32_t pixel = word(54 + (static_cast<size_t>(3071 - y) * 4096 + x) * 4) & 0xFFFFFF;
                EXPECT_EQ(pixel, static_cast<uint32_t>(i * 4 + j + 1) * 0x0F0F0Fu) << x << ", " << y;
            }
}
