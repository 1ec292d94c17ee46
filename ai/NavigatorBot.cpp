#include "ai/NavigatorBot.h"

#include "ai/ship/NavigatorBotParams.h"
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/Scalar.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/naval/Submarine.h"

#include <algorithm>
#include <cmath>

namespace {

// A submarine's type code.
constexpr int32_t kSubmarineType = 8;

} // namespace

std::unique_ptr<MNavigatorBot> CreateNavigatorBot(MShip* ship) {
    if (!ship) return nullptr;
    return std::make_unique<MNavigatorBot>(ship);
}

MNavigatorBot::MNavigatorBot(MShip* ship) : MBot(GetNavigatorBotParams()), ship(ship) {
    SetPriority(kPriority);
    if (ship) AttachTo(ship->GetUpdateCallback());
    // The tactical weights come from the ship tuning when the ship's AI is set up.
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (const MShipGlobals* tuning = GetShipGlobals(); unit && tuning) {
        MNavigatorSettings& settings = unit->NavigatorSettings();
        settings.attackMove = tuning->attackMoveDirector;
    }
}

MNavigatorBot::~MNavigatorBot() {
    if (current) current->OnLeave();
}

void MNavigatorBot::EnsureCore() {
    if (core) return;
    // The core and its nine commands are built with the bot's first step, when the ship's class
    // and the tuning are there; the bot starts in "cruise".
    core = std::make_unique<NavigatorCore>(ship);
    core->skillLevel = level;
    current = core->Command(NavigatorCommandId::kCruise);
    current->OnEnter();
    decisionInterval = 0.0f;
    accumulated = 0.0f;
}

void MNavigatorBot::SetLevel(int32_t value) {
    MBot::SetLevel(value);
    if (core) core->skillLevel = value;
}

float MNavigatorBot::RudderFor(float heading, float bearing) {
    // The hull turns the heading down for a positive rudder order.
    return std::clamp(-AngleDiff(bearing, heading) / kFullRudderError, -1.0f, 1.0f);
}

const char* MNavigatorBot::GetStateName() const {
    return core ? core->CommandName(current) : "";
}

int32_t MNavigatorBot::GetRoutePointIndex() const {
    return routePointIndex.load(std::memory_order_relaxed);
}

bool MNavigatorBot::IsNearRoutePoint(const float point[2]) {
    return current && current->IsNearRoutePoint(point);
}

void MNavigatorBot::ChooseCommand(const UnitOrderType* orderType) {
    EnsureCore();
    const UnitOrderKinds& k = g_orderKinds;
    NavigatorCommandId id = NavigatorCommandId::kStop;
    if (orderType == &k.moveto)
        id = NavigatorCommandId::kMoveToPos;
    else if (orderType == &k.land)
        id = NavigatorCommandId::kLand;
    else if (orderType == &k.moveonpath)
        id = NavigatorCommandId::kMoveOnPath;
    else if (orderType == &k.follow)
        id = NavigatorCommandId::kFollow;
    else if (orderType == &k.cruise)
        id = NavigatorCommandId::kCruise;
    else if (orderType == &k.attackmove || orderType == &k.artillery) {
        id = NavigatorCommandId::kAttackMove;
        if (ship && ship->IsType(kSubmarineType)) {
            const MShipClass* cls = ship->ShipClass();
            id = cls && cls->HasKamikazeDamage() ? NavigatorCommandId::kKamikazeAttack : NavigatorCommandId::kSubAttack;
        }
    }
    NavigatorCommand* chosen = core->Command(id);
    if (chosen == current) return;
    if (current) current->OnLeave();
    current = chosen;
    DebugPrintLine("MNavigatorBot %s: command %s", ship ? ship->GetName() : "", GetStateName());
    current->OnEnter();
}

bool MNavigatorBot::SyncCommandWithOrder() {
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    const UnitOrderType* type = unit ? unit->GetCurrentOrder() : nullptr;
    if (!type) return false;
    if (current && type == current->GetOrderType()) return false;
    ChooseCommand(type);
    return true;
}

