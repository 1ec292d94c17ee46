// The post-processing chain on OpenGL under SDL's offscreen driver at 1280 x 720 (llvmpipe), one
// frame per iteration over an empty scene: the scene stage (the pre-pass draws only in frames that
// read it, and nothing here does), the particle pass and composite, the 4x4 downscale, luminance
// and adaptation, bright pass, bloom, tone mapping, displacement and the final pass. Baseline: one
// full-screen copy pass ("dummy_passtrough.mshd") into the back buffer, in the same run. Targets:
// the chain under the 33 ms frame budget and under 12 copy passes, with no heap allocation per
// frame (the "allocs" counter), also while the fake motion blur draws a moving focus node alone
// twice a frame. At the lowest settings (half the render scale, no motion blur) the chain's target
// is at most 4 copy passes.
// Run from the checkout's root (or set VARDECK_DATA to the data folder).
#include "bench/support/BoxField.h"
#include "bench/support/HeapAllocations.h"
#include "core/AppClock.h"
#include "render/PostProcessPipeline.h"
#include "render/RenderTargetSet.h"
#include "render/ShaderDefinition.h"
#include "render/post/BloomEffect.h"
#include "render/post/DisplacementEffect.h"
#include "render/post/HDRLuminanceEffect.h"
#include "render/post/PostEffectPass.h"
#include "render/resources/D3DTexture2D.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kShader = "shaderfx/common/lit_textured_instanced.shfx";

// The empty field with the effect shaders found by name, as the start-up's search groups do.
struct cPostField : cBoxField {
    explicit cPostField(int boxes = 0) : cBoxField(boxes, kShader, true, kWidth, kHeight) {
        if (!ok) return;
        if (cFileSystem* files = GetFileSystem()) {
            files->AddSearchGroupExtension("shaderfx", "shfx");
            for (const char* folder : {"shaderfx\\", "shaderfx\\common\\", "shaderfx\\postprocess\\"})
                files->AddSearchGroupFolder("shaderfx", folder);
            files->AddSearchGroupExtension("textures", "tga");
            files->AddSearchGroupExtension("textures", "dds");
            files->AddSearchGroupFolder("textures", "textures\\");
        }
    }
    // False, with the reason given to the benchmark, when the field could not be made.
    bool Ready(benchmark::State& state) const {
        if (!ok) state.SkipWithError("no data/shaderfx (run from the checkout's root) or no OpenGL");
        return ok;
    }
    // One frame of draw to warm up, then one a benchmark iteration.
    template <class tDraw> void TimeFrames(benchmark::State& state, tDraw draw) {
        const auto frame = [&] {
            renderer->BeginFrame();
            draw();
            renderer->SetRenderTargetSet(nullptr);
            renderer->EndFrame();
        };
        frame();
        for (auto _ : state)
            frame();
    }
};

