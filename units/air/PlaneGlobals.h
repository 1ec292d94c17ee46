#pragma once
// The plane tuning record: the flight-model constants, the dead-plane and water behaviour, the
// plane and bomb cameras, camera shake, the wingman drift, rotors, taxiing, the plane HUD, the
// plane sounds and the parameters of every pilot manoeuvre. Read once from the table
// "PlaneGlobals" of "Scripts\datatables\PlaneGlobals.lua" (run in a private script state after
// "Scripts\global\luaQK_init.lua") and only read afterwards, so world-step jobs read it without a
// lock. GetPlaneGlobals makes it on first use; DestroyPlaneGlobals deletes it so that it is read
// again after a return to the title.
//
// Value kinds: a plain number reads 0 when missing or no number (Lua's own conversion, so a
// numeric string counts); a number with a default reads its default unless the value is of type
// number; booleans are script truth (the number 0 is true); pairs and vectors read their missing
// elements as 0. A missing section table reads as if every key of it were missing.
#include "core/Singleton.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>

class cScriptValue;

// Two elements of a script array: [0] is element 1, [1] element 2.
using PlanePair = std::array<float, 2>;

// "PlaneGlobals"."PlaneCamera": the values of the plane pilot and cockpit cameras.
struct sPlaneCameraTuning {
    float zRotMul = 0.0f;
    float zRotSmoothRate = 0.0f;
    float xDistMul = 0.0f;
    float xDistSmoothRate = 0.0f;
    float yDistMul = 0.0f;
    float yDistSmoothRate = 0.0f;
    float yDistRollMul = 0.0f;
    // Read with the others; no camera step uses it.
    float yDistRollSmoothRate = 0.0f;
    float zDistMul = 0.0f;
    float zDistSmoothRate = 0.0f;
    float shipYardDist = 0.0f;
    float lookAroundSmoothRate = 10.0f;
    float cockpitFOVMul = 0.65f;
    float cockpitSmooth = 0.5f;
    float cockpitYawTurn = 0.1f;
    float cockpitPitchTurn = 0.1f;
    float cockpitRollTurn = 0.05f;
    float cockpitRollHTurn = 0.05f;
    float cockpitRollVTurn = 0.05f;
    float cockpitViewHMax = 1.5f;
    float cockpitViewVMin = 0.7f;
    float cockpitViewVMax = 1.0f;
    float cockpitMaxHeadMoveDist = 0.08f;
    float cockpitGunfireEffectSize = 0.008f;
    float cockpitGunfireEffectTime = 0.1f;
    float fovMinSpeed = 0.0f;
    float fovMaxSpeed = 0.0f;
    float fovMinSpdMul = 0.0f;
    float fovMaxSpdMul = 0.0f;
    float fovMinAccel = 0.0f;
    float fovMaxAccel = 0.0f;
    float fovAccelMul = 0.0f;
    float turboMotionBlurMinSpeed = 80.0f;
    float turboMotionBlurMaxSpeed = 100.0f;
    float turboMotionBlurMaxBlur = 0.1f;
};

// "PlaneGlobals"."BombCamera": the projectile views and the run view of the plane camera.
struct sBombCameraTuning {
    // One kind of ordnance: the follow distance runs from far at altitude 0 to near at nearAlt[0].
    struct sFollow {
        // The two elements of the "...NearAlt" pair.
        PlanePair nearAlt{};
        float followDistNear = 0.0f;
        float followDistFar = 0.0f;
    };
    float minCameraAlt = 0.0f;
    // "CameraPosSmooth" fills both.
    float cameraPosSmooth = 0.0f;
    float cameraPosSmooth2 = 0.0f;
    float camVelBlenderAcceleration = 0.0f;
    float maxCamVelBlender = 0.0f;
    sFollow torpedo;
    sFollow rocket;
    sFollow bomb;
    sFollow bullet;
    float finalDist = 0.0f;
    float bombSubDistLimit = 0.0f;
    float bombSubDistMin = 0.0f;
    float bombSubDistMul = 0.0f;
    float torpedoSubDist = 0.0f;
    float torpedoSubDist2 = 0.0f;
    float torpedoSubAngle = 0.0f;
    float torpedoSubAngle2 = 0.0f;
};

