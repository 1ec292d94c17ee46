#pragma once
// Angle constants and scalar helpers shared by every subsystem that places things in space.
// Angles are radians in single precision; wrapped angles lie in (-pi, pi].

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831855f;

// a + b and a - b wrapped into (-pi, pi]: pi stays pi and -pi becomes pi. A non-finite sum is
// returned unchanged.
float AngleSum(float a, float b);
float AngleDiff(float a, float b);

// The smaller (larger) of a and b; b when they are equal.
inline float FloatMin(float a, float b) {
    return a < b ? a : b;
}
inline float FloatMax(float a, float b) {
    return a > b ? a : b;
}

// lo when lo > value, else hi when value > hi, else value: lo wins when lo > hi.
inline float Clamp(float value, float lo, float hi) {
    if (lo > value) return lo;
    if (value > hi) return hi;
    return value;
}
inline float ClampRange(float value, float lo, float hi) {
    return Clamp(value, lo, hi);
}
inline void ClampInPlace(float& value, float lo, float hi) {
    value = Clamp(value, lo, hi);
}

// a + (b - a) t; t is not clamped.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float Tan(float angle);
