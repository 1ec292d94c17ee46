// Keyframe curves: parsing a definition line into keys, compiling keys into segments, evaluating.
//
// A Hermite key pair is turned into a cubic through the two keys whose end slopes come from the
// control points a third of a tangent away from each key. A vertical tangent (a control point at the
// key's own time) has no finite slope and is given kVerticalSlope instead. Two keys at one time make
// a segment of zero width: its polynomial would divide by that width, so it is left flat (it is
// only ever evaluated at its start, where it gives the key's value).
#include "environment/particles/KeyframeCurve.h"

#include "core/random/RandomThreads.h"
#include "gui/text/TextToken.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float Word(const char* line, int32_t n) {
    return GetWord(line, n).ToFloat();
}

} // namespace

int32_t ClampTruncate(float value, int32_t lo, int32_t hi) {
    if (!(value >= static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int32_t>(value);
}

std::unique_ptr<cKeyframeCurve> cKeyframeCurve::MakeConst(float value) {
    auto curve = std::make_unique<cKeyframeCurve>();
    curve->constant = value;
    return curve;
}

const cKeyframeCurve::sSegment* cKeyframeCurve::SegmentFor(float& x) const {
    if (segments.empty()) return nullptr;
    const float end = segments.back().t1;
    if (!(x <= end)) x = end;
    for (const sSegment& s : segments)
        if (!(s.t1 < x)) return &s;
    return &segments.back();
}

float cKeyframeCurve::Value(float x) const {
    if (type == kConst) return constant;
    const sSegment* seg = SegmentFor(x);
    if (!seg) return 0.0f;
    if (x == seg->t0) return seg->d;
    const float s = x - seg->t0;
    return ((seg->a * s + seg->b) * s + seg->c) * s + seg->d;
}

float cKeyframeCurve::Integral(float x) const {
    if (type == kConst) return constant * x;
    const sSegment* seg = SegmentFor(x);
    if (!seg) return 0.0f;
    const float s = x - seg->t0;
    return seg->integral + s * (seg->d + s * (seg->c / 2.0f + s * (seg->b / 3.0f + seg->a * s / 4.0f)));
}

float cKeyframeCurve::UpperBound() const {
    float best = constant;
    if (type != kConst && !segments.empty()) {
        best = segments.front().d;
        for (const sSegment& seg : segments) {
            const float w = seg.t1 - seg.t0;
            auto at = [&](float s) { return ((seg.a * s + seg.b) * s + seg.c) * s + seg.d; };
            best = std::max({best, seg.d, at(w)});
            // Stationary points of the cubic: roots of 3a s^2 + 2b s + c, in the form that stays
            // accurate when a is tiny beside b (a near-quadratic piece).
            const float qa = 3.0f * seg.a, qb = 2.0f * seg.b, qc = seg.c;
            const float disc = qb * qb - 4.0f * qa * qc;
            auto consider = [&](float s) {
                if (std::isfinite(s)) best = std::max(best, at(std::clamp(s, 0.0f, std::max(w, 0.0f))));
            };
            if (disc >= 0.0f && (qa != 0.0f || qb != 0.0f)) {
                const float q = -0.5f * (qb + std::copysign(std::sqrt(disc), qb));
                if (qa != 0.0f) consider(q / qa);
                if (q != 0.0f) consider(qc / q);
            }
            if (seg.t1 >= 100.0f) break;
        }
    }
    return best * (1.0f + range);
}

float cKeyframeCurve::RandomFactor() const {
    if (range == 0.0f) return 1.0f;
    const float u = static_cast<float>(static_cast<int32_t>(RandomUInt(0))) * (1.0f / 2147483648.0f);
    return 1.0f + range * u;
}

void cKeyframeCurveDef::SetDefault(float a, float b) {
    keys.clear();
    type = cKeyframeCurve::kLinear;
    const float len = std::sqrt(100.0f * 100.0f + (b - a) * (b - a));
    sKey first{0.0f, a, 0.0f, 0.0f, 100.0f / len, (b - a) / len, kFirst};
    sKey last{100.0f, b, -100.0f / len, (a - b) / len, 0.0f, 0.0f, kLast};
    keys.push_back(first);
    keys.push_back(last);
}

void cKeyframeCurveDef::Insert(const sKey& key) {
    auto at = std::find_if(keys.begin(), keys.end(), [&](const sKey& k) { return k.time >= key.time; });
    keys.insert(at, key);
}

bool cKeyframeCurveDef::Parse(const char* line) {
    const cTextToken word = GetWord(line, 0);
    const bool linear = word.Equals("Linear");
    const bool hermite = word.Equals("Hermite");
    if (word.Equals("Const")) {
        type = cKeyframeCurve::kConst;
        if (keys.empty()) keys.push_back(sKey{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, kFirst});
        keys.front().value = Word(line, 1);
        return true;
    }
    if (!linear && !hermite) return false;
    // A curve line holds up to 1,538 words: each is taken from where one walk found it, not by a
    // walk from the line's start per word.
    const std::vector<const char*> words = WordStarts(line);
    auto wordAt = [&words](int32_t n) {
        cTextToken token;
        if (n >= 0 && static_cast<size_t>(n) < words.size()) FirstWord(words[static_cast<size_t>(n)], token);
        return token.ToFloat();
    };
    const float count = wordAt(1);
    if (!(count >= 2.0f) || count > static_cast<float>(kMaxKeys)) return false;
    const int32_t n = static_cast<int32_t>(count);
    keys.clear();
    type = linear ? cKeyframeCurve::kLinear : cKeyframeCurve::kHermite;
    const int32_t stride = linear ? 2 : 6;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t base = stride * i + 2;
        sKey key;
        key.time = wordAt(base);
        key.value = wordAt(base + 1);
        if (hermite) {
            key.inX = wordAt(base + 2);
            key.inY = wordAt(base + 3);
            key.outX = wordAt(base + 4);
            key.outY = wordAt(base + 5);
        }
        key.kind = i == 0 ? kFirst : (i == n - 1 ? kLast : kInner);
        Insert(key);
        if (i == 0 && key.time != 0.0f) return false;
        if (i == n - 1 && key.time != 100.0f) return false;
    }
    return true;
}

int32_t cKeyframeCurveDef::FirstValueInt(int32_t lo, int32_t hi) const {
    return ClampTruncate(FirstValue(), lo, hi);
}

std::unique_ptr<cKeyframeCurve> cKeyframeCurveDef::Compile() const {
    auto curve = std::make_unique<cKeyframeCurve>();
    curve->type = type;
    if (type == cKeyframeCurve::kConst || keys.size() < 2) {
        curve->type = cKeyframeCurve::kConst;
        curve->constant = type == cKeyframeCurve::kConst ? FirstValue() : 0.0f;
        return curve;
    }
    curve->segments.reserve(keys.size() - 1);
    float integral = 0.0f;
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const sKey& k0 = keys[k];
        const sKey& k1 = keys[k + 1];
        cKeyframeCurve::sSegment seg;
        seg.t0 = k0.time;
        seg.t1 = k1.time;
        seg.d = k0.value;
        const float w = seg.t1 - seg.t0;
        if (type == cKeyframeCurve::kLinear) {
            seg.c = w != 0.0f ? (k1.value - k0.value) / w : 0.0f;
        } else {
            const float p1t = k0.time + k0.outX / 3.0f, p1y = k0.value + k0.outY / 3.0f;
            float p2t = k1.time - k1.inX / 3.0f, p2y = k1.value - k1.inY / 3.0f;
            if (k1.kind == kFirst) p2t = p2y = 0.0f;
            const float m = p1t != k0.time ? (p1y - k0.value) / (p1t - k0.time) : kVerticalSlope;
            seg.c = m;
            if (w != 0.0f) {
                const float g = k1.value - k0.value;
                const float r = w * m;
                const float f = k1.time != p2t ? w * (k1.value - p2y) / (k1.time - p2t) : w * kVerticalSlope;
                seg.a = (f + r - 2.0f * g) / (w * w * w);
                seg.b = (3.0f * g - 2.0f * r - f) / (w * w);
            } else {
                seg.c = 0.0f;
            }
        }
        seg.integral = integral;
        curve->segments.push_back(seg);
        // The next segment starts with the area up to this one's end.
        const float s = w;
        integral = seg.integral + s * (seg.d + s * (seg.c / 2.0f + s * (seg.b / 3.0f + seg.a * s / 4.0f)));
    }
    return curve;
}
