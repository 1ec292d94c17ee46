// One world step (0.05 s) of the flight model of 700 planes: the air step and the transform step
// of each, against a naive point-mass Euler step with thrust, lift and quadratic drag. The flight
// step must not touch the heap.
#include "bench/support/BenchFighter.h"
#include "bench/support/HeapAllocations.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneDynamics.h"
#include "units/classes/PlaneClass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kPlanes = 700;
constexpr float kStep = 0.05f;

struct cFlight {
    cRefPtr<MPlaneClass> cls;
    std::vector<std::unique_ptr<MPlaneFlightState>> states;
    std::vector<std::unique_ptr<MPlaneDynamics>> planes;

    cFlight() {
        ReadBenchFlightTuning();
        cls.Attach(MakeBenchFighterClass());
        MPlaneClass& c = *cls;
        c.Validate();
        for (int32_t i = 0; i < kPlanes; ++i) {
            auto state = std::make_unique<MPlaneFlightState>();
            state->matrix.SetTranslation(
                {30.0f * static_cast<float>(i % 40), 400.0f, 30.0f * static_cast<float>(i / 40)});
            state->previousMatrix = state->matrix;
            // A spread of controls: some turn, some climb, some glide.
            state->pwrF = state->pwrInput = 0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f;
            state->rollF = 0.2f * static_cast<float>(i % 5 - 2);
            state->pitchF = 0.1f * static_cast<float>(i % 3 - 1);
            auto dynamics = std::make_unique<MPlaneDynamics>(state.get(), cls.Get());
            dynamics->Reset();
            dynamics->SetForwardSpeed(60.0f + static_cast<float>(i % 60));
            states.push_back(std::move(state));
            planes.push_back(std::move(dynamics));
        }
    }
};

void FlightStep(benchmark::State& state) {
    cFlight flight;
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        for (int32_t i = 0; i < kPlanes; ++i) {
            MPlaneFlightState& s = *flight.states[static_cast<size_t>(i)];
            s.previousMatrix = s.matrix;
            MPlaneDynamics& d = *flight.planes[static_cast<size_t>(i)];
            d.AirStep(kStep);
            d.IntegrateTransform(kStep);
        }
        benchmark::DoNotOptimize(flight.states.front()->matrix);
    }
    if (HeapAllocations() != before) state.SkipWithError("the flight step allocated");
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

// The naive step: a point mass pushed along its heading, lifted by the square of its speed ratio,
// pulled down and slowed by quadratic drag, moved by explicit Euler.
struct cPointMass {
    cVector3 position;
    cVector3 velocity;
    cVector3 heading;
    float power = 0.5f;
};

void PointMassStep(benchmark::State& state) {
    std::vector<cPointMass> masses(kPlanes);
    for (int32_t i = 0; i < kPlanes; ++i) {
        cPointMass& m = masses[static_cast<size_t>(i)];
        m.position = {30.0f * static_cast<float>(i % 40), 400.0f, 30.0f * static_cast<float>(i / 40)};
        m.heading = {0.0f, 0.0f, 1.0f};
        m.velocity = m.heading * (60.0f + static_cast<float>(i % 60));
        m.power = 0.3f + 0.7f * static_cast<float>(i % 7) / 6.0f;
    }
    const float accel = 15.0f;
    const float drag = accel / (160.0f * 160.0f);
    const float levelSpeed = 60.0f;
    for (auto _ : state) {
        for (cPointMass& m : masses) {
            const float speed = m.velocity.Length();
            const float ratio = std::fmin(speed / levelSpeed, 1.0f);
            cVector3 force = m.heading * (accel * m.power);
            force.y += 9.81f * ratio * ratio - 9.81f;
            force = force - m.velocity * (drag * speed);
            m.velocity = m.velocity + force * kStep;
            m.position = m.position + m.velocity * kStep;
        }
        benchmark::DoNotOptimize(masses.front().position);
    }
    state.SetItemsProcessed(state.iterations() * kPlanes);
}

} // namespace

BENCHMARK(FlightStep)->Name("PlaneDynamics/AirStepAndTransform700");
BENCHMARK(PointMassStep)->Name("PlaneDynamics/NaivePointMass700");
