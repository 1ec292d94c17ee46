#include "ai/ship/NavigatorHelm.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/FeelerCourseCheck.h"
#include "ai/ship/NavRouteNode.h"
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/ObstacleEdgeClamp.h"
#include "core/math/Scalar.h"
#include "units/Formation.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHelmOrder.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <array>
#include <cmath>

bool NavigatorHelm::AvoidsParty(int32_t party) const {
    const int32_t avoidanceClass = steering.shipAvoidanceClass;
    if (avoidanceClass < 0) return false;
    const MShipGameUnit* command = ship ? ship->gameUnit.get() : nullptr;
    if (command && !command->shipCollisionAvoidance) return false;
    if (!GetShipGlobals()->avoidAllShipCollision) return false;
    return party == kAnyParty || avoidanceClass == NavigatorSteering::kAvoidEveryShip || avoidanceClass == party;
}

float NavigatorHelm::StoppingDistance(float v, float retardation, float length) {
    return (retardation > 0.0f ? v * v / (2.0f * retardation) : 0.0f) + length;
}

float NavigatorHelm::LookAhead(float distance, float headingError, float cap) {
    if (!(distance < 2.0f * cap)) return cap;
    // The heading error's sine is the cosine of the angle to the ship's right-hand normal.
    return std::min(cap, distance / (2.0f * std::max(0.001f, std::fabs(std::sin(headingError)))));
}

float NavigatorHelm::ArrivalSpeedMultiplier(float distanceLimit, float referenceSpeed, float retardation) {
    const float run = StoppingDistance(referenceSpeed, retardation, 0.0f);
    return run > 0.0f ? std::clamp(distanceLimit / run, 0.25f, 1.0f) : 1.0f;
}

int32_t NavigatorHelm::ChooseDirection(float headingError, float distanceLimit, float length, float turnSpeed,
                                       bool astern) {
    const float limit = astern ? kAheadErrorAstern : kAheadError;
    const float room = std::max(3.0f * length, turnSpeed) + (astern ? 80.0f : 0.0f);
    return std::fabs(headingError) <= limit || distanceLimit >= room ? kAhead : kAstern;
}

float NavigatorHelm::CrowdedGoalExtra(const cVector2& goal, const cVector2& direction, float swing, float limit,
                                      float ownLength, const std::vector<CrowdingShip>& ships) {
    constexpr float kMinRadius = 60.0f;
    constexpr float kStepBack = 20.0f;
    // Every hit moves the point back by more than the step, so the walk ends; the cap only guards
    // against a limit that is not finite.
    constexpr int32_t kMaxHits = 10000;
    float extra = 0.0f;
    cVector2 p = goal;
    for (int32_t hits = 0; hits < kMaxHits; ++hits) {
        bool inside = false;
        for (const CrowdingShip& other : ships) {
            const float r = std::max(kMinRadius, 0.5f * (ownLength + other.length)) + std::max(0.0f, swing - extra);
            if (!(LengthSq2(Sub2(p, other.position)) < r * r)) continue;
            // Along the line to the centre's foot, then back out of the circle and a step more.
            const float t = Dot2(Sub2(other.position, p), direction);
            extra -= t;
            p = Add2(p, Scale2(direction, t));
            const float offSq = LengthSq2(Sub2(other.position, p));
            if (offSq < r * r) {
                const float s = std::sqrt(r * r - offSq);
                extra += s;
                p = Sub2(p, Scale2(direction, s));
            }
            p = Sub2(p, Scale2(direction, kStepBack));
            extra += kStepBack;
            inside = true;
            break;
        }
        if (!inside || extra >= limit) break;
    }
    return extra;
}

float NavigatorHelm::CrowdedExtraNow() const {
    if (!ship || !steering.routeFinalPoint || steering.nearbyShips.empty() || !(distanceToRun < kCrowdedReach))
        return 0.0f;
    MShipGameUnit* command = ship->gameUnit.get();
    if (!command || !command->NavigatorSettings().keepDistance || !ship->world) return 0.0f;
    const NavigatorSteering::ShipState& own = steering.ship;
    const cVector2 toGoal = Sub2(steering.goal.point, own.position);
    const float length = std::sqrt(LengthSq2(toGoal));
    if (!(length > 0.0f)) return 0.0f;
    std::vector<CrowdingShip> ships;
    for (SEntity* entity : ship->world->TypeList(EntityType::kShip)) {
        if (entity == ship || !entity->CheckStateFlags()) continue;
        const MShip* other = MShip::FromEntity(entity);
        const MShipClass* otherClass = other ? other->ShipClass() : nullptr;
        const cVector3 at = entity->GetWorldPosition();
        ships.push_back({{at.x, at.z}, otherClass ? otherClass->length : 0.0f});
    }
    return CrowdedGoalExtra(steering.goal.point, Scale2(toGoal, 1.0f / length), distanceToRun * std::fabs(turnApplied),
                            distanceLimit, own.length, ships);
}

