// Terrain queries on an 8 x 8 node island (257 x 257 samples): one million GetHeight calls
// against a plain bilinear read of one float array of the same samples, and 100,000 random
// segments through IntersectSegment against testing every cell under each segment's bounding
// rectangle.
#include "environment/terrain/Terrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kNodes = 8;
constexpr int32_t kSamples = kNodes * 32 + 1;
constexpr float kSpacing = 9.375f;
constexpr float kSide = kNodes * 300.0f;

float Ground(int32_t i, int32_t j) {
    const float x = static_cast<float>(i) * kSpacing - kSide / 2, z = static_cast<float>(j) * kSpacing - kSide / 2;
    return -25.0f + 90.0f * std::exp(-(x * x + z * z) / (700.0f * 700.0f)) +
           6.0f * std::sin(static_cast<float>(i) * 0.37f) * std::cos(static_cast<float>(j) * 0.29f);
}

struct sIsland {
    cRefPtr<cTerrain> terrain;
    std::vector<float> flat; // the same samples, row j at j x kSamples
    sIsland() : flat(static_cast<size_t>(kSamples) * kSamples) {
        terrain.Attach(new cTerrain(nullptr, cString("bench")));
        terrain->SetGridSize(kNodes, kNodes);
        for (int32_t row = 0; row < kNodes; ++row)
            for (int32_t column = 0; column < kNodes; ++column) {
                cTerrainNode* node = terrain->CreateNodeAt(column, row);
                for (int32_t j = 0; j <= 32; ++j)
                    for (int32_t i = 0; i <= 32; ++i)
                        node->GetGrid()->Set(Ground(column * 32 + i, row * 32 + j), i, j);
                node->UpdateRange();
            }
        terrain->UpdateHeightRange();
        terrain->RebuildQuadTree();
        for (int32_t j = 0; j < kSamples; ++j)
            for (int32_t i = 0; i < kSamples; ++i)
                flat[static_cast<size_t>(j) * kSamples + i] = Ground(i, j);
    }
};

const sIsland& Island() {
    static const sIsland island;
    return island;
}

std::vector<cVector3> Points(int32_t count) {
    std::mt19937 random(45);
    std::uniform_real_distribution<float> at(0.0f, kSide);
    std::vector<cVector3> points(static_cast<size_t>(count));
    for (cVector3& p : points)
        p = {at(random), 0.0f, at(random)};
    return points;
}

void BM_TerrainGetHeight(benchmark::State& state) {
    const sIsland& island = Island();
    const std::vector<cVector3> points = Points(1000000);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const cVector3& p : points)
            sum += island.terrain->GetHeight(p.x, p.z);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_TerrainGetHeight)->Unit(benchmark::kMillisecond);

// Baseline: bilinear between the four samples of one float array.
void BM_FlatArrayBilinear(benchmark::State& state) {
    const sIsland& island = Island();
    const std::vector<cVector3> points = Points(1000000);
    const float* h = island.flat.data();
    for (auto _ : state) {
        float sum = 0.0f;
        for (const cVector3& p : points) {
            const float a = p.x / kSpacing, b = p.z / kSpacing;
            const int32_t i = std::min(static_cast<int32_t>(a), kSamples - 2);
            const int32_t j = std::min(static_cast<int32_t>(b), kSamples - 2);
            const float fx = a - static_cast<float>(i), fz = b - static_cast<float>(j);
            const float* row = h + static_cast<size_t>(j) * kSamples + i;
            const float h0 = row[0] + (row[1] - row[0]) * fx;
            const float h1 = row[kSamples] + (row[kSamples + 1] - row[kSamples]) * fx;
            sum += h0 + (h1 - h0) * fz;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FlatArrayBilinear)->Unit(benchmark::kMillisecond);

struct sSegment {
    cVector3 from, to;
};

// Segments from above the ground to random points of the map, some high over it, some into it.
std::vector<sSegment> Segments() {
    std::mt19937 random(4545);
    std::uniform_real_distribution<float> at(0.0f, kSide), high(0.0f, 160.0f), low(-40.0f, 160.0f);
    std::vector<sSegment> segments(100000);
    for (sSegment& s : segments)
        s = {{at(random), high(random), at(random)}, {at(random), low(random), at(random)}};
    return segments;
}

void BM_TerrainIntersectSegment(benchmark::State& state) {
    const sIsland& island = Island();
    const std::vector<sSegment> segments = Segments();
    for (auto _ : state) {
        int32_t hits = 0;
        cVector3 point;
        for (const sSegment& s : segments)
            hits += island.terrain->IntersectSegment(s.from, s.to, point) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
        state.counters["hits"] = hits;
    }
}
BENCHMARK(BM_TerrainIntersectSegment)->Unit(benchmark::kMillisecond);

// Baseline: every cell under the segment's bounding rectangle, its two triangles against the
// segment, keeping the nearest crossing.
bool SegmentTriangle(const cVector3& p, const cVector3& d, const cVector3& a, const cVector3& b, const cVector3& c,
                     float& t) {
    const cVector3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
    const cVector3 q{d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x};
    const float det = e1.x * q.x + e1.y * q.y + e1.z * q.z;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const cVector3 s{p.x - a.x, p.y - a.y, p.z - a.z};
    const float u = (s.x * q.x + s.y * q.y + s.z * q.z) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const cVector3 r{s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x};
    const float v = (d.x * r.x + d.y * r.y + d.z * r.z) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = (e2.x * r.x + e2.y * r.y + e2.z * r.z) * inv;
    return t >= 0.0f && t <= 1.0f;
}

void BM_EveryCellUnderTheRectangle(benchmark::State& state) {
    const sIsland& island = Island();
    const std::vector<sSegment> segments = Segments();
    const float* h = island.flat.data();
    for (auto _ : state) {
        int32_t hits = 0;
        for (const sSegment& s : segments) {
            const cVector3 d{s.to.x - s.from.x, s.to.y - s.from.y, s.to.z - s.from.z};
            const int32_t i0 = std::clamp(static_cast<int32_t>(std::min(s.from.x, s.to.x) / kSpacing), 0, kSamples - 2);
            const int32_t i1 = std::clamp(static_cast<int32_t>(std::max(s.from.x, s.to.x) / kSpacing), 0, kSamples - 2);
            const int32_t j0 = std::clamp(static_cast<int32_t>(std::min(s.from.z, s.to.z) / kSpacing), 0, kSamples - 2);
            const int32_t j1 = std::clamp(static_cast<int32_t>(std::max(s.from.z, s.to.z) / kSpacing), 0, kSamples - 2);
            float best = 2.0f;
            for (int32_t j = j0; j <= j1; ++j)
                for (int32_t i = i0; i <= i1; ++i) {
                    const float* row = h + static_cast<size_t>(j) * kSamples + i;
                    const float x0 = static_cast<float>(i) * kSpacing, z0 = static_cast<float>(j) * kSpacing;
                    const cVector3 a{x0, row[0], z0}, b{x0 + kSpacing, row[1], z0};
                    const cVector3 c{x0 + kSpacing, row[kSamples + 1], z0 + kSpacing},
                        e{x0, row[kSamples], z0 + kSpacing};
                    float t;
                    if (SegmentTriangle(s.from, d, b, e, a, t)) best = std::min(best, t);
                    if (SegmentTriangle(s.from, d, b, c, e, t)) best = std::min(best, t);
                }
            hits += best <= 1.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
        state.counters["hits"] = hits;
    }
}
BENCHMARK(BM_EveryCellUnderTheRectangle)->Unit(benchmark::kMillisecond);

} // namespace
