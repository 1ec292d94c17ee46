#include "scene/anim/AnimCurve.h"

#include <algorithm>
#include <cmath>

namespace {

float BezierValue(float a, float b, float c, float d, float u) {
    const float c1 = 3.0f * (b - a);
    const float c2 = 3.0f * (c - b) - c1;
    const float c3 = d - a - c1 - c2;
    return a + c1 * u + c2 * u * u + c3 * u * u * u;
}

// The parameter whose time is x, by bisection on [0, 1], bounded to kBezierSteps halvings.
float BezierSolve(float s0, float s1, float s2, float s3, float x) {
    float low = 0.0f, high = 1.0f, u = 0.5f;
    for (int32_t i = 0; i < cAnimCurve::kBezierSteps; ++i) {
        u = (low + high) * 0.5f;
        const float at = BezierValue(s0, s1, s2, s3, u);
        if (std::fabs(x - at) <= 0.0001f) break;
        if (x < at)
            high = u;
        else
            low = u;
    }
    return u;
}

// x wrapped into [t0, t0 + length) and its cycle count.
float WrapTime(float x, float t0, float length, int32_t& cycle) {
    if (!(length > 0.0f)) {
        cycle = 0;
        return t0;
    }
    const float w = t0 + (x - length * std::floor(x / length));
    const float c = std::round((x - w) / length);
    cycle = std::isfinite(c) && std::fabs(c) < 1e9f ? static_cast<int32_t>(c) : 0;
    return w;
}

// n / d, or 0 when the keys share a time.
float Ratio(float n, float d) {
    return d > 0.0f ? n / d : 0.0f;
}

float HandleFactor(float time) {
    return std::fabs(time) <= 0.00001f ? 100000.0f : 1.0f / time;
}

} // namespace

int32_t cAnimCurve::Bucket(float x) const {
    // Monotone in x: a key's bucket before x's bucket means the key's time is below x.
    const int32_t last = static_cast<int32_t>(bucketStart.size()) - 1;
    const float at = (x - times.front()) * bucketScale;
    return at < static_cast<float>(last) ? static_cast<int32_t>(at) : last;
}

void cAnimCurve::BuildSearchIndex() {
    bucketStart.clear();
    const int32_t n = KeyCount();
    // Two keys have one segment; nothing to search.
    if (n < 3) return;
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(times[static_cast<size_t>(i)]) ||
            (i > 0 && times[static_cast<size_t>(i)] < times[static_cast<size_t>(i) - 1]))
            return;
    const float length = times.back() - times.front();
    if (!(length > 0.0f)) return;
    const int32_t buckets = 2 * n;
    const float scale = static_cast<float>(buckets) / length;
    if (!std::isfinite(scale)) return;
    bucketScale = scale;
    linearOnly =
        std::all_of(keys.begin() + 1, keys.end(), [](const cAnimKey& key) { return key.type == cAnimKey::kLinear; });
    bucketStart.assign(static_cast<size_t>(buckets), 0);
    // bucketStart[b]: the last key in [0, n - 2] whose bucket is before b (0 when none).
    int32_t k = 0;
    for (int32_t b = 0; b < buckets; ++b) {
        while (k + 1 <= n - 2 && Bucket(times[static_cast<size_t>(k) + 1]) < b)
            ++k;
        bucketStart[static_cast<size_t>(b)] = k;
    }
}

inline int32_t cAnimCurve::FindKeyIndexed(float x) const {
    const float* t = times.data();
    const int32_t lastStart = KeyCount() - 2;
    int32_t k = bucketStart[static_cast<size_t>(Bucket(x))];
    // A bucket is half a mean key spacing wide: two steps without branches nearly always reach the
    // segment; the loop takes the rest.
    k += static_cast<int32_t>(k < lastStart && t[k + 1] <= x);
    k += static_cast<int32_t>(k < lastStart && t[k + 1] <= x);
    while (k < lastStart && t[k + 1] <= x)
        ++k;
    return k;
}

