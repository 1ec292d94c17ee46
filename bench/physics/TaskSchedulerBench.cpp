// The physics task scheduler against the engine's worker pool, both with the threads the game gives
// them (one per processor for the scheduler, processors minus one plus the caller for the pool):
// the round trip of a batch of 1, 2, 4 and 8 empty tasks, and of 8 tasks of about 20 microseconds.
//
// ParallelSpin is the ceiling of any parallel work on this machine at the time it runs: 40 ms of
// spinning split evenly over 1, 2, 4 or 8 threads that share nothing. Its 1-thread time over its
// n-thread time is the most that n workers can gain; on a machine shared with other busy processes
// it falls well short of n, and targets that ask for more than it shows cannot be met there.
#include "core/thread/WorkerPool.h"
#include "physics/dynamics/TaskScheduler.h"
#include "platform/env/Environment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Spins for `rounds` dependent steps; the result is kept so the work cannot be dropped.
uint32_t Spin(int32_t rounds, uint32_t seed) {
    uint32_t x = seed | 1u;
    for (int32_t i = 0; i < rounds; ++i)
        x = x * 1664525u + 1013904223u;
    return x;
}

int32_t RoundsFor(double microseconds) {
    static const double perMicrosecond = [] {
        constexpr int32_t kRounds = 20000000;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Spin(kRounds, 1));
        return kRounds / std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }();
    return static_cast<int32_t>(microseconds * perMicrosecond);
}

class cSpinTask final : public Dyn::Task {
public:
    explicit cSpinTask(int32_t rounds = 0) : rounds(rounds) {}
    void Run() override { benchmark::DoNotOptimize(Spin(rounds, 7)); }

private:
    int32_t rounds;
};

class cSpinJob : public cJob {
public:
    explicit cSpinJob(int32_t rounds) : rounds(rounds) {}
    void Run(uintptr_t argument) override { benchmark::DoNotOptimize(Spin(rounds, static_cast<uint32_t>(argument))); }

private:
    int32_t rounds;
};

Dyn::TaskScheduler& Scheduler() {
    static Dyn::TaskScheduler* scheduler = [] {
        auto* s = new Dyn::TaskScheduler;
        s->Init(static_cast<uint32_t>(platform::GetProcessorCount()));
        return s;
    }();
    return *scheduler;
}

cWorkerPool& Pool() {
    static cWorkerPool pool(platform::GetProcessorCount());
    return pool;
}

// Argument 0: tasks per batch; argument 1: task length in microseconds.
void PhysicsRunTasks(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<cSpinTask> tasks(static_cast<size_t>(n), cSpinTask(RoundsFor(static_cast<double>(state.range(1)))));
    std::vector<Dyn::Task*> pointers;
    for (cSpinTask& task : tasks)
        pointers.push_back(&task);
    Dyn::TaskScheduler& scheduler = Scheduler();
    for (auto _ : state)
        scheduler.RunTasks(pointers.data(), n);
    state.counters["threads"] = scheduler.GetThreadCount();
}

void WorkerPoolBatch(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    cSpinJob job(RoundsFor(static_cast<double>(state.range(1))));
    cWorkerPool& pool = Pool();
    for (auto _ : state) {
        for (int32_t i = 0; i < n; ++i)
            pool.Push(&job, static_cast<uintptr_t>(i));
        pool.Run(true);
    }
    state.counters["threads"] = pool.WorkerCount() + 1;
}

void ParallelSpin(benchmark::State& state) {
    const int32_t threads = static_cast<int32_t>(state.range(0));
    const int32_t rounds = RoundsFor(40000.0 / threads);
    for (auto _ : state) {
        std::vector<std::thread> spinners;
        for (int32_t t = 0; t < threads; ++t)
            spinners.emplace_back([rounds, t] { benchmark::DoNotOptimize(Spin(rounds, static_cast<uint32_t>(t))); });
        for (std::thread& spinner : spinners)
            spinner.join();
    }
    state.counters["threads"] = threads;
}

} // namespace

BENCHMARK(ParallelSpin)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PhysicsRunTasks)->ArgsProduct({{1, 2, 4, 8}, {0}})->Args({8, 20})->UseRealTime();
BENCHMARK(WorkerPoolBatch)->ArgsProduct({{1, 2, 4, 8}, {0}})->Args({8, 20})->UseRealTime();
