#include "ai/NavigatorBot.h"

#include "ai/ship/NavigatorCore.h"
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/naval/Submarine.h"
#include "units/paths/PathCursor.h"

#include <algorithm>
#include <cmath>

MNavigatorBot::MNavigatorBot(MShip* ship) : cPriorityListItem(ship ? ship->GetUpdateCallback() : nullptr), ship(ship) {
    SetPriority(2);
}

MNavigatorBot::~MNavigatorBot() = default;

float MNavigatorBot::RudderFor(float heading, float bearing) {
    // The hull turns the heading down for a positive rudder order.
    return std::clamp(-AngleDiff(bearing, heading) / kFullRudderError, -1.0f, 1.0f);
}

bool MNavigatorBot::GetTargetPoint(cVector3& out) const {
    MShipGameUnit* command = ship ? ship->gameUnit.get() : nullptr;
    UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
    if (!order) return false;
    UnitOrderKinds& k = g_orderKinds;
    if (order == &k.moveonpath) {
        PathCursor& cursor = command->GetPathCursor(0);
        if (cursor.IsEmpty()) return false;
        cursor.GetPoint(out, -1);
        return true;
    }
    if (order == &k.moveto || order == &k.attackmove || order == &k.follow) {
        out = command->GetCurrentTarget().GetPosition();
        return true;
    }
    return false;
}

void MNavigatorBot::Steer(const cVector3& point, float thrust) {
    const cVector3 position = ship->GetWorldPosition();
    const float bearing = std::atan2(point.x - position.x, point.z - position.z);
    ship->SetAiToTurn(RudderFor(ship->heading, bearing));
    ship->SetAiThrust(thrust);
}

void MNavigatorBot::SteerRouted(const cVector3& point, float thrust, float dt) {
    NavigatorSteering* steering = &core->steering;
    const MShipClass* cls = ship->ShipClass();
    const cVector3 at = ship->GetWorldPosition();
    NavigatorSteering::ShipState state;
    state.position = {at.x, at.z};
    state.heading = ship->heading;
    state.length = cls && cls->length > 0.0f ? cls->length : 100.0f;
    state.maxSpeed = ship->GetMaxSpeed();
    state.forwardSpeed = ship->hull ? ship->hull->GetForwardSpeed() : 0.0f;
    // Rounding corners a third of a length plus 20 off keeps the hull's swing clear of the land.
    state.cornerClearance = 20.0f + state.length / 3.0f;
    const auto* submarine = dynamic_cast<const MSubmarine*>(ship);
    state.classDepth = submarine ? submarine->GetAvoidZoneClass() : cls ? cls->avoidZoneGeneral : 0;
    state.lowestDepth = state.classDepth;
    state.helmOrder = &ship->helmOrder;
    steering->BeginStep(state);
    steering->SetOrderTarget(&ship->gameUnit->GetCurrentTarget());
    steering->MoveTo({point.x, point.z}, false, false);
    steering->goal.throttle = thrust;
    NavigatorSteering::Output out = steering->Step(dt);
    Evade(out, dt);
    if (out.steerHeading)
        ship->helmOrder.SetHeading(out.heading, ship->heading, state.forwardSpeed);
    else
        ship->SetAiToTurn(out.rudder);
    ship->SetAiThrust(out.throttle);
}

void MNavigatorBot::Plan(float elapsed) {
    if (core) core->Plan(elapsed);
}

void MNavigatorBot::OnShipContact(MShip* other, int32_t side) {
    if (core) core->OnShipContact(other, side);
}