int32_t cAnimCurve::FindKey(float x) const {
    // The last key in [0, n - 2] whose time is at most x (0 when none); x is finite and within the
    // keys' times, which are ascending (the reader refuses others).
    if (!bucketStart.empty()) return FindKeyIndexed(x);
    // A plain binary search over the time array: its branches are cheaper than a branch-free
    // halving's chain of dependent loads.
    const float* t = times.data();
    return static_cast<int32_t>(std::upper_bound(t + 1, t + KeyCount() - 1, x) - (t + 1));
}

float cAnimCurve::OutTangent(int32_t k) const {
    const cAnimKey& key = keys[static_cast<size_t>(k)];
    const bool hasPrev = k > 0, hasNext = k + 1 < KeyCount();
    if (!hasNext) return 0.0f;
    const cAnimKey& next = keys[static_cast<size_t>(k) + 1];
    const cAnimKey* prev = hasPrev ? &keys[static_cast<size_t>(k) - 1] : nullptr;
    const float scale = prev ? Ratio(next.time - key.time, next.time - prev->time) : 1.0f;
    switch (key.type) {
    case cAnimKey::kTcb: {
        float t = (next.value - key.value) * (1 - key.tension) * (1 - key.continuity) * (1 - key.bias);
        if (prev) t += (key.value - prev->value) * (1 - key.tension) * (1 + key.continuity) * (1 + key.bias);
        return t * scale;
    }
    case cAnimKey::kTangent1:
    case cAnimKey::kTangent2:
        return key.outTangent * scale;
    case cAnimKey::kLinear:
        return prev ? scale * ((key.value - prev->value) + (next.value - key.value)) : next.value - key.value;
    case cAnimKey::kBezier:
        return (next.time - key.time) * key.outHandleValue * HandleFactor(key.outHandleTime);
    default:
        return 0.0f;
    }
}

float cAnimCurve::InTangent(int32_t k) const {
    const cAnimKey& key = keys[static_cast<size_t>(k)];
    if (k == 0) return 0.0f;
    const cAnimKey& prev = keys[static_cast<size_t>(k) - 1];
    const cAnimKey* next = k + 1 < KeyCount() ? &keys[static_cast<size_t>(k) + 1] : nullptr;
    const float scale = next ? Ratio(key.time - prev.time, next->time - prev.time) : 1.0f;
    switch (key.type) {
    case cAnimKey::kTcb: {
        float t = (key.value - prev.value) * (1 - key.tension) * (1 - key.continuity) * (1 + key.bias);
        if (next) t += (next->value - key.value) * (1 - key.tension) * (1 + key.continuity) * (1 - key.bias);
        return t * scale;
    }
    case cAnimKey::kTangent1:
    case cAnimKey::kTangent2:
        return key.inTangent * scale;
    case cAnimKey::kLinear:
        return next ? scale * ((next->value - key.value) + (key.value - prev.value)) : key.value - prev.value;
    case cAnimKey::kBezier:
        return (key.time - prev.time) * key.outTangent * HandleFactor(key.inTangent);
    default:
        return 0.0f;
    }
}

