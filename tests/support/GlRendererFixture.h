#pragma once
// A renderer on the OpenGL backend under SDL's offscreen driver (Mesa llvmpipe, no display), for
// tests that draw and read the back buffer back. Start skips the test where there is no
// offscreen driver or no OpenGL.
#include "core/SingletonRegistry.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Renderer.h"
#include "render/Surface.h"
#include "support/LeakCheckPause.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

class GlRendererFixture : public ::testing::Test {
protected:
    void Start(int32_t width, int32_t height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("VARDECK_GRAPHICS", "gl", 1);
        std::unique_ptr<platform::cSdlWindowSystem> sdl = platform::cSdlWindowSystem::Create();
        if (!sdl) GTEST_SKIP() << "no offscreen video driver";
        system = sdl.get();
        platform::InstallWindowSystem(std::move(sdl));
        hwnd = system->CreateWindow("t", platform::WS_CAPTION, 0, 0, 0, width, height, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        system->SetFocus(hwnd);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(); // owned by the registry
        renderer->Init(hwnd, false, width, height, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        if (!renderer->HasDevice()) GTEST_SKIP() << "no OpenGL under the offscreen driver";
        ASSERT_STREQ(renderer->GetAdapter()->Name(), "gl");
        // Past the frames the first reset skips.
        for (int i = 0; i < 2; ++i) {
            renderer->BeginFrame();
            renderer->EndFrame();
        }
    }
    void TearDown() override {
        DestroySingletons(); // the context goes before its window
        if (system && hwnd) system->DestroyWindow(hwnd);
        platform::ShutdownWindowSystem();
        unsetenv("VARDECK_GRAPHICS");
    }

    // The back buffer as ARGB words, row 0 at the top.
    std::vector<uint32_t> ReadBack() {
        const uint32_t width = static_cast<uint32_t>(renderer->GetBackBufferWidth());
        const uint32_t height = static_cast<uint32_t>(renderer->GetBackBufferHeight());
        cRefPtr<cSurface> copy;
        copy.Attach(renderer->CreateOffscreenSurface(width, height, D3DFMT_X8R8G8B8, 2));
        EXPECT_EQ(renderer->GetRenderTargetData(renderer->GetBackBufferSurface(), copy.Get()), D3D_OK);
        const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
        return {bits, bits + width * height};
    }

    cLeakCheckPause pause; // the GL driver keeps allocations of its own
    platform::cSdlWindowSystem* system = nullptr;
    platform::HWND hwnd = nullptr;
    cRenderer* renderer = nullptr;
};