void MNavigatorBot::Evade(NavigatorSteering::Output& out, float dt) {
    NavigatorSteering& steering = core->steering;
    const MShipClass* cls = ship->ShipClass();
    EvasionShip state;
    state.position = steering.ship.position;
    state.heading = ship->heading;
    state.forwardSpeed = steering.ship.forwardSpeed;
    state.acceleration = cls ? cls->maxAccel : 0.0f;
    state.beam = cls && cls->width > 0.0f ? cls->width : 10.0f;
    state.length = steering.ship.length;
    state.turnRadius = ship->GetTurnRadiusAt(0.75f);
    if (!(state.turnRadius > 0.0f) || !std::isfinite(state.turnRadius)) state.turnRadius = 3.0f * state.length;
    state.speedScale = std::max(1.4f, ship->GetMaxSpeed());
    steering.EvadeTorpedoes(dt, state, EvasionAllowed());
    // The throttle nearest the wanted one that no torpedo meets; the escape vector and the close
    // ships turn the course.
    if (!steering.speedVotes.IsEmpty()) steering.speedVotes.ChooseNear(out.throttle, -1.0f, 1.0f);
    if (!out.steerHeading) return;
    NavigatorSteering::Correction correction;
    correction.position = state.position;
    correction.bow =
        Add2(state.position, Scale2({std::sin(ship->heading), std::cos(ship->heading)}, state.length * 0.5f));
    correction.heading = ship->heading;
    correction.forwardSpeed = state.forwardSpeed;
    correction.maxSpeed = cls && cls->maxSpeed > 0.0f ? cls->maxSpeed : ship->GetMaxSpeed();
    correction.length = state.length;
    correction.evasionAllowed = EvasionAllowed();
    const MShipGameUnit* command = ship->gameUnit.get();
    correction.avoidShips = core->helm.AvoidsParty(NavigatorHelm::kAnyParty);
    correction.turnRadius = state.turnRadius;
    correction.distanceToRun = std::sqrt(LengthSq2(Sub2(steering.goal.point, state.position)));
    correction.depth = steering.clearance.shipDepth;
    correction.beam = state.beam;
    if (ship->formation && IsFormationLeader(ship)) {
        correction.formationRole = 1;
        correction.formationLeft = ship->formation->GetLeftExtent();
        correction.formationRight = ship->formation->GetRightExtent();
        correction.formationDepth = correction.depth;
        for (int32_t i = 0; i < ship->formation->Count(); ++i) {
            const auto* member = dynamic_cast<const MShip*>(ship->formation->Unit(i));
            const MShipClass* memberClass = member ? member->ShipClass() : nullptr;
            if (memberClass)
                correction.formationDepth = std::max(correction.formationDepth, memberClass->avoidZoneGeneral);
        }
    } else if (IsFormationFollower(ship)) {
        correction.formationRole = 2;
        correction.followerSpacing = steering.followerSpacing;
    }
    // The probes follow the land avoidance switches; the heading probe turns a course that runs
    // onto the land of the ship's depth.
    const bool avoidLand = steering.landAvoidance && (!command || command->landCollisionAvoidance);
    steering.UpdateProbes(avoidLand, state.turnRadius);
    // The feeler sweep: three of the twelve feelers look for land and close ships this step.
    const float feelerLength =
        FeelerLength(state.forwardSpeed, correction.maxSpeed, cls ? cls->retardation : 0.0f, state.length);
    float halfSpeedRadius = ship->GetTurnRadiusAt(0.5f);
    if (!(halfSpeedRadius > 0.0f) || !std::isfinite(halfSpeedRadius)) halfSpeedRadius = state.length;
    steering.feelers.Prepare(NavigatorSteering::kProbeShare * state.length, state.beam, halfSpeedRadius);
    const auto& avoidance = GetShipGlobals()->shipAvoidance;
    FeelerWorld world;
    world.position = state.position;
    world.forward = {std::sin(ship->heading), std::cos(ship->heading)};
    world.probe = &steering.probes[0];
    world.depth = correction.depth;
    world.ships = &steering.nearbyShips;
    world.hitMargin = avoidance.hitDetectorLastHitDistAddOn;
    world.collectTimer = avoidance.collectTimer[1];
    steering.feelers.Update(world, feelerLength);
    out.heading = steering.CorrectDesiredHeading(out.heading, correction);
    // A crossing agreed with the other ship is kept to: its box is passed on the agreed side.
    if (correction.avoidShips) out.heading = steering.PassOnAgreedSide(state.position, out.heading, feelerLength);
}

bool MNavigatorBot::EvasionAllowed() const {
    if (ship->IsType(kTorpedoBoatType)) return false;
    if (ship->GetWorldPosition().y < -kDeepestEvasion) return false;
    const MShipGameUnit* command = ship->gameUnit.get();
    return core->steering.torpedoEvasion && (!command || command->torpedoAvoidance);
}

void MNavigatorBot::Update(float dt) {
    if (!enabled || !ship || !ship->CheckStateFlags() || IsSessionClient() || ship->playerControl) return;
    MShipGameUnit* command = ship->gameUnit.get();
    if (!command) return;
    if (!core) {
        core = std::make_unique<NavigatorCore>(ship);
        core->skillLevel = skillLevel;
    }
    core->reportTorpedo = false;
    core->reportShip = false;
    core->steering.shipAhead = false;
    core->steering.torpedoAhead = false;
    core->Plan(dt);
    AgeNearbyShips(dt);
    UnitOrderType* order = command->GetCurrentOrder();
    if (order != loggedOrder) {
        loggedOrder = order;
        DebugPrintLine("MNavigatorBot %s: %s", ship->GetName(), order ? order->GetName() : "none");
    }
    UnitOrderKinds& k = g_orderKinds;
    const MNavigatorSettings& settings = command->NavigatorSettings();
    float thrust = 1.0f;
    if (order == &k.moveonpath && settings.pathSpeedTime >= 0.0f && ship->GetMaxSpeed() > 0.0f)
        thrust = std::clamp(settings.pathSpeed / ship->GetMaxSpeed(), 0.0f, 1.0f);
    cVector3 point;
    if (IsFormationFollower(ship) && (!order || order == &k.follow)) {
        KeepStation();
    } else if (GetTargetPoint(point)) {
        goal = point;
        hasGoal = true;
        if (order == &k.moveto || order == &k.attackmove)
            SteerRouted(point, thrust, dt);
        else
            Steer(point, thrust);
    } else if (order == &k.cruise) {
        const float rudder = command->CruiseIsHeading() ? RudderFor(ship->heading, command->CruiseSteerOrHeading())
                                                        : command->CruiseSteerOrHeading();
        ship->SetAiToTurn(rudder);
        ship->SetAiThrust(command->CruiseThrust());
    } else if (order == &k.stop) {
        ship->SetAiToTurn(0.0f);
        ship->SetAiThrust(0.0f);
    }
    // The step's dangers set the report switches: a ship ahead sounds the horn, a torpedo the
    // player's warning.
    core->reportTorpedo = core->steering.torpedoAhead;
    core->reportShip = core->steering.shipAhead;
    core->ReportTick(dt);
}

