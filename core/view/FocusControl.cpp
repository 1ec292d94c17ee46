#include "core/view/FocusControl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDisabledFocus = 0.0001f;
constexpr float kWeakestStrength = 0.3f;

float Warp(float distance, float exponent) {
    return distance == 0.0f ? 0.0f : std::pow(std::fabs(distance), exponent);
}

} // namespace

int32_t cFocusControl::FindEntityInCone(const cVector3& position, const cVector3& forward, float fov,
                                        const cVector3* positions, int32_t count) {
    float bestCosine = std::cos(fov / 4.0f);
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        cVector3 direction = positions[i] - position;
        float length = std::sqrt(cVector3::Dot(direction, direction));
        // An entity at the eye itself has no direction.
        if (length == 0.0f) continue;
        float cosine = cVector3::Dot(direction, forward) / length;
        if (cosine > bestCosine) {
            bestCosine = cosine;
            best = i;
        }
    }
    return best;
}

float cFocusControl::SightDistance(const SFocusSight& sight) {
    float d;
    if (sight.hit) {
        d = cVector3::Dot(sight.forward, sight.hitPoint - sight.position);
    } else if (sight.entityInCone) {
        d = kEntityDistance;
    } else if (sight.forward.y < 0.0f) {
        d = std::clamp(sight.position.y / std::sin(-sight.forward.y), 1.0f, kEntityDistance);
    } else {
        d = kSkyDistance;
    }
    return std::max(d, 1.0f);
}

void cFocusControl::SetEnabled(bool flag, cDepthOfFieldSink& sink) {
    enabled = flag;
    if (!flag) {
        sink.SetDepthOfField(false, 0.0f, 0.0f, 0.0f, 0.0f, false);
        focusNear = kDisabledFocus;
    }
}

void cFocusControl::Jump(float distance) {
    focusNear = Warp(distance, exponent);
    focusFar = focusNear;
}

float cFocusControl::Focus() const {
    return focusFar == 0.0f ? 0.0f : std::pow(focusFar, 1.0f / exponent);
}

float cFocusControl::Strength(float zoom) const {
    float span = 1.0f / zoomRange - 1.0f;
    // A zoom range of 1 (or none) leaves no zoom to weaken the blur over.
    if (!std::isfinite(span) || span == 0.0f) return 1.0f;
    return 1.0f - (1.0f - kWeakestStrength) * (zoom - 1.0f) / span;
}

void cFocusControl::Update(float dt, float zoom, const SFocusSight& sight, cDepthOfFieldSink& sink) {
    if (sight.position.y <= 0.0f) {
        sink.SetDepthOfField(false, 0.0f, 0.0f, 0.0f, 0.0f, false);
        return;
    }
    float target = Warp(SightDistance(sight), exponent);
    focusNear += dt * rate * (target - focusNear);
    focusFar += dt * rate * (focusNear - focusFar);
    float focus = Focus();
    sink.SetDepthOfField(true, focus, focus, focus, Strength(zoom), true);
}

cFocusControl& GetFocusState() {
    static cFocusControl state = [] {
        cFocusControl control;
        control.SetParameters(5.0f, 0.5f);
        return control;
    }();
    return state;
}
