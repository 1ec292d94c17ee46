#include "media/VibrationEffect.h"

#include <cmath>

float cFadingVibration::GetStrength() const {
    if (!(duration > 0.0f) || elapsed >= duration) return 0.0f;
    return strength * (1.0f - elapsed / duration);
}

float cPulsingVibration::GetStrength() const {
    const bool first = time < (mode == 0 ? timeA : timeB);
    if (mode == 0) return first ? strengthA : strengthB;
    return first ? strengthB : strengthA;
}

void cPulsingVibration::Advance(float dt) {
    const float period = timeA + timeB;
    time = period > 0.0f ? std::fmod(time + dt, period) : time + dt;
}
