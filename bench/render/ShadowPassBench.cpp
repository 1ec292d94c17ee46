// The sun's shadow pass over 2,000 boxes on a plate (the pipes benchmark's field, drawn through the
// instanced lit shader, which casts and receives shadows), one frame per iteration:
// - on OpenGL under SDL's offscreen driver at 1280 x 720 (llvmpipe): the shadow pass's four splits
//   and the scene pass, against the baseline of the plain scene pass alone (shadows switched off).
//   Target: the shadow pass adds at most 1.5x the plain scene pass;
// - on the null device: the pass's four split traversals collected on the worker pool, against
//   the baseline of the same traversals in the program's single-thread mode. Target: the pool at
//   least 2.5x faster on 8 cores.
// Run from the checkout's root (or set VARDECK_DATA to the data folder).
#include "bench/support/BoxField.h"
#include "core/thread/JobBatch.h"
#include "render/shadow/ShadowBufferPass.h"
#include "render/shadow/ShadowDepthTarget.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kShader = "shaderfx/common/lit_textured_instanced.shfx";

// The field with a plate, the sun in the scene and its shadow pass over a 2048 x 2048 target.
struct cShadowField : cBoxField {
    cShadowField(int n, bool gl, bool shadows) : cBoxField(n, kShader, gl, 1280, 720) {
        if (!ok) return;
        AddPlate(kShader);
        sun->SetDirection({-0.4f, 0.8f, 0.45f});
        sun->AddRef(); // the scene's tree takes a reference of its own
        sun->SetScene(scene.Get());
        target = new cShadowDepthTarget(2048, 2048); // the registry's
        target->CreateTextures(shadows);
        pass.Attach(cShadowBufferPass::Create(sun.Get()));
        sun->SetShadowPass(pass.Get());
        ok = !shadows || target->IsActive();
    }
    ~cShadowField() { pass.Reset(); }

    void Frame() {
        renderer->BeginFrame();
        pass->Render(camera.Get());
        GetRenderBatchManager()->AddBatch(scene.Get(), camera.Get(), nullptr, cString("X"));
        GetRenderBatchManager()->RenderAll();
        pass->EndFrame();
        renderer->EndFrame();
    }
    // The four splits collected, not drawn.
    void Traversals() {
        pass->Render(camera.Get());
        GetRenderBatchManager()->DeleteAll();
    }

    cShadowDepthTarget* target = nullptr;
    cRefPtr<cShadowBufferPass> pass;
};

void RunFrames(benchmark::State& state, bool shadows) {
    cShadowField field(static_cast<int>(state.range(0)), true, shadows);
    if (!field.ok) {
        state.SkipWithError("no data/shaderfx (run from the checkout's root), no OpenGL or no shadow target");
        return;
    }
    field.Frame(); // the passes are built on the first frame
    for (auto _ : state)
        field.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void RunTraversals(benchmark::State& state, bool pooled) {
    cShadowField field(static_cast<int>(state.range(0)), false, true);
    if (!field.ok) {
        state.SkipWithError("no data/shaderfx (run from the checkout's root) or no shadow target");
        return;
    }
    cShadowBufferPass::multiThreaded = pooled;
    field.Traversals();
    for (auto _ : state)
        field.Traversals();
    cShadowBufferPass::multiThreaded = true;
    state.counters["workers"] = static_cast<double>(GetJobBatch()->WorkerCount());
}

// Baseline.
void BM_ScenePassGl(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_ScenePassGl)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ShadowAndScenePassGl(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_ShadowAndScenePassGl)->Arg(2000)->Unit(benchmark::kMillisecond);

// Baseline.
void BM_ShadowTraversalsSingleThread(benchmark::State& state) {
    RunTraversals(state, false);
}
BENCHMARK(BM_ShadowTraversalsSingleThread)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ShadowTraversalsPool(benchmark::State& state) {
    RunTraversals(state, true);
}
BENCHMARK(BM_ShadowTraversalsPool)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace
