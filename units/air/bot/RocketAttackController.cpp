#include "units/air/bot/RocketAttackController.h"

#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotCmdHelpers.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

using PilotCmdHelpers::Random;
using PilotCmdHelpers::SafeRoot;

} // namespace

int32_t GetStrikeTargetClass(const SEntity* target) {
    if (!target || !target->IsType(UnitType::kShip)) return 2;
    if (target->IsType(UnitType::kMothership) || target->IsType(UnitType::kBattleship)) return 0;
    if (target->IsType(UnitType::kCargo) || target->IsType(UnitType::kCruiser)) return 1;
    return 2;
}

RocketAttackController::RocketAttackController(MPlane* plane, SEntity* target, const RocketAttackParams& params,
                                               const PilotBotParams* skill)
    : plane(plane), params(params), skill(skill) {
    const float s = params.speedScale;
    if (skill) {
        const float d = Random(0.9f, 1.05f) * skill->strikeGoAwayDistance;
        const float cap = 0.8f * params.attackDist;
        approachDistance = s * (d <= cap ? d : cap);
        const int32_t c = GetStrikeTargetClass(target);
        fireDistance = s * Random(0.9f, 1.1f) * skill->strikeFireDist[static_cast<size_t>(c)];
        tooCloseDistance = s * skill->strikeTooClose;
    } else {
        approachDistance = params.goAwayDistance;
        fireDistance = params.maxFireDistance;
        tooCloseDistance = params.minFireDistance;
    }
    attackTimer = 3600.0f;
    inRange = false;
    if (target) targetLock.ChangeTarget(target);
    checkInterval = 1.0f;
    checkTimer = -Random(0.0f, 1.0f);
    currentRocket = nullptr;
    PlanAttack();
}

float RocketAttackController::AttackAltitude() const {
    const MPlaneSquadron* squadron = plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
    return squadron ? squadron->attackAltitude : params.cruisingAlt;
}

void RocketAttackController::PlanAttack() {
    const float a = std::atan2(AttackAltitude(), approachDistance);
    const float m = skill && skill->strikeAttackAngle <= a ? skill->strikeAttackAngle : a;
    attackAngle = Random(0.8f, 1.2f) * m;
    attackSlope = std::tan(attackAngle);
    startAltitude = Random(-10.0f, 40.0f) + attackSlope * approachDistance;
}

cVector3 RocketAttackController::GetTargetPosition() const {
    cVector3 out = targetLock.AimPoint();
    if (currentRocket) out.y += currentRocket->HeightOffset();
    return out;
}

void RocketAttackController::BeginApproach() {
    PlanAttack();
    approachSpeed = Random(0.8f, 1.1f) * params.travelSpeed;
    if (!skill) return;
    const float precision = skill->strikeTargetPrec;
    targetLock.precision = cVector3{precision, precision, precision};
    targetLock.selector = skill->strikeSectionDamageChance;
    targetLock.weights[0] = skill->strikeEngineRoomWeight;
    targetLock.weights[1] = skill->strikeMagazineWeight;
    targetLock.weights[2] = skill->strikeFueltankWeight;
    targetLock.PickPoint();
}

void RocketAttackController::UsePlaneRockets() {
    planeRockets = PlaneRocketWeapon(plane);
    usePlaneRockets = plane != nullptr;
}

void RocketAttackController::Update(float dt, SEntity* target, bool reloading) {
    targetLock.Update(dt);
    attackTimer += dt;
    if (usePlaneRockets) currentRocket = planeRockets.Refresh() ? &planeRockets : nullptr;
    if (targetLock.HasTarget()) aimPoint = GetTargetPosition();
    const cVector3 d = aimPoint - plane->GetWorldPosition();
    targetDistance = SafeRoot(d.LengthSquared());
    horizontalDistance = SafeRoot(d.x * d.x + d.z * d.z);
    checkTimer -= dt;
    if (checkTimer > 0.0f) return;
    checkTimer += checkInterval;
    if (!target || target->deadMeat || target->killed) {
        inRange = false;
    } else if (!inRange) {
        inRange = horizontalDistance < params.attackDist;
    } else {
        // Once engaged the plane keeps at it 100 m beyond the attack distance.
        inRange = reloading || horizontalDistance < params.attackDist + 100.0f;
    }
}