bool NavigatorHelm::RequestTravelMode(int32_t wanted) {
    if (wanted == travelMode) return false;
    if (wanted != kStop) {
        if (holdTimer >= 0.0f) return false;
        holdTimer = kHold;
    }
    travelMode = wanted;
    return true;
}

bool NavigatorHelm::Compute(float dt, const NavigatorSteering::Output& out) {
    NavigatorGoal& goal = steering.goal;
    const NavigatorSteering::ShipState& own = steering.ship;
    if (ship) ship->helmOrder.Advance(dt);
    if (holdTimer >= 0.0f) holdTimer -= dt;
    if (holdCounter > 0) --holdCounter;
    speedMultiplier = 1.0f;
    distanceLimit = 0.0f;
    sideRestriction = 0;
    lookAhead = lookAheadCap;
    turnApplied = 0.0f;
    if (!formationFollower) steering.followerSpacing = false;

    bool decide = false;
    const bool pointGoal = goal.mode == NavigatorGoal::kPoint;
    const float v = own.forwardSpeed;
    const float bow = travelMode == kAstern ? AngleSum(own.heading, kPi) : own.heading;
    if (!pointGoal) {
        int32_t wanted = travelMode;
        if (!goal.active) {
            if (std::fabs(goal.throttle) <= kStopThrottle) {
                goal.throttle = 0.0f;
                wanted = kStop;
            } else {
                wanted = goal.throttle > 0.0f ? kAhead : kAstern;
            }
        } else if (goal.direction != 0) {
            wanted = goal.direction;
        }
        decide |= RequestTravelMode(wanted);
        if (travelMode == kStop) {
            distanceToRun = distanceLimit = StoppingDistance(v, retardation, own.length);
        } else {
            // A rudder or a heading has no point to run to (the goal's point is that of an older
            // goal): the ship may run the steering's goal distance.
            distanceToRun = goal.mode == NavigatorGoal::kPointWithHeading
                                ? std::sqrt(LengthSq2(Sub2(goal.point, own.position)))
                                : kGoalDistance;
            distanceLimit = distanceToRun + kLimitBeyond;
        }
        if (goal.mode == NavigatorGoal::kRudder) {
            desiredHeading = AngleSum(bow, -turnRequest);
            steering.evasionTimer = std::max(steering.evasionTimer, 2.0f);
        } else {
            desiredHeading = goal.mode == NavigatorGoal::kHeading ? goal.heading : out.heading;
        }
    } else {
        desiredHeading = out.heading;
        sideRestriction = steering.routeSide;
        goalDistance = std::sqrt(LengthSq2(Sub2(goal.point, own.position)));
        // Round land the ship runs to the route's steering point, on open water to the goal.
        distanceToRun =
            steering.routePointValid ? std::sqrt(LengthSq2(Sub2(steering.routePoint, own.position))) : goalDistance;
        // A kept goal on the last leg is where the ship must have stopped; any other it may run past.
        const bool stopsAtGoal = travelMode == kStop || (goal.keep && steering.routeFinalPoint);
        distanceLimit = goalDistance + (stopsAtGoal ? 0.0f : kLimitBeyond);
        const float error = AngleDiff(desiredHeading, own.heading);
        lookAhead = LookAhead(distanceToRun, error, lookAheadCap);
        turnApplied = std::clamp(AngleDiff(desiredHeading, bow), -steering.turnStep, steering.turnStep);
    }
    if (steering.helmHold) {
        steering.evasionTimer = std::max(steering.evasionTimer, 1.0f);
        return true;
    }
    if (ship && (goal.mode == NavigatorGoal::kPoint || goal.mode == NavigatorGoal::kPointWithHeading))
        HandOverDockingSlot(steering, ship->helmOrder);
    if (!pointGoal) return decide;

    // A point: start when there is room to run, stop on arrival; the direction by the turn the
    // ship would have to make.
    // Ships crowding the goal move both thresholds out by the walk back from it.
    crowdedExtra = CrowdedExtraNow();
    if (goal.keep && steering.routeFinalPoint)
        speedMultiplier = ArrivalSpeedMultiplier(distanceLimit, std::max(1.4f, own.maxSpeed), retardation);
    const float arrival = std::max(1.5f * own.maxSpeed, 0.4f * own.length) + crowdedExtra;
    const float start = 1.5f * std::max(1.5f * own.maxSpeed, 0.4f * own.length) + crowdedExtra;
    const bool arrived = goal.nearGoal || (out.throttle == 0.0f && !goal.active);
    // On the route's last leg, a point the ship can no longer turn onto (the circle through it is
    // too small for the largest corner distance of the route, or for the ship's turn) stops it.
    const bool pastTurning =
        steering.routePointValid && steering.routeFinalPoint &&
        lookAhead < std::min(kTurnOntoCornerShare * steering.routeCornerDistance, kTurnOntoCapShare * lookAheadCap);
    if (travelMode == kStop) {
        if (!arrived && goalDistance > start) {
            const int32_t direction = goal.direction != 0 ? goal.direction
                                                          : ChooseDirection(AngleDiff(desiredHeading, own.heading),
                                                                            goalDistance, own.length, turnSpeed, false);
            decide |= RequestTravelMode(direction);
        }
    } else if (arrived || goalDistance < arrival || pastTurning) {
        if (holdTimer < 0.0f) decide |= RequestTravelMode(kStop);
    } else if (holdTimer < 0.0f && (goal.direction != 0 || holdCounter <= 0)) {
        const int32_t direction = goal.direction != 0 ? goal.direction
                                                      : ChooseDirection(AngleDiff(desiredHeading, bow), distanceLimit,
                                                                        own.length, turnSpeed, travelMode == kAstern);
        decide |= RequestTravelMode(direction);
    }
    return decide;
}

