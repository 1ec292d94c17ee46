#include "world/update/WorldClock.h"

#include "world/update/PriorityList.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

WorldClock clock;

} // namespace

WorldClock& GetWorldClock() {
    return clock;
}

void SetWorldTime(float t) {
    if (!std::isfinite(t)) t = 0.0f;
    clock.worldTime = t;
    clock.totalTime = t;
    constexpr double kStep = 0.05;
    const double steps = std::trunc(static_cast<double>(t) / kStep);
    // A time far beyond the counter's range keeps the largest count it holds.
    clock.stepCounter = static_cast<int32_t>(std::clamp(steps, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                                        static_cast<double>(std::numeric_limits<int32_t>::max())));
    clock.accumulator = static_cast<float>(static_cast<double>(t) - static_cast<double>(clock.stepCounter) * kStep);
    clock.timeToNextStep = static_cast<float>(kStep - static_cast<double>(clock.accumulator));
}

void RunWorldSteps(cPriorityList* object, int32_t count) {
    if (!object) return;
    for (int32_t i = 0; i < count; ++i) {
        object->Advance(WorldClock::kStep);
        object->AfterAdvance();
        object->AdvanceLate(WorldClock::kStep);
    }
}
