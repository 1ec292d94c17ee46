// A gunner aims every shot by the lead point and the ballistic elevation. For 100,000 fixed
// shooter/target pairs (half of them turning ships) the lead point and the low trajectory are
// measured beside a naive search: fixed-point iteration of the flight time for the lead, and a
// bisection on the elevation that steps each trial shell's parabola at 0.05 s. Target: the same aim
// within 0.1 degree ("worstDeg"), at least 50 times faster, no heap allocation ("allocs").
#include "../support/HeapAllocations.h"
#include "units/Vehicle.h"
#include "units/entity/GunAiming.h"
#include "units/weapons/LeadPrediction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kPairs = 100000;
constexpr float kShellSpeed = 800.0f;
constexpr float kGravity = 9.81f;

struct Pair {
    cVector3 shooter, shooterVelocity;
    MLeadTarget target;
    MTurningShipMotion ship;
    bool turning = false;
};

float Wrap(float a) { return std::remainder(a, 6.2831853f); }

struct Aim {
    float pitch = 0.0f, yaw = 0.0f;
};

float Uniform(uint32_t& seed, float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * (static_cast<float>(seed >> 8) / 16777216.0f);
}

const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = [] {
        std::vector<Pair> made(kPairs);
        uint32_t seed = 2024;
        for (int32_t i = 0; i < kPairs; ++i) {
            Pair& p = made[static_cast<size_t>(i)];
            p.shooter = {Uniform(seed, -100.0f, 100.0f), 10.0f, Uniform(seed, -100.0f, 100.0f)};
            p.shooterVelocity = {Uniform(seed, -8.0f, 8.0f), 0.0f, Uniform(seed, -8.0f, 8.0f)};
            const float bearing = Uniform(seed, -3.14f, 3.14f);
            const float range = Uniform(seed, 500.0f, 8000.0f);
            const cVector3 at{p.shooter.x + std::sin(bearing) * range, Uniform(seed, 0.0f, 20.0f),
                              p.shooter.z + std::cos(bearing) * range};
            const float heading = Uniform(seed, -3.14f, 3.14f);
            const float speed = Uniform(seed, 2.0f, 15.0f);
            const cVector3 forward{std::sin(heading), 0.0f, std::cos(heading)};
            p.turning = (i & 1) != 0;
            p.target = {at, {forward.x * speed, 0.0f, forward.z * speed}, {}, true};
            p.ship.world.SetAxis(0, {forward.z, 0.0f, -forward.x});
            p.ship.world.SetAxis(2, forward);
            p.ship.world.SetTranslation(at);
            p.ship.velocity = p.target.velocity;
            p.ship.speed = speed;
            p.ship.turnRate = Uniform(seed, -0.05f, 0.05f);
        }
        return made;
    }();
    return pairs;
}

MVehicle& Unit() {
    static MVehicle* unit = new MVehicle();
    return *unit;
}

Aim FastAim(const Pair& p) {
    cVector3 point;
    float distance = 0.0f;
    cMatrix4 turn;
    if (!p.turning || !PredictTurning(p.shooter, p.ship, kShellSpeed, p.shooterVelocity, point, distance, turn))
        PredictIntercept(p.shooter, p.target, kShellSpeed, p.shooterVelocity, {}, point, distance);
    Aim aim;
    SolveBallistic(Unit(), point, p.shooter, kShellSpeed, aim.pitch, aim.yaw);
    return aim;
}

// The height of a shell fired at pitch when it has flown the horizontal distance h, stepping its
// flight at 0.05 s and interpolating inside the last step.
float HeightAt(float pitch, float h) {
    const float vx = kShellSpeed * std::cos(pitch), vy = kShellSpeed * std::sin(pitch);
    float t = 0.0f, x = 0.0f, y = 0.0f;
    for (;;) {
        const float nt = t + 0.05f;
        const float nx = vx * nt, ny = vy * nt - 0.5f * kGravity * nt * nt;
        if (nx >= h) return y + (ny - y) * (h - x) / (nx - x);
        t = nt, x = nx, y = ny;
    }
}

Aim NaiveAim(const Pair& p) {
    // The flight time as a fixed point of t = |target(t) - shooter| / s.
    const cVector3 u{p.target.velocity.x - p.shooterVelocity.x, 0.0f, p.target.velocity.z - p.shooterVelocity.z};
    const cVector3 at = p.target.position;
    float t = 0.0f;
    for (int32_t k = 0; k < 50; ++k) {
        const cVector3 there{at.x + u.x * t - p.shooter.x, at.y - p.shooter.y, at.z + u.z * t - p.shooter.z};
        t = there.Length() / kShellSpeed;
    }
    cVector3 point{at.x + u.x * t, at.y, at.z + u.z * t};
    if (p.turning && p.ship.turnRate != 0.0f) {
        // Carried round the circle for one step longer, the shooter's own travel taken off.
        const float radius = p.ship.speed / p.ship.turnRate;
        const cVector3 f = p.ship.world.Axis(2);
        const cVector3 centre{at.x - f.z * radius, at.y, at.z + f.x * radius};
        const float a = p.ship.turnRate * (t + 0.05f);
        const float ox = at.x - centre.x, oz = at.z - centre.z;
        point = {centre.x + ox * std::cos(a) - oz * std::sin(a) - p.shooterVelocity.x * t, at.y,
                 centre.z + ox * std::sin(a) + oz * std::cos(a) - p.shooterVelocity.z * t};
    }
    const float dx = point.x - p.shooter.x, dz = point.z - p.shooter.z, dy = point.y - p.shooter.y;
    const float h = std::sqrt(dx * dx + dz * dz);
    float lo = -0.5f, hi = 0.7853982f;
    while (hi - lo > 1e-5f) {
        const float mid = 0.5f * (lo + hi);
        (HeightAt(mid, h) < dy ? lo : hi) = mid;
    }
    return {0.5f * (lo + hi), Wrap(-std::atan2(dx, dz))};
}

template <class Solver> void Run(benchmark::State& state, Solver solve) {
    const std::vector<Pair>& pairs = Pairs();
    // The unit whose frame the angles are given in is made before the timed loop.
    Unit();
    std::vector<Aim> aims(pairs.size());
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = HeapAllocations();
        for (size_t i = 0; i < pairs.size(); ++i)
            aims[i] = solve(pairs[i]);
        benchmark::DoNotOptimize(aims.data());
        allocated += HeapAllocations() - before;
    }
    // The worst disagreement with the naive search, in degrees.
    float worst = 0.0f;
    for (size_t i = 0; i < pairs.size(); i += 97) {
        const Aim naive = NaiveAim(pairs[i]);
        worst = std::max({worst, std::fabs(aims[i].pitch - naive.pitch),
                          std::fabs(Wrap(aims[i].yaw - naive.yaw))});
    }
    state.counters["worstDeg"] = static_cast<double>(worst) * 57.29578;
    state.counters["allocs"] = static_cast<double>(allocated);
}

void NaiveLeadAndElevation(benchmark::State& state) { Run(state, NaiveAim); }

void LeadAndElevation(benchmark::State& state) { Run(state, FastAim); }

} // namespace

BENCHMARK(NaiveLeadAndElevation)->Unit(benchmark::kMillisecond);
BENCHMARK(LeadAndElevation)->Unit(benchmark::kMillisecond);
