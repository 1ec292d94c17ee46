#include "ai/ship/NavigatorCore.h"

#include "ai/NavigatorBot.h"
#include "ai/ship/NavigatorBotParams.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "units/Bullet.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kStream = 1;

float RandomIn(const FloatPair& range) {
    return RandomFloat(kStream, range[0], range[1]);
}

const NavigatorBotLevel& SkillOf(int32_t level) {
    static const NavigatorBotLevel defaults;
    const NavigatorBotParams* params = GetNavigatorBotParams();
    return params ? params->Params(level) : defaults;
}

float ShipLength(const MShip* ship) {
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    return cls ? cls->length : 0.0f;
}

} // namespace

NavigatorCore::NavigatorCore(MShip* owner) : steering(owner ? owner->GetName() : ""), ship(owner) {
    const MShipGlobals* tuning = GetShipGlobals();
    reportPeriod = RandomFloat(kStream, 1.0f, 2.0f);
    reportCountdown = -RandomFloat(kStream, 0.0f, reportPeriod);
    threatPeriod = RandomIn(tuning->torpedoAvoidanceCollectTimer);
    threatCountdown = -RandomFloat(kStream, 0.0f, 1.0f);
    shipPeriod = RandomIn(tuning->shipAvoidance.collectTimer);
    shipCountdown = -RandomFloat(kStream, 0.0f, 1.0f);
    reconCountdown = -RandomFloat(kStream, 0.0f, reconPeriod);
    if (auto* submarine = dynamic_cast<MSubmarine*>(owner))
        depthHelper = std::make_unique<SubmarineDepthHelper>(submarine);
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i] = MakeNavigatorCommand(static_cast<NavigatorCommandId>(i), *this);
}

NavigatorCore::~NavigatorCore() = default;

const char* NavigatorCore::CommandName(const NavigatorCommand* command) const {
    for (size_t i = 0; i < commands.size(); ++i)
        if (command && commands[i].get() == command) return kCommandNames[i];
    return "";
}

void NavigatorCore::Plan(float elapsed, bool keepsSubmerged) {
    speedFactor = 1.0f;
    ignoreSpeedFactor = false;
    steering.followerSpacing = false;
    MShipGameUnit* command = ship ? ship->gameUnit.get() : nullptr;
    if (command) {
        targetHolder.Set(command->GetCurrentTarget());
        targetEntity = targetHolder.Entity();
        visibleTarget = targetEntity && targetEntity->IsType(EntityType::kNetEntity) ? targetEntity : nullptr;
        if (CountdownTick(reconCountdown, reconPeriod, elapsed)) {
            targetSeen = true;
            if (visibleTarget && visibleTarget->party != ship->party) {
                const PartyRecon* recon = GetPartyRecon(ship->party);
                targetSeen = recon && std::find(recon->allList.begin(), recon->allList.end(),
                                                static_cast<int32_t>(visibleTarget->Id())) != recon->allList.end();
                if (!targetSeen && SEntity::IsTargetable(targetEntity)) targetSeen = true;
            }
        }
        if (targetSeen || lastKnownTarget.LengthSquared() < 1.0f) lastKnownTarget = targetHolder.CurrentPoint();
    }
    const bool threats = CountdownTick(threatCountdown, threatPeriod, elapsed);
    const bool ships = CountdownTick(shipCountdown, shipPeriod, elapsed);
    if (threats || ships) {
        cLockGuard guard(lock);
        if (threats) ScanTorpedoes();
        if (ships) ScanShips();
    }
    if (depthHelper) depthHelper->Update(keepsSubmerged);
    // The switches' defaults for the coming decision; the command may change them.
    steering.torpedoEvasion = true;
    steering.landAvoidance = true;
    steering.helmHold = false;
    steering.shipAvoidanceClass =
        GetShipGlobals()->avoidAllShipCollision ? NavigatorSteering::kAvoidEveryShip : NavigatorSteering::kNoShips;
}