// "Dynamics" with its four sub-tables and the derived safe-speed multiplier: the values the flight
// step reads every step.
struct sPlaneDynamicsTuning {
    float ceiling = 0.0f;
    float ceilingForce = 0.0f;
    int32_t rotationLimit = 0;
    float dragFuncPower = 0.0f;
    float wheelFriction = 0.0f;
    PlanePair wheelFrictionSpeed{};
    PlanePair wheelFrictionAccel{};
    float runwaySmoothStrength = 0.0f;
    // Element 1 of "RunwayYawTurnSpdLimit" fills both ends.
    PlanePair runwayYawTurnSpdLimit{};
    float runwayYawTurnSpdMul = 0.0f;
    struct sDeadMeat {
        // "RotationMin" fills both ends of the range the death spin is drawn from.
        PlanePair rotation{};
        float rollMul = 0.0f;
        float rollMulTime = 0.0f;
        float lostDragTime = 0.0f;
        float extraGravityMul = 0.0f;
        float spinStallMul = 0.0f;
        float spinStallMulTime = 0.0f;
        float spinStallMulOnPitch = 0.0f;
        float spinStallMulOffPitch = 0.0f;
        float stallMul = 0.0f;
        float stallMulTime = 0.0f;
        float stallMulOnPitch = 0.0f;
        float stallMulOffPitch = 0.0f;
        float spinRollSpd = 0.0f;
    } deadMeat;
    float maxDragSpdMul = 0.0f;
    float minDragSpdMul = 0.0f;
    float maxDragPitch = 0.0f;
    // Set to 1 by the first plane class read while it is not above 1.
    float accelCheatMul = 0.0f;
    float accelCheatMulMul = 0.0f;
    float accelCheatFallMul = 0.0f;
    PlanePair accelCheatFallPitchRange{};
    struct sWater {
        float maxVSpd = 0.0f;
        float maxDownPitch = 0.0f;
        float maxUpPitch = 0.0f;
        float maxRoll = 0.0f;
        float yawControlFactor = 0.0f;
        float normalYawControlSpd = 0.0f;
        float maxYawControlSpd = 0.0f;
        float maxYawControl = 0.0f;
        // Stored as 1 / DecelSpeed^2 (infinite for 0).
        float decelSpeed = 0.0f;
        float liftDepthRatio = 0.0f;
        float liftMax = 0.0f;
        float maxDepth = 0.0f;
        float sideDragRatio = 0.0f;
        float maxSideDrag = 0.0f;
        float takeOffMaxLength = 0.0f;
        float takeOffMinLength = 0.0f;
        float minDragSpd = 0.0f;
        float liftBeginDiveMul = 0.0f;
        float liftRotateMax = 0.0f;
        float liftRotateDepthRatio = 0.0f;
        float liftRotateAngleRatio = 0.0f;
        // Both stored as the cosines of the script's angles.
        float maxCtrlAngle = 1.0f;
        float minCtrlAngle = 1.0f;
    } water;
    struct sRotationFactors {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
    } rotationFactors;
    struct sSpdMultipliers {
        float stallRangeMin = 0.0f;
        float stallRangeMax = 0.0f;
        float stallOffPitch = 0.0f;
        float stallOnPitch = 0.0f;
        float controlRangeMin = 0.0f;
        float controlRangeMax = 0.0f;
        float dragRangeMin = 0.0f;
        float dragRangeMax = 0.0f;
        float levelFlight = 0.0f;
        float turboMultiplier = 0.0f;
        float newTravelSpeedMul = 0.0f;
        float diveBombSlowMul = 0.0f;
        float torpedoBombSlowMul = 0.0f;
        float depthChargeSlowMul = 0.0f;
        float levelBombSlowMul = 0.0f;
        // min(LevelFlight, max(ControlRangeMin + 0.85 (ControlRangeMax - ControlRangeMin),
        // 1.25 StallRangeMax, 0.9 LevelFlight)).
        float safeSpeedMul = 0.0f;
    } spd;
};

