// Distance propagation of the AI map's blocked-cell grid on 1,025 x 1,025 cells (a 32 x 32 tile
// map) with scattered islands and clearance 40, against a plain two-pass chessboard distance
// transform of the same land.
#include "world/scene/Landscape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kCells = 1025;
constexpr int8_t kClearance = 40;

std::vector<int8_t> Islands() {
    std::vector<int8_t> cells(static_cast<size_t>(kCells) * kCells, 0);
    std::mt19937 random(119);
    for (int32_t island = 0; island < 60; ++island) {
        const int32_t cx = static_cast<int32_t>(random() % kCells);
        const int32_t cz = static_cast<int32_t>(random() % kCells);
        const int32_t r = 5 + static_cast<int32_t>(random() % 30);
        for (int32_t x = std::max(cx - r, 0); x < std::min(cx + r, kCells); ++x)
            for (int32_t z = std::max(cz - r, 0); z < std::min(cz + r, kCells); ++z)
                if ((x - cx) * (x - cx) + (z - cz) * (z - cz) < r * r)
                    cells[static_cast<size_t>(x) * kCells + z] = kClearance;
    }
    return cells;
}

void BM_BlockedGridPropagateDistances(benchmark::State& state) {
    const std::vector<int8_t> source = Islands();
    std::vector<int8_t> cells;
    std::vector<int8_t*> rows(kCells);
    for (auto _ : state) {
        state.PauseTiming();
        cells = source;
        for (int32_t x = 0; x < kCells; ++x)
            rows[x] = cells.data() + static_cast<size_t>(x) * kCells;
        state.ResumeTiming();
        MLandscape::PropagateDistances(rows.data(), kCells, kCells);
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_BlockedGridPropagateDistances)->Unit(benchmark::kMillisecond);

// Baseline: chessboard distance to the nearest land in a forward and a backward pass.
void BM_ChessboardDistanceTransform(benchmark::State& state) {
    const std::vector<int8_t> source = Islands();
    std::vector<int32_t> distance(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < source.size(); ++i)
            distance[i] = source[i] ? 0 : 1 << 20;
        state.ResumeTiming();
        auto at = [&](int32_t x, int32_t z) -> int32_t& { return distance[static_cast<size_t>(x) * kCells + z]; };
        for (int32_t x = 0; x < kCells; ++x)
            for (int32_t z = 0; z < kCells; ++z) {
                int32_t d = at(x, z);
                if (z > 0) d = std::min(d, at(x, z - 1) + 1);
                if (x > 0) {
                    d = std::min(d, at(x - 1, z) + 1);
                    if (z > 0) d = std::min(d, at(x - 1, z - 1) + 1);
                    if (z + 1 < kCells) d = std::min(d, at(x - 1, z + 1) + 1);
                }
                at(x, z) = d;
            }
        for (int32_t x = kCells - 1; x >= 0; --x)
            for (int32_t z = kCells - 1; z >= 0; --z) {
                int32_t d = at(x, z);
                if (z + 1 < kCells) d = std::min(d, at(x, z + 1) + 1);
                if (x + 1 < kCells) {
                    d = std::min(d, at(x + 1, z) + 1);
                    if (z > 0) d = std::min(d, at(x + 1, z - 1) + 1);
                    if (z + 1 < kCells) d = std::min(d, at(x + 1, z + 1) + 1);
                }
                at(x, z) = d;
            }
        benchmark::DoNotOptimize(distance.data());
    }
}
BENCHMARK(BM_ChessboardDistanceTransform)->Unit(benchmark::kMillisecond);

} // namespace
