#include "ai/ship/NavigatorSteering.h"

#include "ai/ship/PlanarDistance.h"
#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

using ai_ship::Distance;

} // namespace

NavigatorSteering::NavigatorSteering(std::string shipName) : name(std::move(shipName)) {
    routes.name = name;
    clearance.name = name;
}

void NavigatorSteering::BeginStep(const ShipState& state) {
    ship = state;
    probeLength = kProbeShare * state.length;
    turnStep = std::max(state.turnStep, kMinTurnStep);
    // The votes of one step never reach the next.
    if (!speedVotes.IsEmpty()) speedVotes.Clear();
}

void NavigatorSteering::ClearRouteProgress() {
    routeProgress = {-1, -1};
}

void NavigatorSteering::ResetRoute() {
    routes.Reset();
    routeCornerDistance = 0.0f;
}

void NavigatorSteering::SetRudder(float rudder) {
    if (goal.mode != NavigatorGoal::kRudder) ClearRouteProgress();
    goal.mode = NavigatorGoal::kRudder;
    ResetRoute();
    goal.rudder = std::clamp(rudder, -1.0f, 1.0f);
    goal.direction = 0;
}

void NavigatorSteering::SetThrottle(float throttle) {
    goal.active = false;
    goal.direction = 0;
    goal.throttle = std::clamp(throttle, -1.0f, 1.0f);
}

void NavigatorSteering::SetHeading(float heading, bool keepMode) {
    if (!keepMode) {
        if (goal.mode != NavigatorGoal::kHeading) ClearRouteProgress();
        goal.mode = NavigatorGoal::kHeading;
        ResetRoute();
    } else if (goal.mode != NavigatorGoal::kPointWithHeading) {
        ClearRouteProgress();
    }
    goal.heading = AngleSum(heading, 0.0f);
    goal.direction = 0;
}

void NavigatorSteering::HoldHeading(float heading) {
    SetHeading(heading, false);
}

void NavigatorSteering::HoldCurrentHeading() {
    HoldHeading(ship.heading);
    goal.active = false;
    goal.throttle = 0.0f;
}

void NavigatorSteering::SetOrderTarget(OrderTarget* target) {
    hasOrderTarget = target != nullptr;
    if (target) orderTarget.Set(*target);
}

void NavigatorSteering::MoveTo(const cVector2& point, bool keepRoute, bool keepFlag) {
    goal.active = true;
    goal.direction = 0;
    bool needRoute = false;
    if (goal.mode == NavigatorGoal::kPoint || goal.mode == NavigatorGoal::kPointWithHeading) {
        if (LengthSq2(Sub2(point, goal.point)) > kNearResetSq) {
            goal.nearGoal = false;
            clearance.countdowns[1] = 0.0f;
        }
        needRoute = LengthSq2(Sub2(point, routeRequestPoint)) > kNewRouteSq;
    } else {
        // A point goal after a heading or rudder goal starts afresh: the ship has not come near it.
        ResetRoute();
        needRoute = !keepRoute;
        goal.nearGoal = false;
    }
    goal.point = point;
    goal.keep = keepFlag;
    goal.mode = NavigatorGoal::kPoint;
    if (needRoute && !keepRoute) {
        routeRequestPoint = point;
        routeRequestDistance = Distance(ship.position, point);
        newRouteNeeded = true;
    }
}

void NavigatorSteering::MoveToWithHeading(float heading, const cVector2& point, int32_t value) {
    // A repeated arrival order keeps the progress along its route.
    const bool wasArriving = goal.mode == NavigatorGoal::kPointWithHeading;
    MoveTo(point, true, false);
    if (!wasArriving) ClearRouteProgress();
    goal.heading = AngleSum(heading, 0.0f);
    goal.direction = 0;
    goal.mode = NavigatorGoal::kPointWithHeading;
    goal.arrivalValue = value;
}

