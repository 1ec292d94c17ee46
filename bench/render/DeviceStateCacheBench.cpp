// A draw's whole set of 40 render states, of which 36 repeat from the draw before and 4 change
// (90% repeating), a million states in all: through the renderer's state cache against sending
// every one to the OpenGL device (SDL's offscreen driver, Mesa llvmpipe where there is no GPU).
// Target: the cache 5x faster, under 5 ns a filtered state.
#include "core/SingletonRegistry.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

using namespace platform;

namespace {

constexpr int kStatesPerDraw = 40;
constexpr int kDraws = 1000000 / kStatesPerDraw;

// 40 states a material sets before its draw: the first four change from draw to draw, the rest
// keep their values. All but the alpha-test and fog states reach the device as GL state.
struct sDrawStates {
    std::pair<uint32_t, uint32_t> states[kStatesPerDraw];
    explicit sDrawStates(uint32_t draw) {
        const uint32_t odd = draw & 1;
        const std::pair<uint32_t, uint32_t> all[kStatesPerDraw] = {
            {D3DRS_ZENABLE, odd},
            {D3DRS_ALPHABLENDENABLE, 1 - odd},
            {D3DRS_CULLMODE, odd ? D3DCULL_CW : D3DCULL_CCW},
            {D3DRS_TEXTUREFACTOR, draw},
            {D3DRS_FILLMODE, D3DFILL_SOLID},
            {D3DRS_ZWRITEENABLE, 1},
            {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
            {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
            {D3DRS_ZFUNC, 4},
            {D3DRS_STENCILENABLE, 0},
            {D3DRS_STENCILFAIL, 1},
            {D3DRS_STENCILZFAIL, 1},
            {D3DRS_STENCILPASS, 1},
            {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
            {D3DRS_STENCILREF, 0},
            {D3DRS_STENCILMASK, 0xFFFFFFFFu},
            {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
            {D3DRS_CLIPPLANEENABLE, 0},
            {D3DRS_MULTISAMPLEANTIALIAS, 0},
            {D3DRS_COLORWRITEENABLE, 0xF},
            {D3DRS_BLENDOP, 1},
            {D3DRS_SCISSORTESTENABLE, 0},
            {D3DRS_SLOPESCALEDEPTHBIAS, 0},
            {D3DRS_TWOSIDEDSTENCILMODE, 0},
            {D3DRS_CCW_STENCILFAIL, 1},
            {D3DRS_CCW_STENCILZFAIL, 1},
            {D3DRS_CCW_STENCILPASS, 1},
            {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
            {D3DRS_COLORWRITEENABLE1, 0xF},
            {D3DRS_COLORWRITEENABLE2, 0xF},
            {D3DRS_COLORWRITEENABLE3, 0xF},
            {D3DRS_SRGBWRITEENABLE, 0},
            {D3DRS_DEPTHBIAS, 0},
            {D3DRS_SEPARATEALPHABLENDENABLE, 0},
            {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
            {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
            {D3DRS_BLENDOPALPHA, 1},
            {D3DRS_ALPHATESTENABLE, 0},
            {D3DRS_ALPHAREF, 128},
            {D3DRS_FOGENABLE, 0},
        };
        std::copy(std::begin(all), std::end(all), std::begin(states));
    }
};

// A GL renderer on an offscreen window for the length of one benchmark.
class cGlRenderer {
public:
    cGlRenderer() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("VARDECK_GRAPHICS", "gl", 1);
        std::unique_ptr<cSdlWindowSystem> sdl = cSdlWindowSystem::Create();
        if (!sdl) return;
        system = sdl.get();
        InstallWindowSystem(std::move(sdl));
        hwnd = system->CreateWindow("bench", WS_CAPTION, 0, 0, 0, 64, 64, nullptr, nullptr);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer();
        renderer->Init(hwnd, false, 64, 64, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        if (!renderer->HasDevice()) renderer = nullptr;
    }
    ~cGlRenderer() {
        DestroySingletons();
        if (system) system->DestroyWindow(hwnd);
        ShutdownWindowSystem();
    }
    cRenderer* renderer = nullptr;

private:
    cSdlWindowSystem* system = nullptr;
    HWND hwnd = nullptr;
};

void Draws(benchmark::State& state, bool cached) {
    cGlRenderer gl;
    if (!gl.renderer) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const sDrawStates draws[2] = {sDrawStates(0), sDrawStates(1)};
    cRenderer& renderer = *gl.renderer;
    cGraphicsDevice& device = *renderer.GetDevice();
    uint32_t draw = 0;
    for (auto _ : state) {
        for (int d = 0; d < kDraws; ++d, ++draw) {
            const sDrawStates& set = draws[draw & 1];
            if (cached)
                for (const auto& [s, v] : set.states)
                    renderer.SetRenderState(s, v);
            else
                for (const auto& [s, v] : set.states)
                    device.SetRenderState(s, v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kDraws * kStatesPerDraw);
}

void BM_StatesThroughTheCache(benchmark::State& state) {
    Draws(state, true);
}
void BM_StatesSentToTheGlDevice(benchmark::State& state) {
    Draws(state, false);
}

} // namespace

BENCHMARK(BM_StatesThroughTheCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatesSentToTheGlDevice)->Unit(benchmark::kMillisecond);
