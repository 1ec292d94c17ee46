#pragma once
// Values that change over a lifetime (an emitter's rates and speeds, a particle's size, colour and
// alpha): a curve over the percentage 0 to 100 of that lifetime. A definition line is read into an
// editable key list (cKeyframeCurveDef), which compiles into the runtime form (cKeyframeCurve): a
// constant, or a short table of segments each holding its own polynomial and the area under the
// curve up to its start, so that Value and Integral cost one walk of a handful of entries and
// allocate nothing. Worker threads evaluate curves concurrently; evaluation only reads.
#include <cstdint>
#include <memory>
#include <vector>

class cKeyframeCurve {
public:
    enum eType : int16_t { kConst = 0, kLinear = 1, kHermite = 2 };

    // One polynomial piece on [t0, t1]: value(x) = a s^3 + b s^2 + c s + d with s = x - t0. A linear
    // piece has a = b = 0, c its slope and d its start value.
    struct sSegment {
        float t0 = 0.0f;
        float t1 = 0.0f;
        float integral = 0.0f; // the area under the curve from 0 up to t0
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float d = 0.0f;
    };

    static std::unique_ptr<cKeyframeCurve> MakeConst(float value);

    // The curve at x (a percentage). Below 0 the first piece goes on; above the last key time (or not
    // a number) the curve holds its value at the last key.
    float Value(float x) const;
    // The area under the curve from 0 to x (a constant gives value times x), x clamped as in Value.
    float Integral(float x) const;
    // The largest value on 0 to 100, times 1 + range (the largest value a random factor can give).
    float UpperBound() const;
    // The factor a new emitter or particle multiplies its own copy of the value by: 1 + range * u with
    // u drawn in [-1, 1) from the calling thread's generator; exactly 1, with no draw, for range 0.
    float RandomFactor() const;

    eType Type() const { return type; }
    float constant = 0.0f;
    // The random spread as a fraction (the definition's percentage times 0.01).
    float range = 0.0f;
    std::vector<sSegment> segments;
    eType type = kConst;

private:
    const sSegment* SegmentFor(float& x) const;
};

// A null curve (a setting the definition never gave) reads as 0 everywhere.
inline float CurveValue(const cKeyframeCurve* curve, float x) {
    return curve ? curve->Value(x) : 0.0f;
}
inline float CurveIntegral(const cKeyframeCurve* curve, float x) {
    return curve ? curve->Integral(x) : 0.0f;
}
inline float CurveFactor(const cKeyframeCurve* curve) {
    return curve ? curve->RandomFactor() : 1.0f;
}

class cKeyframeCurveDef {
public:
    // A segment table has an 8-bit count: more keys than this cannot compile.
    static constexpr int32_t kMaxKeys = 256;
    // The start slope given to a vertical tangent.
    static constexpr float kVerticalSlope = 5729578.0f;

    enum eKind : int32_t { kFirst = 0, kInner = 1, kLast = 2 };
    struct sKey {
        float time = 0.0f;
        float value = 0.0f;
        float inX = 0.0f, inY = 0.0f;
        float outX = 0.0f, outY = 0.0f;
        int32_t kind = kInner;
    };

    cKeyframeCurveDef() { keys.reserve(32); }

    // The straight line from a at 0 to b at 100.
    void SetDefault(float a, float b);
    // Reads the curve from the words of line, word 0 being the type word ("Const", "Linear" or
    // "Hermite", without case). False for another word (the list left as it was), for fewer than 2
    // or more than kMaxKeys keys, and when the first key time is not 0 or the last not 100 (the keys
    // read so far stay).
    bool Parse(const char* line);
    float FirstValue() const { return keys.empty() ? 0.0f : keys.front().value; }
    // The first value truncated to an integer, clamped into [lo, hi] first (so a huge or NaN value
    // gives a bound, never an undefined conversion).
    int32_t FirstValueInt(int32_t lo, int32_t hi) const;
    // The runtime form with range 0; a constant 0 when fewer than 2 keys are left of a failed parse.
    std::unique_ptr<cKeyframeCurve> Compile() const;

    const std::vector<sKey>& Keys() const { return keys; }
    cKeyframeCurve::eType Type() const { return type; }

private:
    void Insert(const sKey& key);

    std::vector<sKey> keys;
    cKeyframeCurve::eType type = cKeyframeCurve::kConst;
};

// A float clamped into [lo, hi] and truncated toward zero; NaN gives lo.
int32_t ClampTruncate(float value, int32_t lo, int32_t hi);
