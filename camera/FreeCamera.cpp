#include "camera/FreeCamera.h"

#include "core/math/MathHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

cMatrix4& StoredFrame() {
    static cMatrix4 frame;
    return frame;
}

bool& StoredFrameSet() {
    static bool set = false;
    return set;
}

} // namespace

void FreeCamera::SetStartFrame(const cMatrix4& frame) {
    StoredFrame() = frame;
    StoredFrameSet() = true;
}

const cMatrix4& FreeCamera::StartFrame() {
    return StoredFrame();
}

bool FreeCamera::HasStartFrame() {
    return StoredFrameSet();
}

void FreeCamera::ClearStartFrame() {
    StoredFrame() = cMatrix4();
    StoredFrameSet() = false;
}

float FreeCamera::Heading() const {
    const cVector3 forward = frame.Axis(2);
    return std::atan2(forward.x, forward.z);
}

float FreeCamera::Pitch() const {
    return std::asin(std::clamp(-frame.Axis(2).y, -1.0f, 1.0f));
}

void FreeCamera::Fly(const sFlight& flight, float dt) {
    if (dt <= 0.0f) return;
    const float heading = Heading() + flight.turn * kTurnRate * dt + flight.turnBy;
    const float pitch =
        std::clamp(Pitch() + flight.pitch * kTurnRate * dt + flight.pitchBy, -kPitchLimit, kPitchLimit);
    const cVector3 position = frame.Translation();
    cMatrix4 turned;
    MatrixFromEulerAngles(turned, pitch, heading, 0.0f);
    const float step = kSpeed * (flight.fast ? kFastFactor : 1.0f) * dt;
    const cVector3 moved = position + turned.Axis(0) * (flight.across * step) +
                           turned.Axis(2) * (flight.forward * step) + cVector3(0.0f, flight.rise * step, 0.0f);
    turned.SetTranslation(moved);
    frame = turned;
}