void NavigatorHelm::FillCorrection(NavigatorSteering::Correction& correction, float turnRadius) const {
    correction.travelMode = travelMode;
    correction.sideRestriction = sideRestriction;
    correction.distanceToRun = distanceToRun;
    correction.distanceLimit = distanceLimit;
    const NavigatorGoal& goal = steering.goal;
    const bool pointGoal = goal.mode == NavigatorGoal::kPoint || goal.mode == NavigatorGoal::kPointWithHeading;
    correction.pathPointBlocked = pointGoal && steering.routePointValid && !steering.routeFinalPoint;
    if (!correction.pathPointBlocked) return;
    const cVector2 to = Sub2(steering.routePoint, steering.ship.position);
    const float distance = std::sqrt(LengthSq2(to));
    correction.pathPointDir = distance > 0.0f
                                  ? Scale2(to, 1.0f / distance)
                                  : cVector2{std::sin(steering.ship.heading), std::cos(steering.ship.heading)};
    correction.pathPointDist = std::clamp(distance, 1.0f, std::max(1.0f, turnRadius));
}

bool NavigatorHelm::KeepStation(float dt, const StationKeeping::Input& in) {
    if (ship) ship->helmOrder.Advance(dt);
    if (holdTimer >= 0.0f) holdTimer -= dt;
    speedMultiplier = 1.0f;
    distanceLimit = 0.0f;
    const StationKeeping::Output out = station.Step(in);
    const bool decide = RequestTravelMode(out.travelMode);
    desiredHeading = out.desiredHeading;
    stationRatio = out.ratio;
    distanceToRun = StationKeeping::kDistanceToRun;
    return decide;
}

void NavigatorHelm::Output(float dt) {
    obstacleDistance = -1.0f;
    if (!ship) return;
    ShipHelmOrder& record = ship->helmOrder;
    record.SetHeading(desiredHeading, ship->heading, steering.ship.forwardSpeed);
    ShipHelmOrderCopy& written = record.Written();
    written.distanceToRun = distanceToRun;
    written.distanceLimit = distanceLimit;
    written.changed = true;
    CheckFeelerCourse();
    ClampToObstacleEdges();
    const float period = GetShipGlobals()->shipAvoidance.nearbyShipWayClearCheckTime;
    if (dt < wayClearCountdown) {
        wayClearCountdown -= dt;
        return;
    }
    wayClearCountdown += period - dt;
    CheckWayClear();
}

