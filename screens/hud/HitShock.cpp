#include "screens/hud/HitShock.h"

#include <algorithm>
#include <cmath>

void cHitShock::Reset() {
    blur = blurVelocity = zoom = lastShockHitTime = 0.0f;
}

cHitShock::sResult cHitShock::Step(const sFrame& frame, const sTuning& tuning) {
    sResult out;
    const float dt = frame.dt;
    if (frame.now - lastShockHitTime >= kHitInterval && frame.aiming) {
        for (int32_t c = 0; c < 3; ++c) {
            const float at = frame.lastHit[static_cast<size_t>(c)];
            if (frame.now - at >= kHitInterval) continue;
            blur += tuning.blurAdd[static_cast<size_t>(c)];
            zoom += tuning.zoomAdd[static_cast<size_t>(c)];
            lastShockHitTime = at;
            out.hitClass = c;
            break;
        }
    }
    if (frame.antiAircraftRole) zoom -= tuning.zoomAaAdd;
    blurVelocity += dt * (-tuning.blurDrag * blurVelocity - tuning.blurSpring * blur);
    blur += dt * blurVelocity;
    blur = std::min(blur, 1.0f);
    if (blur < 0.00005f) blur = 0.0f;
    out.blurStrength = 3.0f - 2.0f * blur;
    out.blurScale = tuning.blurRate * blur;
    out.blurOn = out.blurScale >= 0.0001f;
    const float decay = zoom == 0.0f ? 0.0f : dt * tuning.zoomSpring * std::pow(std::fabs(zoom), tuning.zoomDrag);
    zoom -= std::min(decay, zoom);
    out.fovScale = 1.0f - tuning.zoomRate * zoom;
    return out;
}
