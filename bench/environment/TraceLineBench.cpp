// Trace lines: one frame of 1,000 ribbons of 40 points (each follows its owner one step, ages its
// points and builds its strip for the camera) against a plain loop that writes the same strips of
// 2 x 40 vertices from arrays of points. The lines' extra work is the ring walk, the ageing and
// the re-laying of the live end; the target is within 2x of the plain loop and under 2 ms a frame.
#include "environment/effects/TraceLine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 1000;
constexpr int kPoints = 40;
constexpr float kFrame = 1.0f / 30.0f;

sTraceLineSettings BenchSettings() {
    sTraceLineSettings s;
    s.capacity = kPoints;
    s.segmentLength = 1.0f;
    // Long enough that the ring stays full: every frame drops the oldest and lays a new point.
    s.lifetime = 1.0e6f;
    s.width = 0.3f;
    s.growthAtBirth = 0.1f;
    s.growthAtEnd = 0.4f;
    s.colour = 0xC0FFE0A0u;
    return s;
}

void BM_TraceLineFrame(benchmark::State& state) {
    const sTraceLineSettings settings = BenchSettings();
    std::vector<cTraceLine*> lines;
    for (int i = 0; i < kLines; ++i) {
        cTraceLine* line = cTraceLine::Create(&settings, nullptr);
        for (int p = 0; p <= kPoints; ++p)
            line->AddPoint({static_cast<float>(p), static_cast<float>(i), 0.0f}, 0.0f);
        lines.push_back(line);
    }
    std::vector<sTraceVertex> strip;
    float x = static_cast<float>(kPoints);
    size_t written = 0;
    for (auto _ : state) {
        x += 1.0f; // one segment a frame
        for (int i = 0; i < kLines; ++i) {
            cTraceLine* line = lines[static_cast<size_t>(i)];
            line->AddPoint({x, static_cast<float>(i), 0.0f}, kFrame);
            line->Update(kFrame);
            line->BuildVertices({1, 0, 0}, {0, 1, 0}, strip);
            written += strip.size();
            benchmark::DoNotOptimize(strip.data());
        }
    }
    for (cTraceLine* line : lines)
        line->Release();
    benchmark::DoNotOptimize(written);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TraceLineFrame)->Unit(benchmark::kMicrosecond);

// The baseline: the same strips from plain arrays of points, aged and written in one pass.
void BM_PlainStrips(benchmark::State& state) {
    struct Point {
        float x, y, z, width, age;
    };
    std::vector<Point> points(static_cast<size_t>(kLines * kPoints));
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<float>(i % kPoints), static_cast<float>(i / kPoints), 0.0f, 0.3f, 0.0f};
    std::vector<sTraceVertex> strip(2 * kPoints);
    for (auto _ : state) {
        for (int l = 0; l < kLines; ++l) {
            Point* line = &points[static_cast<size_t>(l * kPoints)];
            for (int p = 0; p < kPoints; ++p) {
                Point& point = line[p];
                point.x += 1.0f;
                point.age += kFrame;
                point.width += kFrame * 0.2f;
                const Point& ahead = line[p + 1 < kPoints ? p + 1 : p];
                float dx = ahead.x - point.x, dy = ahead.y - point.y, dz = ahead.z - point.z;
                const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (length > 0.0f) dx /= length, dy /= length, dz /= length;
                const float t = static_cast<float>(p) / kPoints - 1.0f;
                const auto alpha = static_cast<uint32_t>(std::lround(192.0f * (1.0f - t * t)));
                const uint32_t colour = (0xC0FFE0A0u & 0x00FFFFFFu) | alpha << 24;
                const float v = static_cast<float>(p);
                strip[static_cast<size_t>(2 * p)] = {
                    {point.x, point.y, point.z}, {dx, dy, dz}, colour, {0, v, 0, v}, point.width};
                strip[static_cast<size_t>(2 * p + 1)] = {
                    {point.x, point.y, point.z}, {dx, dy, dz}, colour, {1, v, 1, v}, -point.width};
            }
            benchmark::DoNotOptimize(strip.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainStrips)->Unit(benchmark::kMicrosecond);

} // namespace
