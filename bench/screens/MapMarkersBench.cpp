// The tactical map's per-frame marker pass over 300 units of the local party (filter 1, no popup)
// against a plain loop that converts each unit's position to map coordinates and writes one matrix
// (target: within 4x, under 2 ms, and no heap allocation once the markers exist: "allocs").
// The map runs without a scene here, so the models' matrices are not written; the pass's own
// bookkeeping (recon, colours, ping flash, ripples, leader arrow, highlight, popup state, the
// overlay pools and the order-line pool) is what is measured.
#include "bench/support/HeapAllocations.h"
#include "core/math/Matrix4.h"
#include "screens/map/Map.h"
#include "units/PartyRecon.h"
#include "world/entity/GameEntity.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kUnits = 300;

// A unit of party 0 that answers the network-entity type the marker pass takes.
class cBenchUnit : public SGameEntity {
public:
    explicit cBenchUnit(int32_t id) : SGameEntity(true, id) {
        active = true;
        initialised = true;
    }
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || SGameEntity::IsType(code); }
};

struct cBenchField {
    cBenchField() {
        map.SetPlayfield({-20000.0f, 20000.0f, 15000.0f, -15000.0f});
        PartyRecon& recon = *GetPartyRecon(0);
        recon.ownList.clear();
        for (int32_t i = 0; i < kUnits; ++i) {
            auto unit = std::make_unique<cBenchUnit>(1000 + i);
            unit->SetLocalPosition(cVector3{-15000.0f + 100.0f * static_cast<float>(i), 0.0f,
                                            static_cast<float>(i % 30) * 500.0f - 7500.0f});
            recon.ownList.push_back(unit->Id());
            units.push_back(std::move(unit));
        }
        for (int32_t i = 0; i < 4; ++i)
            map.CycleFilter(0.0f);
    }
    ~cBenchField() {
        map.UpdateUnitMarkers();
        DeleteAllPartyRecon();
    }
    std::vector<std::unique_ptr<cBenchUnit>> units;
    GIMap map;
};

void BM_MapUpdateUnitMarkers(benchmark::State& state) {
    cBenchField field;
    // The first frames make the markers.
    field.map.UpdateUnitMarkers();
    field.map.UpdateUnitMarkers();
    if (field.map.MarkerCount() != static_cast<size_t>(kUnits)) state.SkipWithError("not every unit has a marker");
    const int64_t before = HeapAllocations();
    for (auto _ : state)
        field.map.UpdateUnitMarkers();
    state.counters["allocs"] = static_cast<double>(HeapAllocations() - before);
}
BENCHMARK(BM_MapUpdateUnitMarkers)->Unit(benchmark::kMicrosecond);

void BM_MapPlainMarkerLoop(benchmark::State& state) {
    cBenchField field;
    std::vector<cMatrix4> matrices(static_cast<size_t>(kUnits));
    const GIMap& map = field.map;
    for (auto _ : state) {
        for (size_t i = 0; i < field.units.size(); ++i) {
            const cVector3 p = field.units[i]->GetWorldPosition();
            cMatrix4& m = matrices[i];
            m = field.units[i]->GetWorldMatrix();
            m.m[3][0] = map.WorldToMapX(p.x);
            m.m[3][2] = map.WorldToMapY(p.z);
        }
        benchmark::DoNotOptimize(matrices.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MapPlainMarkerLoop)->Unit(benchmark::kMicrosecond);

} // namespace
