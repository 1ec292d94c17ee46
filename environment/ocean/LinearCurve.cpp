#include "environment/ocean/LinearCurve.h"

void cLinearCurve::AddKey(float t, float v) {
    if (!keys.empty()) {
        Key& last = keys.back();
        const float dt = t - last.t;
        last.slope = dt < 0.001f ? 0.0f : (v - last.v) / dt;
    }
    keys.push_back({t, v, 0.0f});
}

float cLinearCurve::Evaluate(float x) {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || x <= keys.front().t) return keys.front().v;
    if (x >= keys.back().t) return keys.back().v;
    const auto count = static_cast<int32_t>(keys.size());
    if (cachedSegment >= count || keys[static_cast<size_t>(cachedSegment)].t > x) cachedSegment = 0;
    while (cachedSegment + 1 < count && x > keys[static_cast<size_t>(cachedSegment + 1)].t)
        ++cachedSegment;
    const Key& key = keys[static_cast<size_t>(cachedSegment)];
    return (x - key.t) * key.slope + key.v;
}