float NavigatorSteering::RouteHeading(const cVector2& position, bool& passesRight, bool& passesLeft) {
    NavRouteSearch& route = routes.Current();
    passesRight = false;
    passesLeft = false;
    routeFinalPoint = true;
    routePointValid = false;
    routeSide = 0;
    routeAnchor = nullptr;
    if (route.state >= NavRouteSearch::kSettled && route.HoldsRoute()) {
        passesRight = route.PassesRight();
        passesLeft = route.PassesLeft();
        NavRouteQuery query;
        query.position = position;
        route.NextSteeringPoint(query);
        routeFinalPoint = query.lastLeg;
        routePointValid = true;
        routePoint = query.steeringPoint;
        routeSide = query.sideCode;
        routeAnchor = query.cornerAnchor;
        routeCornerRadius = route.cornerRadius;
        routeLimit = std::max(route.lastLimit1, route.lastLimit2);
        const cVector2 to = Sub2(query.steeringPoint, position);
        routeCornerDistance = std::max(routeCornerDistance, std::sqrt(LengthSq2(to)));
        return LengthSq2(to) >= 0.1f ? to.Heading() : 0.0f;
    }
    if (!hasOrderTarget) return 0.0f;
    const cVector3 target = orderTarget.CurrentPoint();
    const cVector2 to = Sub2({target.x, target.z}, position);
    return LengthSq2(to) >= 0.1f ? to.Heading() : 0.0f;
}

NavigatorSteering::Output NavigatorSteering::Step(float dt) {
    Output out;
    // Only a route followed this step gives a steering point and a side.
    routePointValid = false;
    routeSide = 0;
    routeAnchor = nullptr;
    out.throttle = goal.throttle;
    switch (goal.mode) {
    case NavigatorGoal::kRudder:
        out.rudder = goal.rudder;
        return out;
    case NavigatorGoal::kHeading:
        out.steerHeading = true;
        out.heading = goal.heading;
        return out;
    default:
        break;
    }
    NavigatorClearance::Input depths;
    depths.classDepth = ship.classDepth;
    depths.lowestDepth = ship.lowestDepth;
    depths.position = ship.position;
    const cVector2 forward{std::sin(ship.heading), std::cos(ship.heading)};
    const float ratio = ship.maxSpeed > 0.0f ? std::fabs(ship.forwardSpeed) / ship.maxSpeed : 0.0f;
    depths.testPoint = NavigatorClearance::TestPoint(
        ship.position, Add2(ship.position, Scale2(forward, ship.length / 2)),
        Sub2(ship.position, Scale2(forward, ship.length / 2)), ratio, ship.forwardSpeed < 0.0f);
    depths.destination = goal.point;
    depths.goalMode = goal.mode;
    depths.speedRatio = ratio;
    depths.lookAhead = std::max(200.0f, 2.0f * ship.length);
    depths.lookAheadCap = 600.0f;
    clearance.Update(dt, depths);

    const float toGoal = Distance(ship.position, goal.point);
    const float arrival = arrivalRadiusSq > 0.0f ? std::sqrt(arrivalRadiusSq) : std::max(kArrivalDistance, ship.length);
    if (toGoal < arrival) {
        if (!goal.nearGoal)
            DebugPrintf("NavigatorSteering %s: goal reached at %.0f m", name.c_str(), static_cast<double>(toGoal));
        goal.nearGoal = true;
        routeEndNear = true;
        routeEnd = goal.point;
    }
    if (goal.nearGoal && goal.mode == NavigatorGoal::kPoint) {
        // Arrived: hold the course and stop.
        out.steerHeading = true;
        out.heading = ship.heading;
        out.throttle = 0.0f;
        return out;
    }

    NavigatorRoutes::Input input;
    input.position = ship.position;
    input.destination = goal.point;
    input.depth = clearance.travelDepth;
    input.ship.heading = ship.heading;
    input.ship.length = ship.length;
    input.ship.maxSpeed = ship.maxSpeed;
    input.ship.cornerClearance = ship.cornerClearance;
    input.ship.helmOrder = ship.helmOrder;
    if (newRouteNeeded) {
        ResetRoute();
        newRouteNeeded = false;
    }
    routes.Drive(dt, input);
    bool right = false;
    bool left = false;
    out.steerHeading = true;
    out.heading = RouteHeading(ship.position, right, left);
    if (clearance.escape && LengthSq2(clearance.escapeDirection) > 0.0f)
        out.heading = clearance.escapeDirection.Heading();
    if (goal.mode == NavigatorGoal::kPointWithHeading && toGoal < 2.0f * ship.length) out.heading = goal.heading;
    return out;
}

