#pragma once
// One animated value: keys in ascending time, each with the interpolation of the segment that ends
// at it (Kochanek-Bartels, explicit tangents, linear, step, Bezier), and what the curve does before
// its first and after its last key (zero, hold, repeat, ping-pong, repeat with offset, linear
// extrapolation).
#include <cstdint>
#include <vector>

struct cAnimKey {
    enum : int32_t { kTcb = 0, kTangent1 = 1, kTangent2 = 2, kLinear = 3, kStep = 4, kBezier = 5 };

    int32_t type = kLinear;
    float value = 0.0f;
    float time = 0.0f;
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
    // Types 1, 2: the incoming tangent; type 5: the incoming handle's time offset.
    float inTangent = 0.0f;
    // Types 1, 2: the outgoing tangent; type 5: the incoming handle's value offset.
    float outTangent = 0.0f;
    // Type 5: the outgoing handle.
    float outHandleTime = 0.0f;
    float outHandleValue = 0.0f;
};

class cAnimCurve {
public:
    enum : int32_t { kZero = 0, kHold = 1, kRepeat = 2, kPingPong = 3, kRepeatOffset = 4, kLinearOut = 5 };
    // Halvings of the Bezier parameter search.
    static constexpr int32_t kBezierSteps = 64;

    cAnimCurve() = default;
    virtual ~cAnimCurve() = default;

    float Evaluate(float time) const;
    // Appends a copy; the caller keeps the times ascending.
    void AddKey(const cAnimKey& key) { keys.push_back(key); }
    const std::vector<cAnimKey>& Keys() const { return keys; }
    int32_t KeyCount() const { return static_cast<int32_t>(keys.size()); }
    float LastTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    int32_t modeBefore = kZero;
    int32_t modeAfter = kZero;

private:
    // k with key k's time <= x <= key k+1's time.
    int32_t FindKey(float x) const;
    float OutTangent(int32_t k) const;
    float InTangent(int32_t k) const;
    float Segment(int32_t k, float x) const;
    float Outside(int32_t mode, float x, bool before) const;

    std::vector<cAnimKey> keys;
};
