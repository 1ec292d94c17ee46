#pragma once
// How a surface ship manoeuvres against its target: every decision it works out its situation
// (what kind of target, which range it wants, which stance), scores 60 candidate headings by range,
// bearing, wander, guns and the escape from nearby enemy guns, keeps the headings whose water is
// open, and steers the best one with a throttle limit.
#include "ai/ship/EngagementRecord.h"
#include "ai/ship/GunThreat.h"
#include "ai/ship/ManoeuvreSector.h"
#include "core/math/Vector3.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class NavigatorCore;
class ZoneGroup;
class ZoneOutline;

class AttackStrategy {
public:
    using HitCurve = std::array<float, 60>;

    static constexpr int32_t kModeNormal = 0;
    static constexpr int32_t kModeSubmarineHunt = 1;
    static constexpr int32_t kModeFriendlyBuilding = 2;
    static constexpr int32_t kModeLanding = 3;
    static constexpr int32_t kModeBuildingApproach = 4;
    static constexpr float kNoRange = -1000.0f;
    static constexpr float kUnsetLimit = 9999.0f;
    static constexpr int32_t kNoWanderSector = 60;
    // The range candidates of the gun band: 50, 75, ..., 3000.
    static constexpr int32_t kRangeCandidates = 119;
    static constexpr float kFirstCandidate = 50.0f;
    static constexpr float kCandidateStep = 25.0f;
    // After this long of wandering the reference turns away from the target sector.
    static constexpr float kWanderTurnTime = 40.0f;

    // The navigator's tactical weights.
    struct Weights {
        float gun = 10.0f;              // A
        float range = 4.0f;             // B
        float bearing = 1.0f;           // C
        float wander = 0.25f;           // D
        float wanderRange = 1.0471976f; // E
        float nearbyEnemy = 3.0f;
        float nearbyEnemyReference = 1000.0f;
        // Negative: none.
        float scriptedRange = -1.0f;
    };
    // What the decision reads of the ship and its target (filled by the situation step).
    struct Facts {
        cVector2 position;
        float heading = 0.0f;
        float length = 100.0f;
        float rangeValue = 1000.0f;
        float gunReach = 1000.0f;
        float turnRadius = 300.0f;
        // The ship's hold timer (-1 idle).
        float holdTimer = -1.0f;
        bool formationLeader = false;
        bool hasTorpedoes = false;
        bool canCapture = false;
        // The target is a submarine the class cannot attack.
        bool unattackableSubmarine = false;
        // The target is a command building, with its "LandingRange" and "CaptureRange".
        bool buildingTarget = false;
        float landingRange = 0.0f;
        float captureRange = 500.0f;
        // The order's target point, for the reverse test.
        cVector2 orderPoint;
    };

    AttackStrategy();
    ~AttackStrategy();

    // The 60 sectors (their terms cleared and free water unchecked) and no gun threat.
    void ResetField();

    // The desired range of the situation (kNoRange for none); also sets the stance in rangeMode.
    void ComputeDesiredRange();
    // The range term of every sector around routeHeading for the desired range.
    void ScoreRange();
    // The best gun range of the two hit curves: the candidate with the smallest cost.
    float BestGunRange() const;
    void ComputeThrottleLimit();
    void ScoreBearingAndWander(float dt);
    // All sector terms cleared; in the attack modes each sector's gun term from the evaluator,
    // normalised by the largest (at least 1) and weighted; in mode 4 the broadside term.
    void ScoreGuns();
    // The escape term of every sector.
    void ScoreEscape(float heading, float weight);
    void ChooseHeading(float dt);
    void ChooseTurn(float heading);

