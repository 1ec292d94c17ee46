// The sea on the CPU: the CPU part of the ocean's frame (4,096 spectrum updates, two 64 x 64
// complex inverse transforms, seven displacement levels and their half conversion) against the
// 16.7 ms frame budget (target under 0.5 ms); the two transforms against FFTW's in the same run
// (target within 3x); one million water-height queries against a plain bilinear read of a
// 64 x 64 array (target within 1.5x).
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "environment/ocean/WaveField.h"
#include "platform/graphics/HalfFloat.h"
#include "scene/Camera.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int32_t kN = cWaveField::kSize;

// The frame's CPU work: the field advanced (spectrum, transforms, levels) and every level turned
// into the four halves per texel that the wave texture takes.
void BM_OceanFrameCpu(benchmark::State& state) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    cOceanSurface& ocean = *water->GetOcean();
    std::vector<uint16_t> halves(4 * 64 * 64 * 2);
    float t = 0.0f;
    for (auto _ : state) {
        ocean.GetWaveField()->Update(t);
        uint16_t* out = halves.data();
        for (int32_t level = 0; level < cOceanSurface::kWaveLevels; ++level)
            for (const cOceanSurface::sWaveTexel& texel : ocean.WaveLevel(level)) {
                const float four[4] = {texel.values[0], texel.values[1], texel.values[2], texel.values[1]};
                platform::Float32To16Array(out, four, 4);
                out += 4;
            }
        benchmark::DoNotOptimize(halves.data());
        t += 0.016f;
    }
}
BENCHMARK(BM_OceanFrameCpu)->Unit(benchmark::kMicrosecond);

std::vector<cWaveField::Complex> RandomGrid() {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<cWaveField::Complex> grid(kN * kN);
    for (auto& c : grid)
        c = {value(random), value(random)};
    return grid;
}

void BM_TwoInverseTransforms(benchmark::State& state) {
    const std::vector<cWaveField::Complex> source = RandomGrid();
    std::vector<cWaveField::Complex> a = source, b = source;
    for (auto _ : state) {
        cWaveField::Transform2D(-1, a);
        cWaveField::Transform2D(-1, b);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_TwoInverseTransforms)->Unit(benchmark::kMicrosecond);

// Baseline: FFTW's planned 64 x 64 complex backward transforms, in place.
void BM_TwoInverseTransformsFftw(benchmark::State& state) {
    const std::vector<cWaveField::Complex> source = RandomGrid();
    auto* a = fftwf_alloc_complex(kN * kN);
    auto* b = fftwf_alloc_complex(kN * kN);
    fftwf_plan planA = fftwf_plan_dft_2d(kN, kN, a, a, FFTW_BACKWARD, FFTW_MEASURE);
    fftwf_plan planB = fftwf_plan_dft_2d(kN, kN, b, b, FFTW_BACKWARD, FFTW_MEASURE);
    for (int32_t i = 0; i < kN * kN; ++i) {
        a[i][0] = b[i][0] = source[static_cast<size_t>(i)].real();
        a[i][1] = b[i][1] = source[static_cast<size_t>(i)].imag();
    }
    for (auto _ : state) {
        fftwf_execute(planA);
        fftwf_execute(planB);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    fftwf_destroy_plan(planA);
    fftwf_destroy_plan(planB);
    fftwf_free(a);
    fftwf_free(b);
}
BENCHMARK(BM_TwoInverseTransformsFftw)->Unit(benchmark::kMicrosecond);

constexpr int32_t kQueries = 1000000;

std::vector<float> QueryPoints() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-5000.0f, 5000.0f);
    std::vector<float> points(2 * kQueries);
    for (float& p : points)
        p = coordinate(random);
    return points;
}

void BM_WaterHeightQueries(benchmark::State& state) {
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    water->GetOcean()->GetWaveField()->Update(3.0f);
    water->GetOcean()->heightScale = 1.4f;
    const std::vector<float> points = QueryPoints();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t i = 0; i < kQueries; ++i)
            sum += water->GetWaterHeight(points[2 * i], points[2 * i + 1]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WaterHeightQueries)->Unit(benchmark::kMillisecond);

// Baseline: the tile coordinates and a bilinear read of a plain 64 x 64 float array.
void BM_PlainBilinearQueries(benchmark::State& state) {
    std::vector<float> grid(kN * kN);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (float& h : grid)
        h = value(random);
    const std::vector<float> points = QueryPoints();
    const float inverse = 1.0f / 300.0f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t q = 0; q < kQueries; ++q) {
            const float tx = points[2 * q] * inverse, tz = points[2 * q + 1] * inverse;
            const float fx = (tx - std::floor(tx)) * 63.0f, fz = (tz - std::floor(tz)) * 63.0f;
            const int32_t i = static_cast<int32_t>(fx), j = static_cast<int32_t>(fz);
            const float a = fx - static_cast<float>(i), b = fz - static_cast<float>(j);
            const float* row0 = &grid[static_cast<size_t>(j * kN)];
            const float* row1 = &grid[static_cast<size_t>(((j + 1) & 63) * kN)];
            const float top = row0[i] + (row0[(i + 1) & 63] - row0[i]) * a;
            const float bottom = row1[i] + (row1[(i + 1) & 63] - row1[i]) * a;
            sum += (top + (bottom - top) * b) * 1.4f;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainBilinearQueries)->Unit(benchmark::kMillisecond);

} // namespace
