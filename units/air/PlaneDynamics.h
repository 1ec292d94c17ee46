#pragma once
// The flight model of one plane: once per world step it turns the plane's latched controls and its
// class values into linear and angular velocity. Arcade rather than aerodynamic: thrust, a lift
// that cancels gravity at the class's level-flight speed, drag growing with the square of speed,
// per-axis damping in the plane's frame and turn rates that chase their targets with bounded
// acceleration. Three modes share one step: air, ground (wheels on a runway or deck) and water.
// The transform step (IntegrateTransform) then moves the plane by what the step produced.
//
// The model reads and writes the plane through MPlaneFlightState, a plain record the plane embeds,
// so it runs the same for a plane entity, a test and the benchmark. Tuning comes from the dynamics
// mirror of the plane tuning (PlaneDynamicsMirror), read without the singleton getter.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/air/PlaneMotion.h"

#include <cstdint>
#include <memory>

class MPlaneClass;
class cPropertySink;
class cScriptValue;

// Plane states.
namespace PlaneState {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kInside = 1;
inline constexpr int32_t kLocked = 2;
inline constexpr int32_t kLifting = 3;
inline constexpr int32_t kRunway = 4;
inline constexpr int32_t kRunwayOnPath = 5;
inline constexpr int32_t kWater = 6;
inline constexpr int32_t kFlying = 7;
} // namespace PlaneState

// The sea under a plane: its height and unit normal at a world point. The plane hands the world's
// water to its flight model; a flight record without one floats on calm water at height 0.
class MPlaneWaterQuery {
public:
    virtual float Height(float x, float z) const = 0;
    virtual cVector3 Normal(float x, float z) const = 0;

protected:
    ~MPlaneWaterQuery() = default;
};

// What the flight model reads of its plane and writes back (the plane keeps it up to date).
struct MPlaneFlightState {
    // The plane's world matrix (rows right, up, forward, position); the transform step's result.
    cMatrix4 matrix;
    // The world matrix at the start of the step (the transform step starts from it).
    cMatrix4 previousMatrix;
    int32_t planestate = PlaneState::kFlying;
    bool planelanded = false;
    float planeflown = 3600.0f;
    float planewaterfill = 0.0f;
    // The controls latched for the step.
    float yawF = 0.0f;
    float pitchF = 0.0f;
    float rollF = 0.0f;
    float pwrF = 0.0f;
    float airBrakeF = 0.0f;
    // The raw inputs (the heading-rate prediction reads them).
    float yawInput = 0.0f;
    float pitchInput = 0.0f;
    float pwrInput = 0.0f;
    // Added to the roll control (the pilot's extra roll), and the yaw target's multiplier (the
    // flight step runs it back to 1).
    float extraRoll = 0.0f;
    float yawBoost = 1.0f;
    bool turboInput = false;
    bool turboEngaged = false;
    // Shot down, and the seconds since.
    bool dead = false;
    float deadTime = 0.0f;
    bool spinning = false;
    bool rightWingLost = false;
    bool leftWingLost = false;
    // Fraction of the bomb load carried (0 .. 1).
    float bombLoad = 0.0f;
    // The rotor manager's engine RPM (0 .. 1).
    float engineRpm = 1.0f;
    // The power-up multipliers of thrust (kind 6) and of the bank turn (kind 13).
    float thrustPowerupMul = 1.0f;
    float turnPowerupMul = 1.0f;
    // Height above what the plane rolls on or flies over: the runway's surface while over the strip,
    // else the ground or the sea, whichever is higher. The ground step's wheel depth comes from it.
    float heightAboveSurface = 1000.0f;
    // The runway of the plane's landing site (none: no runway), and whether the plane is over its
    // strip now. The rest describes the runway: its compass heading and length, the plane's place
    // along it from its centre (positive towards the far end), and whether a ship carries it.
    bool hasRunway = false;
    bool onRunway = false;
    float runwayHeading = 0.0f;
    float runwayLength = 0.0f;
    float runwayAlong = 0.0f;
    bool runwayOnShip = false;
    // The parent's velocity in world (a carrier), and whether there is a parent.
    bool hasParent = false;
    cVector3 parentVelocity;
    // The random drift of AI planes, added to the position.
    cVector3 wanderVelocity;
    // The sea (null: calm water at height 0).
    const MPlaneWaterQuery* water = nullptr;
    // 0 single play, 1 host, 2 client.
    int32_t sessionMode = 0;
};

