// Pooled small-block allocation against glibc malloc/free, in two patterns: a release right after
// each allocation, and 16,000 live blocks released in random order. Sizes cycle through 1..149.
#include "core/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kLiveBlocks = 16000;

struct cPooled {
    static void* Alloc(int32_t size) { return GetMemoryManager()->Alloc(size); }
    static void Free(void* p, int32_t size) { GetMemoryManager()->Free(p, size); }
};

struct cGlibc {
    static void* Alloc(int32_t size) { return std::malloc(static_cast<size_t>(size)); }
    static void Free(void* p, int32_t) { std::free(p); }
};

template <class Allocator> void AllocFreeAtOnce(benchmark::State& state) {
    int32_t size = 1;
    for (auto _ : state) {
        void* p = Allocator::Alloc(size);
        benchmark::DoNotOptimize(p);
        Allocator::Free(p, size);
        size = size == 149 ? 1 : size + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Allocator> void ManyLiveRandomOrder(benchmark::State& state) {
    std::mt19937 random(1234u + static_cast<unsigned>(state.thread_index()));
    std::vector<std::pair<void*, int32_t>> blocks(kLiveBlocks);
    std::vector<int> order(kLiveBlocks);
    for (int i = 0; i < kLiveBlocks; ++i)
        order[i] = i;
    for (auto _ : state) {
        for (int i = 0; i < kLiveBlocks; ++i) {
            const int32_t size = 1 + i % 149;
            blocks[i] = {Allocator::Alloc(size), size};
        }
        std::shuffle(order.begin(), order.end(), random);
        for (int i : order)
            Allocator::Free(blocks[i].first, blocks[i].second);
    }
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}

} // namespace

BENCHMARK(AllocFreeAtOnce<cPooled>)->Name("AllocFreeAtOnce/Pooled")->Threads(1)->Threads(8);
BENCHMARK(AllocFreeAtOnce<cGlibc>)->Name("AllocFreeAtOnce/GlibcMalloc")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cPooled>)->Name("ManyLiveRandomOrder/Pooled")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cGlibc>)->Name("ManyLiveRandomOrder/GlibcMalloc")->Threads(1)->Threads(8);