struct sPlaneDeathModeChances {
    float explodeToParts = 0.0f;
    float explosion = 0.0f;
    float explosionDelayed = 0.0f;
    float powerLoss = 0.0f;
    float spinning = 0.0f;
};

struct sPlaneCameraShakeTuning {
    float rollPitchMult = 0.0f;
    float powerMult = 0.0f;
    float speedMult = 0.0f;
    float limit = 0.0f;
    float ratio = 0.0f;
    float pauseLenMin = 0.0f;
    float pauseLenMax = 0.0f;
    float shakeLenMin = 0.0f;
    float shakeLenMax = 0.0f;
    float randomLenFactor = 0.0f;
    float forceShakeLimit = 0.0f;
};

struct sPlaneWandererTuning {
    PlanePair speedRange{};
    float rollChangeMax = 0.0f;
    float rollChangeDecay = 0.0f;
    float rollChangeChance = 0.0f;
    float rollChangeSpeed = 0.0f;
    PlanePair timeRange{};
    float changeMul = 0.0f;
    float accelMax = 0.0f;
    float speedMax = 0.0f;
    float offsetMax = 0.0f;
    float accelDecayTime = 0.0f;
    float speedDecayTime = 0.0f;
    float offsetDecayTime = 0.0f;
    float smallPlaneDecalMul = 0.0f;
    float smallPlaneRollDecayMul = 0.0f;
    float smallPlaneAccelMul = 0.0f;
    float smallPlaneTimeMul = 0.0f;
    float smallPlaneOffsetMul = 0.0f;
};

struct sPlaneRotorTuning {
    float speedBase = 0.0f;
    float stillMultiplier = 0.0f;
    float speedRandom = 0.0f;
    float stillOnlySpeed = 0.0f;
    float blurredOnlySpeed = 0.0f;
    float idlePowerSpeed = 0.0f;
    float maxPowerSpeed = 0.0f;
    float rotorSpeedChange = 0.0f;
};

struct sPlaneAirFieldTuning {
    float turnMultiplier = 0.0f;
    float minTurnSpd = 0.0f;
    float moveSpd = 0.0f;
    float playerControlSpd = 0.0f;
    float planeSendInterval = 0.0f;
};

struct sPlaneGuiTuning {
    float pitchYawZoomControlLimit = 0.0f;
    float rollZoomControlLimit = 0.0f;
    float altimeterCeiling = 0.0f;
    float mouseInputMultiplier = 0.0f;
    float mouseInputDeadZoneMin = 0.0f;
    float mouseInputDeadZoneMax = 0.0f;
    float mouseInputSmoothTreshold = 0.0f;
    float mouseInputSmoothMultiplier = 0.0f;
    float mouseInputExponencialWeight = 0.0f;
    float speedDisplayMultiplier = 0.0f;
};

struct sPlaneSoundTuning {
    float enginePowerMultiplier = 0.0f;
    float engineSpeedMultiplier = 0.0f;
    float idleOffVolume = 0.0f;
    float engineMinFreq = 0.0f;
    float engineMaxFreq = 0.0f;
    float pitchChangeRate = 0.0f;
    float volumeChangeRate = 0.0f;
    float idleSafetyTime = 0.0f;
    float engineFreqLimitSpdMul = 0.0f;
    float engineFreqLimitMax = 0.0f;
    float idleAndEngineVolMax = 0.0f;
    float windVolMinSpdRatio = 0.0f;
    float windVolMaxSpdRatio = 0.0f;
    float windPitchMinSpdRatio = 0.0f;
    float windPitchMaxSpdRatio = 0.0f;
    float windPitchMin = 0.0f;
    float windPitchMax = 0.0f;
    float fallVolMinSpdRatio = 0.0f;
    float fallVolMaxSpdRatio = 0.0f;
    float fallPitchMinSpdRatio = 0.0f;
    float fallPitchMaxSpdRatio = 0.0f;
    float fallPitchMin = 0.0f;
    float fallPitchMax = 0.0f;
};

