// GetMultiplierChecked for 10 million queries about one ship: with no effect of the kind (the
// case every unit step meets), with 1 and with 10 effects, against the baseline of a plain
// multiply by a constant factor of 1.0.
#include "world/PowerupManager.h"
#include "world/entity/Entity.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int32_t kQueries = 10000000;
constexpr int32_t kKind = 4;

void BM_PowerupMultiplierChecked(benchmark::State& state) {
    MPowerupManager* manager = GetPowerupManager();
    manager->Clear();
    SEntity ship;
    ship.party = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        MPowerupEffect effect;
        effect.kind = kKind;
        effect.party = 0;
        effect.value = 1.0f;
        manager->InsertEffect(effect);
    }
    for (auto _ : state) {
        float speed = 10.0f;
        for (int32_t i = 0; i < kQueries; ++i) {
            speed *= MPowerupManager::GetMultiplierChecked(kKind, &ship);
            benchmark::DoNotOptimize(speed);
        }
    }
    manager->Clear();
}
BENCHMARK(BM_PowerupMultiplierChecked)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Baseline: the same loop multiplying by a factor of 1.0 that the compiler cannot see.
void BM_PlainMultiplyByOne(benchmark::State& state) {
    volatile float one = 1.0f;
    for (auto _ : state) {
        float speed = 10.0f;
        for (int32_t i = 0; i < kQueries; ++i) {
            speed *= one;
            benchmark::DoNotOptimize(speed);
        }
    }
}
BENCHMARK(BM_PlainMultiplyByOne)->Unit(benchmark::kMillisecond);

} // namespace
