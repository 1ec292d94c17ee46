#pragma once
// The ship tuning singleton: every value common to all ships, read once from the table
// "ShipGlobals" of "Scripts\datatables\ShipGlobals.lua" when the object is made (GetShipGlobals).
// DestroyShipGlobals deletes it so that it is read again. Each member is named after its key;
// floats unless noted. After loading only avoidAllShipCollision changes.
//
// The floating debris models are held by name with their cumulative weights; the users load them.
#include "core/Singleton.h"
#include "core/String.h"
#include "units/AttackMoveWeights.h"

#include <array>
#include <cstdint>
#include <vector>

class cEffectDef;
class cScriptValue;
class MVehicleClass;
class SEntity;

// "ShipCamera": the ship and submarine cameras' values.
struct sShipCameraTuning {
    float zoomOffset = 0.0f;
    float lengthMult = 0.0f;
    // Degrees; the ship screens limit the pitch with them.
    float minCameraAngle = -89.0f;
    float maxCameraAngle = 89.0f;
    float followCamDelay = 0.3f;
};

// One weapon kind's hit accuracy over the target's size and the fraction of the maximum range.
struct WeaponAccuracyTable {
    float refSize1 = 100.0f;
    float refSize2 = 200.0f;
    // At 10%, 20%, ... 100% of the maximum range, against a target of refSize1 and refSize2.
    std::array<float, 10> acc1{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::array<float, 10> acc2{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

    // "TargetReferenceSizes" and "Accuracy_10percent_Range" .. "Accuracy_100percent_Range"; a
    // missing value reads 0.
    void Load(const cScriptValue& table);
    float GetAccuracy(float size, float relRange) const;
    // The relative range (0.1 .. 1) at which the accuracy is reached; the rows are expected to
    // fall with range.
    float GetRelativeRange(float size, float accuracy) const;
};

struct ShipFailureDef {
    // Index in the damage section names ("lwing" .. "bullet"), -1 for none.
    int32_t section = -1;
    cString failureName;
    float failureDuration = 10.0f;
    bool fireFailure = false;
};

struct FreeCameraShotDef {
    cString name;
    float speed = 0.0f;
    float gravity = 0.0f;
    bool singleShot = false;
    float shotFrequency = 0.0f;
    float lifeSpan = 0.0f;
    float blastDamage = 0.0f;
    float blastRadius = 0.0f;
    // Counted; null when the name names no effect.
    cEffectDef* bulletEffect = nullptr;
    cEffectDef* explosionEffect = nullptr;
    cEffectDef* splashEffect = nullptr;
};

// One set of hull drag values of "Physics" ("Ship", "TBoat", "Submarine").
struct sHullPhysicsSet {
    float l = 0.0025f;
    float n = 0.01f;
    float lFel = 0.0025f;
    float nFel = 0.01f;
    float lOldalra = 0.0025f;
    float nOldalra = 0.01f;
    float lElore = 0.0025f;
    float nElore = 0.01f;
    std::array<float, 3> nyomatekSzorzo{1.0f, 1.0f, 1.0f};
    float kitevo = 1.5f;
    float gravitacio = 10.0f;
    float friction = 1.0f;
};

// One set of "Sounds" ("Ship", "TBoat", "Submarine", "Plane").
struct sShipSoundSet {
    float engineSoundFreqHigh = 1.5f;
    float engineSoundFreqLow = 0.5f;
    float engineSoundSmoothRate = 0.2f;
    float engineSoundFreqLimit = 0.2f;
    float volumeFadeRate = 0.1f;
    float hajoCsavarFreqLow = 0.5f;
    float hajoCsavarFreqHigh = 1.0f;
    float orrHullamFreqHigh = 1.0f;
    float orrHullamFreqLow = 0.5f;
};

// A pair of numbers of the tables, [1] and [2].
using FloatPair = std::array<float, 2>;

// Every value of the tuning table at its construction value.
struct sShipTuning {
    // --- ShipAvoidance ---
    struct {
        FloatPair collectTimer{};
        float collectDist = 0.0f;
        float collectHitTime = 0.0f;
        float nearbyShipArriveTimeMin = 3.0f;
        float nearbyShipArriveDistMin = 0.25f;
        float nearbyShipPosSpeedCorrig = 2.0f;
        float nearbyShipEstPosDistLimitMul = 0.7f;
        float nearbyShipEstPosMinShipLength = 100.0f;
        float nearbyShipEstPosShipLengthLimitMul = 1.8f;
        float nearbyShipMyMinSpdRatio = 0.6f;
        float nearbyShipEstPosShipSpdMul = 0.75f;
        float nearbyShipEstPosSizeDecMul = 0.3f;
        float nearbyShipEstPosSizeDecMin = 0.1f;
        float nearbyShipNextCornerReachDistAddOn = 100.0f;
        float nearbyShipMovePathLineCheckThreshold = 200.0f;
        float nearbyShipWayClearCheckTime = 0.5f;
        float hitDetectorLastHitDistAddOn = 30.0f;
        float nearbyShipGoAwaySpdAdd = 3.0f;
    } shipAvoidance;
    bool avoidAllShipCollision = false;
    struct RightOfWay {
        int32_t unitType;
        float value;
    };
    std::vector<RightOfWay> rightOfWayValues;
    FloatPair torpedoAvoidanceCollectTimer{};
    struct {
        FloatPair checkMovePosZoneTime{};
        FloatPair checkShipPosZoneTime{};
        FloatPair checkTravelZoneTime{};
        FloatPair collectTimer{};
        FloatPair yTurnDirDiff{1.8f, 2.1f};
        float wayCheckerUpdateTime = 1.5f;
    } landAvoidance;
    struct {
        // Radians.
        float turnSpdLimit = 0.0f;
        float turnSpdMul = 0.6f;
        float stopSpdMul = 2.0f;
    } avoidanceCheat;
    float hackRotationAdd = 0.0f;
    float hackHeightAdd = 0.0f;
    struct {
        float exitDist = 0.0f;
        float exitTime = 0.0f;
        float warningRepeatTime = 0.0f;
    } retreat;
    // Artillery, AA, Torpedo, DepthCharge.
    std::array<WeaponAccuracyTable, 4> accuracy{};
    AttackMoveWeights attackMoveDirector;
    struct {
        // AutoThrust, in key order: the slow five, then the fast five and HdgDiffDangerMul.
        std::array<float, 11> autoThrust{};
        // TurnMultipliers: each a pair [1] speed ratio, [2] multiplier.
        FloatPair turnMultiplierMinSpeed{};
        FloatPair turnMultiplierMedSpeed{};
        FloatPair turnMultiplierMaxSpeed{};
        float islandAttackTurnCircleMultiplier = 0.0f;
        // FlockPredictTime .. FlockLeaderMaxSideMove, in key order.
        std::array<float, 11> flock{};
        float lengthModifierDirDiffMin = 0.2617994f;
        float lengthModifierDirDiffMax = 1.5707964f;
        float lengthModifierLengthAddon = 1500.0f;
    } navigator;
    struct {
        int32_t sectionNum = 4;
        // Radians per second.
        float startAngularVelocity = 0.0f;
        float dragPower = 1.0f;
        float dragMultiplier = 1.0f;
        float dragMultiplierZ = 1.0f;
        float leakSize = 1.0f;
    } sinking;
    struct {
        FloatPair splashSpeed{5.0f, 20.0f};
        FloatPair splashFxId{9.0f, 52.0f};
    } debris;
    // "PlayerArtilleryThrow": the three times are held as rates.
    float afterShotFireTime = 3.0f;
    float afterShotWaitTime = 3.0f;
    float throwIncrementTimeHasTarget = 0.0f;
    float throwIncrementTimeNoTarget = 0.0f;
    float throwDecrementTime = 0.0f;
    struct {
        bool enabled = false;
        float blurDrag = 0.9f, blurSpring = 1.0f, blurRate = 0.4f;
        std::array<float, 4> blurAdd{0.3f, 0.3f, 0.3f, 0.3f};
        float zoomDrag = 0.9f, zoomSpring = 1.0f, zoomRate = 0.4f;
        std::array<float, 4> zoomAdd{0.3f, 0.3f, 0.3f, 0.3f};
    } pipeSight;
    float colliDamageMultiplier = 0.0f;
    // The damage per second of a leak and of a fire.
    float waterTickDamage = 0.0f;
    float fireTickDamage = 0.0f;
    // The percentages are held divided by 100.
    float bodyRepairTickPercentage = 0.002f;
    float gunRepairTickPercentage = 0.02f;
    float fireFailureChance = 0.01f;
    float fireFailureDamageDuration = 1.0f;
    float explosionDamagePercentage = 0.01f;
    float pumpRepairMultiplier = 2.0f;
    float fireRepairMultiplier = 2.0f;
    float failureRepairMultiplier = 2.0f;
    float bodyRepairMultiplier = 2.0f;
    float gunRepairMultiplier = 2.0f;
    float failureChance = 0.05f;
    float failureDamageThreshold = 100.0f;
    std::vector<ShipFailureDef> failures;
    // "VizbeomlesDolgok".
    struct {
        float killDepth = 0.0f;
        float ptBoatLeakSize = 0.0f;
        cString sinkEffectName;
        float sinkEffectEnnyiMeterenkent = 5.0f;
        int32_t sinkEffectIlyenGyakran = 1000;
        float waterSectionNum = 6.0f;
        float leakPerHP = 0.1f;
        float maxLeakPercent = 0.01f;
        float ennyiVizEsKeszPercent = 0.8f;
        float dologSzorzo = 4.0f;
    } water;
    // "Formacio".
    struct {
        float headingMul = 0.0f, headingPower = 0.0f, thrustMul = 0.0f, followerSpeedMul = 0.0f;
        float followerMaxDist = 0.0f, updateInterval = 0.0f, formationMaxCount = 0.0f;
        float playerFollowerMaxDist = 0.0f;
    } formation;
    // "Formacio.FormationShipDist": the distance that formation shapes are laid out in.
    float formationShipDist = 0.0f;
    sShipCameraTuning shipCamera;
    struct {
        float teamCount = 0.0f, teamBonus = 0.0f, teamPenalty = 0.0f, scriptInterval = 0.0f;
        float stepValue = 0.0f, underwaterModifier = 0.0f;
        std::array<float, 6> crewLevelMultipliers{};
        float zoneMultiplier = 0.0f, torpedoRestockTime = 0.0f;
    } repair;
    struct {
        float torpedoRange = 0.0f;
        float mediumLevel = 0.0f, deepLevel = 0.0f;
        float depthDamage = 0.0f, damageDepth = 0.0f, depthSpeedMul = 0.0f;
        float airWarningLimit = 0.0f, airNeedLimit = 0.0f, airEnoughLimit = 0.0f;
        float periscopeRepairTime = 30.0f;
    } submarine;
    // "Submarine.SubmarinePeriscopeLevel": the depth of a submarine at periscope level.
    float submarinePeriscopeLevel = 0.0f;
    struct {
        float maxTorpedoRange = 0.0f, tooCloseDist = 0.0f, farEnoughDist = 0.0f, submarineLostTime = 0.0f;
    } subAttack;
    struct {
        float lifeTime = 1.2f, upthrust = 2000000.0f, upDist = 1.5f, massRatio = 150.0f;
    } torpedoHit;
    float elevatorSpeed = 0.0f;
    float elevatorDepth = 0.0f;
    struct {
        float dist = 1.0f, range1 = 1.0f, range2 = 1000.0f, minAmount = 1.0f, maxAmount = 0.5f;
    } dofParams;
    struct {
        float wreckChance = 0.0f;
        float tBoatNyomatekSzorzo = 30000.0f;
        // Radians.
        float tBoatMotorMaxSzog = 0.10471976f;
        float torpedoForce = 1.0f;
        float torpedoForcePower = 2.0f;
        // "Ship", "TBoat", "Submarine".
        std::array<sHullPhysicsSet, 3> sets{};
    } physics;
    struct {
        std::array<sShipSoundSet, 4> sets{};
        float shipDeadMeatSoundTimeMin = 3.0f;
        float shipDeadMeatSoundTimeMax = 6.0f;
        float planeDeadMeatFreq0 = 0.15f;
        float planeDeadMeatFreq1000 = 1.0f;
    } sounds;
    // "Flag": units fly their flags.
    bool needFlag = true;
    struct {
        float windPowerMin = 8.0f, windPowerMax = 9.0f, windPowerChange = 0.04f;
        float windDirMin = -1.0f, windDirMax = 1.0f, windDirChange = 0.01f;
        float dtMul = 1.5f, dtStep = 0.016666668f;
        int32_t numIteration = 10;
        float drag = 0.0f, gravity = 0.0f;
    } flag;
    // The floating debris models and their cumulative weights, rising to 1.
    std::vector<cString> floatingDebrisModels;
    std::vector<float> floatingDebrisWeights;
    bool debrisEnabled = false;
    float debrisNumPerMeter = 0.3f;
    std::vector<FreeCameraShotDef> freeCameraShots;
    float fireDamagePerFireTick = 0.0f;
    struct {
        float versusPlayer = 1.4f, versusAI = 2.0f, calcTargetPosTimeAddFix = 0.0f, calcTargetPosTimeAddMul = 0.0f;
        bool turnOffAAGunThrow = false;
    } aaGunnerErrorModifier;
    std::array<std::array<int32_t, 28>, 2> avoidZoneDepths{};
    // Two sets (the second for multiplayer sessions), each holding the light cruiser's pair of
    // avoid-zone depth classes followed by the heavy cruiser's pair.
    std::array<std::array<int32_t, 4>, 2> cruiserValues{};
    float subTorpedoDelay = 1.5f;
    float shipTorpedoDelay = 1.0f;

    // Counted effect handles; null when not found.
    cEffectDef* collisionEffect = nullptr;
    cEffectDef* effect154 = nullptr;
    cEffectDef* sinkEffect = nullptr;
    cEffectDef* burningOilEffect = nullptr;
};

class MShipGlobals : public cSingleton<MShipGlobals>, public sShipTuning {
public:
    static constexpr const char* kFileName = "Scripts\\datatables\\ShipGlobals.lua";
    // The damage section names that failure definitions name, compared without case.
    static constexpr int32_t kSectionNameCount = 15;
    static const char* const kSectionNames[kSectionNameCount];
    // Accuracy tables in the order Artillery, AA, Torpedo, DepthCharge.
    enum AccuracyTable : int32_t { kArtillery, kAA, kTorpedo, kDepthCharge, kAccuracyTableCount };
    // The blocks of "AvoidZoneDepthsSingle" and "AvoidZoneDepthsMulti": 28 integers each.
    static constexpr int32_t kAvoidZoneDepthCount = 28;
    // The first entry of each ship kind's row in a block.
    enum AvoidZoneRow : int32_t {
        kRowMotherShip = 0,
        kRowDestroyer = 2,
        kRowTBoat = 4,
        kRowSmallLandingShip = 6,
        kRowLargeLandingShip = 8,
        kRowBattleShip = 10,
        kRowCargoShip = 12,
        kRowLightCruiser = 14,
        kRowHeavyCruiser = 16,
        kRowMiniSub = 18,
        kRowSubmarine = 23,
    };

    // The construction values, then the data files.
    MShipGlobals();
    ~MShipGlobals() override;
    MShipGlobals(const MShipGlobals&) = delete;
    MShipGlobals& operator=(const MShipGlobals&) = delete;

    // Runs the tuning files in a private context (base and math libraries) and reads the table.
    void Load();
    // Back to the construction values, then every sub-table of the table in the loading order. A
    // required sub-table that is missing is reported and reads zeros.
    void Read(const cScriptValue& shipGlobals);
    // Reads the sub-table "ShipCamera" alone (the cameras' defaults apply to missing keys).
    void ReadCameraTable(const cScriptValue& shipGlobals);

    // The value of the first right-of-way entry whose unit type the class (kind test) or the
    // entity (type test) answers for; 0 when none does.
    float GetRightOfWayValue(const MVehicleClass* vehicleClass) const;
    float GetRightOfWayValue(const SEntity* entity) const;
    // The accuracy of the accuracy class's table (1 for a class without a table).
    float GetHitAccuracy(int32_t accuracyClass, float size, float relRange) const;
    // maxRange times the relative range of the wanted accuracy (maxRange for a class without one).
    float GetAccuracyRange(int32_t accuracyClass, float size, float maxRange, float accuracy) const;
    // "SubTorpedoDelay" for a submarine, else "ShipTorpedoDelay".
    float GetTorpedoDelay(const SEntity* unit) const;
    // The block of the running game: Multi while a multiplayer game runs, else Single.
    const std::array<int32_t, kAvoidZoneDepthCount>& GetAvoidZoneDepths() const;
    // The table of an accuracy class (1, 5 AA; 2, 3, 4, 6 artillery; 7 torpedo; 8, 9 depth
    // charge), or null.
    const WeaponAccuracyTable* AccuracyTableOf(int32_t accuracyClass) const;

    // The flag textures in their fixed order.
    static constexpr int32_t kFlagTextureCount = 7;
    static const char* const kFlagTextures[kFlagTextureCount];

private:
    void ReleaseHandles();
    void ResetValues();
};

MShipGlobals* GetShipGlobals();
// Deletes the ship tuning singleton when it exists.
void DestroyShipGlobals();
