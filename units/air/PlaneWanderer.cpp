#include "units/air/PlaneWanderer.h"
#include "units/classes/VehicleClass.h"

#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSession.h"

#include <algorithm>
#include <cmath>

namespace {

float Length(const cVector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// v scaled to the length when it is longer.
void Cap(cVector3& v, float length) {
    const float l = Length(v);
    if (l > length && l > 0.0f) v = v * (length / l);
}

cVector3 RandomUnitVector() {
    const float z = RandomFloat(1, -1.0f, 1.0f);
    const float angle = RandomFloat(1, 0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace

PlaneWanderer::PlaneWanderer(MPlane* plane) : plane(plane) {
    timer = RandomFloat(1, 0.5f, 1.5f);
}

bool PlaneWanderer::IsLargePlane() const {
    return IsEntityType16Or22(plane);
}

void PlaneWanderer::Step(float dt) {
    if (PlaneSessionMode() != 0) {
        // The other machines would draw other numbers: a session keeps every plane in its slot.
        if (enabled) {
            enabled = false;
            drift = cVector3{};
            roll = 0.0f;
        }
        return;
    }
    const sPlaneWandererTuning& w = GetPlaneGlobals()->wanderer;
    const bool large = IsLargePlane();
    float a = Length(driftAccel);
    const bool driven = enabled || (plane->formationFlight && plane->squadronIndex != 0);
    if (driven && plane->State() == PlaneState::kFlying) {
        timer -= dt;
        if (timer < 0.0f) {
            const float s = large ? 1.0f : w.smallPlaneAccelMul;
            const float t = large ? 1.0f : w.smallPlaneTimeMul;
            timer = t * RandomFloat(1, w.timeRange[0], w.timeRange[1]);
            cVector3 d = RandomUnitVector() - (w.offsetMax > 0.0f ? drift * (1.0f / w.offsetMax) : cVector3{});
            Cap(d, 1.5f);
            driftAccel = driftAccel + d * (w.changeMul * s);
            Cap(driftAccel, w.accelMax);
            a = Length(driftAccel);
            const float m = RandomFloat(1, 0.0f, 1.0f);
            const float c = multiplier * w.rollChangeChance;
            const float wobble = m < c ? LerpClamped(0.0f, 1.0f, c, 0.2f, m) : LerpClamped(c, 0.2f, 0.8f, 0.0f, m);
            if (wobble > 0.0f) {
                const float sign = (static_cast<int64_t>(timer * 9999.0f) % 2 == 0) ? -1.0f : 1.0f;
                targetRoll += sign * wobble * w.rollChangeMax;
            }
        }
    } else if (a < 0.1f) {
        drift = cVector3{};
        roll = 0.0f;
        return;
    }
    const float accelDecay = w.accelDecayTime > 0.0f ? w.accelMax / w.accelDecayTime : 0.0f;
    const float speedDecay = w.speedDecayTime > 0.0f ? w.speedMax / w.speedDecayTime : 0.0f;
    const float offsetDecay = w.offsetDecayTime > 0.0f ? w.offsetMax / w.offsetDecayTime : 0.0f;
    if (a < 0.001f)
        driftAccel = cVector3{};
    else
        driftAccel = driftAccel - driftAccel * (std::min(a, dt * accelDecay) / a);
    driftRate = driftRate + driftAccel * (dt * multiplier);
    Cap(driftRate, w.speedMax);
    const float v = Length(driftRate);
    float f = LerpClamped(w.speedRange[0], 0.0f, w.speedRange[1], 1.0f, plane->GetSpeed()) *
              LerpClamped(15.0f, 0.0f, 45.0f, 1.0f, plane->flight.heightAboveSurface);
    if (!large && w.smallPlaneDecalMul != 0.0f) f /= w.smallPlaneDecalMul;
    const float k = enabled ? 1.5f / (f + 0.5f) : 3.0f;
    if (v < 0.001f)
        driftRate = cVector3{};
    else
        driftRate = driftRate - driftRate * (std::min(v, dt * speedDecay * multiplier * k) / v);
    drift = drift + driftRate * (dt * f);
    float o = Length(drift);
    if (!large && w.smallPlaneOffsetMul != 0.0f) o /= w.smallPlaneOffsetMul;
    if (o < 0.001f) {
        drift = cVector3{};
    } else {
        const float r = k * LerpClamped(0.7f * w.offsetMax, 1.0f, 3.0f * w.offsetMax, 5.0f, o) * offsetDecay;
        drift = drift - drift * (dt * std::min(o, r) / o);
    }
    multiplier = 1.0f;
    if (plane->IsOwnedByLocalPlayer(1)) targetRoll = 0.0f;
    if (targetRoll != roll) roll += dt * (targetRoll - roll) * w.rollChangeSpeed;
    float e = dt * w.rollChangeDecay;
    if (!large) e *= w.smallPlaneRollDecayMul;
    if (targetRoll > 0.0f)
        targetRoll = std::max(0.0f, targetRoll - e);
    else if (targetRoll < 0.0f)
        targetRoll = std::min(0.0f, targetRoll + e);
}
