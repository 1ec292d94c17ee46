#include "ai/ship/ManoeuvreSector.h"

#include "ai/map/ZoneGroup.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"

#include <cmath>

namespace {

// Rays along the route heading are cut short: none up to 20 degrees off it, full from 120.
constexpr float kRayShortFrom = 0.3490659f;
constexpr float kRayFullFrom = 2.0943952f;
// How far beyond a zone's outline the ray's start is pushed.
constexpr float kPushMargin = 3.0f;
constexpr float kBroadsideFull = 1.2f;

} // namespace

float ManoeuvreSector::HeadingOf(int32_t index) {
    return AngleSum(static_cast<float>(index) * kTwoPi / static_cast<float>(kCount), 0.0f);
}

int32_t ManoeuvreSector::IndexOf(float heading) {
    float h = std::fmod(heading, kTwoPi);
    if (h < 0.0f) h += kTwoPi;
    auto index = static_cast<int32_t>(h * static_cast<float>(kCount) / kTwoPi);
    return index >= kCount ? kCount - 1 : index;
}

void ManoeuvreSector::Init(int32_t index) {
    heading = HeadingOf(index);
    direction = {std::sin(heading), std::cos(heading)};
    Reset();
}

void ManoeuvreSector::Reset() {
    solution = {};
    ClearTerms();
    hit = false;
    freeDistance = kStartFreeDistance;
    checkTimer = RandomFloat(1, 0.0f, kCheckPeriod);
}

void ManoeuvreSector::ClearTerms() {
    gun = range = bearing = wander = escape = 0.0f;
}

void ManoeuvreSector::SetEscapeTerm(float a, float w) {
    escape = LerpClamped(0.0f, w, kPi, 0.0f, AngleDiff(heading, a));
}

void ManoeuvreSector::SetBearingTerm(float a, float w) {
    bearing = LerpClamped(0.0f, w, kPi, 0.0f, std::fabs(AngleDiff(a, heading)));
}

void ManoeuvreSector::SetWanderTerm(float a, float limit, float w) {
    wander = LerpClamped(0.0f, w, limit, 0.0f, std::fabs(AngleDiff(a, heading)));
}

void ManoeuvreSector::SetBroadsideTerm(float bearingTo) {
    float a = std::fabs(AngleDiff(bearingTo, heading));
    if (a > kHalfPi) a = kPi - a;
    gun = FloatMin(1.0f, a / kBroadsideFull);
}

float ManoeuvreSector::FreeWater(float dt, float baseHeading, bool noLeft, bool noRight, float length,
                                 const cVector2& position, const ZoneGroup* zones) {
    const float d = AngleDiff(heading, baseHeading);
    const bool blocked = (noLeft && d < 0.0f) || (noRight && d > 0.0f);
    if (blocked) freeDistance = 0.0f;
    checkTimer -= dt;
    if (checkTimer <= 0.0f) {
        checkTimer = kCheckPeriod;
        freeDistance = length;
        hit = false;
        const cVector2 from = zones ? zones->PushOut(position, kPushMargin, true) : position;
        const float rayLength = length * LerpClamped(kRayShortFrom, 0.0f, kRayFullFrom, 1.0f, std::fabs(d));
        cVector2 crossing;
        if (zones && rayLength > 0.0f && zones->SegmentHit(from, Add2(from, Scale2(direction, rayLength)), crossing)) {
            freeDistance = std::sqrt(LengthSq2(Sub2(crossing, from)));
            hit = true;
        }
    }
    if (!blocked && !hit) return 1.0f;
    return length > 0.0f ? freeDistance / length : 0.0f;
}
