// The recon update of the three parties over 700 units, 350 of party 0 against 350 of party 1,
// every vehicle an observer through a recon class, beside the baseline: a plain double loop that
// asks ComputeUnitDetectionGain for every pair of an own vehicle and a unit of the other party.
// Target: at most twice the baseline, under 10 ms, and no heap allocation in an update once the
// first updates have run.
#include "../support/HeapAllocations.h"
#include "app/Game.h"
#include "script/ScriptContext.h"
#include "units/PartyRecon.h"
#include "units/ReconClass.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <benchmark/benchmark.h>

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPerParty = 350;

// A destroyer with recon data.
class cBenchUnit : public MVehicle, public MNetEntity {
public:
    explicit cBenchUnit(int32_t unitParty) {
        SetTypeCode(7);
        party = unitParty;
    }
    ~cBenchUnit() override {
        if (world) world->LeaveTypeList(TypeCode(), this);
    }
    bool IsType(int32_t code) const override {
        return code == 7 || code == EntityType::kNetEntity || MVehicle::IsType(code);
    }
    MNetEntity* GetNetEntity() override { return this; }
    int32_t GetReconKind() const override { return 1; }
};

// A game with a world of 700 destroyers on a 20 km square and the three records.
class cReconWorld {
public:
    cReconWorld() : game("") {
        game.Context().Open(cScriptContext::kMaskBaseTable);
        luaL_dostring(game.Context().State(),
                      "ReconClass = {[5] = {Details = {ObserverSurface = {SubjectSurface = {"
                      "{Dist = 1500, Gain = 0.1, RawType = 0}, {Dist = 4000, Gain = 0.05, MaxLevel = 0.25, RawType = 1}"
                      "}}}}}");
        game.world.worldObjects = std::make_unique<WorldOperator>();
        eyes.Attach(new MVehicleClass(1, "units.destroyer"));
        eyes->reconClass = GetReconClass(5);
        eyes->reconModifierSquared = 1.0f;
        uint32_t seed = 12345;
        for (int32_t i = 0; i < 2 * kPerParty; ++i) {
            auto* unit = new cBenchUnit(i < kPerParty ? 0 : 1);
            cMatrix4 place = cMatrix4::Identity();
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed >> 8) / 16777216.0f * 20000.0f - 10000.0f;
            seed = seed * 1664525u + 1013904223u;
            const float z = static_cast<float>(seed >> 8) / 16777216.0f * 20000.0f - 10000.0f;
            place.SetTranslation({x, 0.0f, z});
            unit->Insert(nullptr, game.world.worldObjects.get(), place);
            unit->active = true;
            unit->SetVehicleClass(eyes.Get());
            game.world.worldObjects->JoinTypeList(7, unit);
            units.push_back(unit);
        }
        for (int32_t party = 0; party < 3; ++party)
            GetPartyRecon(party);
    }
    ~cReconWorld() {
        DeleteAllPartyRecon();
        game.world.worldObjects.reset();
    }

    void UpdateAll() {
        GetWorldClock().worldTime += 3.0f;
        for (int32_t party = 0; party < 3; ++party)
            GetPartyRecon(party)->Update();
    }

    GGame game;
    cRefPtr<MVehicleClass> eyes;
    std::vector<SEntity*> units;
};

void PlainDetectionLoop(benchmark::State& state) {
    cReconWorld world;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = HeapAllocations();
        float sum = 0.0f;
        for (int32_t party = 0; party < 3; ++party) {
            for (SEntity* target : world.units) {
                if (target->party == party) continue;
                for (SEntity* observer : world.units) {
                    if (observer->party != party) continue;
                    float gain = 0.0f;
                    if (ComputeUnitDetectionGain(observer, target, 255, 3.0f, &gain)) sum += gain;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        allocated += HeapAllocations() - before;
    }
    state.counters["units"] = static_cast<double>(world.units.size());
    state.counters["allocs"] = static_cast<double>(allocated);
}

void PartyReconUpdate(benchmark::State& state) {
    cReconWorld world;
    // The first updates meet every unit and bring the values to where they stay.
    for (int32_t i = 0; i < 8; ++i)
        world.UpdateAll();
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = HeapAllocations();
        world.UpdateAll();
        allocated += HeapAllocations() - before;
    }
    const PartyRecon* own = GetPartyRecon(0);
    state.counters["units"] = static_cast<double>(world.units.size());
    state.counters["allocs"] = static_cast<double>(allocated);
    state.counters["seen"] = static_cast<double>(own->enemyList.size() + own->unknownList.size());
}

} // namespace

BENCHMARK(PlainDetectionLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(PartyReconUpdate)->Unit(benchmark::kMillisecond);
