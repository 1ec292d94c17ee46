#pragma once
// The class of one plane type, read from its "VehicleClass" entry after the common keys: the
// flight-model constants, bombing and kamikaze values, effect numbers, the gear, wing and bay-door
// animation ranges, the turbo, and the named points of the model. Validate checks it, fills the
// defaults and computes the values the flight model and the pilot use (drag coefficient, climb
// angles, turn radius); the performance queries run the flight model on a scratch record. One
// class object serves every plane kind (it knows its kind, Part of MVehicleClass) and builds the
// kind's plane.
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/classes/VehicleClass.h"

#include <cstdint>
#include <memory>
#include <vector>

// One animated part of the class ("PartAnims" Gears, Wings or BayDoor): {first frame, last frame,
// optional seconds of a full change}.
struct MPlanePartAnimDef {
    bool present = false;
    float firstFrame = 0.0f;
    float lastFrame = 0.0f;
    // Seconds of a full change; |last - first| when the entry gives none.
    float time = 0.0f;
};

// An effect number with a place on the model.
struct MPlaneEffectPoint {
    int32_t effect = 0;
    cVector3 position;
};

class MPlaneClass : public MVehicleClass {
public:
    // Gravity of the flight model (the physics scene uses 10).
    static constexpr float kGravity = 9.81f;
    // The class keeps at most this many gun-sight frames.
    static constexpr int32_t kMaxSights = 10;

    explicit MPlaneClass(VehicleKind kind);
    ~MPlaneClass() override;

    // The local player's party decides the enemy model (IsEnemyVehicleClass).
    void Prepare(bool enemyVariant) override;
    // The common part, then the plane keys in their order.
    void LoadClass(const cScriptValue& entry) override;
    // The three checks (and the two speeds every step divides by), defaults and derived values.
    // Reports a failure as "ERROR : ..." in the diagnostic log and returns false at the first.
    bool Validate() override;
    // The common points, then the plane's named points (see the fields).
    void InitModelPoints() override;
    // A plane of the class's kind with its class attached.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;

    // --- Speeds from the tuning ---
    // LevelFlight x StallSpd: the level-flight speed of the class.
    float GetStallSpeed() const;
    // SafeSpeedMul x StallSpd.
    float GetSafeSpeed() const;
    // StallRangeMax x StallSpd.
    float GetStallLimitSpeed() const;
    // TravelSpeed x NewTravelSpeedMul: the speed of new routes.
    float GetNewTravelSpeed() const;
    // a / StallSpd, 0 for a class whose StallSpd is not positive.
    float StallRatio(float speed) const { return stallSpd > 0.0f ? speed / stallSpd : 0.0f; }

    // --- Performance (the flight model on a scratch record) ---
    // The drag along the velocity (negative) at the speed, power, pitch, air brake and pitch
    // control; balances full thrust at MaxSpd in level flight.
    float DragForce(float speed, float power, float pitch, float airBrake, float pitchControl) const;
    // Flies a level-power, fixed-pitch point of the class for steps of dt from the forward speed and
    // returns its local velocity.
    cVector3 SimulateLevel(float pitch, float speed, float dt, int32_t steps) const;
    // The steepest pitch (0 .. 80 degrees, to 0.01 degrees) at which the speed holds.
    float MaxClimbPitch(float speed) const;
    // The turn radius at TravelSpeed with the leader's bank; stores the turn rate and may lower
    // TurnRollLeader. 0 when the class cannot turn.
    float TurnRadius();

