#include "gui/elements/DigitDisplay.h"

#include "gui/elements/GuiIcon.h"

#include <algorithm>
#include <cmath>

cDigitDisplay::cDigitDisplay(cGuiIcon* tens, cGuiIcon* units) : digits{units, tens} {}

void cDigitDisplay::Ease(float& shown, float& velocity, float value, float dt) {
    const float e = std::clamp(4.0f * dt, 0.0f, 1.0f);
    velocity = (velocity + e * ((value - shown) - velocity)) * 0.875f;
    shown += e * velocity;
}

void cDigitDisplay::SetValue(float value, float dt) {
    if (!std::isfinite(value)) value = 0.0f;
    if (direct) {
        shown = value;
        velocity = 0.0f;
        direct = false;
    } else {
        Ease(shown, velocity, value, dt);
    }
    ShowDigits();
}

void cDigitDisplay::SetVisible(bool visible) {
    for (cGuiIcon* digit : digits)
        if (digit) digit->SetVisible(visible);
}

void cDigitDisplay::ShowDigits() {
    // As many nines as there are digits is the most the display can show.
    int32_t most = 0;
    for (size_t i = 0; i < digits.size(); ++i)
        most = most * 10 + 9;
    shownDigits = static_cast<int32_t>(std::clamp(std::lround(shown), 0L, static_cast<long>(most)));
    int32_t rest = shownDigits;
    for (cGuiIcon* digit : digits) {
        if (digit) digit->ShowState(rest % 10, cGuiIcon::kWhole, 1.0f);
        rest /= 10;
    }
}