float NavigatorHelm::DockingRange(int32_t side, float routeLimit) {
    return side == 1 ? routeLimit : NavRouteSearch::kCornerOffset;
}

void NavigatorHelm::HandOverDockingSlot(const NavigatorSteering& steering, ShipHelmOrder& record) {
    if (!steering.routePointValid || !steering.routeAnchor) return;
    record.SetDockingSlot(steering.routeAnchor->Position(), steering.routeSide,
                          DockingRange(steering.routeSide, steering.routeLimit),
                          kDockingRadiusShare * steering.routeCornerRadius);
}

float NavigatorHelm::TravelHeading() const {
    return travelMode == kAstern ? AngleSum(ship->heading, kPi) : ship->heading;
}

float NavigatorHelm::TurnRadius() const {
    const float radius = ship->GetTurnRadiusAt(0.9f);
    return radius > 0.0f && std::isfinite(radius) ? radius : 3.0f * steering.ship.length;
}

void NavigatorHelm::CheckFeelerCourse() {
    FeelerCourseCheck::Input in;
    in.travelMode = travelMode;
    in.forwardSpeed = steering.ship.forwardSpeed;
    in.position = steering.ship.position;
    in.travelHeading = TravelHeading();
    in.desiredHeading = desiredHeading;
    in.turnRadius = TurnRadius();
    auto& feelers = steering.feelers.feelers;
    in.reach = feelers[0].length;
    in.probe = &steering.probes[0];
    FeelerCourseCheck::Run(feelers, in);
}

void NavigatorHelm::ClampToObstacleEdges() {
    std::array<bool, 3> avoided{};
    for (int32_t party = 0; party < 3; ++party)
        avoided[static_cast<size_t>(party)] = AvoidsParty(party);
    const float travelHeading = TravelHeading();
    edges.clear();
    for (const Feeler& feeler : steering.feelers.feelers) {
        const NearbyShip* record = feeler.blocker;
        const MShip* other = record ? record->Other() : nullptr;
        if (!other || !record->otherAlive || !other->CheckStateFlags()) continue;
        if (other->party < 0 || other->party > 2 || !avoided[static_cast<size_t>(other->party)]) continue;
        edges.push_back(ObstacleEdgeClamp::EdgeOf(*record, steering.ship.position, travelHeading, feeler.escapeKind));
    }
    const ObstacleEdgeClamp::Result result = ObstacleEdgeClamp::Clamp(desiredHeading, travelHeading, edges);
    if (!result.clamped) return;
    obstacleDistance = result.obstacleDistance;
    desiredHeading = result.heading;
    holdCounter = std::max(holdCounter, kObstacleHold);
}

void NavigatorHelm::CheckWayClear() {
    const NavigatorSteering::ShipState& own = steering.ship;
    WayClearCheck::Input in;
    in.position = own.position;
    in.travelHeading = TravelHeading();
    in.desiredHeading = desiredHeading;
    in.turnRadius = TurnRadius();
    const MShipGameUnit* unit = ship->gameUnit.get();
    const AiMap* map = GetAiMap();
    in.depth = steering.clearance.shipDepth;
    if (steering.landAvoidance && (!unit || unit->landCollisionAvoidance) && map->FindGroup(in.depth)) in.map = map;
    obstacles.clear();
    for (const auto& record : steering.nearbyShips) {
        const MShip* other = record->Other();
        if (record->timeToLive <= 0.0f || !record->otherAlive || record->disabled1 || !other ||
            !other->CheckStateFlags() || !AvoidsParty(other->party))
            continue;
        obstacles.push_back({record->box1, std::fabs(other->GetForwardSpeed())});
    }
    in.obstacles = &obstacles;
    in.yTurnApplies = IsFormationLeader(ship) || (unit && unit->GetCurrentOrder() == &g_orderKinds.moveonpath);
    in.distanceLimit = distanceLimit;
    in.turnReference = turnSpeed;
    const auto& yTurn = GetShipGlobals()->landAvoidance.yTurnDirDiff;
    in.yTurnLimit = thrustReversing ? yTurn[0] : yTurn[1];
    const WayClearCheck::Result result = WayClearCheck::Check(in);
    blockedLevel = result.level;
    clearance = result.clearance;
    if (blockedLevel != WayClearCheck::kClear) holdCounter = std::max(holdCounter, kObstacleHold);
}