bool MNavigatorBot::GetGoal(cVector3& out) const {
    if (!core) return false;
    const NavigatorGoal& goal = core->steering.goal;
    if (goal.mode != NavigatorGoal::kPoint && goal.mode != NavigatorGoal::kPointWithHeading) return false;
    out = cVector3{goal.point.x, 0.0f, goal.point.y};
    return true;
}

void MNavigatorBot::TakeOverState(const MNavigatorBot& other, float shiftX, float shiftZ) {
    if (!other.core) return;
    EnsureCore();
    // The goal, moved by the ships' offset, for this frame and the decided frames after it.
    NavigatorGoal goal = other.core->steering.goal;
    goal.point = {goal.point.x + shiftX, goal.point.y + shiftZ};
    core->steering.goal = goal;
    core->steering.CommitGoal();
}

void MNavigatorBot::Plan(float elapsed) {
    // The attacks hold a submarine at periscope depth in its attack mode.
    if (core) core->Plan(elapsed, current && current->KeepsSubmerged());
}

void MNavigatorBot::OnShipContact(MShip* other, int32_t side) {
    NavigatorCore* theirs = other && other->navigator ? other->navigator->Core() : nullptr;
    if (!core || !theirs) return;
    // The other ship's job ages and drops its records while ours reads them: both cores' locks,
    // always taken in the order of the entity ids so that two contacts never wait on each other.
    const bool oursFirst = ship->Id() <= other->Id();
    cLockGuard first(oursFirst ? core->Lock() : theirs->Lock());
    cLockGuard second(oursFirst ? theirs->Lock() : core->Lock());
    core->OnShipContact(other, side);
}

NavigatorSteering::ShipState MNavigatorBot::ReadShip() const {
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
    return state;
}

void MNavigatorBot::Update(float dt) {
    if (!enabled || !ship || !ship->CheckStateFlags() || IsSessionClient()) return;
    // A cut-scene places the ship itself: there is nothing for the navigator to steer.
    if (ship->externallyDriven) return;
    MShipGameUnit* unit = ship->gameUnit.get();
    if (!unit) return;
    EnsureCore();
    if (SyncCommandWithOrder()) decisionInterval = 0.0f;
    // A player's ship keeps its command in step with its orders, but its controls are the
    // player's: the navigator writes nothing into them.
    if (ship->playerControl) return;
    accumulated += dt;
    const bool decide = accumulated >= decisionInterval;
    NavigatorSteering& steering = core->steering;
    steering.BeginStep(ReadShip());
    steering.SetOrderTarget(&unit->GetCurrentTarget());
    core->reportTorpedo = false;
    core->reportShip = false;
    steering.shipAhead = false;
    steering.torpedoAhead = false;
    if (decide) {
        Plan(accumulated);
        current->Update(accumulated);
        accumulated = 0.0f;
        decisionInterval = static_cast<float>(current->GetDecisionSteps()) * NavigatorCommand::kStepTime;
        steering.CommitGoal();
    } else {
        steering.RestoreGoal();
    }
    AgeNearbyShips(dt);
    if (steering.followerSpacing && IsFormationFollower(ship) && !core->stationFar) {
        KeepStation(dt);
    } else {
        NavigatorSteering::Output out = steering.Step(dt);
        PendingCorrection pending;
        Evade(out, dt, pending);
        NavigatorHelm& helm = core->helm;
        const MShipClass* cls = ship->ShipClass();
        helm.retardation = ship->GetRetardation();
        helm.turnSpeed = cls ? cls->GetTurnRadius() : 0.0f;
        helm.turnRequest = steering.goal.rudder * kFullRudderError;
        helm.formationFollower = IsFormationFollower(ship);
        const float turnRadius = ship->GetTurnRadiusAt(1.0f);
        helm.lookAheadCap =
            turnRadius > 0.0f && std::isfinite(turnRadius) ? 2.0f * turnRadius : NavigatorHelm::kLookAheadCap;
        if (core->helm.Compute(dt, out)) decisionInterval = 0.0f;
        CorrectHeading(pending);
        core->helm.Output(dt);
        core->speed.Update(dt, out);
    }
    // The step's dangers set the report switches: a ship ahead sounds the horn, a torpedo the
    // player's warning.
    core->reportTorpedo = steering.torpedoAhead;
    core->reportShip = steering.shipAhead;
    core->ReportTick(dt);
    routePointIndex.store(steering.routeProgress[0], std::memory_order_relaxed);
}

