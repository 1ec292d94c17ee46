// The start-up shader preload of the demo data: normal mode, where every pass comes from the
// compiled-shader cache "shaderfx/shaders.bin", against "devshaders", which generates, translates
// and compiles every pass (the translation cache emptied each time). Target: normal mode 10x
// faster. Run from the checkout's root (or set VARDECK_DATA to the data folder).
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/HlslTranslator.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Renderer.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFX.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The shaders of the demo's preload list.
const char* const kShaders[] = {"shaderfx/gui/gui.shfx", "shaderfx/common/solid.shfx",
                                "shaderfx/postprocess/copy.shfx"};

class cPreloadFixture {
public:
    cPreloadFixture() {
        const char* data = std::getenv("VARDECK_DATA");
        const std::string folder = std::filesystem::absolute(data ? data : "data").string() + "/";
        ok = std::filesystem::exists(folder + "shaderfx/shaders.bin");
        auto windows = std::make_unique<platform::cNullWindowSystem>();
        platform::HWND window = windows->CreateWindow("bench", 0, 0, 0, 0, 64, 48, nullptr, nullptr);
        windows->SetFocus(window);
        platform::InstallWindowSystem(std::move(windows));
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(std::make_unique<platform::cNullGraphicsAdapter>()); // owned by the
                                                                                      // registry
        renderer->Init(window, false, 64, 48, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        auto* files = new cFileSystemX86; // owned by the registry
        files->Mount(cString(folder.c_str()), cString("."), 0, true, -1);
    }
    ~cPreloadFixture() {
        cShaderCache::devShaders = false;
        DestroySingletons();
        platform::ShutdownWindowSystem();
    }

    // One preload; false when a shader failed.
    bool Preload() {
        bool built = true;
        cShaderCache::BeginSession();
        for (const char* name : kShaders) {
            auto* shader = new cShaderFX;
            built = shader->Load(cString(name)) && built;
            shader->Release();
        }
        cShaderCache::EndSession();
        return built;
    }

    bool ok = false;
    cRenderer* renderer = nullptr;
};

void Run(benchmark::State& state, bool develop) {
    cPreloadFixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("no data/shaderfx/shaders.bin: run from the checkout's root");
        return;
    }
    cShaderCache::devShaders = develop;
    for (auto _ : state) {
        if (develop) platform::ClearHlslCache();
        if (!fixture.Preload()) {
            state.SkipWithError("a shader failed to build");
            return;
        }
    }
}

void BM_ShaderPreloadFromCache(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_ShaderPreloadFromCache)->Unit(benchmark::kMillisecond);

// Baseline.
void BM_ShaderPreloadDevShaders(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_ShaderPreloadDevShaders)->Unit(benchmark::kMillisecond);

} // namespace