void MNavigatorBot::TakeOverState(const MNavigatorBot& other, float shiftX, float shiftZ) {
    goal = other.goal;
    goal.x += shiftX;
    goal.z += shiftZ;
    hasGoal = other.hasGoal;
}

void MNavigatorBot::KeepStation() {
    MVehicle* leader = ship->formation->Leader();
    FormationSlotPose pose;
    ship->formation->GetSlotPose(ship, pose, 1.0f, 1.0f);
    const cVector3 at = ship->GetWorldPosition();
    // Steer for a point ahead of the station on the leader's course, which brings the ship onto the
    // station's line; the engine holds the leader's speed, corrected by the distance to go along it.
    const cVector3 aim{pose.x + pose.dirX * kStationLookAhead, 0.0f, pose.z + pose.dirZ * kStationLookAhead};
    Steer(aim, 0.0f);
    const float toGo = (pose.x - at.x) * pose.dirX + (pose.z - at.z) * pose.dirZ;
    const float leaderSpeed = leader ? leader->GetSpeed() : 0.0f;
    const float top = ship->GetMaxSpeed();
    const float wanted = leaderSpeed + kStationGain * toGo;
    ship->SetAiThrust(top > 0.0f ? std::clamp(wanted / top, -0.5f, 1.0f) : 0.0f);
}

void MNavigatorBot::AgeNearbyShips(float dt) {
    auto& list = core->steering.nearbyShips;
    const MShipClass* cls = ship->ShipClass();
    const MShipGlobals* globals = GetShipGlobals();
    const auto& sa = globals->shipAvoidance;
    NearbyShipTuning tuning;
    tuning.arriveTimeMin = sa.nearbyShipArriveTimeMin;
    tuning.arriveDistMin = sa.nearbyShipArriveDistMin;
    tuning.posSpeedCorrig = sa.nearbyShipPosSpeedCorrig;
    tuning.estPosDistLimitMul = sa.nearbyShipEstPosDistLimitMul;
    tuning.estPosMinShipLength = sa.nearbyShipEstPosMinShipLength;
    tuning.estPosShipLengthLimitMul = sa.nearbyShipEstPosShipLengthLimitMul;
    tuning.myMinSpdRatio = sa.nearbyShipMyMinSpdRatio;
    tuning.estPosShipSpdMul = sa.nearbyShipEstPosShipSpdMul;
    tuning.estPosSizeDecMul = sa.nearbyShipEstPosSizeDecMul;
    tuning.estPosSizeDecMin = sa.nearbyShipEstPosSizeDecMin;
    tuning.goAwaySpdAdd = sa.nearbyShipGoAwaySpdAdd;
    const cVector3 at = ship->GetWorldPosition();
    cVector3 v3;
    ship->GetVelocity(v3);
    cVector2 velocity{v3.x, v3.z};
    const float speed = std::sqrt(LengthSq2(velocity));
    const float least = (cls ? cls->maxSpeed : 0.0f) * tuning.myMinSpdRatio;
    if (speed < 0.001f)
        velocity = {0.0f, 0.0f};
    else if (speed < least)
        velocity = Scale2(velocity, least / speed);
    const float halfLength = 0.55f * (cls ? cls->length : 0.0f);
    // Expired records go, the rest keep their order.
    for (size_t i = 0; i < list.size();) {
        NearbyShip& record = *list[i];
        record.timeToLive -= dt;
        if (record.timeToLive < 0.0f) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        const NearbyShipView view = record.Observe();
        if (!view.present || view.destroyed) {
            record.done = true;
            continue;
        }
        record.Predict(view, tuning);
        const MShip* other = record.Other();
        record.Solve(view, tuning, {at.x, at.z}, velocity, halfLength, at.y + 50.0f, at.y - 10.0f,
                     other && core->helm.AvoidsParty(other->party));
    }
}
