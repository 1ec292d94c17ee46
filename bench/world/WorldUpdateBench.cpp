// The world step's three passes over a world of 700 units (about 20 microseconds of work per
// operation) and 300 other objects (about 2 microseconds), about 44 ms of work a step: the worker
// pool against a plain serial loop over the same nodes and against the pool's single-thread mode,
// on pools of 1, 2, 4 and 8 threads (the caller counts as one).
// Counters: "serialMs" is the serial loop's step time measured in the same run; "overheadMs" is
// the pool's step time beyond a perfect split of the serial time over its threads; "allocsPerStep"
// counts heap allocations during the timed steps.
#include "../support/HeapAllocations.h"
#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"
#include "world/update/StepJobs.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"
#include "core/thread/WorkerPool.h"
#include "world/entity/Entity.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kUnits = 700;
constexpr int32_t kOthers = 300;

void Spin(int32_t rounds) {
    uint32_t x = static_cast<uint32_t>(rounds) | 1u;
    for (int32_t i = 0; i < rounds; ++i)
        x = x * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(x);
}

double RoundsPerMicrosecond() {
    static const double rate = [] {
        constexpr int32_t kRounds = 20000000;
        const auto start = std::chrono::steady_clock::now();
        Spin(kRounds);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return kRounds / us;
    }();
    return rate;
}

// An update node whose step, callback and late step each spin for the given time.
class cSyntheticNode : public cPriorityList {
public:
    cSyntheticNode(SEntity* owner, int32_t list, int32_t rounds) : cPriorityList(owner, list), rounds(rounds) {}
    void Advance(float dt) override { Spin(rounds); }
    void AdvanceLate(float dt) override { Spin(rounds); }
    int32_t rounds;
};

class cSyntheticCallback : public cPriorityListItem {
public:
    cSyntheticCallback(cPriorityList* list, int32_t rounds) : cPriorityListItem(list), rounds(rounds) {}
    void Update(float dt) override { Spin(rounds); }
    int32_t rounds;
};

class cSyntheticEntity : public SEntity {
public:
    cSyntheticEntity(int32_t list, double microseconds)
        : node(this, list, static_cast<int32_t>(microseconds * RoundsPerMicrosecond())) {
        node.CreateCallback<cSyntheticCallback>(node.rounds);
        Activate();
    }
    cSyntheticNode node;
};

// The world of the benchmark, built once; a tenth of the units stand in list 3 as squadrons do.
std::vector<std::unique_ptr<cSyntheticEntity>>& World() {
    static std::vector<std::unique_ptr<cSyntheticEntity>> world = [] {
        std::vector<std::unique_ptr<cSyntheticEntity>> entities;
        for (int32_t i = 0; i < kUnits; ++i)
            entities.push_back(std::make_unique<cSyntheticEntity>(i % 10 == 0 ? 3 : 0, 20.0));
        for (int32_t i = 0; i < kOthers; ++i)
            entities.push_back(std::make_unique<cSyntheticEntity>(0, 2.0));
        AddPendingUpdateNodes();
        return entities;
    }();
    return world;
}

void SerialStep() {
    cJob* jobs[] = {cStepJob::GetOrCreate(), cCallbackJob::GetOrCreate(), cLateStepJob::GetOrCreate()};
    for (cJob* job : jobs)
        for (int32_t i = 0; i < cPriorityList::kListCount; ++i) {
            const cUpdateList& list = GetWorldUpdateList(i);
            for (cPriorityList* node = list.First(); node; node = list.Next(node))
                job->Run(reinterpret_cast<uintptr_t>(node));
        }
}

double SerialSeconds() {
    static const double seconds = [] {
        World();
        SerialStep();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i)
            SerialStep();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 5;
    }();
    return seconds;
}

void WorldStepSerialLoop(benchmark::State& state) {
    World();
    for (auto _ : state)
        SerialStep();
}

void RunPasses(benchmark::State& state, bool multiThreaded) {
    World();
    const double serial = SerialSeconds();
    const auto threads = static_cast<int32_t>(state.range(0));
    cWorkerPool pool(threads);
    SetWorldJobPool(&pool);
    GetWorldClock().multiThreaded = multiThreaded;
    RunStepPasses();
    double seconds = 0;
    int64_t steps = 0;
    const int64_t allocationsBefore = HeapAllocations();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunStepPasses();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
    }
    const int64_t allocated = HeapAllocations() - allocationsBefore;
    SetWorldJobPool(nullptr);
    GetWorldClock().multiThreaded = true;
    const double perStep = seconds / static_cast<double>(steps);
    const int32_t participants = multiThreaded ? pool.WorkerCount() + 1 : 1;
    state.counters["serialMs"] = serial * 1e3;
    state.counters["overheadMs"] = (perStep - serial / participants) * 1e3;
    state.counters["allocsPerStep"] = static_cast<double>(allocated) / static_cast<double>(steps);
}

void WorldStepPool(benchmark::State& state) {
    RunPasses(state, true);
}

void WorldStepSingleThread(benchmark::State& state) {
    RunPasses(state, false);
}

} // namespace

BENCHMARK(WorldStepSerialLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WorldStepPool)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WorldStepSingleThread)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
