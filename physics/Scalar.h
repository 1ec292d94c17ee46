#pragma once
// Scalar helpers of the physics library. The trigonometric functions and the square root are taken
// in double precision and rounded to float, so that results do not depend on the float library.
// A sign test gives -1 for zero (and for negative zero): the box support mapping relies on it.
#include <cmath>
#include <cstdint>

namespace Dyn {

constexpr float kPi = 3.14159274f;
constexpr float kDegreesToRadians = 0.017453293f;
constexpr float kMaxFloat = 3.4028235e38f;

inline float Abs(float x) {
    return std::fabs(x);
}
inline float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
inline float Sin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Asin(float x) {
    return static_cast<float>(std::asin(static_cast<double>(x)));
}
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float DegreesToRadians(float degrees) {
    return degrees * kDegreesToRadians;
}

inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Clamp(float a, float low, float high) {
    return low > a ? low : (a > high ? high : a);
}

inline float Sign(float x) {
    return x > 0.0f ? 1.0f : -1.0f;
}
inline double Sign(double x) {
    return x > 0.0 ? 1.0 : -1.0;
}

inline int32_t MinInt(int32_t a, int32_t b) {
    return a < b ? a : b;
}
// 0 for a negative a, otherwise the smaller of a and b.
inline int32_t ClampToRange(int32_t a, int32_t b) {
    return a < 0 ? 0 : MinInt(a, b);
}
template <class T> inline void SwapXor(T& a, T& b) {
    if (&a == &b) return;
    a ^= b;
    b ^= a;
    a ^= b;
}

// The axis after i (0, 1, 2 give 1, 2, 0).
inline int32_t NextAxis(int32_t i) {
    return (1 << i) & 3;
}

// Two 16-bit ids, smaller first; the key orders pairs by their first id, then their second.
struct IdPair {
    uint16_t first;
    uint16_t second;
    uint32_t unused;

    IdPair(uint16_t a, uint16_t b) : first(a < b ? a : b), second(a < b ? b : a), unused(0) {}
    uint32_t Key() const { return static_cast<uint32_t>(first) * 65536u + second; }
};

struct Vec2 {
    float x, y;
};
inline Vec2 MakeVec2(float x, float y) {
    return {x, y};
}
inline Vec2 Sub(const Vec2& a, const Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}
inline float Dot(const Vec2& a, const Vec2& b) {
    return a.x * b.x + a.y * b.y;
}

} // namespace Dyn
