// The neighbour-list refresh of 700 computer-flown planes among 1,400 units (700 planes, 700
// ships spread over 10 km x 10 km) in one step, against a plain double loop of squared distances
// over the same units. Planes refresh every 3 s, so one world step carries a sixtieth of it.
#include "units/air/Plane.h"
#include "units/naval/Ship.h"
#include "units/air/PlaneKinds.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "world/entity/WorldOperator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kPlanes = 700;
constexpr int32_t kShips = 700;
constexpr float kArea = 10000.0f;

// A fixed scatter over the area.
cVector3 Scatter(uint32_t i, float height) {
    const uint32_t a = i * 2654435761u;
    const uint32_t b = (i + 7919u) * 40503u * 2246822519u;
    return {kArea * (static_cast<float>(a % 10007u) / 10007.0f - 0.5f), height,
            kArea * (static_cast<float>(b % 10009u) / 10009.0f - 0.5f)};
}

struct cAirspace {
    WorldOperator world;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
    std::vector<std::unique_ptr<MPlaneAwareness>> awareness;
    std::vector<SEntity*> units;

    cAirspace() {
        for (int32_t i = 0; i < kPlanes; ++i) {
            std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
            cMatrix4 m;
            m.SetTranslation(Scatter(static_cast<uint32_t>(i), 300.0f + static_cast<float>(i % 7) * 50.0f));
            plane->AddToScene(nullptr, &world, m);
            plane->active = true;
            plane->party = i % 2;
            units.push_back(plane.get());
            planes.push_back(std::move(plane));
        }
        for (int32_t i = 0; i < kShips; ++i) {
            auto ship = std::make_unique<MDestroyerShip>();
            cMatrix4 m;
            m.SetTranslation(Scatter(static_cast<uint32_t>(kPlanes + i), 0.0f));
            ship->AddToScene(nullptr, &world, m);
            ship->active = true;
            units.push_back(ship.get());
            ships.push_back(std::move(ship));
        }
        for (auto& plane : planes)
            awareness.push_back(std::make_unique<MPlaneAwareness>(plane.get()));
    }
    ~cAirspace() {
        awareness.clear();
        for (auto& plane : planes)
            plane->LeaveWorldList();
        for (auto& ship : ships)
            ship->LeaveWorldList();
    }
};

cAirspace& Airspace() {
    static cAirspace* airspace = new cAirspace();
    return *airspace;
}

void RefreshAll(benchmark::State& state) {
    cAirspace& air = Airspace();
    size_t listed = 0;
    for (auto _ : state) {
        for (auto& awareness : air.awareness)
            awareness->RefreshLists();
    }
    for (auto& awareness : air.awareness)
        listed += awareness->NearUnits().size();
    state.counters["nearPerPlane"] = static_cast<double>(listed) / kPlanes;
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

void DoubleLoop(benchmark::State& state) {
    cAirspace& air = Airspace();
    constexpr float r2 = MPlaneAwareness::kEnemyRadius * MPlaneAwareness::kEnemyRadius;
    for (auto _ : state) {
        int32_t within = 0;
        for (auto& plane : air.planes) {
            const cVector3 at = plane->GetWorldPosition();
            for (SEntity* unit : air.units) {
                if (unit == plane.get()) continue;
                const cVector3 p = unit->GetWorldPosition();
                const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
                within += dx * dx + dy * dy + dz * dz < r2;
            }
        }
        benchmark::DoNotOptimize(within);
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

// The same double loop over the world's plane and ship lists (linked lists), which the refresh has
// to walk: the floor that the list structure sets.
void TypeListDoubleLoop(benchmark::State& state) {
    cAirspace& air = Airspace();
    constexpr float r2 = MPlaneAwareness::kEnemyRadius * MPlaneAwareness::kEnemyRadius;
    for (auto _ : state) {
        int32_t within = 0;
        for (auto& plane : air.planes) {
            const cVector3 at = plane->GetWorldPosition();
            for (int32_t code : {EntityType::kPlane, EntityType::kShip})
                for (SEntity* unit : air.world.TypeList(code)) {
                    if (unit == plane.get()) continue;
                    const cVector3 p = unit->GetWorldPosition();
                    const float dx = p.x - at.x, dy = p.y - at.y, dz = p.z - at.z;
                    within += dx * dx + dy * dy + dz * dz < r2;
                }
        }
        benchmark::DoNotOptimize(within);
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

} // namespace

BENCHMARK(RefreshAll)->Name("PlaneAwareness/Refresh700Among1400")->Unit(benchmark::kMicrosecond);
BENCHMARK(DoubleLoop)->Name("PlaneAwareness/PlainDoubleLoop700x1400")->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeListDoubleLoop)->Name("PlaneAwareness/TypeListDoubleLoop700x1400")->Unit(benchmark::kMicrosecond);
