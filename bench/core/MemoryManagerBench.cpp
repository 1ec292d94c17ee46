// Pooled small-block allocation against glibc malloc/free, in three patterns: a release right
// after each allocation; 16,000 live blocks released in random order, sizes cycling through
// 1..149; and the release of n blocks of one size (a script's tables) taken together, n = 1,000 and
// 100,000, in a pool of the script pool's layout (target: the 100,000 case at most 150 times the
// 1,000 one: a class grown far past its share of the ring pushes the classes after it up at every
// release).
#include "core/MemoryManager.h"
#include "core/ScriptMemoryPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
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

constexpr int32_t kTableBytes = 56;

// The releases alone are timed, into a pool made anew for each round: in a pool that has held the
// blocks before, the classes after them were pushed up then and the releases find room at once.
void OneSizeReleasedPooled(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(n);
    for (auto _ : state) {
        auto pool = std::make_unique<cSizeClassPool>(cSizeClassPool::cLayout{
            cScriptMemoryPool::kPooledSizes, cScriptMemoryPool::kSlotsPerClass, cScriptMemoryPool::kArenaBytes});
        for (void*& block : blocks)
            block = pool->Alloc(kTableBytes);
        const auto start = std::chrono::steady_clock::now();
        for (void* block : blocks)
            pool->Free(block, kTableBytes);
        pool->FlushThreadCache();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void OneSizeReleasedGlibc(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(n);
    for (auto _ : state) {
        for (void*& block : blocks)
            block = std::malloc(kTableBytes);
        const auto start = std::chrono::steady_clock::now();
        for (void* block : blocks)
            std::free(block);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

} // namespace

BENCHMARK(OneSizeReleasedPooled)->Name("OneSizeReleased/Pooled")->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(OneSizeReleasedGlibc)->Name("OneSizeReleased/GlibcMalloc")->Arg(1000)->Arg(100000)->UseManualTime();
BENCHMARK(AllocFreeAtOnce<cPooled>)->Name("AllocFreeAtOnce/Pooled")->Threads(1)->Threads(8);
BENCHMARK(AllocFreeAtOnce<cGlibc>)->Name("AllocFreeAtOnce/GlibcMalloc")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cPooled>)->Name("ManyLiveRandomOrder/Pooled")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cGlibc>)->Name("ManyLiveRandomOrder/GlibcMalloc")->Threads(1)->Threads(8);
