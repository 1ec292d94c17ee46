#include "screens/CrossCursor.h"

#include "media/InputActionMap.h"

#include <cmath>

sCrossInput sCrossInput::Read() {
    sCrossInput in;
    in.directX = InputGetActionValue(260);
    in.directY = InputGetActionValue(261);
    in.relativeX = InputGetActionValue(284);
    in.relativeY = InputGetActionValue(285);
    in.stickX = InputGetActionValue(294);
    in.stickY = InputGetActionValue(295);
    return in;
}

void cCrossCursor::Reset() {
    *this = cCrossCursor{};
}

namespace {

// Relative motion that passes 0.55 on the axis it moves most along sits on that arm.
void SnapToArm(float& along, float& across) {
    if (along > 0.55f) {
        along = 0.6f;
        across = 0.0f;
    } else if (along < -0.55f) {
        along = -0.6f;
        across = 0.0f;
    }
}

} // namespace

void cCrossCursor::Step(const sCrossInput& in, float dt) {
    if (std::fabs(in.stickX) + std::fabs(in.stickY) > 0.8f) {
        relativeMode = false;
        stickMode = true;
        directMode = false;
        // Any vertical value decides. A push holds its arm at once; the opposite side of the same
        // axis waits in the middle until the timer has run back: 0.4 s from south to north (its
        // threshold is 0.1), 0.49 s in the three other changes.
        if (in.stickY < 0.0f) {
            x = 0.0f;
            if (timerY < 0.1f) {
                timerX = 0.0f;
                timerY = -0.5f;
                y = -0.9f;
            } else {
                timerY -= dt;
                y = 0.0f;
            }
        } else if (in.stickY > 0.0f) {
            x = 0.0f;
            if (timerY > -0.01f) {
                timerX = 0.0f;
                timerY = 0.5f;
                y = 0.9f;
            } else {
                timerY += dt;
                y = 0.0f;
            }
        } else if (in.stickX < 0.0f) {
            y = 0.0f;
            if (timerX > -0.01f) {
                timerX = 0.5f;
                timerY = 0.0f;
                x = -0.9f;
            } else {
                timerX += dt;
                x = 0.0f;
            }
        } else {
            y = 0.0f;
            if (timerX < 0.01f) {
                timerX = -0.5f;
                timerY = 0.0f;
                x = 0.9f;
            } else {
                timerX -= dt;
                x = 0.0f;
            }
        }
        return;
    }
    const float relative = std::fabs(in.relativeX) + std::fabs(in.relativeY);
    const float direct = std::fabs(in.directX) + std::fabs(in.directY);
    if (relative > direct) {
        relativeMode = true;
        stickMode = false;
        directMode = false;
        x += in.relativeX / 3.0f;
        y += in.relativeY / 3.0f;
        if (std::fabs(in.relativeX) > std::fabs(in.relativeY))
            SnapToArm(x, y);
        else
            SnapToArm(y, x);
    } else if (relative < direct) {
        relativeMode = false;
        stickMode = false;
        directMode = true;
        x = in.directX;
        y = in.directY;
    } else if (stickMode) {
        // A released stick leaves the cursor on an arm it reached; between arms it recentres.
        if (std::fabs(x) < 0.59f && std::fabs(y) < 0.59f) {
            x = y = 0.0f;
            timerX = timerY = 0.0f;
        }
    } else if (directMode) {
        x = y = 0.0f;
    }
}

cCrossCursor::Arm cCrossCursor::PointedAt(float x, float y) {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    if (ax < 0.4f && ay < 0.4f) return kMiddle;
    if (ay > ax) {
        if (y > 0.4f) return kSouth;
        if (y < -0.4f) return kNorth;
        return kKeep;
    }
    if (x > 0.4f) return kEast;
    if (x < -0.4f) return kWest;
    return kKeep;
}
