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
    // Appends a copy; the caller keeps the times ascending. Drops the search index.
    void AddKey(const cAnimKey& key) {
        keys.push_back(key);
        times.push_back(key.time);
        bucketStart.clear();
    }
    // Once the keys are in: an index of the key range by time, so that Evaluate finds a segment
    // in a step or two instead of a binary search. Gives the same segments as the search; a curve
    // whose times are not ascending and finite keeps the search. Tracks build it as they take a
    // curve; a curve is read by many threads only after that.
    void BuildSearchIndex();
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
    // The keys' times side by side: the search reads one small array instead of striding over
    // whole keys.
    std::vector<float> times;
    // Bucket b of the time range [first, last] (cut in equal parts) starts its search at
    // bucketStart[b]: the last key below the bucket, so the true segment is never before it.
    std::vector<int32_t> bucketStart;
    float bucketScale = 0.0f;

    // True when every segment is linear (the index's fast path).
    bool linearOnly = false;

    int32_t Bucket(float x) const;
    // FindKey through the index (built).
    int32_t FindKeyIndexed(float x) const;
    // Evaluate without the fast path.
    float EvaluateGeneral(float x) const;
};
