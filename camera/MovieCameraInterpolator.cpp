#include "camera/MovieCameraInterpolator.h"

#include "camera/MovieCamera.h"
#include "camera/MovieCameraSettings.h"

#include <strings.h>

namespace {

constexpr const char* kKindNames[] = {"turnHInput", "turnVInput", "walkHInput", "walkVInput",
                                      "zoomInput",  "moveSpeed",  "rotSpeed",   "zoom"};

} // namespace

void MovieCameraInterpolator::InitByName(const char* name, float newFrom, float newTo, float newDelay,
                                         float newDuration) {
    for (int32_t i = 0; name && i < 8; ++i)
        if (strcasecmp(name, kKindNames[i]) == 0) kind = i + 1;
    from = newFrom;
    to = newTo;
    delay = newDelay;
    duration = newDuration;
    elapsed = 0.0f;
}

void MovieCameraInterpolator::Init(int32_t newKind, float newFrom, float newTo, float newDelay, float newDuration) {
    kind = newKind;
    from = newFrom;
    to = newTo;
    delay = newDelay;
    duration = newDuration;
    elapsed = 0.0f;
}

bool MovieCameraInterpolator::Value(float& value) const {
    if (elapsed < delay) return false;
    // A ramp of no duration has reached its end as soon as its delay is over (0 / 0 otherwise).
    const float q = duration > 0.0f ? (elapsed - delay) / duration : 1.0f;
    value = q >= 1.0f ? to : from + (to - from) * q;
    return true;
}

void MovieCameraInterpolator::Apply(MovieCamera& camera) const {
    float value = 0.0f;
    if (!Value(value)) return;
    sMovieCameraInput& input = camera.latchedInput;
    switch (kind) {
    case kTurnHInput:
        input.lookX = value;
        break;
    case kTurnVInput:
        input.lookY = value;
        break;
    case kWalkHInput:
        input.moveX = value;
        break;
    case kWalkVInput:
        input.moveY = value;
        break;
    case kZoomInput:
        input.zoomAxis = value;
        break;
    case kMoveSpeed:
        camera.settings.SetMoveSpeedLimit(value);
        break;
    case kRotSpeed:
        camera.settings.SetRotationSpeedLimit(value);
        break;
    case kZoom:
        camera.SetZoom(value);
        break;
    default:
        break;
    }
}
