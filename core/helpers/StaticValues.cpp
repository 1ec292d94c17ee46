#include "core/helpers/StaticValues.h"

#include "platform/cpu/TimeStampCounter.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr auto kCalibration = std::chrono::milliseconds(20);

double MeasureCyclesPerSecond() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const uint64_t startCycles = platform::ReadTimeStampCounter();
    std::this_thread::sleep_for(kCalibration);
    const uint64_t endCycles = platform::ReadTimeStampCounter();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds > 0.0 ? static_cast<double>(endCycles - startCycles) / seconds : 1.0;
}

struct cFixedDirection {
    float v[3];
    cFixedDirection() {
        const float x = std::sin(0.75f);
        const float y = -0.41f;
        const float z = 1.0f;
        const float length = std::sqrt(x * x + y * y + z * z);
        v[0] = x / length;
        v[1] = y / length;
        v[2] = z / length;
    }
};

} // namespace

double GetCyclesPerSecond() {
    static const double cyclesPerSecond = MeasureCyclesPerSecond();
    return cyclesPerSecond;
}

const float* GetFixedUnitDirection() {
    static const cFixedDirection direction;
    return direction.v;
}

void CopyFixedUnitDirection(float (&direction)[3]) {
    const float* fixed = GetFixedUnitDirection();
    direction[0] = fixed[0];
    direction[1] = fixed[1];
    direction[2] = fixed[2];
}
