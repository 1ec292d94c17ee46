#include "camera/EngineMovieShake.h"

#include "core/random/RandomThreads.h"

#include <algorithm>
#include <cmath>

namespace {

// Two shakes closer than this in start, spacing and (squared) amplitude are one.
constexpr float kDuplicateTolerance = 0.1f;
// A shake fades in over this after its start and out over this after its end.
constexpr float kFade = 0.5f;
// The keys are drawn again around the clock when it is this many spacings outside them.
constexpr float kReseedSpacings = 4.0f;
// Each step of Evaluate moves the keys once; a re-seed takes at most one more.
constexpr int32_t kMaxKeyMoves = 4;

} // namespace

cVector3 EngineMovieShake::RandomOffset() const {
    if (Silent) return {};
    return {RandomFloat(kRandomStream, -Amplitude.x, Amplitude.x),
            RandomFloat(kRandomStream, -Amplitude.y, Amplitude.y),
            RandomFloat(kRandomStream, -Amplitude.z, Amplitude.z)};
}

void EngineMovieShake::DrawForward(int32_t from) {
    for (int32_t k = from + 1; k < kKeyCount; ++k) {
        Keys[static_cast<size_t>(k)].time =
            Keys[static_cast<size_t>(k - 1)].time + RandomFloat(kRandomStream, 0.25f, 1.0f) * KeySpacing;
        Keys[static_cast<size_t>(k)].offset = RandomOffset();
    }
}

void EngineMovieShake::DrawBackward(int32_t from) {
    for (int32_t k = from - 1; k >= 0; --k) {
        Key& key = Keys[static_cast<size_t>(k)];
        key.time = Keys[static_cast<size_t>(k + 1)].time - RandomFloat(kRandomStream, 0.25f, 1.0f) * KeySpacing;
        key.offset = key.time <= 0.0f ? cVector3{} : RandomOffset();
    }
}

void EngineMovieShake::Init(float startTime, const cVector3& amplitude, float keySpacing) {
    StartTime = startTime;
    EndTime = startTime + kOpenEnd;
    KeySpacing = keySpacing;
    // Without a spacing the keys would all fall on one time: such a shake stays still.
    Silent = !(amplitude.LengthSquared() >= kSilentAmplitude) || !(keySpacing > 0.0f) || !std::isfinite(keySpacing);
    Amplitude = Silent ? cVector3{} : amplitude;
    RefillKeys();
}

void EngineMovieShake::RefillKeys() {
    Keys[0] = Key{};
    DrawForward(0);
}

cVector3 EngineMovieShake::Evaluate(float t) {
    const float d = t - StartTime;
    if (Silent || !(d >= 0.0f) || !std::isfinite(d)) return {};
    for (int32_t move = 0; move < kMaxKeyMoves; ++move) {
        if (d < Keys[0].time - kReseedSpacings * KeySpacing || d > Keys[4].time + kReseedSpacings * KeySpacing) {
            Keys[2] = Key{RandomOffset(), d};
            DrawForward(2);
            DrawBackward(2);
            continue;
        }
        if (d < Keys[0].time) {
            Keys[3] = Keys[0];
            Keys[4] = Keys[1];
            DrawBackward(3);
            continue;
        }
        if (d > Keys[4].time) {
            Keys[0] = Keys[3];
            Keys[1] = Keys[4];
            DrawForward(1);
            continue;
        }
        break;
    }
    int32_t i = 4;
    for (int32_t k = 1; k < kKeyCount; ++k)
        if (Keys[static_cast<size_t>(k)].time > d) {
            i = k;
            break;
        }
    const Key& a = Keys[static_cast<size_t>(i - 1)];
    const Key& b = Keys[static_cast<size_t>(i)];
    float u = (d - a.time) / (b.time - a.time);
    if (!(u >= 0.0f)) u = 0.0f;
    u = std::min(u, 1.0f);
    return a.offset * (1.0f - u) + b.offset * u;
}

void EngineMovieShakeList::Add(EngineMovieShakes& list, float startTime, const cVector3& amplitude,
                               float keySpacing) {
    // A start that is not a number has no place in the time order and would make every sum NaN.
    if (std::isnan(startTime)) return;
    EngineMovieShake shake;
    shake.Init(startTime, amplitude, keySpacing);
    // The list is in start order: a shake alike starts within the tolerance, so only the shakes of
    // that window (taken twice as wide, against rounding) are compared.
    const auto byStart = [](const EngineMovieShake& s, float t) { return s.StartTime < t; };
    for (auto other = std::lower_bound(list.begin(), list.end(), startTime - 2.0f * kDuplicateTolerance, byStart);
         other != list.end() && other->StartTime < startTime + 2.0f * kDuplicateTolerance; ++other) {
        const cVector3 apart = other->Amplitude - shake.Amplitude;
        if (std::fabs(other->StartTime - startTime) < kDuplicateTolerance &&
            std::fabs(other->KeySpacing - shake.KeySpacing) < kDuplicateTolerance &&
            apart.LengthSquared() < kDuplicateTolerance)
            return;
    }
    // Before the first shake that starts later; at the end, where a new shake ends the last one.
    const auto later = std::upper_bound(list.begin(), list.end(), startTime,
                                        [](float t, const EngineMovieShake& s) { return t < s.StartTime; });
    if (later != list.end()) {
        list.insert(later, shake);
        return;
    }
    if (!list.empty()) list.back().EndTime = startTime;
    list.push_back(shake);
}

cVector3 EngineMovieShakeList::Sum(EngineMovieShakes& list, float t) {
    cVector3 offset;
    for (EngineMovieShake& shake : list) {
        if (shake.StartTime > t) break;
        float weight = 2.0f * std::min(t - shake.StartTime, shake.EndTime + kFade - t);
        if (weight < 0.0f) continue;
        weight = std::min(weight, 1.0f);
        if (weight == 0.0f) continue;
        offset = offset + shake.Evaluate(t) * weight;
    }
    return offset;
}
