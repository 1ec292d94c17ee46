// Evaluating a 64-key linear curve at times spread over its range: cAnimCurve::Evaluate (the range
// and mode checks, the time index's bucket and step, the segment) against a plain binary search over the same keys
// followed by a lerp, the least any keyframe lookup can do. Target: within 2x of the baseline.
#include "scene/anim/AnimCurve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kKeys = 64;
constexpr int kSamples = 1024;

struct sCurveData {
    cAnimCurve curve;
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> samples;

    sCurveData() {
        float t = 0.0f;
        for (int i = 0; i < kKeys; ++i) {
            // Uneven spacing, so the time guess is not always right.
            t += 0.05f + 0.04f * static_cast<float>((i * 7) % 5);
            cAnimKey key;
            key.type = cAnimKey::kLinear;
            key.time = t;
            key.value = std::sin(static_cast<float>(i));
            curve.AddKey(key);
            times.push_back(t);
            values.push_back(key.value);
        }
        curve.BuildSearchIndex(); // as a track does when it takes the curve
        for (int s = 0; s < kSamples; ++s)
            samples.push_back(times.front() + (times.back() - times.front()) *
                                                  static_cast<float>((s * 389) % kSamples) /
                                                  static_cast<float>(kSamples));
    }
};

const sCurveData& Data() {
    static const sCurveData data;
    return data;
}

void BM_AnimCurveEvaluate(benchmark::State& state) {
    const sCurveData& d = Data();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : d.samples)
            sum += d.curve.Evaluate(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_AnimCurveEvaluate);

// Baseline: std::upper_bound over the key times and a lerp.
void BM_BinarySearchLerp(benchmark::State& state) {
    const sCurveData& d = Data();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : d.samples) {
            const size_t hi = std::min<size_t>(
                std::max<size_t>(std::upper_bound(d.times.begin(), d.times.end(), x) - d.times.begin(), 1),
                d.times.size() - 1);
            const size_t lo = hi - 1;
            const float u = (x - d.times[lo]) / (d.times[hi] - d.times[lo]);
            sum += d.values[lo] + (d.values[hi] - d.values[lo]) * u;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_BinarySearchLerp);

} // namespace