void NavigatorCore::ScanTorpedoes() {
    if (!ship || !ship->world) return;
    const NavigatorBotLevel& skill = SkillOf(skillLevel);
    const float reach = 0.6f * ShipLength(ship);
    const float horizon = skill.observationTimeMax + skill.predictTimeMax + threatPeriod + 3.0f;
    const cVector3 at = ship->GetWorldPosition();
    cVector3 ownVelocity;
    ship->GetVelocity(ownVelocity);
    for (SEntity* entity : ship->world->TypeList(EntityType::kTorpedo)) {
        auto* torpedo = dynamic_cast<MBullet*>(entity);
        if (!torpedo || !torpedo->CheckStateFlags() || torpedo->part.Owner() == ship) continue;
        const cVector3 p = torpedo->GetWorldPosition();
        cVector3 v;
        torpedo->GetVelocity(v);
        const float dx = at.x - p.x;
        const float dz = at.z - p.z;
        const float vx = v.x - ownVelocity.x;
        const float vz = v.z - ownVelocity.z;
        const float d2 = dx * dx + dz * dz;
        const float reachByTime = std::sqrt(vx * vx + vz * vz) * horizon;
        if (d2 < reach * reach || (d2 < reachByTime * reachByTime && dx * vx + dz * vz > 0.0f))
            AddTorpedoThreat(torpedo);
    }
}

void NavigatorCore::ScanShips() {
    if (!ship || !ship->world) return;
    const MShipGlobals* tuning = GetShipGlobals();
    const cVector3 at = ship->GetWorldPosition();
    const MShipClass* cls = ship->ShipClass();
    const float ownLength = ShipLength(ship);
    const float ownMax = cls ? cls->maxSpeed : 0.0f;
    for (SEntity* entity : ship->world->TypeList(EntityType::kShip)) {
        auto* other = dynamic_cast<MShip*>(entity);
        if (!other || other == ship) continue;
        const cVector3 p = other->GetWorldPosition();
        if (std::fabs(p.y - at.y) >= kHeightSeparation) continue;
        const MShipClass* otherClass = other->ShipClass();
        const float limit =
            (ownLength + ShipLength(other)) * 0.5f +
            std::max(tuning->shipAvoidance.collectDist,
                     (ownMax + (otherClass ? otherClass->maxSpeed : 0.0f)) * tuning->shipAvoidance.collectHitTime);
        const float dx = p.x - at.x;
        const float dz = p.z - at.z;
        if (dx * dx + dz * dz < limit * limit) AddNearbyShip(other);
    }
}

bool NavigatorCore::AddTorpedoThreat(SEntity* torpedo) {
    auto& list = steering.threats;
    if (list.size() >= NavigatorSteering::kMaxRecords || !torpedo) return false;
    const MShipGlobals* tuning = GetShipGlobals();
    const float ttl = tuning->torpedoAvoidanceCollectTimer[1] + 1.0f;
    for (auto& record : list)
        if (record->Torpedo() == torpedo) {
            record->timeToLive = ttl;
            return true;
        }
    const NavigatorBotLevel& skill = SkillOf(skillLevel);
    float predict = RandomFloat(kStream, skill.predictTimeMin, skill.predictTimeMax);
    const float length = ShipLength(ship);
    if (skill.predictReferenceLength > 0.0f && length > skill.predictReferenceLength)
        predict *= length / skill.predictReferenceLength;
    float observe = RandomFloat(kStream, skill.observationTimeMin, skill.observationTimeMax);
    auto* bullet = dynamic_cast<MBullet*>(torpedo);
    const SEntity* launcher = bullet ? bullet->part.Owner() : nullptr;
    if (launcher && launcher->IsType(EntityType::kSubmarine)) observe += skill.observationSubAddon;
    const float speedError = RandomFloat(kStream, skill.speedErrorMin, skill.speedErrorMax);
    if (ship && torpedo->party == ship->party) {
        observe = 0.0f;
        predict = std::max(predict, kFriendlyPredict);
    }
    cVector3 v;
    torpedo->GetVelocity(v);
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    list.push_back(std::make_unique<TorpedoThreat>(5.0f, 12.0f, (speedError + speed) * predict, torpedo, observe,
                                                   speedError, true, ttl));
    return true;
}