// "PlaneGlobals"."Pilot": the pilot manoeuvres. The same key in two sections is a value of each.
struct sPilotTuning {
    struct sGeneral {
        float dropDist = 0.0f;
        float climbDist = 0.0f;
        float waggleLimit = 0.0f;
        float softHdgLimit = 0.0f;
        float softHdgZone = 0.01f;
        float softHdgMul = 0.0f;
        float softRollCtrl = 0.0f;
        float softRollMul = 0.0f;
        // (1 - SoftRollMul) x SoftRollCtrl.
        float softRollRest = 0.0f;
        float cruisingAlt = 0.0f;
        float maxAltOffset = 0.0f;
        float guardDist = 0.0f;
        float dropAllEquipmentPercent = 0.0f;
        float leaveAlonePwr = 0.0f;
        float minTurnCircle = 0.0f;
        float turnRollLimitSmall = 0.0f;
        float turnRollLimitLarge = 0.0f;
        PlanePair hdgDiffCalcLimit{};
        float hdgDiffCalcMinPitch = 0.0f;
        float hdgDiffCalcMinRoll = 0.0f;
        float diveBombRollAngleMin = 0.0f;
        float diveBombRollAngleMax = 0.0f;
        float diveBombRollAngleMinPitch = 0.0f;
        float diveBombRollAngleMaxPitch = 0.0f;
        float diveBombPitchAngleMin = 0.0f;
        float diveBombPitchAngleMax = 0.0f;
        PlanePair wingmenWaitDist{};
        float levelBombAngleMax = 0.0f;
        PlanePair yawTurnRollRange{};
        float yawTurnMaxPitch = 0.0f;
        PlanePair turnRollPitchLimitPitch{};
        PlanePair turnRollPitchLimitRoll{};
        float pitchTurnMaxPitch = 0.0f;
        PlanePair pitchTurnHdgRange{};
        float yawCtrlSetTimeMul = 0.0f;
        float pitchCtrlSetTimeMul = 0.0f;
        float moveCircleMinAngle = 0.0f;
        float moveCircleMaxAngle = 0.0f;
        float moveCircleFollowedDist = 0.0f;
        float trgSpeedCorrMinPitch = 0.0f;
        float trgSpeedCorrSpeedMul = 0.0f;
        float trgSpeedCorrMulDecay = 0.0f;
    } general;
    struct sGunfireAvoidance {
        float maxWeight = 0.0f;
        float weightInc = 0.0f;
        float weightDec = 0.0f;
        PlanePair avoidTime{};
        PlanePair waitTime{};
        float bomberVSGunfire = 0.0f;
    } gunfireAvoidance;
    struct sVehicleAvoidance {
        float maxWeight = 0.0f;
        float weightInc = 0.0f;
        float weightDec = 0.0f;
        float minCollTime = 0.0f;
        float minPlaneSpd = 0.0f;
        float maxDistMultiplier = 0.0f;
        float minDistMultiplier = 0.0f;
        float avoidSpdMul = 0.0f;
        float useRollStrength = 0.0f;
        bool bomberVSSmallPlane = false;
    } vehicleAvoidance;
    struct sMoveTo {
        float smallPlaneTravelAlt = 0.0f;
        float largePlaneTravelAlt = 0.0f;
        float travelAltRandom = 0.0f;
        PlanePair followDist{};
        float closingDist = 0.0f;
        float circleAltDiff = 0.0f;
        float switchNextPointTime = 0.0f;
        float referenceSpeed = 0.0f;
    } moveTo;
    struct sFollow {
        cVector3 smallPlaneDisplacement;
        cVector3 bomberDisplacement;
        bool symmetricalPosition = false;
        bool symmetricalAltitude = false;
        float smallPlaneTurnMul = 0.0f;
        float largePlaneTurnMul = 0.0f;
        float goodPositionDist = 0.0f;
        float goodPositionDir = 0.0f;
        float goodPositionSpdTreshold = 0.0f;
        float goodPositionSpdDiff = 0.0f;
        // Cosines in the script, stored as angles (above 1: 0; below -1: 3.1415927).
        float maxFollowSpdTargetDir = 0.0f;
        float minFollowSpdTargetDir = 0.0f;
        float dontWaitForHdgDiff = 0.0f;
        float waitForHdgDiff = 0.0f;
        float nearbyDist = 0.0f;
        float tightTurn = 0.0f;
        float followedPointDist = 0.0f;
        float leaderFollowAlt = 0.0f;
        float safeAlt = 0.0f;
        PlanePair leaderHeadingSpdTime{};
        PlanePair leaderHeadingSpdDist{};
        float yfHdgRad = 0.0f;
        float yfYawVRadPerSec = 0.0f;
        float yfSideposMeter = 0.0f;
        float yfSidedir = 0.0f;
        float pfPitchRad = 0.0f;
        float pfPitchVRadPerSec = 0.0f;
        float pfVertposMeter = 0.0f;
        float pfVertdir = 0.0f;
        float rfRollRad = 0.0f;
        float rfRollVRadPerSec = 0.0f;
        float rfHdgRad = 0.0f;
        float rfHdgVRadPerSec = 0.0f;
        float pwrBackMeter = 0.0f;
        float pwrSpdMeterPerSec = 0.0f;
        // A copy of Dynamics.SpdMultipliers.TurboMultiplier.
        float turboMultiplier = 0.0f;
    } follow;
    struct sAutoStrafeAngle {
        float anglePrepare = 0.0f;
        float angleMoveTo = 0.0f;
        float angleGoAway = 0.0f;
        float angleStrafe = 0.0f;
    } autoStrafeAngle;
    struct sCloseToShip {
        float cruisingAlt = 0.0f;
        float dropAlt = 0.0f;
        float referenceSpeed = 0.0f;
    } closeToShip;
    struct sTorpedo {
        float cruisingAlt = 0.0f;
        float attackDist = 0.0f;
        float safeDist = 0.0f;
        // The boolean as 1 or 0.
        float moveOnCruisingAlt = 0.0f;
        float referenceSpeed = 0.0f;
    } torpedo;
    struct sLevelBomb {
        float cruisingAlt = 0.0f;
        float dropAlt = 0.0f;
        float attackDist = 0.0f;
        float safeDist = 0.0f;
        float moveOnCruisingAlt = 0.0f;
        float referenceSpeed = 0.0f;
    } levelBomb;
    struct sKamikaze {
        float attackRange = 0.0f;
        float attackAlt = 0.0f;
        float turboRange = 0.0f;
        float turboAngle = 0.0f;
        float referenceSpeed = 0.0f;
        float cruisingAlt = 0.0f;
        float dropDist = 0.0f;
    };
    sKamikaze rocketLike{1400.0f, 500.0f, 1000.0f, 0.2f, 180.0f, 1200.0f, 2000.0f};
    sKamikaze fighterLike{1200.0f, 600.0f, 500.0f, 0.0f, 100.0f, 1200.0f, 1200.0f};
    struct sDepthCharge {
        PlanePair aimAltRange{};
        PlanePair maneuverAltRange{};
        float cruisingAlt = 0.0f;
        float flyAboveDist = 0.0f;
        float attackDist = 0.0f;
        float safeDist = 0.0f;
        float referenceSpeed = 0.0f;
        float moveOnCruisingAlt = 0.0f;
        float targetLostTime = 20.0f;
    } depthCharge;
    struct sDiveBomb {
        float attackDist = 0.0f;
        float cruisingAlt = 0.0f;
        float safeDist = 0.0f;
        PlanePair beginAltRange{};
        float referenceSpeed = 0.0f;
        float moveOnCruisingAlt = 0.0f;
    } diveBomb;
    struct sLanding {
        float approachPitch = 0.0f;
        float approachAngle = 0.0f;
        float approachDist = 0.0f;
        float followDistTime = 0.0f;
        float parkVelocity = 0.0f;
        float touchDownDist = 0.0f;
        float takeoffDist = 0.0f;
        float posBehind = 0.0f;
        float posAlt = 0.0f;
        float circleMultiplierMin = 0.0f;
        float circleMultiplierMax = 0.0f;
        float standbyDist = 0.0f;
        float liftDelay = 0.0f;
        float wireRope = 0.0f;
        float maxWireRope = 0.0f;
        float minFreeRunwayLength = 0.0f;
        float cruisingAlt = 0.0f;
        PlanePair radiusChange{};
        float referenceSpeed = 0.0f;
    } landing;
    struct sTakeOff {
        float prepareTime = 0.0f;
    } takeOff;
    struct sDogfight {
        float cruisingAlt = 0.0f;
        float attackDist = 0.0f;
        float fighterAimMulVersusAI = 1.8f;
        float fighterAimMulVersusPlayer = 1.2f;
        float referenceSpeed = 0.0f;
    } dogfight;
    struct sAttack {
        float cruisingAlt = 0.0f;
        float attackDist = 0.0f;
        float referenceSpeed = 0.0f;
    };
    sAttack strafe;
    sAttack strike;
};

