#include "units/air/bot/PilotRocketAttack.h"

#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/air/Plane.h"
#include "units/UnitTypeId.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsLargePlane(SEntity& entity) {
    return entity.IsType(UnitType::kLevelBomber) || entity.IsType(UnitType::kLargeReconPlane);
}

float Length(const cVector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

int32_t GetAttackTargetKind(SEntity* entity) {
    if (!entity) return 5;
    if (entity->IsType(EntityType::kPlane)) return IsLargePlane(*entity) ? 1 : 0;
    if (entity->IsType(EntityType::kShip)) {
        if (entity->IsType(UnitType::kMothership) || entity->IsType(UnitType::kBattleship)) return 2;
        if (entity->IsType(UnitType::kCruiser) || entity->IsType(UnitType::kCargo)) return 3;
        return 4;
    }
    return 5;
}

PilotRocketAttack::PilotRocketAttack(PilotBotCmd* command) : owner(command) {}

MPlane* PilotRocketAttack::Plane() const {
    return owner ? owner->Plane() : nullptr;
}

void PilotRocketAttack::SetTarget(SEntity* entity) {
    if (entity == Target()) return;
    target.reset();
    if (entity) target = std::make_unique<cClearingEntityLink>(entity);
}

int32_t PilotRocketAttack::TargetClassOf(SEntity* entity) {
    if (!entity) return kNoClass;
    if (entity->IsType(EntityType::kPlane)) return IsLargePlane(*entity) ? kLargePlane : kSmallPlane;
    if (entity->IsType(EntityType::kShip)) return kShipClass;
    if (entity->IsType(UnitType::kLandFort) || entity->IsType(UnitType::kAirfield) ||
        entity->IsType(UnitType::kShipyard))
        return kGroundBase;
    return kNoClass;
}

const PilotRocketUse* PilotRocketAttack::Row() const {
    if (!skill || targetClass < 0 || targetClass >= static_cast<int32_t>(skill->rocketUse.size())) return nullptr;
    return &skill->rocketUse[static_cast<size_t>(targetClass)];
}

RocketWeapon* PilotRocketAttack::LinkLauncher() {
    if (weaponOverride) return weaponOverride;
    if (!launcher) launcher = std::make_unique<PlaneRocketWeapon>(Plane());
    // A launcher that fired looks its rockets up again: the one it had may be empty now.
    if (!launcherLinked) launcherLinked = launcher->Refresh();
    return launcherLinked ? launcher.get() : nullptr;
}

void PilotRocketAttack::Update(float dt) {
    SEntity* entity = Target();
    // 1. A dead target is let go.
    if (entity && entity->deadMeat) {
        target.reset();
        entity = nullptr;
    }
    // 2.
    MPlane* plane = Plane();
    if (!plane || !plane->CheckStateFlags()) return;
    // 3.
    checkTimer -= dt;
    shotTimer -= dt;
    // 4. The skill record of the command's pilot.
    if (!skill && owner && owner->Bot())
        if (const auto* pilotClass = dynamic_cast<const MPilotBotClass*>(owner->Bot()->Class()))
            skill = &pilotClass->Params(owner->Bot()->level);
    if (!skill) return;
    // 5. The roll for a salvo.
    if (checkTimer < 0.0f) {
        rocketsLeft = 0;
        checkTimer = RandomFloat(1, skill->rocketCheckTime[0], skill->rocketCheckTime[1]);
        targetClass = kNoClass;
        if (!entity) return;
        const float r = RandomFloat(1, 0.0f, 1.0f);
        targetClass = TargetClassOf(entity);
        const PilotRocketUse* row = Row();
        if (!row) return;
        if (row->rocketChance > r) rocketsLeft = row->numRockets;
    }
    // 6-7.
    const PilotRocketUse* row = Row();
    if (!row || shotTimer >= 0.0f || rocketsLeft <= 0) return;
    if (!entity || !entity->CheckStateFlags()) return;
    // 8.
    RocketWeapon* weapon = LinkLauncher();
    if (!weapon) return;
    // 9. The lead over the rocket's time of flight.
    const cVector3 from = plane->GetWorldPosition();
    const cVector3 at = entity->GetWorldPosition();
    const float t1 = weapon->FlightTime(Length(at - from));
    cVector3 velocity;
    entity->GetVelocity(velocity);
    cVector3 local;
    TransformPoint(local, at + velocity * t1, plane->GetInverseWorldMatrix());
    const float d2 = Length(local);
    const float t2 = weapon->FlightTime(d2);
    const float reach = row->attackDist[static_cast<size_t>(GetAttackTargetKind(entity))];
    // 10.
    if (local.z <= 1.0f || d2 >= reach || t2 >= row->attackTime || t2 <= 0.25f) return;
    // 11. The last rockets of a salvo are held to a tighter line than the first.
    const float f =
        LerpClamped(0.0f, 0.66f, static_cast<float>(row->numRockets), 1.0f, static_cast<float>(rocketsLeft));
    const float miss = std::sqrt(local.x * local.x + local.y * local.y) * f;
    if (miss >= kSureMiss && miss / std::clamp(d2, 0.4f * reach, reach) >= row->attackAngle) return;
    // 12.
    cVector3 aim;
    TransformPoint(aim, aimOffset, entity->GetWorldMatrix());
    weapon->Launch(entity, aim, row->homingAngle);
    --rocketsLeft;
    shotTimer = std::max(row->rocketDelay, kShortestDelay);
    launcherLinked = false;
}
