#include "units/naval/ShipHelm.h"

#include "core/math/Scalar.h"
#include "units/classes/ShipClass.h"

#include <algorithm>
#include <cmath>

namespace {


int32_t Wrap(int32_t index) {
    return (index % ShipHelm::kEntries + ShipHelm::kEntries) % ShipHelm::kEntries;
}

// Compass direction of travel: pi/2 - atan2(z, x), in [0, 2 pi).
float DirectionOf(const cVector3& v) {
    float h = kPi / 2.0f - std::atan2(v.z, v.x);
    if (h < 0.0f) h += 2.0f * kPi;
    return h;
}

} // namespace

float ApproachValue(float value, float target, float step) {
    if (std::fabs(target - value) <= step) return target;
    return value < target ? value + step : value - step;
}

float WrapAngleDiff(float a, float b) {
    float d = std::fmod(b - a, 2.0f * kPi);
    if (d > kPi) d -= 2.0f * kPi;
    if (d <= -kPi) d += 2.0f * kPi;
    return d;
}

void ShipHelm::Init() {
    entries.fill(HelmCommand{});
    readIndex = 0;
    writeIndex = kDelay;
    thrust = toTurn = 0.0f;
    boostRequest = false;
    thrustRate = 8.0f;
    toTurnRate = 2.0f;
    lastThrust = lastToTurn = 0.0f;
    lastBoost = false;
}

void ShipHelm::Advance(float dt, bool client) {
    const HelmCommand& e = entries[static_cast<size_t>(readIndex)];
    const float targetThrust = std::clamp(e.thrust, std::min(e.thrustMin, e.thrustMax), e.thrustMax);
    const float targetTurn = std::clamp(e.toTurn, std::min(e.toTurnMin, e.toTurnMax), e.toTurnMax);
    thrust = ApproachValue(thrust, targetThrust, thrustRate * dt);
    toTurn = ApproachValue(toTurn, targetTurn, toTurnRate * dt);
    boostRequest = e.boost;
    if (!e.consumed) {
        lastThrust = thrust;
        lastToTurn = toTurn;
        lastBoost = e.boost;
    }
    const int32_t next = Wrap(writeIndex + 1);
    entries[static_cast<size_t>(next)] = entries[static_cast<size_t>(writeIndex)];
    entries[static_cast<size_t>(next)].consumed = true;
    readIndex = client ? Wrap(readIndex + 1) : writeIndex;
    writeIndex = next;
}

void ShipHelm::FillFromNetwork(float newThrust, float newToTurn, bool newBoost, int32_t delay) {
    const int32_t d = std::clamp(delay, 0, kDelay);
    for (int32_t k = d; k >= 0; --k) {
        HelmCommand& entry = entries[static_cast<size_t>(Wrap(writeIndex - k))];
        entry.thrust = newThrust;
        entry.toTurn = newToTurn;
        entry.boost = newBoost;
        entry.consumed = false;
    }
}

void ShipHelm::SetThrustAll(float value) {
    for (int32_t i = readIndex;; i = Wrap(i + 1)) {
        entries[static_cast<size_t>(i)].thrust = value;
        if (i == writeIndex) break;
    }
    thrust = value;
}

void ShipHelm::SetToTurnAll(float value) {
    for (int32_t i = readIndex;; i = Wrap(i + 1)) {
        entries[static_cast<size_t>(i)].toTurn = value;
        if (i == writeIndex) break;
    }
    toTurn = value;
}

void ShipHelm::PushInput(const HelmCommand& command) {
    HelmCommand& entry = Written();
    entry.thrust = command.thrust;
    entry.toTurn = command.toTurn;
    entry.boost = command.boost;
    entry.consumed = false;
    lastThrust = command.thrust;
    lastToTurn = command.toTurn;
    lastBoost = command.boost;
}

void ControlFollower::Follow(float target, float dt) {
    if (!(dt > 0.0f)) return;
    const float wanted = (target - value) / std::max(dt, 0.2f);
    if (rate > wanted)
        rate = std::max(rate - dt * acceleration, wanted);
    else
        rate = std::min(rate + dt * acceleration, wanted);
    rate = std::clamp(rate, -rateLimit, rateLimit);
    value = std::clamp(value + dt * rate, minimum, maximum);
}

void ShipControlEstimator::Observe(const cVector3& position, float heading, float time, const MShipClass* shipClass) {
    if (lastTime > 0.0f && time < lastTime) {
        lastTime = -1.0f;
        reset = true;
    }
    if (lastTime < 0.0f) {
        lastTime = time;
        speed = 0.0f;
        reset = true;
    } else {
        const float dt = time - lastTime;
        lastTime = time;
        if (dt > 0.0f) {
            const cVector3 v = (position - lastPosition) * (1.0f / dt);
            speed = v.Length();
            const float maxSpeed = shipClass ? shipClass->maxSpeed : 0.0f;
            float t = maxSpeed > 0.0f ? std::min(speed / maxSpeed, 1.0f) : 0.0f;
            if (std::fabs(WrapAngleDiff(heading, DirectionOf(v))) > kPi / 2.0f) t = -t;
            // A ship at rest has no turn rate: its rudder reads 0.
            const float rate = shipClass ? shipClass->GetTurnRate(1.0f, speed, 1.0f) : 0.0f;
            const float r = rate != 0.0f ? (WrapAngleDiff(heading, lastHeading) / dt) / rate : 0.0f;
            if (reset) {
                thrustChannel.value = t;
                toTurnChannel.value = r;
                reset = false;
            } else {
                thrustChannel.Follow(t, dt);
                toTurnChannel.Follow(r, dt);
            }
        }
    }
    lastPosition = position;
    lastHeading = heading;
}
