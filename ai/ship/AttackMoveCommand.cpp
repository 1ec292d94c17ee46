#include "ai/ship/AttackMoveCommand.h"
#include "ai/NavigatorBot.h"

#include "ai/map/ZoneGroup.h"
#include "ai/ship/KamikazeAttackCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "net/messages/ShipMsgs.h"
#include "units/Formation.h"
#include "units/PartyRecon.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/naval/ShipWeaponQueries.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/VehicleFiring.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/Gun.h"
#include "units/naval/LandingShip.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using namespace AttackMoveChoice;

namespace {

constexpr float kWideError = 1.5f;
// The party that belongs to nobody.
constexpr int32_t kNeutral = 2;
// A landing place's approach point lies this far out from it.
constexpr float kLandingApproach = 200.0f;
// Ships slower than this share of their top speed may start landing.
constexpr float kLandingSpeedShare = 0.4f;
constexpr float kHoldLimit = 1.0f;
constexpr float kCircleFull = 0.1745329f;
constexpr float kCircleHalf = 1.0471976f;
// A target submarine is led by its depth: a tenth of a second per metre, at least 3 s.
constexpr float kDepthLead = 10.0f;
constexpr float kMinLead = 3.0f;
// Depth charges are dropped when the search starts this close.
constexpr float kDropDistance = 200.0f;
constexpr int32_t kDepthChargeKind = 8;

float HeadingTo(const cVector2& from, const cVector2& to) {
    const cVector2 d = Sub2(to, from);
    return AngleSum(kHalfPi - std::atan2(d.y, d.x), 0.0f);
}

cVector2 Flat(const cVector3& v) {
    return {v.x, v.z};
}

float FlatDistance(const cVector3& a, const cVector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Every depth-charge mount of the ship fires once.
void DropDepthCharges(MShip* ship) {
    for (MGun* gun : ship->gunLists[kDepthChargeKind]) {
        if (gun) gun->FireIfReady();
    }
}

} // namespace

AttackMoveCommand::AttackMoveCommand(NavigatorCore& core)
    : NavigatorCommand(core), kamikaze(std::make_unique<KamikazeAttackCommand>(core)) {
    decisionTimer = -RandomFloat(1, 0.0f, 1.0f);
}

AttackMoveCommand::~AttackMoveCommand() {
    LeaveState(current);
}

const UnitOrderType* AttackMoveCommand::GetOrderType() const {
    return &g_orderKinds.attackmove;
}

void AttackMoveCommand::OnEnter() {
    decisionTimer = 0.0f;
    EnterState(current);
}

void AttackMoveCommand::OnLeave() {
    LeaveState(current);
}

TargetKind AttackMoveCommand::ClassifyTarget() const {
    SEntity* target = core.targetEntity;
    if (!target) return kNoTarget;
    if (!target->IsType(UnitType::kSubmarine))
        return target->IsType(UnitType::kCommandBuilding) ? kCommandBuilding : kSurfaceUnit;
    return static_cast<MSubmarine*>(target)->IsSubmerged() ? kSubmergedSubmarine : kSurfacedSubmarine;
}

bool AttackMoveCommand::IsLoneCarrier() const {
    MShip* ship = core.ship;
    if (!ship || !ship->IsType(UnitType::kMothership)) return false;
    if (const MFormation* formation = ship->formation) {
        for (int32_t i = 0; i < formation->Count(); ++i) {
            MVehicle* member = formation->Unit(i);
            if (member && member != ship && member->IsType(UnitType::kMothership)) return false;
        }
    }
    return true;
}

bool AttackMoveCommand::RammingAllowed() const {
    MShip* ship = core.ship;
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    if (!cls) return false;
    const cVector3 point = core.targetHolder.lastPoint;
    const ZoneGroup* zones = cls->GetAiMapLayer(0);
    const bool onLand = zones && zones->FindZoneContaining(Flat(point));
    const cVector3 at = ship->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    return AttackMoveChoice::RammingAllowed(cls->HasKamikazeDamage(), onLand, dx * dx + dz * dz);
}

void AttackMoveCommand::SwitchTo(State next) {
    if (next == current) return;
    LeaveState(current);
    current = next;
    EnterState(current);
    DebugPrintLine("AttackMoveCommand %s: %s", core.ship ? core.ship->GetName() : "", StateName(current));
}

void AttackMoveCommand::Update(float dt) {
    if (IsLoneCarrier()) {
        core.ReportOrderDone(&g_orderKinds.attackmove);
        return;
    }
    if (dt < decisionTimer) {
        decisionTimer -= dt;
    } else {
        decisionTimer = decisionTimer + kDecisionPeriod - dt;
        State next = Choose(current, ClassifyTarget(), core.targetSeen, false);
        if (next == kMove && RammingAllowed()) next = kKamikaze;
        SwitchTo(next);
    }
    UpdateState(current, dt);
}

void AttackMoveCommand::DrawDebugText(int32_t x, int32_t y) {
    if (current == kIdle) return;
    DebugPrintLine("%s%s", StateName(current), core.targetSeen ? "" : " (target lost)");
}

void AttackMoveCommand::EnterState(State state) {
    switch (state) {
    case kMove:
        strategy.ResetField();
        strategy.wanderTimer = -1.0f;
        strategy.wanderSector = AttackStrategy::kNoWanderSector;
        curveCountdownA = curveCountdownB = -1.0f;
        DecideSituation(0.0f);
        // The first decision in the state plans the goal again, from where the ship is then.
        strategy.replanCountdown = 0.0f;
        strategy.goalPlanned = false;
        strategy.chosenHeading = strategy.finalHeading = strategy.ownHeading;
        {
            // A rocket ship keeps its range band instead of closing in.
            const auto* landing = dynamic_cast<const MLandingShip*>(core.ship);
            strategy.rangeMode = landing && landing->IsRocketShip();
        }
        buildingMessageCountdown = 1.0f;
        break;
    case kKamikaze:
        kamikaze->OnEnter();
        break;
    case kSubmerged:
        circle.Enter();
        break;
    case kWandering:
        EnterWandering();
        break;
    default:
        break;
    }
}

void AttackMoveCommand::LeaveState(State state) {
    if (state == kKamikaze) kamikaze->OnLeave();
    if (state == kWandering) wanderElapsed = 0.0f;
}

void AttackMoveCommand::UpdateState(State state, float dt) {
    switch (state) {
    case kMove:
        UpdateMove(dt);
        break;
    case kKamikaze:
        if (core.targetEntity) {
            kamikaze->Update(dt);
        } else {
            core.steering.HoldCurrentHeading();
        }
        break;
    case kSubmerged:
        UpdateSubmerged(dt);
        break;
    case kWandering:
        UpdateWandering(dt);
        break;
    default:
        break;
    }
}

void AttackMoveCommand::DecideSituation(float t) {
    MShip* ship = core.ship;
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    if (!ship || !cls) return;
    AttackStrategy& s = strategy;
    AttackStrategy::Facts& f = s.facts;
    SEntity* target = core.targetEntity;
    const cVector3 position = ship->GetWorldPosition();
    s.throttleLimit = AttackStrategy::kUnsetLimit;
    // The weights and the scripted engagement range are the navigator settings' (the tuning's
    // values unless a script changed them).
    if (MShipGameUnit* unit = ship->gameUnit.get()) {
        const MNavigatorSettings& settings = unit->NavigatorSettings();
        const AttackMoveWeights& w = settings.attackMove;
        s.weights.gun = w.myDamageWeight;
        s.weights.range = w.idealDistWeight;
        s.weights.bearing = w.nearestMoveDirWeight;
        s.weights.wander = w.prevMoveDirWeight;
        s.weights.wanderRange = w.prevMoveDirRange;
        s.weights.nearbyEnemy = w.nearbyEnemyWeight;
        s.weights.nearbyEnemyReference = w.nearbyEnemyReference;
        s.weights.scriptedRange = settings.engagementRange;
    }
    curveCountdownA -= t;
    curveCountdownB -= t;
    f.position = Flat(position);
    f.heading = ship->heading;
    f.length = cls->length;
    f.turnRadius = cls->GetTurnRadius();
    f.gunReach = ship->maxGunRange;
    f.rangeValue = ship->maxGunRange;
    f.holdTimer = ship->gameUnit ? ship->gameUnit->holdTime : -1.0f;
    f.formationLeader = IsFormationLeader(ship);
    f.hasTorpedoes = !ship->gunLists[7].empty();
    f.orderPoint = Flat(core.targetHolder.lastPoint);
    s.ownHeading = ship->heading;
    s.currentRange = FlatDistance(position, core.lastKnownTarget);
    s.freeWaterLength = FloatMax(10.0f * cls->maxSpeed, 1.5f * f.turnRadius);
    s.zones = cls->GetAiMapLayer(0);
    s.replanCountdown -= t;
    if (s.replanCountdown < 0.0f) {
        s.goalPlanned = false;
        s.replanCountdown = RandomFloat(1, 2.0f, 3.0f);
    }
    s.modeHoldCountdown -= t;

    const bool shipTarget = target && target->IsType(UnitType::kShip);
    f.buildingTarget = target && target->IsType(UnitType::kCommandBuilding);
    f.unattackableSubmarine = false;
    if (shipTarget) {
        // A ship whose own route has not come as deep as ours may lie where we cannot go: the goal
        // is its position pushed out of our zones, and a hunt does not start over such a detour.
        goalPoint = core.lastKnownTarget;
        bool detour = false;
        const auto* targetShip = static_cast<const MShip*>(target);
        if (targetShip->navigator && targetShip->navigator->GetRoutePointIndex() < cls->avoidZoneGeneral) {
            const cVector2 pushed = AttackStrategy::ShipTargetGoal(Flat(core.lastKnownTarget), s.zones, detour);
            goalPoint = cVector3{pushed.x, 0.0f, pushed.y};
        }
        const float hunt = f.turnRadius * (s.mode == AttackStrategy::kModeSubmarineHunt ? 2.1f : 1.9f);
        if (!ship->IsType(UnitType::kSubmarine) && target->IsType(UnitType::kSubmarine) && !detour &&
            !cls->IsSmallCraft() && s.currentRange < hunt) {
            s.mode = AttackStrategy::kModeSubmarineHunt;
            s.freeWaterLength = FloatMin(s.freeWaterLength, s.currentRange);
        } else {
            s.mode = AttackStrategy::kModeNormal;
        }
    } else if (f.buildingTarget) {
        auto* building = dynamic_cast<MCommandBuilding*>(target);
        bool freePlace = false;
        if (building) {
            cLockGuard guard(building->Lock());
            freePlace = building->HasFreeLandingPoint();
        }
        s.mode = AttackStrategy::BuildingMode(
            target->party == ship->party, target->party == kNeutral, cls->HasLandingShips(),
            ship->IsType(UnitType::kLandingShip), freePlace, s.currentRange,
            building ? static_cast<float>(building->landingRange) : 0.0f, f.turnRadius);
        if ((s.mode == AttackStrategy::kModeLanding || s.mode == AttackStrategy::kModeBuildingApproach) &&
            s.modeHoldCountdown < 0.0f) {
            s.goalPlanned = false;
            s.replanCountdown = 1.0f;
            s.modeHoldCountdown = 1.0f;
        }
    } else {
        s.mode = AttackStrategy::kModeNormal;
    }
    if (!shipTarget && !s.goalPlanned) {
        s.goalPlanned = true;
        s.replanCountdown = FloatMax(s.replanCountdown, 1.0f);
        PlanGoal(dynamic_cast<MCommandBuilding*>(target));
    }

    if (s.mode == AttackStrategy::kModeSubmarineHunt || s.mode == AttackStrategy::kModeLanding) {
        s.stance = 0;
    } else if (s.mode != AttackStrategy::kModeNormal) {
        s.stance = 1;
    } else if (s.rangeMode) {
        s.stance = 2;
    } else {
        s.stance = shipTarget || (g_World && g_World->landAttackerSwitch) ? 0 : 1;
    }

    bool passesRight = false;
    bool passesLeft = false;
    s.routeHeading = core.steering.RouteHeading(f.position, passesRight, passesLeft);
    s.noLeft = passesRight;
    s.noRight = passesLeft;
    if (s.mode == AttackStrategy::kModeFriendlyBuilding && !s.noLeft && !s.noRight && target)
        s.routeHeading = HeadingTo(f.position, Flat(target->GetWorldPosition()));
    s.ownSector = ManoeuvreSector::IndexOf(s.ownHeading + 0.05235988f);

    // The records: our ship as the enemy sees it, the target as we see it.
    EngagementRecord targetRecord;
    targetRecord[EngagementRecord::kDistance] = s.currentRange;
    targetRecord[EngagementRecord::kHeading] = s.routeHeading;
    targetRecord[EngagementRecord::kElevation] = 20.0f;
    targetRecord[EngagementRecord::kSpread] = 30.0f;
    targetRecord[EngagementRecord::kLength] = 100.0f;
    targetRecord[EngagementRecord::kHitPoints] = 10000.0f;
    targetRecord[EngagementRecord::kDamageThreshold] = 10000.0f;
    auto* vehicle = target && target->IsType(UnitType::kVehicle) ? static_cast<MVehicle*>(target) : nullptr;
    if (vehicle) {
        // Another ship's hit points as published before the batch: its own events lower them meanwhile.
        const MShipHull* targetHull = shipTarget ? static_cast<MShip*>(target)->hull.get() : nullptr;
        targetRecord[EngagementRecord::kHitPoints] = targetHull ? targetHull->SharedHitPoints() : vehicle->hp;
        targetRecord[EngagementRecord::kArmour] = vehicle->armour;
        if (shipTarget) {
            if (const MShipClass* targetClass = static_cast<MShip*>(target)->ShipClass()) {
                targetRecord[EngagementRecord::kLength] = targetClass->length;
                targetRecord[EngagementRecord::kUnderwaterArmour] = targetClass->GetUnderwaterArmour();
                targetRecord[EngagementRecord::kDamageThreshold] = targetClass->damageThreshold;
            }
        }
    }
    const MShipGameUnit* unit = ship->gameUnit.get();
    const bool aaOn = !unit || unit->aaEnabled;
    const bool artilleryOn = !unit || unit->artilleryEnabled;
    const bool torpedoOn = !unit || unit->torpedoEnabled;
    const bool depthChargeOn = !unit || unit->depthChargeEnabled;
    MUnitHelperBot* director = ship->WeaponDirector();
    bool aa = aaOn;
    bool artillery = artilleryOn;
    bool torpedoes = torpedoOn;
    bool depthCharges = depthChargeOn;
    if (!target) {
        targetRecord[EngagementRecord::kTorpedoNeed] = torpedoOn ? 5.0f : 0.0f;
        s.torpedoRange = torpedoOn ? 0.8f * ship->gunRange[7] : 0.0f;
    } else {
        aa = aaOn && (!director || director->CanEngageAir(target));
        artillery = artilleryOn && (!director || director->CanEngageWithGuns(target));
        depthCharges = shipTarget && depthChargeOn && (!director || director->CanEngageWithDepthCharges(target));
        torpedoes = shipTarget && torpedoOn && (!director || director->CanEngageWithTorpedoes(target));
        // A damaged ship wants more torpedoes in the water and fires them from closer.
        const float k = LerpClamped(0.0f, 3.0f, 0.4f, 1.0f, ship->GetHpFraction());
        const std::vector<MGun*>* tubes = GetWeaponGroup(*ship, 7);
        if (torpedoes && vehicle && tubes) {
            float need = ShotsToDestroy(*vehicle, tubes, 0.0f) * k;
            const int32_t ready = ReadyTorpedoes(*ship);
            if (ready >= 1)
                need = AttackStrategy::UncoveredTorpedoNeed(need, ready, CountProjectilesAt(*ship, *vehicle),
                                                            CountIncomingProjectiles(*vehicle));
            targetRecord[EngagementRecord::kTorpedoNeed] = need;
            if (need <= 0.0f) torpedoes = false;
        }
        if (torpedoes && !tubes) torpedoes = false;
        if (torpedoes) {
            // The tubes carry no accuracy modifier of their own.
            const MShipGlobals* globals = GetShipGlobals();
            const float reach =
                globals ? AccuracyFactor(*globals, 7, targetRecord[EngagementRecord::kLength], ship->gunRange[7], 1.0f)
                        : ship->gunRange[7];
            s.torpedoRange = AttackStrategy::LimitTorpedoRange(reach, AttackStrategy::HitCurveReach(s.curveB), k);
        }
    }
    targetRecord.useFlags = (aa ? EngagementRecord::kUseAa : 0u) | (artillery ? EngagementRecord::kUseArtillery : 0u) |
                            (torpedoes ? EngagementRecord::kUseTorpedo : 0u) |
                            (depthCharges ? EngagementRecord::kUseDepthCharge : 0u);
    s.torpedoRangeValid = torpedoes;
    targetRecord[EngagementRecord::kTorpedoRange] = s.torpedoRange;
    targetRecord.modeFlags = EngagementRecord::kModeSecond;
    ownRecord = EngagementRecord{};
    ownRecord[EngagementRecord::kDistance] = s.currentRange;
    ownRecord[EngagementRecord::kLength] = cls->length;
    ownRecord[EngagementRecord::kHitPoints] = ship->hp;
    ownRecord[EngagementRecord::kArmour] = ship->armour;
    ownRecord[EngagementRecord::kUnderwaterArmour] = cls->GetUnderwaterArmour();
    ownRecord[EngagementRecord::kHeading] = s.routeHeading;
    ownRecord[EngagementRecord::kElevation] = 20.0f;
    ownRecord[EngagementRecord::kSpread] = 30.0f;
    ownRecord[EngagementRecord::kDamageThreshold] = cls->damageThreshold;
    ownRecord[EngagementRecord::kTorpedoNeed] = 5.0f;
    ownRecord.useFlags = EngagementRecord::kUseAll;

    if (curveCountdownA < 0.0f && s.mode == AttackStrategy::kModeNormal && !s.rangeMode) {
        FiringCurve(*ship, targetRecord, true, s.curveA);
        curveCountdownA = 1.5f;
    }
    if (vehicle) {
        if (s.mode == AttackStrategy::kModeNormal && curveCountdownB < 0.0f) {
            AttackStrategy::HitCurveClear(s.curveB);
            FiringCurve(*vehicle, ownRecord, false, s.curveB);
            curveCountdownB = 2.0f;
        }
    } else if (!target) {
        AttackStrategy::HitCurveClear(s.curveB);
        curveCountdownB = -1.0f;
    }
    if (director) director->SetTorpedoAtDesignatedTarget(torpedoes && s.torpedoRange + 50.0f > s.currentRange);
    s.wanderTimer = (s.mode == AttackStrategy::kModeFriendlyBuilding || s.mode == AttackStrategy::kModeBuildingApproach)
                        ? (s.wanderTimer < 0.0f ? 1.0f : s.wanderTimer)
                        : -1.0f;
    // The guns' value of each heading: broadside to the target counts most.
    s.gunsReady = target && core.targetSeen && s.currentRange <= f.gunReach;
    const float bearing = s.routeHeading;
    s.gunValue = [bearing](float heading) {
        ManoeuvreSector probe;
        probe.heading = heading;
        probe.SetBroadsideTerm(bearing);
        return probe.gun;
    };
}

void AttackMoveCommand::UpdateEscapeField(float t) {
    AttackStrategy& s = strategy;
    MShip* ship = core.ship;
    if (!ship || s.mode == AttackStrategy::kModeSubmarineHunt || s.mode == AttackStrategy::kModeLanding) {
        s.ScoreEscape(0.0f, 0.0f);
        return;
    }
    const cVector3 position = ship->GetWorldPosition();
    s.escapeCountdown -= t;
    if (s.escapeCountdown < 0.0f) {
        s.escapeCountdown = RandomFloat(1, 2.0f, 3.0f);
        if (const PartyRecon* recon = GetPartyRecon(ship->party)) {
            for (int32_t id : recon->enemyList) {
                SEntity* entity = EntityFromGameId(id);
                if (!entity || entity == core.targetEntity || !entity->IsType(UnitType::kVehicle)) continue;
                if (FlatDistance(entity->GetWorldPosition(), position) >=
                    static_cast<MVehicle*>(entity)->maxGunRange + 200.0f)
                    continue;
                const bool listed = std::any_of(s.threats.begin(), s.threats.end(),
                                                [entity](const auto& threat) { return threat->Enemy() == entity; });
                if (!listed) s.threats.push_back(std::make_unique<GunThreat>(entity));
            }
        }
    }
    ownRecord[EngagementRecord::kSpread] = 30.0f;
    ownRecord.modeFlags |= EngagementRecord::kModeSecond;
    const auto evaluate = [](SEntity* enemy, const EngagementRecord& record) {
        return EvaluateFiring(*static_cast<MVehicle*>(enemy), record);
    };
    cVector2 push{0.0f, 0.0f};
    for (size_t i = 0; i < s.threats.size();) {
        GunThreat& threat = *s.threats[i];
        SEntity* enemy = threat.Enemy();
        if (!enemy || !threat.InRange(position, static_cast<MVehicle*>(enemy)->maxGunRange, 300.0f)) {
            s.threats.erase(s.threats.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        threat.Update(t, position, ownRecord, evaluate);
        push = Add2(push, Scale2(threat.direction, threat.factor));
        ++i;
    }
    float heading = 0.0f;
    float weight = 0.0f;
    AttackStrategy::EscapeOf(push, s.weights.nearbyEnemyReference, s.weights.nearbyEnemy, heading, weight);
    s.ScoreEscape(heading, weight);
}

void AttackMoveCommand::UpdateMove(float t) {
    SEntity* target = core.targetEntity;
    if (!target || target->deadMeat) {
        core.steering.HoldCurrentHeading();
        return;
    }
    AttackStrategy& s = strategy;
    DecideSituation(t);
    s.ScoreGuns();
    s.ComputeDesiredRange();
    s.ScoreRange();
    UpdateEscapeField(t);
    s.ScoreBearingAndWander(t);
    s.ChooseHeading(t);
    s.ComputeThrottleLimit();
    const float e = Clamp(2.0f * (core.ship->maxGunRange + 500.0f - s.currentRange), 0.0f, 1000.0f);
    core.steering.MoveToWithHeading(s.finalHeading, Flat(goalPoint), static_cast<int32_t>(e));
    buildingMessageCountdown -= t;
    if (buildingMessageCountdown < 0.0f) {
        auto* building = dynamic_cast<MCommandBuilding*>(target);
        if (building && target->IsType(UnitType::kCommandBuilding) && building->party != core.ship->party) {
            buildingMessageCountdown = 1.0f;
            PostLandingStarts(*building);
        }
    }
    core.steering.SetThrottle(Clamp(s.throttleLimit, -1.0f, 1.0f));
}

void AttackMoveCommand::PlanGoal(MCommandBuilding* building) {
    MShip* ship = core.ship;
    const MShipClass* cls = ship->ShipClass();
    const int32_t depth = cls ? cls->avoidZoneGeneral : 0;
    const cVector3 position = ship->GetWorldPosition();
    goalPoint = core.lastKnownTarget;
    // A ship that lands (a landing ship, or one carrying landing craft) heads for an enemy building
    // itself: fought from the water at gun range it would never come within its landing range.
    const bool lands = cls && (cls->HasLandingShips() || ship->IsType(UnitType::kLandingShip));
    const bool landingRun = building && lands && strategy.mode == AttackStrategy::kModeNormal;
    if ((strategy.mode == AttackStrategy::kModeNormal || strategy.mode == AttackStrategy::kModeFriendlyBuilding) &&
        !landingRun) {
        PlanFreePoint(building);
        return;
    }
    if (!building) return;
    if (strategy.mode == AttackStrategy::kModeBuildingApproach) {
        goalPoint = building->GetLandingApproachPosition(position, depth);
        return;
    }
    if (strategy.mode != AttackStrategy::kModeLanding) return;
    LandingPoint* place = nullptr;
    {
        cLockGuard guard(building->Lock());
        building->ReleaseLandingPoints(ship);
        place = building->ReserveNearestLandingPoint(ship);
    }
    if (!place) return;
    cVector3 approach;
    goalPoint = place->GetApproachPoint(approach, position, depth, kLandingApproach);
    if (FlatDistance(goalPoint, position) >= AttackStrategy::LandingStartDistance(strategy.facts.turnRadius)) return;
    core.steering.landAvoidance = false;
    const auto* landingShip = dynamic_cast<const MLandingShip*>(ship);
    if (!landingShip || landingShip->GetLandingPoint()) return;
    MLandingShipStartLandingMsg message;
    message.entityId = static_cast<uint16_t>(ship->Id());
    message.firstId = static_cast<uint16_t>(place->Id());
    message.secondId = static_cast<uint16_t>(building->Id());
    MNetEntity::PostMessage(ship, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

void AttackMoveCommand::PlanFreePoint(MCommandBuilding* building) {
    // A target on land: the goal is the nearest water it can be fought from.
    const ZoneGroup* zones = strategy.zones;
    ZoneOutline* zone = zones ? zones->FindZoneContaining(Flat(goalPoint)) : nullptr;
    if (!zone) return;
    MShip* ship = core.ship;
    SEntity* target = core.targetEntity;
    float raise = 50.0f;
    if (target && target->IsType(UnitType::kVehicle))
        if (const MVehicleClass* cls = static_cast<MVehicle*>(target)->VehicleClass())
            raise = FloatMax(raise, cls->height);
    cVector3 from = core.targetHolder.lastPoint;
    from.y += raise;
    const bool friendlyBuilding = building && strategy.mode == AttackStrategy::kModeFriendlyBuilding;
    const float reach = AttackStrategy::FreePointReach(ship->maxGunRange, friendlyBuilding,
                                                       building ? static_cast<float>(building->captureRange) : 0.0f);
    const auto blocked = [](const cVector3& a, const cVector3& b) {
        HitRecord hit;
        return WorldOperator::QuerySegment(a, b, hit, nullptr, EntityType::kLandscape);
    };
    cVector2 free;
    if (AttackStrategy::FreePointOutsideZone(from, *zone, reach, Flat(ship->GetWorldPosition()), blocked, free))
        goalPoint = cVector3{free.x, 0.0f, free.y};
}

bool AttackMoveCommand::LandingCandidate(MShip& candidate, MCommandBuilding& building) {
    const MShipClass* cls = candidate.ShipClass();
    if (!cls || !cls->HasLandingShips() || !candidate.hull) return false;
    if (!(candidate.hull->GetForwardSpeed() < kLandingSpeedShare * candidate.GetMaxSpeed())) return false;
    if (!(FlatDistance(candidate.GetWorldPosition(), building.GetWorldPosition()) <=
          static_cast<float>(building.landingRange)))
        return false;
    if (auto* landingShip = dynamic_cast<MLandingShip*>(&candidate)) return landingShip->CanStartLanding();
    return candidate.CanLaunchLandingShips(&building);
}

void AttackMoveCommand::PostLandingStarts(MCommandBuilding& building) {
    MShip* ship = core.ship;
    std::vector<MShip*> candidates;
    if (ship->formation && IsFormationLeader(ship)) {
        for (int32_t i = 0; i < ship->formation->Count(); ++i)
            if (auto* member = dynamic_cast<MShip*>(ship->formation->Unit(i))) candidates.push_back(member);
    } else {
        candidates.push_back(ship);
    }
    for (MShip* candidate : candidates) {
        if (!LandingCandidate(*candidate, building)) continue;
        MShipStartLandingMsg message;
        message.entityId = static_cast<uint16_t>(candidate->Id());
        MNetEntity::PostMessage(candidate, message, MNetEntity::kDeliverToServer);
    }
}

void AttackMoveCommand::UpdateSubmerged(float dt) {
    SEntity* target = core.targetEntity;
    MShip* ship = core.ship;
    if (!target || !ship) {
        core.steering.HoldCurrentHeading();
        return;
    }
    cVector3 velocity;
    target->GetVelocity(velocity);
    const cVector3 at = target->GetWorldPosition();
    const float lead = FloatMax(kMinLead, -at.y / kDepthLead);
    cVector2 aim{at.x + velocity.x * lead, at.z + velocity.z * lead};
    ClampToPlayfield(aim, 10.0f);
    const cVector2 position = Flat(ship->GetWorldPosition());
    const float h = HeadingTo(position, aim);
    const float error = std::fabs(AngleDiff(h, ship->heading));
    const float clearance = core.steering.ship.cornerClearance;
    float reach = FloatMax(300.0f, 1.5f * clearance);
    if (!circle.circling || error >= kWideError) reach = 200.0f;
    const float distance = std::sqrt(LengthSq2(Sub2(aim, position)));
    if (distance > reach || (!circle.circling && error > kWideError)) {
        core.steering.goal.active = true;
        core.steering.MoveTo(aim, false, false);
    } else {
        core.steering.HoldHeading(AngleSum(ship->heading, Clamp(AngleDiff(h, ship->heading), -kHoldLimit, kHoldLimit)));
        core.speedFactor = circle.circling ? LerpClamped(kCircleFull, 1.0f, kCircleHalf, 0.5f, error) : 1.0f;
    }
    circle.Step(ship->GetCurrentTurnRate() * dt, distance, clearance);
}

void AttackMoveCommand::EnterWandering() {
    MShip* ship = core.ship;
    if (!ship) return;
    const float d = FlatDistance(ship->GetWorldPosition(), core.targetHolder.lastPoint);
    if (d < kDropDistance) DropDepthCharges(ship);
    wanderEntryDistance = d;
    wanderTime = RandomFloat(1, 30.0f, 40.0f) * LerpClamped(500.0f, 1.0f, 1000.0f, 0.0f, d);
    wanderElapsed = 0.0f;
    wanderReordered = false;
}

void AttackMoveCommand::UpdateWandering(float t) {
    MShip* ship = core.ship;
    wanderElapsed += t;
    if (!core.targetEntity || !ship) {
        core.steering.HoldCurrentHeading();
        return;
    }
    const MShipGlobals* globals = GetShipGlobals();
    const float lost = globals ? globals->subAttack.submarineLostTime : 0.0f;
    MShipGameUnit* unit = ship->gameUnit.get();
    const float giveUp = unit && unit->commandMode == 2 ? lost : lost + 5.0f;
    if (unit && !wanderReordered && wanderElapsed > giveUp) {
        // Once per search: the order starts afresh at the target.
        wanderReordered = true;
        unit->PostInternalCommand(&g_orderKinds.attackmove, OrderTarget(core.targetEntity));
    }
    const MShipClass* cls = ship->ShipClass();
    const float turn = cls ? cls->GetTurnRadius() : 0.0f;
    const float radius = RandomFloat(1, 1.2f, 1.5f) * FloatMax(turn, 500.0f);
    const cVector2 position = Flat(ship->GetWorldPosition());
    const cCircle2 around{core.lastKnownTarget.x, core.lastKnownTarget.z, radius};
    cVector2 goal = CirclePointFrom(around, position, FloatMin(radius, 300.0f), 1);
    ClampToPlayfield(goal, 10.0f);
    const float length = cls ? cls->length : 100.0f;
    const float near = FloatMin((1.5f * length) * (1.5f * length), 80000.0f);
    const float distanceSq = LengthSq2(Sub2(goal, position));
    if (distanceSq > near) {
        core.steering.goal.active = true;
        core.steering.MoveTo(goal, false, false);
        core.speedFactor = 1.0f;
    } else {
        core.steering.HoldHeading(distanceSq > 1.0f ? HeadingTo(position, goal) : ship->heading);
        core.speedFactor = 0.5f;
    }
    if (wanderTime >= 0.0f) {
        const float d = core.DistanceToLastKnownTarget();
        if (d > wanderEntryDistance + 30.0f || d < kDropDistance) {
            wanderTime -= t;
            DropDepthCharges(ship);
        }
    }
}