    // --- Keys ---
    cString shortName;
    int32_t numEngines = 0;
    bool jetEngines = false;
    float accel = 0.0f;
    float yDrag = 0.0f;
    float xDrag = 0.0f;
    float extRotAccel = 0.0f;
    float stallRotAccel = 0.0f;
    float waterRotAccel = 0.0f;
    float airBrakeDrag = 0.0f;
    float wheelBrake = 0.0f;
    float bombControlLimit = 0.0f;
    float bombDelay = 0.0f;
    float stallSpd = 0.0f;
    float maxSpd = 0.0f;
    float travelSpeed = 0.0f;
    float swimHeight = 0.0f;
    float minWaterSpd = 0.0f;
    float maxWaterSpd = 0.0f;
    float waterDecel = 0.0f;
    float waterUnSpring = 0.0f;
    float rollSpd = 0.0f;
    float pitchSpd = 0.0f;
    float yawSpd = 0.0f;
    float turnRollSpd = 0.0f;
    float yawLimitAngle = 0.0f;
    float pitchLimitAngle = 0.0f;
    float yawRollRatio = 0.0f;
    float slideRatio = 0.0f;
    float rollAccel = 0.0f;
    float pitchAccel = 0.0f;
    float yawAccel = 0.0f;
    // "KameraMogotte" (10) and "KameraFolotte" (2.5): the chase camera behind the plane.
    float cameraDistance = 10.0f;
    float cameraHeight = 2.5f;
    float dragPitchRatio = 0.0f;
    float negativePitchRatio = 0.0f;
    float turnRoll = 0.0f;
    float turnRollLeader = 0.0f;
    float rollMaxforceLimit = 0.0f;
    float pitchMaxforceLimit = 0.0f;
    float turnCircleRadius = 0.0f;
    // Both read only when the entry has both; the model's "groundpoint" points may set them.
    bool hasWheels = false;
    float wheelHeight = 0.0f;
    float groundPitch = 0.0f;
    float waterPitch = 0.0f;
    float glideRate = 0.0f;
    bool carrierBased = false;
    float dropAngle = 0.0f;
    int32_t kamikazeBulletClass = 0;
    cString wreck;
    int32_t explosionEfx = 0;
    int32_t shellsEfx = 0;
    // One per element, each with the frame of its "jet" points.
    std::vector<int32_t> engineEfxes;
    std::vector<cMatrix4> engineEfxFrames;
    int32_t engineFireEfx = 0;
    std::vector<int32_t> damageSmokeEfx;
    int32_t wingTipEfx = 0;
    float bayDoorOpenAngle = -0.69813174f;
    float bayDoorClosedAngle = 0.69813174f;
    float bayDoorTimeToOpen = 0.1f;
    // One per element, each with the position of its "wave" point.
    std::vector<MPlaneEffectPoint> bowWaves;
    // A rate: 1 / "ParaReload" (0 without the key).
    float paraReload = 0.0f;
    float gearsPullTime = 2.5f;
    MPlanePartAnimDef gearsAnim;
    MPlanePartAnimDef wingsAnim;
    MPlanePartAnimDef bayDoorAnim;
    float turboTime = 0.0f;
    float turboRechargingTime = 0.0f;
    float turboStrength = 1.0f;
    float turboControlLimit = 1.0f;

    // --- Model points ---
    cVector3 cockpitViewPos;
    std::vector<cMatrix4> sights;
    float modelMiddleZ = 0.0f;
    std::vector<cVector3> engineFirePoints;
    std::vector<cMatrix4> shellFrames;
    std::vector<MPlaneEffectPoint> wingTips;
    std::vector<cVector3> contrailPoints;
    std::vector<cVector3> collisionPoints;

    // --- Derived (Validate) ---
    float dragFactor = 0.0f;
    float airBrakeDiveSpeed = 0.0f;
    float sinYawLimit = 0.0f;
    float sinPitchLimit = 0.0f;
    float tanDropAngle = 0.0f;
    float tanReducedDropAngle = 0.0f;
    cVector3 groundAttitude;
    cVector3 waterAttitude;
    float climbAngleAtLevelFlight = 0.0f;
    float climbAngleAtTravelSpeed = 0.0f;
    float reducedClimbAngle = 0.0f;
    float turnRadius = 0.0f;
    float turnRate = 0.0f;
    float modelExtent = 0.0f;
    // How far the model's lowest point lies below the swim line.
    float floatOffset = 0.0f;
    // The values Validate sets to fixed numbers; read outside the flight code.
    float fixedOne[2] = {0.0f, 0.0f};
    float fixedZero = 0.0f;
    cMatrix4 fixedTransform;
    float fixedValues[3] = {0.0f, 0.0f, 0.0f};
    // The model's bounding box (zero without a model).
    cVector3 boxMin;
    cVector3 boxMax;

protected:
    int32_t FamilyTypeId() const override { return 15; }
    bool FamilyIsKindOf(int32_t typeId) const override { return typeId == 4 || typeId == 5 || typeId == 15; }
};
