#include "core/TimeValue.h"

#include <limits>

namespace {

int64_t Clamp(__int128 value) {
    if (value > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
    if (value < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// A stamp with no rate has no meaning; it counts as zero rather than dividing by zero.
int64_t WholeSeconds(int64_t ticks, int64_t rate) {
    if (rate == 0) return 0;
    if (ticks == std::numeric_limits<int64_t>::min() && rate == -1) return std::numeric_limits<int64_t>::max();
    return ticks / rate;
}

} // namespace

int64_t cTimeValue::ConvertTicks(const cTimeValue& other) const {
    if (other.ticksPerSecond == ticksPerSecond) return other.ticks;
    if (other.ticksPerSecond == 0) return 0;
    return Clamp(static_cast<__int128>(other.ticks) * ticksPerSecond / other.ticksPerSecond);
}

cTimeValue cTimeValue::Difference(const cTimeValue& other) const {
    return {Clamp(static_cast<__int128>(ticks) - ConvertTicks(other)), ticksPerSecond};
}

cTimeValue cTimeValue::Sum(const cTimeValue& other) const {
    return {Clamp(static_cast<__int128>(ticks) + ConvertTicks(other)), ticksPerSecond};
}

void cTimeValue::AddInPlace(const cTimeValue& other) {
    ticks = Sum(other).ticks;
}

bool cTimeValue::IsBefore(const cTimeValue& other) const {
    if (ticksPerSecond == other.ticksPerSecond) return ticks < other.ticks;
    return WholeSeconds(ticks, ticksPerSecond) < WholeSeconds(other.ticks, other.ticksPerSecond);
}

float cTimeValue::ToSeconds() const {
    if (ticksPerSecond == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(ticksPerSecond));
}