void BM_PostFullScreenCopy(benchmark::State& state) {
    cPostField field;
    if (!field.Ready(state)) return;
    cRefPtr<cD3DTexture2D> source;
    source.Attach(field.renderer->CreateTexture(kWidth, kHeight, 1, D3DFMT_A8R8G8B8, 0x10));
    cRefPtr<cRenderTargetSet> back;
    back.Attach(new cRenderTargetSet());
    back->SetRenderTarget(0, field.renderer->GetBackBufferSurface());
    cRefPtr<cPostEffectPass> copy;
    copy.Attach(cPostEffectPass::Create("dummy_passtrough.mshd", 3, field.renderer->GetBackBufferSurface()));
    if (!source || !copy->GetMaterial()) {
        state.SkipWithError("the copy pass has no material");
        return;
    }
    copy->SetTargetSet(back.Get());
    copy->SetTexture(0, source.Get());
    field.TimeFrames(state, [&] { copy->Render(); });
}
BENCHMARK(BM_PostFullScreenCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chain's own full-screen passes one at a time, to name the chain's biggest costs against the
// copy baseline: each draws its shader at its size and format in the chain (W x H = 1280 x 720)
// from a W x H half-float source bound to every sampler. Their constants stay zero, so kernels
// collapse onto one texel (the same taps, kinder to the texture cache); the effects with kernels of
// their own (luminance, bloom, displacement) run from the set-up pipeline below.
struct sPassCase {
    const char* shader;
    int32_t divisor; // of the width and height
    uint32_t format; // 0: the back buffer
};
constexpr sPassCase kPassCases[] = {
    {"dummy_passtrough.mshd", 1, D3DFMT_A16B16G16R16F}, // the scene copied into the blended target
    {"blendparticles.mshd", 1, D3DFMT_A16B16G16R16F},   // the particle composite, blended
    {"downscale_depth.mshd", 2, D3DFMT_G32R32F},
    {"downscale4x4.mshd", 4, D3DFMT_A16B16G16R16F},
    {"brightpassfilter.mshd", 4, D3DFMT_A8R8G8B8},
    {"HDRFinalPass.mshd", 1, D3DFMT_A8R8G8B8}, // tone mapping
    {"Passtrough.mshd", 1, 0},                 // the final pass
};

void BM_PostChainPass(benchmark::State& state) {
    const sPassCase& c = kPassCases[state.range(0)];
    state.SetLabel(c.shader);
    cPostField field;
    if (!field.Ready(state)) return;
    cRefPtr<cD3DTexture2D> source;
    source.Attach(field.renderer->CreateTexture(kWidth, kHeight, 1, D3DFMT_A16B16G16R16F, 0x10));
    cRefPtr<cD3DTexture2D> target;
    cRefPtr<cSurface> surface;
    if (c.format) {
        target.Attach(field.renderer->CreateTexture(kWidth / c.divisor, kHeight / c.divisor, 1, c.format, 0x10));
        if (target) surface.Attach(target->GetSurfaceLevel(0));
    } else {
        surface = cRefPtr<cSurface>(field.renderer->GetBackBufferSurface());
    }
    cRefPtr<cRenderTargetSet> targets;
    targets.Attach(new cRenderTargetSet());
    targets->SetRenderTarget(0, surface.Get());
    cRefPtr<cPostEffectPass> pass;
    pass.Attach(cPostEffectPass::Create(c.shader, 3, surface.Get()));
    if (!source || !surface || !pass->GetMaterial()) {
        state.SkipWithError("the pass or its targets could not be made");
        return;
    }
    pass->SetTargetSet(targets.Get());
    for (int32_t slot = 0; slot < 5; ++slot)
        pass->SetTexture(slot, source.Get());
    field.TimeFrames(state, [&] { pass->Render(); });
}
BENCHMARK(BM_PostChainPass)
    ->DenseRange(0, static_cast<int>(std::size(kPassCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The chain's effects with kernels of their own, each alone on a set-up pipeline: 0 luminance and
// adaptation, 1 bloom, 2 displacement.
void BM_PostChainEffect(benchmark::State& state) {
    static constexpr const char* kNames[] = {"luminance", "bloom", "displacement"};
    state.SetLabel(kNames[state.range(0)]);
    cPostField field;
    if (!field.Ready(state)) return;
    auto* pipeline = new cPostProcessPipeline(); // the registry's
    pipeline->Setup(0, false, 0);
    if (!pipeline->IsComplete() || (state.range(0) == 2 && !pipeline->GetDisplacementEffect())) {
        state.SkipWithError("the pipeline is not complete");
        return;
    }
    field.TimeFrames(state, [&] {
        switch (state.range(0)) {
        case 0:
            pipeline->GetLuminanceEffect()->Frame(0.98f);
            break;
        case 1:
            pipeline->GetBloomEffect()->Render();
            break;
        default:
            pipeline->GetDisplacementEffect()->Frame(field.camera.Get());
            break;
        }
    });
}
BENCHMARK(BM_PostChainEffect)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chain's frames; with motionBlur, a focus node (a box of the field) moves fast enough for the
// fake motion blur, which draws it alone twice a frame.
void RunChain(benchmark::State& state, bool motionBlur, float renderScale = 1.0f, int boxes = 0) {
    cPostField field(boxes);
    if (!field.Ready(state)) return;
    auto* pipeline = new cPostProcessPipeline(); // the registry's
    pipeline->SetRenderScale(renderScale);
    pipeline->Setup(0, motionBlur, 0);
    if (!pipeline->IsComplete()) {
        state.SkipWithError("the pipeline is not complete");
        return;
    }
    auto* clock = new cAppClock(); // the registry's
    clock->SetFixedStep(100);
    c3dNode* focus = nullptr;
    float x = 5.5f;
    if (motionBlur) {
        focus = field.box->Clone(0, nullptr);
        focus->SetScene(field.scene.Get()); // the scene holds it
        pipeline->SetFocusNode(focus);
    }
    const auto frame = [&] {
        clock->Tick();
        if (focus) {
            x = -x; // 110 units a second, above MinSpeed, and in view
            focus->SetWorldPosition({x, 0.0f, 0.0f});
        }
        field.renderer->BeginFrame();
        field.renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        pipeline->QueueFrame(field.scene.Get(), field.camera.Get());
        GetRenderBatchManager()->RenderAll();
        field.renderer->EndFrame();
    };
    // The first frames build the passes and grow the pools; the rest of the warm-up lets the
    // displacement settle (nothing distorts this scene), so every timed frame is the chain a
    // player sees while nothing surfaces: measured from the first frame, about half the frames of
    // a short run would draw the displacement's fading passes.
    cDisplacementEffect* displacement = pipeline->GetDisplacementEffect();
    for (int i = 0; i < 3 || (displacement && !displacement->IsSettled() && i < 4 * cDisplacementEffect::kSettleFrames);
         ++i)
        frame();
    const int64_t before = HeapAllocations();
    for (auto _ : state)
        frame();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(HeapAllocations() - before) / static_cast<double>(state.iterations()));
    state.counters["displacement"] = displacement ? 1.0 : 0.0;
    state.counters["settled"] = displacement && displacement->IsSettled() ? 1.0 : 0.0;
    state.counters["blur"] = pipeline->IsFakeMotionBlurActive() ? 1.0 : 0.0;
    pipeline->SetFocusNode(nullptr);
}

void BM_PostChain(benchmark::State& state) {
    RunChain(state, false);
}
BENCHMARK(BM_PostChain)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lowest settings a software renderer starts at: the 3-D view at half the window's width and
// height, no motion blur.
void BM_PostChainLowest(benchmark::State& state) {
    RunChain(state, false, 0.5f);
}
BENCHMARK(BM_PostChainLowest)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scene's frame at the highest render scale (100) and the lowest (50): 900 lit boxes under the
// camera through the whole chain, so that the scene's own pixels count as well as the chain's.
void BM_PostChainSceneFrame(benchmark::State& state) {
    RunChain(state, false, static_cast<float>(state.range(0)) / 100.0f, 900);
}
BENCHMARK(BM_PostChainSceneFrame)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostChainFakeMotionBlur(benchmark::State& state) {
    RunChain(state, true);
}
BENCHMARK(BM_PostChainFakeMotionBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
