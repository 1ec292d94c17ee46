#pragma once
// The per-axis velocity integrator under the flight model. Each flight step Begin clears its
// inputs, the step adds forces, damping (a rate that may only slow a velocity down) and friction (a
// magnitude that pulls towards zero) in the plane's frame or in world, and Integrate turns them into
// the new local and world velocity, with the speed hold, the velocity blend, the landed press-down
// and the ground constraint.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class MPlaneMotion {
public:
    virtual ~MPlaneMotion() = default;

    // Stores both velocities and clears every input and the ground depth.
    void Begin(const cVector3& worldVelocity, const cVector3& localVelocity);
    // One step with the plane's rotation (rows right, up, forward).
    void Integrate(float dt, const cMatrix4& rotation);
    // A deck pushed the plane up: contact with an upward normal.
    void TouchDeck();
    // Turns the velocity towards the world direction over the time (the weight falls with it).
    void SetBlend(const cVector3& direction, float time);

    // Inputs (cleared by Begin).
    cVector3 damping;
    cVector3 dampingInput;
    cVector3 force;
    cVector3 forceInput;
    cVector3 frictionInput;
    cVector3 friction;
    // Outputs.
    cVector3 worldVelocity;
    cVector3 worldAcceleration;
    cVector3 velocity;
    cVector3 previousVelocity;
    cVector3 acceleration;
    // Positive when the wheels are below the surface.
    float groundDepth = 0.0f;
    cVector3 groundNormal{0.0f, 1.0f, 0.0f};
    bool contact = false;
    cVector3 blendDirection;
    float blendTime = 0.0f;
    bool landed = false;
    // Seconds of speed hold left (0 or less: none) and the least forward speed meanwhile.
    float speedHoldTimer = 0.0f;
    float holdSpeed = 0.0f;
};
