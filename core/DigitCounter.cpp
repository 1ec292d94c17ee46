#include "core/DigitCounter.h"

#include "core/Util.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The largest value whose hundredths still fit a 64-bit integer exactly; anything larger, and any
// value that is not a number, would make the conversion undefined.
constexpr double kLargestShown = 9.0e15;

} // namespace

cDigitCounter::cDigitCounter(int32_t wheelCount) : wheels(static_cast<size_t>(std::max(wheelCount, 0))) {}

void cDigitCounter::Update(float target, float dt) {
    target = RoundToNearest(target);
    if (!started) {
        shown = target;
        speed = 0.0f;
        SetShown(target);
        started = true;
        return;
    }
    float k = std::clamp(dt * 4.0f, 0.0f, 1.0f);
    speed = (speed + k * ((target - shown) - speed)) * 0.875f;
    shown = shown + k * speed;
    SetShown(shown);
}

void cDigitCounter::SetShown(float value) {
    double magnitude = std::fabs(static_cast<double>(value)) * 100.0;
    if (!(magnitude <= kLargestShown)) magnitude = std::isnan(magnitude) ? 0.0 : kLargestShown;
    std::string text = std::to_string(static_cast<int64_t>(magnitude));
    // Hundredths, tenths, then one character per wheel.
    const size_t width = wheels.size() + 2;
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    const size_t units = text.size() - 3;
    const float fraction = static_cast<float>((text[units + 1] - '0') * 10 + (text[units + 2] - '0')) / 100.0f;

    bool lowerAllNine = true;
    for (size_t i = 0; i < wheels.size(); ++i) {
        float digit = static_cast<float>(text[units - i] - '0');
        if (lowerAllNine) digit += fraction;
        if (text[units - i] != '9') lowerAllNine = false;

        cDigitWheel& wheel = wheels[i];
        const float s = 10.0f - digit;
        const float cell = (wheel.bottom - wheel.top) / 12.0f;
        const float v0 = wheel.top + s * cell;
        const float v1 = wheel.top + (s + 1.0f) * cell;
        const float coords[4][2] = {{wheel.left, v0}, {wheel.right, v0}, {wheel.right, v1}, {wheel.left, v1}};
        std::copy(&coords[0][0], &coords[0][0] + 8, &wheel.texCoords[0][0]);
    }
    shown = value;
}