bool NavigatorSteering::IsNearGoal(const cVector2& point) {
    if (goal.nearGoal && LengthSq2(Sub2(point, goal.point)) < kNearResetSq) return true;
    goal.nearGoal = false;
    return false;
}

bool NavigatorSteering::IsNearRouteEnd(const cVector2& point) {
    if (routeEndNear && LengthSq2(Sub2(point, routeEnd)) < kRouteEndRadiusSq) return true;
    routeEndNear = false;
    return false;
}

NearbyShip* NavigatorSteering::FindNearbyShip(const MShip* other) const {
    for (const auto& record : nearbyShips)
        if (record->Other() == other) return record.get();
    return nullptr;
}

void NavigatorSteering::EvadeTorpedoes(float dt, const EvasionShip& state, bool allowed) {
    escapeVector = {0.0f, 0.0f};
    if (evasionTimer >= 0.0f) evasionTimer -= dt;
    TorpedoEvasion::Counts counts;
    for (size_t i = 0; i < threats.size();) {
        TorpedoThreat& threat = *threats[i];
        threat.timeToLive -= dt;
        if (threat.timeToLive < 0.0f || threat.finished || !threat.HasSource()) {
            // The last record takes the slot, which is examined again.
            threats[i] = std::move(threats.back());
            threats.pop_back();
            continue;
        }
        ++i;
        if ((threat.Torpedo() && threat.RunTime() < threat.observationDelay) || !allowed) continue;
        if (!threat.Update()) continue;
        torpedoAhead = true;
        TorpedoEvasion::Evaluate(state, threat, speedVotes, counts, escapeVector);
    }
    TorpedoEvasion::Conclude(state, counts, speedVotes);
}

void NavigatorSteering::UpdateProbes(bool settingsAllowLand, float turnRadius) {
    const bool on = landAvoidance && settingsAllowLand;
    for (CourseProbe& probe : probes)
        probe.SetEnabled(on);
    if (!on) return;
    CourseProbe::Request request;
    request.centre = ship.position;
    request.halfX = request.halfZ = std::max(3.0f * turnRadius, 300.0f);
    request.layer = clearance.shipDepth;
    probes[0].RefreshCache(request);
}

