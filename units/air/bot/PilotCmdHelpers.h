#pragma once
// Small helpers that several pilot commands and their controllers use alike: one definition here
// so the commands cannot drift apart in how they roll dice, judge a target or read the tuning.
#include "core/math/Scalar.h"
#include "core/math/Vector3.h"
#include "core/random/RandomThreads.h"
#include "units/air/PlaneGlobals.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace PilotCmdHelpers {

constexpr float kDegree = kPi / 180.0f;

// The squadron's attack modes the commands test for.
constexpr int32_t kKeepFormation = 0;
constexpr int32_t kAttackRunMode = 2;

// A value in [lo, hi] from the pilots' random stream.
inline float Random(float lo, float hi) {
    return RandomFloat(1, lo, hi);
}

// True while the target still counts: present, not dying and not killed.
inline bool Alive(const SEntity* target) {
    return target && !target->deadMeat && !target->killed;
}

// The square root of a value that rounding may have pushed just below zero.
inline float SafeRoot(float value) {
    return value > 1e-10f ? std::sqrt(value) : 0.0f;
}

// Compass bearing (0 along +z, pi/2 along +x) from a to b.
inline float Bearing(const cVector3& a, const cVector3& b) {
    return std::atan2(b.x - a.x, b.z - a.z);
}

inline const sPilotTuning& Pilot() {
    return GetPlaneGlobals()->pilot;
}

inline const sPilotTuning::sLanding& Landing() {
    return GetPlaneGlobals()->pilot.landing;
}

} // namespace PilotCmdHelpers
