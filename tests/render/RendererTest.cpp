#include "render/Renderer.h"
#include "core/SingletonRegistry.h"
#include "platform/window/null/NullWindowSystem.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "support/LeakCheckPause.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

constexpr uint32_t GL_RGBA = 0x1908;
constexpr uint32_t GL_UNSIGNED_BYTE = 0x1401;

class RendererTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroySingletons();
        ShutdownWindowSystem();
    }
};

} // namespace

TEST_F(RendererTest, ClearsAndPresentsARealContextUnderTheOffscreenDriver) {
    cLeakCheckPause pause;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<cSdlWindowSystem> sdl = cSdlWindowSystem::Create();
    if (!sdl) GTEST_SKIP() << "no offscreen video driver";
    cSdlWindowSystem* system = sdl.get();
    InstallWindowSystem(std::move(sdl));
    HWND hwnd = system->CreateWindow("t", WS_CAPTION, 0, 0, 0, 64, 48, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);

    auto* renderer = new cRenderer(); // owned by the registry
    renderer->Init(hwnd, false, 64, 48, 21, 1, 4, 75, 1, 0);
    if (!renderer->HasDevice()) GTEST_SKIP() << "no OpenGL under the offscreen driver";
    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_TRUE(renderer->IsInFrame());
    renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER, 0xFF3366CC, 1.0f, 0);

    using ReadPixels = void (*)(int, int, int, int, uint32_t, uint32_t, void*);
    auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    ASSERT_NE(readPixels, nullptr);
    uint8_t pixel[4] = {};
    readPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0x33);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0xCC);

    renderer->EndFrame();
    EXPECT_FALSE(renderer->IsInFrame());
    EXPECT_EQ(renderer->FramesPresented(), 1u);
    DestroySingletons(); // the context goes before its window
    system->DestroyWindow(hwnd);
    ShutdownWindowSystem();
}

TEST_F(RendererTest, WithoutAContextFramesStillBeginAndEnd) {
    auto made = std::make_unique<cNullWindowSystem>();
    HWND hwnd = made->CreateWindow("t", 0, 0, 0, 0, 64, 48, nullptr, nullptr);
    InstallWindowSystem(std::move(made));
    cRenderer renderer;
    renderer.Init(hwnd, false, 64, 48, 21, 1, 0, 75, 0, 0);
    EXPECT_FALSE(renderer.HasDevice());
    EXPECT_TRUE(renderer.BeginFrame());
    EXPECT_TRUE(renderer.BeginFrame()); // a frame already begun stays begun
    renderer.Clear(cRenderer::D3DCLEAR_TARGET, 0, 1.0f, 0);
    renderer.EndFrame();
    renderer.EndFrame(); // no frame in progress: nothing
    EXPECT_EQ(renderer.FramesPresented(), 1u);
}
