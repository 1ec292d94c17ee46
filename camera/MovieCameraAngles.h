#pragma once
// Angle helpers of the movie cameras: the pitch and heading between two directions, the ease
// curve of their blends and the angle limits of a deck position.
#include "core/math/Scalar.h"
#include "core/math/Vector3.h"

// 0 below 0, 1 above 1, 2x^2 below 0.5 and 1 - 2(1 - x)^2 otherwise.
float EaseInOut(float x);

struct sPitchHeading {
    float pitch = 0.0f;
    float heading = 0.0f;
};

// The pitch and heading that turn direction a onto direction b, each wrapped into (-pi, pi]; the
// pitch difference is a's minus b's (a positive value turns down). A result that is not finite
// is 0.
sPitchHeading AnglesBetween(const cVector3& a, const cVector3& b);

// The view ranges of a deck position; a range whose maximum is below its minimum wraps past pi.
struct MovieCameraAngleLimits {
    float minHeading = -kPi;
    float maxHeading = kPi;
    float minPitch = -kHalfPi;
    float maxPitch = kHalfPi;

    bool Contains(float heading, float pitch) const;
};
