// Water trails: one frame of 200 skinned wakes of 25 points (the update that follows each emitter
// and the pass over the points that fills the bone constants) against a plain loop that writes
// the same 2 x 25 rows from an array of points. Reported only: the tracers' extra work is the
// ring walk and the heading's arc cosine.
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/WaterTracerTemplate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kTracers = 200;
constexpr int kPoints = 25;

void BM_WaterTracerBoneConstants(benchmark::State& state) {
    cRefPtr<cWaterTracerTemplate> shared;
    shared.Attach(cWaterTracerTemplate::Create(sWaterTracerShape{}, "bench"));
    std::vector<cWaterTracer*> tracers;
    for (int i = 0; i < kTracers; ++i) {
        auto* tracer = new cWaterTracer(nullptr, nullptr, nullptr, shared.Get());
        tracer->SetFadeIn(1.0f);
        // 40 points along a gentle curve fill the ring.
        for (int p = 0; p < 40; ++p) {
            const float t = static_cast<float>(p);
            tracer->Update(t, {10.0f * t, 0.0f, std::sin(t * 0.1f) * 30.0f + static_cast<float>(i)}, {1, 0, 0}, 1.0f);
        }
        tracers.push_back(tracer);
    }
    float time = 40.0f;
    for (auto _ : state) {
        time += 1.0f / 30.0f;
        for (cWaterTracer* tracer : tracers) {
            tracer->Update(time, {400.0f + time, 0.0f, 0.0f}, {1, 0, 0}, 1.0f);
            tracer->FillConstants(cWaterTracer::kDrawPass);
            benchmark::DoNotOptimize(tracer->BoneData0());
        }
    }
    for (cWaterTracer* tracer : tracers)
        tracer->Release();
    state.SetItemsProcessed(state.iterations() * kTracers);
}
BENCHMARK(BM_WaterTracerBoneConstants)->Unit(benchmark::kMicrosecond);

// The baseline: the same rows from arrays of points, headings taken by atan2.
void BM_PlainBoneRows(benchmark::State& state) {
    struct Point {
        float x, z, dx, dz, time, width, alpha, distance;
    };
    std::vector<Point> points(kTracers * kPoints);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<float>(i), 0.0f, 1.0f, 0.0f, static_cast<float>(i % kPoints), 6.0f, 0.8f, 10.0f};
    std::vector<float> rows0(kTracers * 4 * 40), rows1(kTracers * 4 * 40);
    float clock = 40.0f;
    for (auto _ : state) {
        clock += 1.0f / 30.0f;
        for (int t = 0; t < kTracers; ++t)
            for (int p = 0; p < kPoints; ++p) {
                const Point& point = points[static_cast<size_t>(t * kPoints + p)];
                float* r0 = &rows0[static_cast<size_t>((t * 40 + p) * 4)];
                float* r1 = &rows1[static_cast<size_t>((t * 40 + p) * 4)];
                const float heading = std::atan2(point.dz, point.dx);
                r0[0] = point.x, r0[1] = point.z, r0[2] = heading, r0[3] = point.width;
                const float age = clock - point.time;
                r1[0] = point.alpha * (1.0f - std::fmin(0.25f / age, 1.0f)), r1[1] = -age;
                r1[2] = point.distance * 0.066f, r1[3] = point.width;
            }
        benchmark::DoNotOptimize(rows0.data());
        benchmark::DoNotOptimize(rows1.data());
    }
    state.SetItemsProcessed(state.iterations() * kTracers);
}
BENCHMARK(BM_PlainBoneRows)->Unit(benchmark::kMicrosecond);

} // namespace