class MPlaneGlobals : public cSingleton<MPlaneGlobals> {
public:
    static constexpr const char* kFileName = "Scripts\\datatables\\PlaneGlobals.lua";
    static constexpr const char* kInitScript = "Scripts\\global\\luaQK_init.lua";

    // Loads the file (see Load).
    MPlaneGlobals();
    ~MPlaneGlobals() override;

    // Runs the start-up script and the data file (each with its content variants) in a private
    // state with the base and math libraries, reads "PlaneGlobals" and refreshes the dynamics
    // mirror. A missing file or table is logged and reads as every key missing.
    void Load();
    // Reads every section of the table (an empty handle or a non-table reads as all keys missing)
    // and refreshes the dynamics mirror.
    void ReadTable(const cScriptValue& planeGlobals);

    // Top level.
    float closeToCameraDist = 0.0f;
    float moveDetailLODError = 0.0f;
    float moveDetailRadius = 0.0f;
    sPlaneDynamicsTuning dynamics;
    sPlaneDeathModeChances deathModeChances;
    sPlaneCameraTuning planeCamera;
    sBombCameraTuning bombCamera;
    float syncSendMul = 1.0f;
    float syncUploadLimitKBitPerSec = 1024.0f;
    sPlaneCameraShakeTuning cameraShake;
    sPlaneWandererTuning wanderer;
    sPlaneRotorTuning rotor;
    sPlaneAirFieldTuning airField;
    sPlaneGuiTuning planeGui;
    sPlaneSoundTuning sound;
    float stopClearSpeed = 0.0f;
    float stopClearAlt = 0.0f;
    float retreatExitDist = 0.0f;
    float retreatExitTime = 0.0f;
    float retreatWarningRepeatTime = 0.0f;
    float paratrooperMinAltitude = 0.0f;
    float paratrooperMaxAltitude = 0.0f;
    sPilotTuning pilot;

    // The range of the value that a plane in state 4 sends with its state (no key of its own).
    float syncStateValueRange = 1.0f;

private:
    void ReadDynamics(const cScriptValue& table);
    void ReadCameras(const cScriptValue& planeGlobals);
    void ReadOtherSections(const cScriptValue& planeGlobals);
    void ReadPilot(const cScriptValue& pilotTable);
};

// The record, made and loaded on first use; never null.
MPlaneGlobals* GetPlaneGlobals();
// Deletes the record when it exists.
void DestroyPlaneGlobals();

// The dynamics values as the last load left them, for the per-step flight code: a copy that does
// not go through the singleton getter. Zero values before any load.
const sPlaneDynamicsTuning& PlaneDynamicsMirror();
// The flight code's tests and tools set the mirror directly (the record is not touched).
sPlaneDynamicsTuning& MutablePlaneDynamicsMirror();