bool NavigatorCore::AddNearbyShip(MShip* other) {
    auto& list = steering.nearbyShips;
    if (list.size() >= NavigatorSteering::kMaxRecords || !other || !ship) return false;
    const bool otherIsSubmarine = other->IsType(EntityType::kSubmarine);
    // A ship that stands in for a decoy leaves submarines alone.
    if (ship->dummyObjectId >= 0 && otherIsSubmarine) return false;
    const MShipClass* cls = ship->ShipClass();
    const bool smallCraft = cls && cls->IsSmallCraft();
    // Surface ships leave enemy submarines to their depth.
    if (!smallCraft && !ship->IsType(EntityType::kSubmarine) && otherIsSubmarine && other->party != ship->party &&
        other->party != Party::kNeutral)
        return false;
    const float ttl = GetShipGlobals()->shipAvoidance.collectTimer[1] + 1.2f;
    if (NearbyShip* record = steering.FindNearbyShip(other)) {
        record->KeepAlive(ttl);
        return true;
    }
    list.push_back(std::make_unique<NearbyShip>(other, &steering, ttl));
    return true;
}

void NavigatorCore::ReportTick(float dt) {
    if (!CountdownTick(reportCountdown, reportPeriod, dt)) return;
    WarningManager* warnings = GetWarningManager();
    if (!warnings) return;
    // Both switches may be reported in one tick; the step clears them at its start.
    if (reportTorpedo) warnings->OnTorpedoThreat(ship);
    if (reportShip) warnings->PlayCollisionHorn(ship);
}

void NavigatorCore::OnShipContact(MShip* other, int32_t side) {
    if (!other || side < 0 || side > 2) return;
    NearbyShip* mine = steering.FindNearbyShip(other);
    if (!mine) return;
    NavigatorCore* theirCore = other->navigator ? other->navigator->Core() : nullptr;
    if (!theirCore) return;
    const NearbyShip* theirs = theirCore->steering.FindNearbyShip(ship);
    const auto describe = [](MShip* s) {
        CrossingShip c;
        const ShipHelmOrderCopy& order = s->helmOrder.InEffect();
        c.commandedHeading = order.commandedHeading;
        c.distanceToRun = order.distanceToRun;
        c.distanceLimit = order.distanceLimit;
        const MShipClass* cls = s->ShipClass();
        c.length = cls ? cls->length : 0.0f;
        c.beam = cls ? cls->width : 0.0f;
        c.dead = s->deadMeat;
        return c;
    };
    mine->ResolveCrossing(side, theirs, describe(ship), describe(other));
}

float NavigatorCore::DistanceToLastKnownTarget() const {
    if (!ship) return 0.0f;
    const cVector3 at = ship->GetWorldPosition();
    const float dx = lastKnownTarget.x - at.x;
    const float dz = lastKnownTarget.z - at.z;
    const float d2 = dx * dx + dz * dz;
    return d2 > 1e-10f ? std::sqrt(d2) : 0.0f;
}

void NavigatorCore::ReportOrderDone(UnitOrderType* type) {
    MShipGameUnit* unit = ship ? ship->gameUnit.get() : nullptr;
    if (!unit || !type) return;
    DebugPrintLine("MNavigatorBot %s: order %s done", ship->GetName(), type->GetName());
    if (WarningManager* warnings = WarningManager::Instance())
        warnings->OnCommand(ship, nullptr, type->GetName(), "finished");
    unit->ReportCommandDone(type, true);
}
