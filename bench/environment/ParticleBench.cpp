// Sprite particles: one frame (the fixed step's ageing and the vertex build for a camera) of one
// system of 100,000 particles against a plain structure-of-arrays loop that computes the same
// positions (birth + velocity x the speed curve's integral, plus the vertical rise) and writes the
// same 56-byte quads; and ten systems of 10,000 updated and built on the worker pool, as a game
// frame does.
#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleSystem.h"
#include "gui/text/ParticleDefReader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// layers of perLayer sprites each, living far longer than the run, not emitting on their own.
std::string Definition(int layers, int perLayer) {
    std::string text = "ParticleSystem bench\n{\nParam FrameRate 0 Const 30\n";
    for (int l = 0; l < layers; ++l)
        text += "Layer l" + std::to_string(l) + "\n{\nParam MaxParticles 0 Const " + std::to_string(perLayer) + "\n}\n";
    text += "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 100000\nParam MaxAngle 0 Const 30\n"
            "Param InnerEmitSpeed 0 Const 2\nParam OuterEmitSpeed 0 Const 3\n";
    for (int l = 0; l < layers; ++l)
        text += "Particle p" + std::to_string(l) + " SpriteParticle\n{\nParam Layer l" + std::to_string(l) +
                "\nParam Lifetime 0 Const 100000\nParam Speed 0 Linear 2 0 1 100 0.2\nParam VerticalSpeed 0 Const 0.6\n"
                "Param Size 0 Const 2\nParam Alpha 0 Const 0.5\nParam Color_R 0 Const 0.5\nParam Color_G 0 Const 0.5\n"
                "Param Color_B 0 Const 0.5\n}\n";
    return text + "}\n}\n";
}

struct sBenchSystem {
    cRefPtr<cParticleSystemDef> def;
    cRefPtr<QkParticleSystem> system;
    sBenchSystem(int layers, int perLayer) {
        def.Attach(new cParticleSystemDef("bench"));
        const std::string text = Definition(layers, perLayer);
        cParticleDefReader reader;
        reader.SetText(text.data(), text.size());
        def->Load(reader);
        system.Attach(new QkParticleSystem(def.Get()));
        system->Update(0.0f, false);
        const sEmitterState& state = system->Emitters().Live(0);
        for (int l = 0; l < layers; ++l)
            system->Layer(l)->Emit(def->Emitter(0)->Type(l), state, static_cast<float>(perLayer));
    }
};

sParticleCameraView BenchView() {
    sParticleCameraView view;
    view.invWorld.SetTranslation({0.0f, 0.0f, 100.0f});
    view.view = view.invWorld;
    view.viewProjection = view.invWorld;
    return view;
}

void BM_ParticleSystemFrame(benchmark::State& state) {
    sBenchSystem bench(2, 50000);
    const sParticleCameraView view = BenchView();
    for (auto _ : state) {
        bench.system->Update(kFrame, false);
        bench.system->WriteVertices(view);
        benchmark::DoNotOptimize(bench.system->SpriteVertices().data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ParticleSystemFrame)->Unit(benchmark::kMillisecond);

// The same ageing, positions and quads over plain arrays.
void BM_ParticleArraysFrame(benchmark::State& state) {
    constexpr size_t kCount = 100000;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    std::vector<float> bx(kCount), by(kCount), bz(kCount), vx(kCount), vy(kCount), vz(kCount);
    std::vector<float> age(kCount, 0.0f), life(kCount, 100000.0f);
    for (size_t i = 0; i < kCount; ++i) {
        vx[i] = spread(random);
        vy[i] = 2.0f + spread(random);
        vz[i] = spread(random);
    }
    std::vector<uint8_t> vertices(kCount * 224);
    // The fields every quad shares (frames, blend, flags), patched per particle.
    uint8_t shared[56] = {};
    const float ones[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    std::memcpy(shared + 20, ones, 16);
    for (auto _ : state) {
        uint8_t* out = vertices.data();
        for (size_t i = 0; i < kCount; ++i) {
            age[i] += kFrame;
            float p = age[i] * 100.0f / life[i];
            p = p < 100.0f ? p : 100.0f;
            const float scale = life[i] / 100.0f;
            const float speed = p * (1.0f + p * (-0.008f / 2.0f)) * scale; // Linear (0, 1)-(100, 0.2)
            const float rise = 0.6f * p * scale;
            const float pos[3] = {bx[i] + vx[i] * speed, by[i] + vy[i] * speed + rise, bz[i] + vz[i] * speed};
            const float rotation = 0.1f * p * scale;
            const uint32_t colour = 0x7F3F3F3Fu;
            const float size = 2.0f;
            const float corners[4] = {rotation - 2.3561945f, rotation - 0.7853982f, rotation + 2.3561945f,
                                      rotation + 0.7853982f};
            for (int c = 0; c < 4; ++c) {
                std::memcpy(out, shared, 56);
                std::memcpy(out, pos, 12);
                std::memcpy(out + 12, &corners[c], 4);
                std::memcpy(out + 16, &colour, 4);
                std::memcpy(out + 44, &size, 4);
                std::memcpy(out + 48, &rotation, 4);
                out += 56;
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCount));
}
BENCHMARK(BM_ParticleArraysFrame)->Unit(benchmark::kMillisecond);

class cSystemUpdateJob : public cJob {
public:
    void Run(uintptr_t argument) override { reinterpret_cast<QkParticleSystem*>(argument)->Update(kFrame, false); }
};

// Ten systems of 10,000: each system's step as one job, then the manager's vertex jobs.
void BM_TenParticleSystemsOnWorkers(benchmark::State& state) {
    auto* manager = new cParticleManager();
    std::vector<std::unique_ptr<sBenchSystem>> systems;
    for (int i = 0; i < 10; ++i)
        systems.push_back(std::make_unique<sBenchSystem>(1, 10000));
    const sParticleCameraView view = BenchView();
    cSystemUpdateJob job;
    for (auto _ : state) {
        cJobBatch* batch = GetJobBatch();
        for (auto& s : systems)
            batch->Push(&job, reinterpret_cast<uintptr_t>(s->system.Get()));
        batch->Run(true);
        manager->Update(view, false);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    systems.clear();
    delete manager;
}
BENCHMARK(BM_TenParticleSystemsOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
