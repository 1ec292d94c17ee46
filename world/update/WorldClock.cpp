#include "world/update/WorldClock.h"

#include "core/math/FloatToInt.h"

#include <cmath>
#include <limits>

namespace {

WorldClock clock;

} // namespace

WorldClock& GetWorldClock() {
    return clock;
}

void SetWorldTime(float t) {
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    clock.worldTime = t;
    clock.totalTime = t;
    const float steps = std::floor(t / WorldClock::kStep);
    clock.stepCounter = FloatToInt(steps);
    clock.accumulator = t - steps * WorldClock::kStep;
    // The quotient may round to a neighbouring whole number; the rest stays within one step.
    if (clock.accumulator < 0.0f) {
        clock.accumulator += WorldClock::kStep;
        --clock.stepCounter;
    } else if (clock.accumulator >= WorldClock::kStep) {
        clock.accumulator -= WorldClock::kStep;
        ++clock.stepCounter;
    }
    if (clock.accumulator < 0.0f) clock.accumulator = 0.0f;
    clock.timeToNextStep = WorldClock::kStep - clock.accumulator;
}
