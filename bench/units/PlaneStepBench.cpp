// One world step (0.05 s) of 700 flying planes as entities: the plane's step (controls, engines,
// flight model by state, transform, attitude, parts) and its late step (drift, crash checks, state
// step, smoke), against the flight model's air step and transform step alone for the same planes.
// Steady flight must not touch the heap.
#include "bench/support/BenchFighter.h"
#include "bench/support/HeapAllocations.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kPlanes = 700;
constexpr float kStep = 0.05f;

// Gliders and climbers leave steady flight in time (a glider ends in the sea): every 5 s of
// simulated time, outside the timed part, each plane goes back to where it started.
constexpr int64_t kStepsPerFlight = 100;

struct cFleet {
    cRefPtr<MPlaneClass> cls;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::vector<cMatrix4> starts;
    std::vector<float> speeds;

    cFleet() {
        ReadBenchFlightTuning();
        cls.Attach(MakeBenchFighterClass());
        MPlaneClass& c = *cls;
        c.contrailPoints = {cVector3{-5.0f, 0.0f, -1.0f}, cVector3{5.0f, 0.0f, -1.0f}};
        c.Validate();
        for (int32_t i = 0; i < kPlanes; ++i) {
            std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
            plane->AttachClass(cls.Get());
            cMatrix4 at;
            // Spread over heights that show contrails and ones that do not.
            at.SetTranslation({30.0f * static_cast<float>(i % 40), 400.0f + static_cast<float>(i % 12) * 60.0f,
                               30.0f * static_cast<float>(i / 40)});
            plane->SetLocalMatrix(at);
            starts.push_back(at);
            plane->InitPlane();
            plane->SetStateRaw(7);
            plane->active = true;
            speeds.push_back(60.0f + static_cast<float>(i % 60));
            plane->Dynamics().SetForwardSpeed(speeds.back());
            // A spread of controls: some turn, some climb, some glide.
            plane->pwrInput = 0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f;
            plane->rollInput = 0.2f * static_cast<float>(i % 5 - 2);
            plane->pitchInput = 0.1f * static_cast<float>(i % 3 - 1);
            planes.push_back(std::move(plane));
        }
        // Into steady flight: the first steps set up what the later ones reuse.
        for (int32_t s = 0; s < 20; ++s)
            Step();
    }

    void Restart(benchmark::State& state, int64_t& steps) {
        if (++steps < kStepsPerFlight) return;
        steps = 0;
        state.PauseTiming();
        for (size_t i = 0; i < planes.size(); ++i) {
            MPlane& plane = *planes[i];
            plane.SetLocalMatrix(starts[i]);
            plane.UpdateWorldMatrix();
            plane.flight.matrix = plane.flight.previousMatrix = starts[i];
            plane.Dynamics().SetForwardSpeed(speeds[i]);
        }
        state.ResumeTiming();
    }

    void Step() {
        for (auto& plane : planes) {
            plane->Step(kStep);
            plane->UpdateWorldMatrix();
        }
        for (auto& plane : planes) {
            plane->LateStep(kStep);
            plane->UpdateWorldMatrix();
        }
    }
};

void PlaneStep(benchmark::State& state) {
    cFleet fleet;
    const int64_t before = HeapAllocations();
    int64_t steps = 0;
    for (auto _ : state) {
        fleet.Step();
        benchmark::DoNotOptimize(fleet.planes.front()->flight.matrix);
        fleet.Restart(state, steps);
    }
    if (HeapAllocations() != before) state.SkipWithError("the plane step allocated");
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

void DynamicsOnly(benchmark::State& state) {
    cFleet fleet;
    int64_t steps = 0;
    for (auto _ : state) {
        fleet.Restart(state, steps);
        for (auto& plane : fleet.planes) {
            MPlaneFlightState& s = plane->flight;
            s.previousMatrix = s.matrix;
            plane->Dynamics().AirStep(kStep);
            plane->Dynamics().IntegrateTransform(kStep);
        }
        benchmark::DoNotOptimize(fleet.planes.front()->flight.matrix);
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

} // namespace

BENCHMARK(PlaneStep)->Name("Plane/StepAndLateStep700");
BENCHMARK(DynamicsOnly)->Name("Plane/DynamicsAlone700");