float cAnimCurve::Segment(int32_t k, float x) const {
    const cAnimKey& a = keys[static_cast<size_t>(k)];
    const cAnimKey& b = keys[static_cast<size_t>(k) + 1];
    if (x == a.time) return a.value;
    if (x == b.time) return b.value;
    const float u = (x - a.time) / (b.time - a.time);
    switch (b.type) {
    case cAnimKey::kTcb:
    case cAnimKey::kTangent1:
    case cAnimKey::kTangent2: {
        const float u2 = u * u, u3 = u2 * u;
        const float h1 = 3 * u2 - 2 * u3, h2 = u3 - 2 * u2 + u, h3 = u3 - u2;
        return (1 - h1) * a.value + h1 * b.value + h2 * OutTangent(k) + h3 * InTangent(k + 1);
    }
    case cAnimKey::kLinear:
        return a.value + (b.value - a.value) * u;
    case cAnimKey::kStep:
        return a.value;
    case cAnimKey::kBezier: {
        const float s1 = a.type == cAnimKey::kBezier ? a.time + a.outHandleTime : a.time + (b.time - a.time) / 3.0f;
        const float s2 = b.time + b.inTangent;
        const float p = BezierSolve(a.time, s1, s2, b.time, x);
        const float w1 = a.type == cAnimKey::kBezier ? a.value + a.outHandleValue : a.value + OutTangent(k) / 3.0f;
        const float w2 = b.value + b.outTangent;
        return BezierValue(a.value, w1, w2, b.value, p);
    }
    default:
        return 0.0f;
    }
}

float cAnimCurve::Evaluate(float x) const {
    // The common case, a time strictly inside a linear segment of an indexed curve: what the
    // general path answers, with less on the way (NaN fails the comparisons).
    if (linearOnly && !bucketStart.empty() && x > times.front() && x < times.back()) {
        const size_t k = static_cast<size_t>(FindKeyIndexed(x));
        const float t0 = times[k], t1 = times[k + 1];
        if (t0 < x && x < t1) {
            const float v0 = keys[k].value;
            return v0 + (keys[k + 1].value - v0) * ((x - t0) / (t1 - t0)) + 0.0f;
        }
    }
    return EvaluateGeneral(x);
}

float cAnimCurve::EvaluateGeneral(float x) const {
    const int32_t n = KeyCount();
    if (n == 0) return 0.0f;
    if (n == 1) return keys[0].value;
    const cAnimKey& first = keys[0];
    const cAnimKey& last = keys[static_cast<size_t>(n) - 1];
    const float length = last.time - first.time;
    float offset = 0.0f;
    if (x < first.time || x > last.time) {
        const bool before = x < first.time;
        const int32_t mode = before ? modeBefore : modeAfter;
        int32_t cycle = 0;
        switch (mode) {
        case kHold:
            return before ? first.value : last.value;
        case kRepeat:
            x = WrapTime(x, first.time, length, cycle);
            break;
        case kPingPong:
            x = WrapTime(x, first.time, length, cycle);
            if (cycle & 1) x = length - x;
            break;
        case kRepeatOffset:
            x = WrapTime(x, first.time, length, cycle);
            offset = static_cast<float>(cycle) * (last.value - first.value);
            break;
        case kLinearOut:
            return Outside(mode, x, before);
        default:
            return 0.0f;
        }
        // A mirrored time of a curve that starts after 0 may leave the keys: the end segment holds.
        if (x < first.time) x = first.time;
        if (x > last.time) x = last.time;
    }
    if (!std::isfinite(x)) return offset;
    const int32_t k = FindKey(x);
    const cAnimKey& a = keys[static_cast<size_t>(k)];
    const cAnimKey& b = keys[static_cast<size_t>(k) + 1];
    // The common linear segment without the general dispatch.
    if (b.type == cAnimKey::kLinear && a.time < x && x < b.time)
        return a.value + (b.value - a.value) * ((x - a.time) / (b.time - a.time)) + offset;
    return Segment(k, x) + offset;
}

float cAnimCurve::Outside(int32_t, float x, bool before) const {
    const int32_t n = KeyCount();
    if (before) {
        const cAnimKey& a = keys[0];
        const cAnimKey& b = keys[1];
        return a.value + (x - a.time) * Ratio(OutTangent(0), b.time - a.time);
    }
    const cAnimKey& a = keys[static_cast<size_t>(n) - 2];
    const cAnimKey& b = keys[static_cast<size_t>(n) - 1];
    return b.value + (x - b.time) * Ratio(InTangent(n - 1), b.time - a.time);
}
