#pragma once
// The slow drift of a wingman around its formation slot: a random acceleration integrated twice,
// each stage bounded and decaying, and now and then a rocking of the wings. Only in single play:
// the random numbers are not shared between the machines of a session.
#include "core/math/Vector3.h"

class MPlane;

class PlaneWanderer {
public:
    explicit PlaneWanderer(MPlane* plane);

    // One world step (0.05 s): impulses while driven and flying, then the decays.
    void Step(float dt);

    // Extra velocity added to the plane's motion (metres per second), and its rate and accel.
    cVector3 drift;
    cVector3 driftRate;
    cVector3 driftAccel;
    float timer = 1.0f;
    // The roll offset added to the applied roll control (radians) and its target.
    float roll = 0.0f;
    float targetRoll = 0.0f;
    // This step's strength; back to 1 after every step.
    float multiplier = 1.0f;
    bool enabled = true;

private:
    bool IsLargePlane() const;

    MPlane* plane;
};
