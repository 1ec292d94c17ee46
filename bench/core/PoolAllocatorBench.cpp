// Pooled allocation of 56-byte objects (8 per block) against glibc malloc/free: a release right
// after each allocation, and 16,000 live objects released in random order.
#include "core/pool/PoolAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr size_t kObjectSize = 56;
constexpr int kLiveObjects = 16000;

struct cPooled {
    static Vorn::cPoolAllocator<kObjectSize, 8>& Pool() {
        static Vorn::cPoolAllocator<kObjectSize, 8> pool;
        return pool;
    }
    static void* Alloc() { return Pool().Alloc(); }
    static void Free(void* p) { Pool().Free(p); }
};

struct cGlibc {
    static void* Alloc() { return std::malloc(kObjectSize); }
    static void Free(void* p) { std::free(p); }
};

template <class Allocator> void AllocFreeAtOnce(benchmark::State& state) {
    for (auto _ : state) {
        void* p = Allocator::Alloc();
        benchmark::DoNotOptimize(p);
        Allocator::Free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Allocator> void ManyLiveRandomOrder(benchmark::State& state) {
    std::mt19937 random(1234u + static_cast<unsigned>(state.thread_index()));
    std::vector<void*> objects(kLiveObjects);
    std::vector<int> order(kLiveObjects);
    for (int i = 0; i < kLiveObjects; ++i)
        order[i] = i;
    for (auto _ : state) {
        for (int i = 0; i < kLiveObjects; ++i)
            objects[i] = Allocator::Alloc();
        std::shuffle(order.begin(), order.end(), random);
        for (int i : order)
            Allocator::Free(objects[i]);
    }
    state.SetItemsProcessed(state.iterations() * kLiveObjects);
}

} // namespace

BENCHMARK(AllocFreeAtOnce<cPooled>)->Name("Pool56/AllocFreeAtOnce/Pooled")->Threads(1)->Threads(8);
BENCHMARK(AllocFreeAtOnce<cGlibc>)->Name("Pool56/AllocFreeAtOnce/GlibcMalloc")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cPooled>)->Name("Pool56/ManyLiveRandomOrder/Pooled")->Threads(1)->Threads(8);
BENCHMARK(ManyLiveRandomOrder<cGlibc>)->Name("Pool56/ManyLiveRandomOrder/GlibcMalloc")->Threads(1)->Threads(8);
