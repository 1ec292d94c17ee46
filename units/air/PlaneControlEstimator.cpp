#include "units/air/PlaneControlEstimator.h"

#include "units/air/PlaneMath.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

void PlaneControlEstimator::Follower::Follow(float target, float dt) {
    if (dt <= 0.0f) return;
    const float wanted = (target - value) / std::max(dt, 0.2f);
    if (rate > wanted) {
        rate = std::max(rate - dt * acceleration, wanted);
    } else {
        rate = std::min(rate + dt * acceleration, wanted);
    }
    rate = std::clamp(rate, -rateLimit, rateLimit);
    value = std::clamp(value + dt * rate, minimum, maximum);
}

PlaneControlEstimator::PlaneControlEstimator() {
    power.minimum = 0.1f;
    power.maximum = 1.0f;
}

void PlaneControlEstimator::Observe(const cVector3& position, const cVector3& forward, const cVector3& up, float time,
                                    const MPlaneClass* planeClass) {
    if (lastTime > 0.0f && time < lastTime) {
        lastTime = -1.0f;
        reset = true;
    }
    const float previous = lastTime;
    lastTime = time;
    if (previous < 0.0f) {
        speed = 0.0f;
        reset = true;
        if (planeClass) {
            yaw.rateLimit = planeClass->yawAccel;
            yaw.acceleration = 3.0f * planeClass->yawAccel;
            pitch.rateLimit = planeClass->pitchAccel;
            pitch.acceleration = 3.0f * planeClass->pitchAccel;
            roll.rateLimit = planeClass->rollAccel;
            roll.acceleration = 3.0f * planeClass->rollAccel;
            power.rateLimit = 1.5f;
            power.acceleration = 3.0f;
        }
    } else if (const float dt = time - previous; dt > 0.0f) {
        speed = (lastTransform.Translation() - position).Length() / dt;
        // The new axes in the frame of the last placement give the turn since then.
        const cVector3 f = PlaneNormalized(PlaneToLocal(forward, lastTransform));
        const cVector3 u = PlaneNormalized(PlaneToLocal(up, lastTransform));
        // The nose lifts by the forward axis' rise, turns right by its sideways part, and the right
        // wing drops by the up axis' sideways part.
        const float pitchTurn = std::atan2(f.y, f.z);
        const float yawTurn = std::atan2(f.x, f.z);
        const float rollTurn = std::atan2(u.x, u.y);
        auto ratio = [](float turn, float seconds, float scale) {
            return scale > 0.0f ? std::clamp(turn / seconds / scale, -1.0f, 1.0f) : 0.0f;
        };
        const float maxSpd = planeClass ? planeClass->maxSpd : 0.0f;
        const float powerTarget = std::clamp(maxSpd > 0.0f ? speed / maxSpd : power.value, 0.1f, 1.0f);
        const float rollTarget = ratio(rollTurn, dt, planeClass ? planeClass->rollSpd : 0.0f);
        const float pitchTarget = ratio(pitchTurn, dt, planeClass ? planeClass->pitchSpd : 0.0f);
        const float yawTarget = ratio(yawTurn, dt, planeClass ? planeClass->yawSpd : 0.0f);
        if (reset) {
            yaw.value = yawTarget;
            pitch.value = pitchTarget;
            roll.value = rollTarget;
            power.value = powerTarget;
            reset = false;
        } else {
            yaw.Follow(yawTarget, dt);
            pitch.Follow(pitchTarget, dt);
            roll.Follow(rollTarget, dt);
            power.Follow(powerTarget, dt);
        }
    }
    lastTransform.SetAxis(2, forward);
    lastTransform.SetAxis(1, up);
    lastTransform.SetTranslation(position);
    PlaneOrthonormalize(lastTransform);
}