    // A hit curve's value at a distance, between its entries (0 before the first).
    static float CurveAt(const HitCurve& curve, float distance);
    // 50 x (i + 1) for the last positive entry, 0 when none is.
    static float HitCurveReach(const HitCurve& curve);
    static void HitCurveClear(HitCurve& curve) { curve.fill(0.0f); }
    // The torpedo need left over by the torpedoes already running at the target: while one of ours
    // is ready, half of our own count, or a fifth of everyone's when that is more.
    static float UncoveredTorpedoNeed(float need, int32_t ready, int32_t ours, int32_t everyone);
    // The mode against a command building: 2 our own party's; of another party, for a class that
    // carries landing ships, 3 (landing) for a landing ship while the building has a free landing
    // place and the ship is within its landing range plus max(2 x turn radius, 300), else 4
    // (approach); for a class without, 2 at a neutral building, else 0.
    static int32_t BuildingMode(bool ownParty, bool neutral, bool carriesLandingShips, bool landingShip, bool freePlace,
                                float currentRange, float landingRange, float turnRadius);
    // How close (to its landing place's approach point) a landing ship lets its landing begin.
    static float LandingStartDistance(float turnRadius);
    // The torpedo range: the accurate reach, lowered to k x max(300, the enemy's hit-curve reach)
    // when that is shorter.
    static float LimitTorpedoRange(float accurateReach, float enemyReach, float k);
    // The goal against a ship target whose own route has not reached our depth: its last known
    // position pushed 25 beyond the outline of any zone of our depth it lies in. detour tells
    // whether the point moved (more than 1 m), which keeps a submarine hunt off.
    static cVector2 ShipTargetGoal(const cVector2& lastKnown, const ZoneGroup* zones, bool& detour);
    // How far from the target point a free point outside its zone may lie: 0.6 x the range value
    // or the range value less 600, whichever is more; a friendly building's capture range less 600.
    static float FreePointReach(float rangeValue, bool friendlyBuilding, float captureRange);
    // Whether a segment from the target point to a candidate meets a landscape.
    using SegmentBlocked = std::function<bool(const cVector3& from, const cVector3& to)>;
    // A target point inside a zone: for each of the 60 sector directions d the zone's outermost
    // crossing C on that line; the candidate C + 100 d (at height 60) must be seen from the target
    // point (raised by the caller), lie within reach of it and be the nearest one to the ship. The
    // goal is then C + 10 d. False, goal untouched, when no direction qualifies.
    static bool FreePointOutsideZone(const cVector3& target, const ZoneOutline& zone, float reach, const cVector2& ship,
                                     const SegmentBlocked& blocked, cVector2& goal);

    // The escape heading (compass, the heading of the push) and its weight, which grows from 0 at
    // no push to maxWeight at the reference length; a push of length 1 or less gives none.
    static void EscapeOf(const cVector2& push, float reference, float maxWeight, float& heading, float& weight);

    std::array<ManoeuvreSector, ManoeuvreSector::kCount> sectors;
    Weights weights;
    Facts facts;
    // The zones of the class's depth for the free-water rays; none: open water.
    const ZoneGroup* zones = nullptr;
    // The gun value of a heading (the gunner's evaluation); none: no gun term.
    std::function<float(float heading)> gunValue;
    // The gun value can be had at all (sight, reach and the gunner's fire check).
    bool gunsReady = false;

    int32_t mode = kModeNormal;
    bool noLeft = false;
    bool noRight = false;
    bool rangeMode = false;
    bool reverse = false;
    float currentRange = 0.0f;
    float desiredRange = kNoRange;
    float routeHeading = 0.0f;
    float ownHeading = 0.0f;
    int32_t ownSector = 0;
    float freeWaterLength = 1000.0f;
    float chosenHeading = 0.0f;
    float finalHeading = 0.0f;
    float throttleLimit = kUnsetLimit + 1.0f;
    int32_t stance = 0;
    float wanderTimer = -1.0f;
    int32_t wanderSector = kNoWanderSector;
    float torpedoRange = 0.0f;
    bool torpedoRangeValid = false;
    // The gun-range band's cost reference and its curves (A ours, B the enemy's).
    float referenceValue = 100.0f;
    HitCurve curveA{};
    HitCurve curveB{};

    // The goal of a target that is no ship is planned once and kept until the replan countdown
    // runs out (2 to 3 s); a building's landing or approach mode replans at least each second.
    bool goalPlanned = false;
    float replanCountdown = 0.0f;
    float modeHoldCountdown = 0.0f;

    std::vector<std::unique_ptr<GunThreat>> threats;
    // Until the next scan of the party's recon for new gun threats.
    float escapeCountdown = -1.0f;
};
