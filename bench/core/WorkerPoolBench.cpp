// The worker pool against a serial loop on the calling thread: the round trip of an empty batch
// (with the workers busy waiting from the batch before, and with them asleep after a second
// idle), and batches of 10,000 jobs of about 0, 0.2, 2 and 20 microseconds each on all processors.
// Counters: "speedup" is serial time / pool time; "overheadNs" is the processor time the pool adds
// per job, (pool time x participants - serial time) / jobs.
#include "core/thread/WorkerPool.h"
#include "platform/env/Environment.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

constexpr int32_t kJobs = cWorkerPool::kMaxJobs;

cWorkerPool& Pool() {
    static cWorkerPool pool(platform::GetProcessorCount());
    return pool;
}

// Spins for `rounds` dependent steps; the result is kept so the work cannot be dropped.
class cSpinJob : public cJob {
public:
    explicit cSpinJob(int32_t rounds) : rounds(rounds) {}
    void Run(uintptr_t argument) override {
        uint32_t x = static_cast<uint32_t>(argument) | 1u;
        for (int32_t i = 0; i < rounds; ++i)
            x = x * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(x);
    }

private:
    int32_t rounds;
};

// Spin rounds per microsecond on this machine, measured once.
double RoundsPerMicrosecond() {
    static const double rate = [] {
        constexpr int32_t kRounds = 20000000;
        cSpinJob job(kRounds);
        const auto start = std::chrono::steady_clock::now();
        job.Run(1);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return kRounds / us;
    }();
    return rate;
}

int32_t RoundsFor(double microseconds) {
    return static_cast<int32_t>(microseconds * RoundsPerMicrosecond());
}

double SerialSeconds(cSpinJob& job) {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kJobs; ++i)
        job.Run(static_cast<uintptr_t>(i));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void EmptyBatchRoundTrip(benchmark::State& state) {
    cWorkerPool& pool = Pool();
    for (auto _ : state)
        pool.Run(true);
    state.counters["workers"] = pool.WorkerCount();
}

// The workers have gone to sleep before each batch: an empty batch needs none of them, a batch of
// one empty job per participant pays for waking them (though not for their wake-up latency).
void BatchAfterIdle(benchmark::State& state) {
    cWorkerPool& pool = Pool();
    cSpinJob job(0);
    const auto jobs = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < jobs; ++i)
            pool.Push(&job, static_cast<uintptr_t>(i));
        pool.Run(true);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["workers"] = pool.WorkerCount();
}

void SerialLoop(benchmark::State& state) {
    cSpinJob job(RoundsFor(static_cast<double>(state.range(0)) / 10.0));
    for (auto _ : state)
        for (int32_t i = 0; i < kJobs; ++i)
            job.Run(static_cast<uintptr_t>(i));
    state.SetItemsProcessed(state.iterations() * kJobs);
}

void PoolBatch(benchmark::State& state) {
    cWorkerPool& pool = Pool();
    cSpinJob job(RoundsFor(static_cast<double>(state.range(0)) / 10.0));
    const double serial = SerialSeconds(job);
    double pooled = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kJobs; ++i)
            pool.Push(&job, static_cast<uintptr_t>(i));
        pool.Run(true);
        pooled += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perBatch = pooled / static_cast<double>(state.iterations());
    const int32_t participants = pool.WorkerCount() + 1;
    state.counters["speedup"] = serial / perBatch;
    state.counters["overheadNs"] = (perBatch * participants - serial) / kJobs * 1e9;
    state.SetItemsProcessed(state.iterations() * kJobs);
}

} // namespace

BENCHMARK(EmptyBatchRoundTrip)->UseRealTime();
// The argument is the number of jobs: 0, or one per participant on this machine.
BENCHMARK(BatchAfterIdle)
    ->Arg(0)
    ->Arg(platform::GetProcessorCount())
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);
// The argument is the job length in tenths of a microsecond.
BENCHMARK(SerialLoop)->Arg(0)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(PoolBatch)->Arg(0)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