void MNavigatorBot::KeepStation(float dt) {
    const NavigatorSteering& steering = core->steering;
    const NavigatorCore::Station& station = core->station;
    const MShipClass* cls = ship->ShipClass();
    StationKeeping::Input in;
    in.station = steering.goal.point;
    in.leaderHeading = station.heading;
    in.leaderDirection = station.direction;
    in.leaderSpeed = station.speed;
    in.ahead = station.ahead;
    in.position = steering.ship.position;
    in.heading = ship->heading;
    in.length = steering.ship.length;
    in.beam = cls && cls->width > 0.0f ? cls->width : 10.0f;
    in.turnSpeed = cls ? cls->GetTurnRadius() : 0.0f;
    in.referenceSpeed = std::max(1.4f, ship->GetMaxSpeed());
    in.retardation = ship->GetRetardation();
    NavigatorHelm& helm = core->helm;
    if (helm.KeepStation(dt, in)) decisionInterval = 0.0f;
    helm.Output(dt);
    // The heading reaches the rudder through the helm record; the engine runs at the station's
    // speed ratio, no faster than the formation lets a follower run, changing by at most 1.5/s.
    const float formationSpeed = core->formationSpeedLimit >= 0.0f ? core->formationSpeedLimit
                                 : ship->formation                 ? ship->formation->GetMaxSpeed()
                                                                   : ship->GetMaxSpeed();
    const float magnitude =
        NavigatorSpeed::FollowerCaps(std::fabs(helm.stationRatio), formationSpeed, ship->GetMaxSpeed(), 0.0f, 0.0f)
            .multiplier;
    const float top = ship->GetMaxSpeed();
    const float wanted = top > 0.0f ? std::copysign(magnitude, helm.stationRatio) * in.referenceSpeed / top : 0.0f;
    ship->SetAiThrust(NavigatorThrust::RateLimited(ship->helm.Written().thrust, wanted, dt));
}

void MNavigatorBot::Evade(NavigatorSteering::Output& out, float dt, PendingCorrection& pending) {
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
    NavigatorSteering::Correction& correction = pending.correction;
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
    pending.feelerLength = feelerLength;
    pending.due = true;
}

void MNavigatorBot::CorrectHeading(PendingCorrection& pending) {
    NavigatorSteering& steering = core->steering;
    if (!pending.due || steering.helmHold) return;
    NavigatorHelm& helm = core->helm;
    NavigatorSteering::Correction& correction = pending.correction;
    helm.FillCorrection(correction, correction.turnRadius);
    helm.desiredHeading = steering.CorrectDesiredHeading(helm.desiredHeading, correction);
    // A crossing agreed with the other ship is kept to: its box is passed on the agreed side.
    if (correction.avoidShips)
        helm.desiredHeading = steering.PassOnAgreedSide(correction.position, helm.desiredHeading, pending.feelerLength);
}

bool MNavigatorBot::EvasionAllowed() const {
    if (ship->IsType(kTorpedoBoatType)) return false;
    if (ship->GetWorldPosition().y < -kDeepestEvasion) return false;
    const MShipGameUnit* command = ship->gameUnit.get();
    return core->steering.torpedoEvasion && (!command || command->torpedoAvoidance);
}

void MNavigatorBot::AgeNearbyShips(float dt) {
    // Other ships' jobs read these records in their crossing contacts.
    cLockGuard guard(core->Lock());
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
    // Our own height range: the hull's box in the grid, else from 10 below the water to 50 above.
    float top = 50.0f;
    float keel = -10.0f;
    ShipGridHeights(ship, top, keel);
    // Expired records go, the rest keep their order.
    for (size_t i = 0; i < list.size();) {
        NearbyShip& record = *list[i];
        record.timeToLive -= dt;
        if (record.timeToLive < 0.0f) {
            core->steering.feelers.Forget(&record);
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
        record.Solve(view, tuning, {at.x, at.z}, velocity, halfLength, top, keel,
                     other && core->helm.AvoidsParty(other->party));
    }
}
