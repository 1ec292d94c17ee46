// One world step of the command components of 700 units that each follow a moveonpath order on a
// 20-point game path (the update, then the reach step with look-ahead and the heading factor),
// against a plain loop that computes each unit's distance to its current point. The step must not
// touch the heap.
#include "bench/support/HeapAllocations.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/paths/PathCursor.h"
#include "world/scene/SceneMarkers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kUnits = 700;
constexpr int32_t kPaths = 7;
constexpr int32_t kPathPoints = 20;

class cBenchUnit : public MVehicle {
public:
    cBenchUnit() { active = true; }
    cCommandObject* GetCommandObject() override { return &command; }
    MGameUnit command{this};
};

struct cFleet {
    std::vector<std::unique_ptr<GamePath>> paths;
    std::vector<std::unique_ptr<cBenchUnit>> units;

    cFleet() {
        for (int32_t p = 0; p < kPaths; ++p) {
            auto path = std::make_unique<GamePath>();
            for (int32_t i = 0; i < kPathPoints; ++i) {
                const float angle = 6.2831853f * static_cast<float>(i) / kPathPoints;
                const float radius = 2000.0f + 300.0f * static_cast<float>(p);
                path->path.AddPoint({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
            }
            path->path.EnsureSegments();
            paths.push_back(std::move(path));
        }
        for (int32_t u = 0; u < kUnits; ++u) {
            auto unit = std::make_unique<cBenchUnit>();
            // Spread along the paths, between points, so that some units reach a point now and then.
            const float angle = 6.2831853f * static_cast<float>(u) / kUnits;
            const float radius = 2000.0f + 300.0f * static_cast<float>(u % kPaths);
            unit->SetLocalPosition({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
            OrderTarget target(paths[static_cast<size_t>(u % kPaths)].get());
            unit->command.AddOrder(&g_orderKinds.moveonpath, target);
            unit->command.SetLastPathParams(PathCursor::kLoop, PathCursor::kStartNearest);
            unit->command.Update(0.05f);
            units.push_back(std::move(unit));
        }
    }
};

void CommandStep(benchmark::State& state) {
    cFleet fleet;
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        for (auto& unit : fleet.units) {
            unit->command.Update(0.05f);
            const cVector3 at = unit->GetWorldPosition();
            PathCursor& cursor = unit->command.GetPathCursor(0);
            benchmark::DoNotOptimize(cursor.AdvanceWhenReached(at.x, at.z, 150.0f, true, 0.3f, 0.5f, false));
        }
    }
    if (HeapAllocations() != before) state.SkipWithError("the step allocated");
    state.SetItemsProcessed(state.iterations() * kUnits);
}

void DistanceLoop(benchmark::State& state) {
    cFleet fleet;
    for (auto _ : state) {
        float sum = 0.0f;
        for (auto& unit : fleet.units) {
            const cVector3 at = unit->GetWorldPosition();
            cVector3 point;
            unit->command.GetPathCursor(0).GetPoint(point, -1);
            const float dx = point.x - at.x;
            const float dz = point.z - at.z;
            sum += std::sqrt(dx * dx + dz * dz);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}

} // namespace

BENCHMARK(CommandStep)->Name("CommandComponent/UpdateAndReach700");
BENCHMARK(DistanceLoop)->Name("CommandComponent/DistanceLoop700");
