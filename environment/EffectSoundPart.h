#pragma once
// Minimal: keeps the values its effect's owner sets; no sound object of the sound system plays
// them yet (effect definitions name no sound events so far).
//
// The sound of an effect instance: its owner drives the event's parameters and level through it.
#include "core/String.h"

#include <utility>
#include <vector>

class cEffectSoundPart {
public:
    // The event parameter takes min + (max - min) x fraction: 0 its range's minimum, 1 its maximum;
    // fractions outside 0..1 go beyond the range.
    void SetParameter(const char* name, float fraction);
    // The fraction last set, or the default for a parameter never set.
    float Parameter(const char* name, float fallback = 0.0f) const;
    // The sound's level is its defined level times the factor.
    void SetVolumeFactor(float factor) { volumeFactor = factor; }
    float VolumeFactor() const { return volumeFactor; }
    // How many parameter values were set.
    int32_t SetCount() const { return setCount; }

private:
    std::vector<std::pair<cString, float>> parameters;
    float volumeFactor = 1.0f;
    int32_t setCount = 0;
};
