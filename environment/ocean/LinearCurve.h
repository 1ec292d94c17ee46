#pragma once
// A function of one float made of keys joined by straight segments: the width and height curves of
// a water-tracer definition. Evaluating with growing x (ages, times) walks forward from the segment
// the last evaluation used, so callers evaluate one curve from one thread at a time.
#include "core/RefCounted.h"

#include <cstdint>
#include <vector>

class cLinearCurve : public cRefCounted {
public:
    struct Key {
        float t;
        float v;
        // The slope of the segment that starts at this key (0 for the last key).
        float slope;
    };

    cLinearCurve() = default;
    ~cLinearCurve() override = default;

    // Appends a key; keys come with increasing t. A key closer than 0.001 to the one before gives
    // that one a flat segment, so the curve holds its value and then jumps.
    void AddKey(float t, float v);
    // 0 without keys; the end values outside the keys.
    virtual float Evaluate(float x);

    int32_t KeyCount() const { return static_cast<int32_t>(keys.size()); }
    const Key& KeyAt(int32_t i) const { return keys[static_cast<size_t>(i)]; }

private:
    std::vector<Key> keys;
    int32_t cachedSegment = 0;
};
