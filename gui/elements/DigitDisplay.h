#pragma once
// A number shown by digit icons, each showing one decimal digit as its visual state. The first
// value (and the first after ShowNextDirectly) is shown at once; later ones are eased so that a
// counter rolls to its new value instead of jumping.
#include <cstdint>
#include <vector>

class cGuiIcon;

class cDigitDisplay {
public:
    // The icons from the most significant digit down (tens, units); null icons are skipped.
    cDigitDisplay(cGuiIcon* tens, cGuiIcon* units);

    // Shows value, eased over the frame time unless the display is to show it directly.
    void SetValue(float value, float dt);
    // The next value is shown at once.
    void ShowNextDirectly() { direct = true; }
    void SetVisible(bool shown);
    // The value on the digits (rounded, kept within what the digits can show).
    int32_t Shown() const { return shownDigits; }
    float ShownValue() const { return shown; }

    // One easing step from shown towards value: e = clamp(4 dt, 0, 1), the velocity follows the
    // gap by e and loses an eighth, and shown moves by e x velocity.
    static void Ease(float& shown, float& velocity, float value, float dt);

private:
    void ShowDigits();

    // Units digit first.
    std::vector<cGuiIcon*> digits;
    float shown = 0.0f;
    float velocity = 0.0f;
    bool direct = true;
    int32_t shownDigits = 0;
};
