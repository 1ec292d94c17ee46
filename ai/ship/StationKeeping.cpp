#include "ai/ship/StationKeeping.h"

#include "ai/map/PlanarGeometry.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

float StationKeeping::TurnAngle(float crossError, float alongError, float beam, float turnSpeed) {
    const float cross = std::fabs(crossError);
    const float x = cross - beam / 3.0f;
    if (!(x > 0.0f)) return 0.0f;
    // What is left of the error once the turn itself has carried the ship a little across; the
    // turning circle of that radius meets the line at this angle.
    const float r = x - std::min(2.5f * beam, 0.8f * x);
    float angle = r < turnSpeed ? std::min(kMaxTurn, std::acos((turnSpeed - r) / turnSpeed)) : kMaxTurn;
    const float along = std::fabs(alongError);
    if (along > 1.0f) angle = std::min(angle, std::atan(cross / along) + kBearingExtra);
    return angle;
}

float StationKeeping::SpeedRatio(float leaderSpeed, float referenceSpeed, float alongError, float length, float brake) {
    float ratio = referenceSpeed > 0.0f ? std::clamp(leaderSpeed / referenceSpeed, -1.0f, 1.0f) : 0.0f;
    ratio = std::fabs(ratio) <= kDeadBand ? 0.0f
                                          : std::copysign((std::fabs(ratio) - kDeadBand) / (1.0f - kDeadBand), ratio);
    const float excess = std::fabs(alongError) - std::max(length / 3.0f, kMinAlongDeadZone);
    if (excess > 0.0f && brake > 0.0f) ratio += std::copysign(excess / brake, alongError);
    return std::fabs(ratio) < kZeroRatio ? 0.0f : ratio;
}

StationKeeping::Output StationKeeping::Step(const Input& in) {
    Output out;
    out.travelMode = in.ahead ? kAhead : kAstern;
    const cVector2 d = Sub2(in.station, in.position);
    const cVector2& along = in.leaderDirection;
    // The starboard normal of the leader's course.
    const cVector2 starboard{along.y, -along.x};
    out.alongError = Dot2(d, along);
    out.crossError = Dot2(d, starboard);
    const float e = AngleDiff(in.leaderHeading, in.heading);
    const float travelHeading = in.ahead ? in.leaderHeading : AngleSum(in.leaderHeading, kPi);

    // Facing the other way than the formation: round first, at half speed.
    if (std::fabs(e) > 0.5f * kPi) turningOver = true;
    if (turningOver && std::fabs(e) < kTurnEnd) turningOver = false;
    if (turningOver) {
        turning = false;
        out.desiredHeading = travelHeading;
        out.ratio = in.ahead ? 0.5f : -0.5f;
        return out;
    }

    const float turn = TurnAngle(out.crossError, out.alongError, in.beam, in.turnSpeed);
    if (turn > kTurnStart)
        turning = true;
    else if (std::fabs(e) < kTurnEnd)
        turning = false;
    // The station line to starboard of the course travelled is turned to with a larger heading;
    // astern the course travelled is the reverse of the leader's.
    const float crossTravelled = in.ahead ? out.crossError : -out.crossError;
    out.desiredHeading = AngleSum(travelHeading, crossTravelled >= 0.0f ? turn : -turn);

    const float brake = in.retardation > 0.0f ? in.referenceSpeed * in.referenceSpeed / (2.0f * in.retardation) : 0.0f;
    const float ratio = SpeedRatio(in.leaderSpeed, in.referenceSpeed, out.alongError, in.length, brake);
    // Turning, the ship runs faster by what the angle takes off its way along the course.
    const float ahead = turning ? ratio / std::cos(turn) : ratio;
    out.ratio = in.ahead ? std::clamp(ahead, 0.25f, 1.25f) : std::clamp(ratio, -0.625f, -0.25f);
    return out;
}
