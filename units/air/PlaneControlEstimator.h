#pragma once
// The control deflections of a plane that something else places (an externally driven plane):
// from successive observed placements it measures the turn about the plane's own axes and the
// speed, turns them into yaw, pitch and roll in -1..1 (by the class's turn rates) and a power in
// 0.1..1 (by its top speed), and smooths each with an acceleration-limited follower.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class MPlaneClass;

class PlaneControlEstimator {
public:
    // A value that follows its target with a limited rate and acceleration.
    struct Follower {
        float value = 0.0f;
        float minimum = -1.0f;
        float maximum = 1.0f;
        float rate = 0.0f;
        float rateLimit = 1.0f;
        float acceleration = 1.0f;
        void Follow(float target, float dt);
    };

    PlaneControlEstimator();

    // One sample: position, forward axis, up axis and time. The class gives the scales (none: the
    // channels keep their limits and the power its last value).
    void Observe(const cVector3& position, const cVector3& forward, const cVector3& up, float time,
                 const MPlaneClass* planeClass);

    float speed = 0.0f;
    Follower yaw;
    Follower pitch;
    Follower roll;
    Follower power;
    float lastTime = -1.0f;
    bool reset = true;
    cMatrix4 lastTransform;
};
