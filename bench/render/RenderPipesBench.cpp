// N small boxes of one mesh, one frame per iteration, on the null device (the engine's own cost)
// and on the OpenGL backend under SDL's offscreen driver (llvmpipe: the drawing's cost as well):
// - through the render pipes: the scene collected into a batch (culling, detail, items), the
//   items merged into one instance group of a "generic" instancing shader, its instance records
//   written, the pipes sorted and drawn (one instanced draw);
// - the baseline, a naive loop: every box drawn with its own draw call and per-object constants
//   through the same lit shader without instancing.
// Targets: the pipes at least 3x the naive loop at N = 2,000, and their whole frame (collection,
// sort, instance writing and the one draw) under 1 ms at that N. Run from the checkout's root (or
// set VARDECK_DATA to the data folder).
#include "bench/support/BoxField.h"
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/window/null/NullWindowSystem.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderBatchManager.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/PipeData.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderPass.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

void RunPipes(benchmark::State& state, bool gl) {
    cBoxField field(static_cast<int>(state.range(0)), "shaderfx/common/lit_textured_instanced.shfx", gl);
    if (!field.ok) {
        state.SkipWithError("no data/shaderfx (run from the checkout's root) or no device");
        return;
    }
    field.PipesFrame(); // the passes are built on the first frame
    GetRenderBatchManager()->ResetDrawStatistics();
    for (auto _ : state)
        field.PipesFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws/frame"] = static_cast<double>(GetRenderBatchManager()->GetDrawCount()) /
                                    static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void RunNaive(benchmark::State& state, bool gl) {
    cBoxField field(static_cast<int>(state.range(0)), "shaderfx/common/lit_textured.shfx", gl);
    if (!field.ok || !field.NaiveFrame()) {
        state.SkipWithError("the lit shader did not build (run from the checkout's root) or no device");
        return;
    }
    for (auto _ : state)
        field.NaiveFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderPipesInstancedNull(benchmark::State& state) {
    RunPipes(state, false);
}
BENCHMARK(BM_RenderPipesInstancedNull)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline.
void BM_RenderNaiveLoopNull(benchmark::State& state) {
    RunNaive(state, false);
}
BENCHMARK(BM_RenderNaiveLoopNull)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RenderPipesInstancedGl(benchmark::State& state) {
    RunPipes(state, true);
}
BENCHMARK(BM_RenderPipesInstancedGl)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline.
void BM_RenderNaiveLoopGl(benchmark::State& state) {
    RunNaive(state, true);
}
BENCHMARK(BM_RenderNaiveLoopGl)->Arg(100)->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The lit shader's own copies: the boxes drawn through lit_textured.shfx, whose opaque copies the
// batch merges into one draw of its instanced twin in the material's colours; against the same
// field with the subset's pipe data taken away, so that the pipes draw every copy on its own (the
// draw path of every lit model before the twin). Target: at N = 1,000 on the OpenGL backend the
// twin's frame takes at most half the baseline's processor time (the game's thread: the draws'
// submission), and no more wall time (the rasteriser's share is the same pixels).
void RunLitCopies(benchmark::State& state, bool twin) {
    cBoxField field(static_cast<int>(state.range(0)), "shaderfx/common/lit_textured.shfx", true);
    cMeshSubset* subset = field.ok && field.box && field.box->GetMesh() ? field.box->GetMesh()->GetSubset(0) : nullptr;
    if (!subset || !subset->GetPipeData()) {
        state.SkipWithError("the lit shader has no instanced twin (run from the checkout's root) or no device");
        return;
    }
    cRefPtr<cPipeData> data(subset->GetPipeData());
    if (!twin) subset->SetPipeData(nullptr);
    field.PipesFrame(); // the passes are built on the first frame
    GetRenderBatchManager()->ResetDrawStatistics();
    for (auto _ : state)
        field.PipesFrame();
    subset->SetPipeData(data.Get());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws/frame"] = static_cast<double>(GetRenderBatchManager()->GetDrawCount()) /
                                    static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_LitCopiesThroughTwinGl(benchmark::State& state) {
    RunLitCopies(state, true);
}
BENCHMARK(BM_LitCopiesThroughTwinGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baseline.
void BM_LitCopiesOneByOneGl(benchmark::State& state) {
    RunLitCopies(state, false);
}
BENCHMARK(BM_LitCopiesOneByOneGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The lit shader's copies textured with a mipmapped ground texture (256 x 256, nine levels) that
// every box shows small, so that each read is minified: with mip blending (/1, the higher texture
// details: the baseline) and without it (/0, the lowest texture detail: the nearest level only).
// Target: /0 takes at most 0.9x the baseline's wall time at N = 1,000 on the OpenGL backend.
void BM_LitCopiesMipBlendingGl(benchmark::State& state) {
    cBoxField field(1000, "shaderfx/common/lit_textured.shfx", true);
    cMaterial* material = field.ok && field.box && field.box->GetMesh() && field.box->GetMesh()->GetSubset(0)
                              ? field.box->GetMesh()->GetSubset(0)->GetMaterial()
                              : nullptr;
    cRefPtr<cTexture> texture;
    if (material) texture.Attach(field.renderer->GetTexture(cString("textures/ground_sand.dds")));
    if (!texture || texture->GetLevelCount() < 2) {
        state.SkipWithError("no mipmapped ground texture (run from the checkout's root) or no device");
        return;
    }
    material->SetTexture(0, texture.Get());
    // Low over the field's near edge: the boxes fill the view, each face a few dozen pixels wide.
    field.camera->LookAt({0.0f, 3.0f, -0.5f * field.extent - 2.0f}, {0.0f, 0.0f, 0.0f});
    field.renderer->SetMipBlending(state.range(0) != 0);
    field.PipesFrame(); // the passes are built on the first frame
    for (auto _ : state)
        field.PipesFrame();
}
BENCHMARK(BM_LitCopiesMipBlendingGl)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
