#include "screens/hud/ShipGauges.h"

#include <algorithm>
#include <cmath>

namespace ship_gauges {

float TelegraphAngle(float engineOrder) {
    if (engineOrder < -0.5f) return -67.5f;
    if (engineOrder > 1.0f) return 135.0f;
    return engineOrder * 135.0f;
}

float RudderNeedleRotation(float rudderOrder) {
    const float r = -rudderOrder;
    if (std::fabs(r) <= 0.05f) return 360.0f;
    const float n = std::min((std::fabs(r) - 0.05f) / 0.95f, 1.0f);
    const float sign = r < 0.0f ? -1.0f : 1.0f;
    // A small order already shows: the needle jumps 10 degrees out of its rest.
    const float angle = sign * (10.0f + n * 17.0f);
    return 360.0f - angle;
}

float DamageFraction(float numerator, float denominator) {
    if (denominator == 0.0f) return numerator > 0.0f ? 1.0f : 0.0f;
    return numerator / denominator;
}

int32_t PriorityMark(int32_t priority, int32_t previous) {
    switch (priority) {
    case 0:
        return -1;
    case 4:
        return 0;
    case 3:
        return 1;
    case 1:
    case 5:
        return 2;
    case 2:
        return 3;
    default:
        return previous;
    }
}

float QuantiseEngine(float order) {
    return std::floor(order * 4.0f + 0.49f) / 4.0f;
}

float QuantiseRudder(float order) {
    return std::floor(order * 6.0f + 0.49f) / 6.0f;
}

float DepthDialAngle(float level) {
    return -((3.0f - level) * 13.0f - 13.5f);
}

float DepthLevelAt(float height, const std::array<float, 4>& levels) {
    const float h = std::clamp(height, levels[3], levels[0]);
    for (int32_t i = 1; i <= 3; ++i) {
        const float f = levels[static_cast<size_t>(i)];
        if (f > h) continue;
        const float e = levels[static_cast<size_t>(i - 1)];
        // Two levels at one height: the needle stands on the deeper one.
        if (f == e) return static_cast<float>(i);
        return static_cast<float>(i - 1) + (h - e) / (f - e);
    }
    return 3.0f;
}

float AirNeedleAngle(float air) {
    return 42.0f - 84.0f * std::clamp(air, 0.0f, 1.0f);
}

} // namespace ship_gauges
