// The window gets a presented frame at the next frame's first touch of the device, and before that
// touch changes the back buffer: a clear of the back buffer first hands the window the frame it
// still holds. Read from the window's own framebuffer (GL's framebuffer 0, row 0 at the bottom).
#include "support/GlRendererFixture.h"

#include <SDL.h>

#include <array>
#include <cstdint>

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kReadFramebuffer = 0x8CA8;        // GL_READ_FRAMEBUFFER
constexpr uint32_t kReadFramebufferBinding = 0x8CAA; // GL_READ_FRAMEBUFFER_BINDING
constexpr uint32_t kRgba = 0x1908;                   // GL_RGBA
constexpr uint32_t kUnsignedByte = 0x1401;           // GL_UNSIGNED_BYTE

class PresentGlTest : public GlRendererFixture {
protected:
    // The window's pixel at (x, y) counted from its top left, as red, green and blue.
    std::array<uint8_t, 3> WindowPixel(int32_t x, int32_t y) {
        using tGetIntegerv = void (*)(uint32_t, int32_t*);
        using tBindFramebuffer = void (*)(uint32_t, uint32_t);
        using tReadPixels = void (*)(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, void*);
        auto getIntegerv = reinterpret_cast<tGetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
        auto bindFramebuffer = reinterpret_cast<tBindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        auto readPixels = reinterpret_cast<tReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
        std::array<uint8_t, 4> rgba{};
        if (!getIntegerv || !bindFramebuffer || !readPixels) {
            ADD_FAILURE() << "no GL entry points";
            return {};
        }
        int32_t bound = 0;
        getIntegerv(kReadFramebufferBinding, &bound);
        bindFramebuffer(kReadFramebuffer, 0);
        readPixels(x, kHeight - 1 - y, 1, 1, kRgba, kUnsignedByte, rgba.data());
        bindFramebuffer(kReadFramebuffer, static_cast<uint32_t>(bound));
        return {rgba[0], rgba[1], rgba[2]};
    }

    void ClearBackBuffer(uint32_t colour) {
        renderer->SetRenderTarget(0, renderer->GetBackBufferSurface());
        renderer->Clear(D3DCLEAR_TARGET, colour, 1.0f, 0);
    }
};

} // namespace

TEST_F(PresentGlTest, TheWindowGetsTheFramePresentedBeforeTheNextFrameClearsTheBackBuffer) {
    Start(kWidth, kHeight);
    if (IsSkipped()) return;
    // A red frame with a blue top half, then the next frame's clear to green and a read: the
    // window holds the red frame, the right way up.
    renderer->BeginFrame();
    ClearBackBuffer(0xFFFF0000);
    const D3DRECT top{0, 0, kWidth, kHeight / 2};
    const uint32_t blue = 0xFF0000FF;
    renderer->Clear(1, &top, D3DCLEAR_TARGET, &blue, 1.0f, 0);
    renderer->EndFrame();
    renderer->BeginFrame();
    ClearBackBuffer(0xFF00FF00);
    // A read of the device after the clear: the window keeps the red frame, not the green one.
    EXPECT_EQ(ReadBack()[0], 0xFF00FF00u);
    EXPECT_EQ(WindowPixel(kWidth / 2, kHeight / 4), (std::array<uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(WindowPixel(kWidth / 2, 3 * kHeight / 4), (std::array<uint8_t, 3>{255, 0, 0}));
    // The green frame reaches the window at the next read of the device.
    renderer->EndFrame();
    ReadBack();
    EXPECT_EQ(WindowPixel(kWidth / 2, kHeight / 4), (std::array<uint8_t, 3>{0, 255, 0}));
}
