#pragma once
// The terms of a plane's flight step, each a function of plain values and the tuning it reads. The
// flight model (MPlaneDynamics) gathers the plane's state, calls these and applies what they give
// to its integrator and its angular velocity; kept apart so that each term can be worked and
// checked by itself, since one whole step mixes all of them into a few velocities.
#include "core/math/Vector3.h"
#include "units/air/PlaneGlobals.h"

namespace PlaneFlightTerms {

// The pitch and yaw authorities of a plane on the water: pitch fades as the plane heels (upY, the
// world height of its up axis, between the two control angles' cosines); the rudder needs way on,
// the engine gives some of it from rest.
struct sAuthority {
    float pitch = 0.0f;
    float yaw = 0.0f;
};
sAuthority WaterAuthority(const sPlaneDynamicsTuning::sWater& water, float upY, float speed, float pwrInput,
                          float controlEffect);

// What the roll target reads of the plane.
struct sRollInputs {
    float rollSpd = 0.0f;
    float authority = 0.0f;
    // The bank angle (radians) and the roll control (the stick plus the pilot's extra roll).
    float roll = 0.0f;
    float control = 0.0f;
    bool onWater = false;
    bool onGround = false;
    bool dead = false;
    float deadTime = 0.0f;
    bool spinning = false;
    bool rightWingLost = false;
};
// The roll rate the stick asks for, before the rudder's share: a seaplane resists banking past 6
// degrees, a shot-down plane rolls harder and a spinning one rolls towards its lost wing, and
// wheels on the ground do not roll at all.
float RollTarget(const sPlaneDynamicsTuning::sDeadMeat& deadMeat, const sRollInputs& in);

// One axis's turn rate (axis 0 pitch, 1 yaw, 2 roll) moved towards its target for dt: the chase
// grows with the square of the error times the axis acceleration. Off the air a floor of 0.6 lets
// wheels and floats always turn; in the air a stalling plane (stall 0 .. 1) stops a pitch or yaw
// rate that turns against its target faster, pitch half as fast again.
float ChaseTurnRate(const sPlaneDynamicsTuning::sRotationFactors& factors, int axis, float target, float omega,
                    float axisAccel, bool inAir, float stall, float dt);

// Above the ceiling: a world force pushing down (negative) and the forward damping that goes with
// it, stronger the faster the plane (speedRatio = airspeed / StallSpd). Both 0 at or below it.
struct sCeilingPush {
    float force = 0.0f;
    float brake = 0.0f;
};
sCeilingPush CeilingPush(float ceiling, float ceilingForce, float height, float speedRatio);

// The water's lift and the brake on a sinking hull, as multiples of g along the water normal, at
// the depth below the swim height (positive deeper) for a hull reaching hullDepth below it. The
// brake grows with the square of the sinking speed (verticalSpeed, negative down) and stops at 6;
// both fade with the water taken in (gone at 10) and in the first two seconds after a kill.
struct sWaterLift {
    float buoyancy = 0.0f;
    float brake = 0.0f;
};
sWaterLift WaterLift(const sPlaneDynamicsTuning::sWater& water, float depth, float hullDepth, float verticalSpeed,
                     float waterFill, float deadTime);

// The water's drag on a hull moving at speed with the side speed (local x): the depth factor
// (0 clear of the water .. 1.8), the friction along the horizontal velocity and the local side
// damping. A seaplane's floats count half a metre deeper.
struct sWaterDrag {
    float depthFactor = 0.0f;
    float along = 0.0f;
    float side = 0.0f;
};
sWaterDrag WaterDrag(const sPlaneDynamicsTuning::sWater& water, float waterDecel, bool seaplane, float depth,
                     float hullDepth, float speed, float sideSpeed);

// The strength (before the class's WaterRotAccel) that turns a floating plane's rest attitude
// towards the water normal; attitudeAlongNormal is the dot product of the two (1 at rest).
float WaterRighting(const sPlaneDynamicsTuning::sWater& water, float depth, float hullDepth, float attitudeAlongNormal);

// The strength of the nose-down push on a falling plane in the air and on the water, by its
// horizontal speed, pitch and bank: a level, fast, banked plane goes down hardest.
float AirFallingPush(float horizontalSpeed, float pitch, float roll);
float WaterFallingPush(float horizontalSpeed, float pitch, float roll);

// The water's hold on a slow hull's turning: below the stall speed each world component of the
// angular velocity loses dt x (1 - q^2) of itself (q = forwardSpeed / StallSpd), never past zero.
cVector3 SlowWaterDamping(const cVector3& angularVelocity, float forwardSpeed, float stallSpd, float dt);

// A yaw boost given to the rudder runs back to 1 by 0.5 a second.
float RelaxYawBoost(float boost, float dt);

// The squared fade of a depth above the swim height for a hull reaching hullDepth x beginDiveMul
// below it: 1 at the swim height, 0 once the hull is clear.
float DiveFade(float depth, float hullDepth, float beginDiveMul);

} // namespace PlaneFlightTerms
