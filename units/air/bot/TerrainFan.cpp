#include "units/air/bot/TerrainFan.h"

#include "units/air/bot/PilotControls.h"

#include <algorithm>
#include <cmath>

namespace {

float Distance(const cVector3& p, const cVector3& q) {
    return (p - q).Length();
}

int32_t StepsOver(float extent, float cell, float scale, int32_t cap) {
    const float n = std::floor(scale * extent / cell) + 1.0f;
    if (!(n >= 1.0f)) return 1;
    return n > static_cast<float>(cap) ? cap : static_cast<int32_t>(n);
}

// The segment lies clear of the ground when neither end is below it.
bool SegmentClear(const GroundHeight& ground, const cVector3& p, const cVector3& q) {
    return !(ground(p.x, p.z) > p.y) && !(ground(q.x, q.z) > q.y);
}

} // namespace

int32_t SearchTerrainFan(PilotControls& controls, const TerrainFan& fan, float cellSize, float clearance,
                         float severity, const GroundHeight& ground) {
    const float cell = std::min(120.0f, cellSize);
    if (!(cell > 0.0f)) return 0;
    const cVector3& p0 = fan.start;
    const float e0 = fan.startClearance;
    float extent = 0.0f;
    for (const cVector3* end : {&fan.a, &fan.b, &fan.c})
        extent = std::max({extent, std::fabs(end->x - p0.x), std::fabs(end->z - p0.z)});
    const int32_t steps = StepsOver(extent, cell, 1.0f, kMaxFanSteps);
    int32_t forbidden = 0;
    const auto forbid = [&](float low, float high, float a, float b) {
        ForbidRequest request;
        request.pitchSet = fan.pitchSet;
        request.low = low;
        request.high = high;
        request.a = a;
        request.b = b;
        request.c = fan.reach;
        request.severity = severity;
        if (controls.ForbidRange(request)) ++forbidden;
    };
    for (int32_t k = 1; k <= steps; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(steps);
        const cVector3 x0 = p0 + (fan.b - p0) * s;
        const cVector3 x1 = x0 + (fan.a - fan.b) * (s * s);
        const cVector3 x2 = x0 + (fan.c - fan.b) * (s * s);
        const int32_t n =
            StepsOver(std::max(std::fabs(x0.x - x1.x), std::fabs(x0.z - x1.z)), cell, 1.2f, kMaxFanSamples);
        const float fn = static_cast<float>(n);
        // -1 unset, 0 above, 1 below.
        int32_t state = -1;
        float low = -1.1f;
        float a = 0.0f;
        cVector3 previous;
        float previousClearance = 0.0f;
        float previousControl = 0.0f;
        const auto sample = [&](const cVector3& q, float control) {
            const float e = q.y - (ground(q.x, q.z) + clearance);
            const bool below = e < 0.0f;
            if (state < 0) {
                state = below ? 1 : 0;
                if (below) a = Distance(q, p0) * e0 / (e0 - e);
            } else if (below != (state == 1)) {
                const float t = previousClearance / (previousClearance - e);
                const cVector3 crossing = previous + (q - previous) * t;
                const float crossingControl = previousControl + t / fn;
                if (below) {
                    low = crossingControl;
                    a = Distance(crossing, p0);
                    state = 1;
                } else {
                    forbid(low, crossingControl, a, Distance(crossing, p0));
                    state = 0;
                }
            }
            previous = q;
            previousClearance = e;
            previousControl = control;
        };
        for (int32_t j = 0; j <= n; ++j) {
            const float f = static_cast<float>(j) / fn;
            sample(x1 + (x0 - x1) * f, f - 1.0f);
        }
        for (int32_t j = 1; j <= n; ++j) {
            const float f = static_cast<float>(j) / fn;
            sample(x0 + (x2 - x0) * f, f);
        }
        if (state == 1) forbid(low, 1.1f, a, Distance(previous, p0) * e0 / (e0 - previousClearance));
    }
    return forbidden;
}

int32_t ProbeTakeoffRun(const GroundHeight& ground, const cVector3& position, float heading, float length,
                        bool& armed) {
    constexpr float kDegree = 0.017453292f;
    const cVector3 from{position.x, 0.1f, position.z};
    const auto clear = [&](float offset) {
        const float h = heading + offset;
        const cVector3 to{from.x + std::sin(h) * length, 0.1f, from.z + std::cos(h) * length};
        return SegmentClear(ground, from, to);
    };
    const float first = (armed ? 30.0f : -30.0f) * kDegree;
    armed = !armed;
    if (clear(first)) return 0;
    armed = !armed;
    for (int32_t k = 3; k <= 12; ++k) {
        if (clear(static_cast<float>(k) * 15.0f * kDegree)) return 1;
        if (clear(-static_cast<float>(k) * 15.0f * kDegree)) return -1;
    }
    return -1;
}

float GunConeOffset(const cMatrix4& shooter, const cVector3& position, const cVector3& velocity) {
    const cVector3 rel = position - shooter.Translation();
    const cVector3 side = shooter.Axis(0);
    const cVector3 up = shooter.Axis(1);
    const cVector3 forward = shooter.Axis(2);
    float z = cVector3::Dot(rel, forward);
    if (!(z > 1.0f && z < 800.0f)) return -1.0f;
    float x = cVector3::Dot(rel, side) + cVector3::Dot(velocity, side);
    float y = cVector3::Dot(rel, up) + cVector3::Dot(velocity, up);
    // A plane closing on the shooter faster than its distance is measured at the muzzle.
    z = std::max(z + cVector3::Dot(velocity, forward), 1.0f);
    const auto shrink = [](float v) { return v > 15.0f ? v - 15.0f : v < -15.0f ? v + 15.0f : 0.0f; };
    x = shrink(x) / z;
    y = shrink(y) / z;
    return x * x + y * y;
}