// The part of a plane's sync message that the flight model fills and applies.
struct MPlaneSyncState {
    cVector3 worldVelocity;
    cVector3 localVelocity;
    cVector3 angularVelocity;
    float blendTime = 0.0f;
    float wirePull = 0.0f;
    cVector3 blendDirection;
    bool turboEngaged = false;
    bool turboInput = false;
    // The velocity is local and is turned by the plane's matrix when applied.
    bool velocityIsLocal = false;
};

class MPlaneDynamics {
public:
    static constexpr int32_t kModeAir = 0;
    static constexpr int32_t kModeGround = 1;
    static constexpr int32_t kModeWater = 2;

    // Draws the death spin from the tuning's dead-meat rotation range.
    explicit MPlaneDynamics(MPlaneFlightState* state, const MPlaneClass* planeClass = nullptr);
    MPlaneDynamics(const MPlaneDynamics&) = delete;
    MPlaneDynamics& operator=(const MPlaneDynamics&) = delete;

    void SetClass(const MPlaneClass* planeClass) { cls = planeClass; }
    const MPlaneClass* Class() const { return cls; }

    // --- The three mode entries ---
    void AirStep(float dt);
    // The ground step over a runway's strip or on a runway path (state 5); otherwise the air step.
    // True when the ground step ran.
    bool GroundOrAirStep(float dt, bool noForces);
    // Samples the sea under the plane (and, for a class with MinWaterSpd 0, 8 m to either side).
    // Returns the depth below the swim height (positive when lower).
    float WaterStep(float dt, float waterFill);
    // The common step: extra is the force switch on the ground and the water fill on water.
    void Step(float dt, float extra, float waterDepth, const cVector3& waterNormal);

    // First call: zero the state. Every call: the hold speed.
    void Reset();
    void RefreshLocalValues();
    void RefreshWorldValues();
    void SetWorldVelocity(const cVector3& v);
    void SetForwardSpeed(float speed);
    void FillSync(MPlaneSyncState& out) const;
    void ApplySync(const MPlaneSyncState& in);
    // "V", "Om" and "Turbo" of the plane's "dynamics" block.
    void Save(cPropertySink& sink) const;
    void Load(const cScriptValue& block);

    float GetAirspeed() const;
    float GetControlEffect() const;
    // Turns the local axis towards the world target direction (see PushRotation's use).
    void PushRotation(const cVector3& localAxis, const cVector3& worldTarget, float strength, float dt, float limit);
    void SetWirePull(float x);
    // Sets the falling flag; unless forced only in single play and on a host.
    void StartFalling(bool forced);
    void StartSpeedHold() { motion->speedHoldTimer = 1.2f; }
    float PredictHeadingRate() const;
    float DragRangeFactor(float r) const;

    // --- Transform step ---
    // Moves the matrix by Om and V from the previous matrix (bank turn, self-righting, drift).
    void IntegrateTransform(float dt);
    // Keeps the rotation and moves the position only.
    void IntegratePosition(float dt);

    // --- State ---
    bool turboInput = false;
    bool turboEngaged = false;
    cVector3 V;
    cVector3 Om;
    cVector3 smoothedVelocity;
    cVector3 localVelocity;
    cVector3 localAngularVelocity;
    cVector3 worldAcceleration;
    cVector3 localAcceleration;
    float speed = 0.0f;
    float sideRatio = 0.0f;
    float climbRatio = 0.0f;
    float turnRates[3] = {0.0f, 0.0f, 0.0f};
    float forwardAcceleration = 0.0f;
    float previousForwardSpeed = 0.0f;
    cVector3 uprightTarget;
    float uprightStrength = 0.0f;
    float liftCap = 99.0f;
    bool falling = false;
    float wirePull = 0.0f;
    cVector3 deathSpin;
    int32_t mode = kModeAir;
    // The last air step's stall factor (0 none .. 1 full stall).
    float stallFactor = 0.0f;
    std::unique_ptr<MPlaneMotion> motion;

private:
    void AngularStep(float dt);
    void ControlAuthority(float& pitchAuthority, float& yawAuthority, bool& inAir) const;
    void RefreshRatios();

    MPlaneFlightState* plane;
    const MPlaneClass* cls;
    bool initialised = false;
};
