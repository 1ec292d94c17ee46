// The firing-window queries of a weapon platform run in every gun's step. On a platform of six
// windows, 10^6 queries of CanFireAt, NearestFiringAngle and GetTraverse each are measured beside
// the baseline: a plain loop over the same six windows testing only each window's horizontal range.
// Target: at most twice the baseline, and no heap allocation in the timed loop.
#include "../support/HeapAllocations.h"
#include "units/classes/PlatformDef.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kQueries = 1000000;

MFiringWindow Window(uint8_t flags, float minH, float maxH) {
    MFiringWindow w;
    w.flags = flags;
    w.minHorz = minH;
    w.maxHorz = maxH;
    w.minVert = -0.1f;
    w.maxVert = 0.6f;
    return w;
}

// Six windows: closed, firing, open without fire, firing, closed, firing.
const MPlatformDef& SixWindows() {
    static MPlatformDef* platform = [] {
        auto* made = new MPlatformDef();
        made->AddWindow(Window(3, -2.5f, -1.0f));
        made->AddWindow(Window(1, -1.0f, -0.2f));
        made->AddWindow(Window(3, -0.2f, 1.2f));
        made->AddWindow(Window(3, 2.0f, 3.1414185f));
        return made;
    }();
    return *platform;
}

// Query angles spread over the circle, fixed so every run asks the same.
std::vector<float> Angles() {
    std::vector<float> angles(kQueries);
    uint32_t seed = 12345;
    for (float& a : angles) {
        seed = seed * 1664525u + 1013904223u;
        a = (static_cast<float>(seed >> 8) / 16777216.0f) * 6.2831853f - 3.1415927f;
    }
    return angles;
}

template <class Query> void Run(benchmark::State& state, Query query) {
    const std::vector<float> angles = Angles();
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = HeapAllocations();
        float sum = 0.0f;
        for (int32_t i = 0; i < kQueries; ++i)
            sum += query(angles[static_cast<size_t>(i)], angles[static_cast<size_t>(kQueries - 1 - i)]);
        benchmark::DoNotOptimize(sum);
        allocated += HeapAllocations() - before;
    }
    state.counters["windows"] = static_cast<double>(SixWindows().Windows().size());
    state.counters["allocs"] = static_cast<double>(allocated);
}

void PlainWindowLoop(benchmark::State& state) {
    const std::vector<MFiringWindow>& windows = SixWindows().Windows();
    Run(state, [&](float h, float) {
        float hits = 0.0f;
        for (const MFiringWindow& w : windows)
            if (h >= w.minHorz && h <= w.maxHorz) hits += 1.0f;
        return hits;
    });
}

void CanFireAt(benchmark::State& state) {
    const MPlatformDef& platform = SixWindows();
    Run(state, [&](float h, float v) { return platform.CanFireAt(h, v * 0.2f) ? 1.0f : 0.0f; });
}

void NearestFiringAngle(benchmark::State& state) {
    const MPlatformDef& platform = SixWindows();
    Run(state, [&](float h, float) { return platform.NearestFiringAngle(h, 1.0f); });
}

void GetTraverse(benchmark::State& state) {
    const MPlatformDef& platform = SixWindows();
    Run(state, [&](float h, float target) {
        float turnH = 0.0f, turnV = 0.0f;
        platform.GetTraverse(h, 0.1f, target, 0.4f, turnH, turnV);
        return turnH + turnV;
    });
}

} // namespace

BENCHMARK(PlainWindowLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(CanFireAt)->Unit(benchmark::kMillisecond);
BENCHMARK(NearestFiringAngle)->Unit(benchmark::kMillisecond);
BENCHMARK(GetTraverse)->Unit(benchmark::kMillisecond);