float NavigatorSteering::CorrectDesiredHeading(float desiredHeading, const Correction& in) {
    turnUrgency = 0.0f;
    const float v = in.forwardSpeed;
    if (std::fabs(v) <= 1.0f) return desiredHeading;
    const float requested = desiredHeading;
    const float reachLimit = std::max(kMinReach, 2.0f * in.turnRadius);
    const float travelHeading = in.travelMode == 2 ? AngleSum(in.heading, kPi) : in.heading;
    const bool movingWithMode = (v >= 0.0f && in.travelMode != 2) || (v < 0.0f && in.travelMode != 1);
    bool formationProbing = true;
    if (in.pathPointBlocked) {
        formationProbing = false;
        const float err = std::fabs(AngleDiff(travelHeading, desiredHeading));
        const float w1 = LerpClamped(kPullFull, 1.0f, kPullNone, 0.0f, err);
        if (w1 > 0.0f) {
            evasionTimer = std::max(evasionTimer, kPullEscapeHold);
            const float w2 = LerpClamped(3.0f, 0.0f, 5.0f, 1.0f, in.distanceLimit / std::max(100.0f, in.length));
            const float w3 = LerpClamped(0.0f, 0.15f, in.turnRadius, 1.0f, in.pathPointDist);
            const float g = w1 * w2 * w3;
            if (g > 0.0f) {
                turnUrgency = std::max(turnUrgency, 1.5f * g);
                float delta = AngleDiff(in.pathPointDir.Heading(), desiredHeading);
                if (!movingWithMode) delta = -delta;
                desiredHeading = AngleSum(desiredHeading, std::clamp(delta, -kPullMax * g, kPullMax * g));
            }
        }
    }
    if (in.evasionAllowed && evasionTimer < 0.0f && LengthSq2(escapeVector) > 0.0001f) {
        desiredHeading = escapeVector.Heading();
        if (in.travelMode == 2) desiredHeading = AngleSum(desiredHeading, kPi);
    }
    if (!nearbyShips.empty() && in.avoidShips) {
        // Push away from the ships that crowd a point ahead (astern) of the middle by the speed.
        const float share = std::clamp(in.maxSpeed > 0.0f ? v / in.maxSpeed : 0.0f, -0.5f, 0.5f);
        const cVector2 p = Add2(in.position, Scale2(Sub2(in.bow, in.position), share));
        cVector2 sum{0.0f, 0.0f};
        for (const auto& record : nearbyShips) {
            if (record->timeToLive <= 0.0f || !record->otherAlive) continue;
            const float k = (record->otherLength + in.length) / 1.5f;
            const cVector2 d = Sub2(p, record->box1.centre);
            const float d2 = LengthSq2(d);
            if (d2 <= 1.0f || d2 >= k * k) continue;
            const float dist = std::sqrt(d2);
            sum = Add2(sum, Scale2(d, LerpClamped(0.4f, 100.0f, 1.0f, 0.0f, dist / k) / dist));
        }
        const float length = std::sqrt(LengthSq2(sum));
        if (LengthSq2(sum) > 1e-10f && length > 1.0f) {
            if (length > 100.0f) sum = Scale2(sum, 100.0f / length);
            float a = AngleDiff(sum.Heading(), travelHeading);
            if (a > kPi / 2.0f) a = kPi - a;
            if (a < -kPi / 2.0f) a = -kPi - a;
            float push = std::clamp(a / 7.0f, -1.8f * turnStep, 1.8f * turnStep);
            if (!movingWithMode) push = -push;
            if (in.sideRestriction == 1 && push > 0.0f)
                push = std::min(push, std::max(0.0f, AngleDiff(requested, desiredHeading)));
            if (in.sideRestriction == 2 && push < 0.0f)
                push = std::max(push, std::min(0.0f, AngleDiff(requested, desiredHeading)));
            desiredHeading = AngleSum(desiredHeading, push);
        }
    }
    if (!formationProbing) return desiredHeading;
    // The course probe: a formation's leader looks far enough for its widest station and keeps the
    // stations' room clear on each side (at the depth of its deepest ship); a spaced follower keeps
    // its own room.
    CourseProbe::Course course;
    course.origin = in.position;
    course.lookAhead = std::min(0.75f * reachLimit, in.distanceToRun);
    course.depth = in.depth;
    CourseProbe* probe = &probes[1];
    if (in.formationRole == 1) {
        course.lookAhead = std::min(std::max(2.5f * std::max(in.formationLeft, in.formationRight), 8.0f * in.length),
                                    in.distanceToRun + in.length);
        if (in.formationDepth != in.depth) {
            course.depth = in.formationDepth;
            probe = &probes[2];
        }
        course.left = in.formationLeft + 50.0f;
        course.right = in.formationRight + 50.0f;
        if (in.travelMode == 2) std::swap(course.left, course.right);
    } else if (in.formationRole == 2 && in.followerSpacing) {
        course.left = course.right = 2.5f * in.beam;
    }
    course.direction = {std::sin(desiredHeading), std::cos(desiredHeading)};
    if (probe->Check(course)) desiredHeading = course.resultHeading;
    return desiredHeading;
}

float NavigatorSteering::PassOnAgreedSide(const cVector2& position, float desiredHeading, float range) {
    const cVector2 direction{std::sin(desiredHeading), std::cos(desiredHeading)};
    NearbyShip* nearest = nullptr;
    for (const auto& record : nearbyShips) {
        if (record->side == 0 || record->timeToLive <= 0.0f || !record->otherAlive || record->notBlocking) continue;
        if (!record->BoxAhead(position, direction, range)) continue;
        record->AimPastBox(position, direction);
        if (record->aimValid && (!nearest || record->aimDistanceSq < nearest->aimDistanceSq)) nearest = record.get();
    }
    if (!nearest) return desiredHeading;
    shipAhead = true;
    // Side 1 passes with the box to starboard (the aim lies left of its corner), side 2 to port.
    const float off = AngleDiff(desiredHeading, nearest->aimHeading);
    if ((nearest->side == 1 && off > 0.0f) || (nearest->side != 1 && off < 0.0f)) return nearest->aimHeading;
    return desiredHeading;
}
