#include "world/update/WorldClock.h"

#include "world/update/PriorityList.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace {

WorldClock worldClock;

} // namespace

WorldClock& GetWorldClock() {
    return worldClock;
}

void SetWorldTime(float t) {
    if (!std::isfinite(t)) t = 0.0f;
    worldClock.worldTime = t;
    worldClock.totalTime = t;
    constexpr double kStep = 0.05;
    const double steps = std::trunc(static_cast<double>(t) / kStep);
    // A time far beyond the counter's range keeps the largest count it holds.
    worldClock.stepCounter =
        static_cast<int32_t>(std::clamp(steps, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                        static_cast<double>(std::numeric_limits<int32_t>::max())));
    worldClock.accumulator =
        static_cast<float>(static_cast<double>(t) - static_cast<double>(worldClock.stepCounter) * kStep);
    worldClock.timeToNextStep = static_cast<float>(kStep - static_cast<double>(worldClock.accumulator));
}

void RunWorldSteps(cPriorityList* object, int32_t count) {
    if (!object) return;
    for (int32_t i = 0; i < count; ++i) {
        object->Advance(WorldClock::kStep);
        object->AfterAdvance();
        object->AdvanceLate(WorldClock::kStep);
    }
}
