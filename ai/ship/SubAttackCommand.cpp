#include "ai/ship/SubAttackCommand.h"

#include "ai/NavigatorSettings.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kDefaultTargetSpeed = 100.0f;

cVector2 Flat(const cVector3& v) {
    return {v.x, v.z};
}

} // namespace

SubAttackCommand::SubAttackCommand(NavigatorCore& core) : NavigatorCommand(core) {
    switchCountdown = -RandomFloat(1, 0.0f, 1.0f);
}

SubAttackCommand::~SubAttackCommand() = default;

const UnitOrderType* SubAttackCommand::GetOrderType() const {
    return &g_orderKinds.attackmove;
}

int32_t SubAttackCommand::FiringLevel(int32_t attackMode, bool periscopeFlag, bool targetIsSubmarine) {
    if (attackMode != 2 && periscopeFlag) return 1;
    return targetIsSubmarine ? 1 : 0;
}

bool SubAttackCommand::IsSurfacedOrShallow() const {
    MSubmarine* boat = Submarine();
    return boat && IsSurfacedOrShallow(boat->GetDepthLevel(), boat->GetWorldPosition().y);
}

bool SubAttackCommand::IsNearPeriscopeDepth() const {
    MSubmarine* boat = Submarine();
    return boat && IsNearPeriscopeDepth(boat->GetDepthLevel(), boat->GetWorldPosition().y, boat->depthHeights[1]);
}

void SubAttackCommand::SetSurfaceAttack(bool wanted) {
    MSubmarine* boat = Submarine();
    if (!boat) return;
    SEntity* target = core.targetEntity;
    const bool surfaceTarget = target && !target->IsType(UnitType::kSubmarine);
    boat->attackMode = SurfaceAttackMode(boat->attackMode, wanted, IsNearPeriscopeDepth(), surfaceTarget);
}

MSubmarine* SubAttackCommand::Submarine() const {
    return core.ship && core.ship->IsType(UnitType::kSubmarine) ? static_cast<MSubmarine*>(core.ship) : nullptr;
}

float SubAttackCommand::TargetGap() const {
    SEntity* target = core.targetEntity;
    MShip* ship = core.ship;
    if (!target || !ship) return 0.0f;
    const cVector3 a = ship->GetWorldPosition();
    const cVector3 b = target->GetWorldPosition();
    float gap = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    if (const MShipClass* cls = ship->ShipClass()) gap -= 0.5f * cls->length;
    if (target->IsType(UnitType::kShip)) {
        if (const MShipClass* cls = static_cast<MShip*>(target)->ShipClass()) gap -= 0.5f * cls->length;
    }
    return FloatMax(0.0f, gap);
}

float SubAttackCommand::DistanceToTarget() const {
    SEntity* target = core.targetEntity;
    if (!target || !core.ship) return 3.4028235e38f;
    return std::sqrt(LengthSq2(Sub2(Flat(target->GetWorldPosition()), Flat(core.ship->GetWorldPosition()))));
}

float SubAttackCommand::TorpedoRange() const {
    SEntity* target = core.targetEntity;
    float speed = kDefaultTargetSpeed;
    if (target && target->IsType(UnitType::kShip)) {
        if (const MShipClass* cls = static_cast<MShip*>(target)->ShipClass()) speed = cls->maxSpeed;
    }
    return core.tubes.TorpedoRange(speed);
}

SubFireTask::View SubAttackCommand::MakeView() const {
    SubFireTask::View view;
    MShip* ship = core.ship;
    SEntity* target = core.targetEntity;
    view.position = Flat(ship->GetWorldPosition());
    view.heading = ship->heading;
    if (const MShipClass* cls = ship->ShipClass()) view.maxSpeed = FloatMax(0.1f, cls->maxSpeed);
    view.targetPosition = Flat(target->GetWorldPosition());
    cVector3 velocity;
    target->GetVelocity(velocity);
    view.targetVelocity = {velocity.x, velocity.z};
    TorpedoTubes& tubes = core.tubes;
    view.readyFore = tubes.CountReadyFore(fire.readyWindow);
    view.readyAft = tubes.CountReadyAft(fire.readyWindow);
    view.minReloadFore = tubes.MinReloadFore();
    view.minReloadAft = tubes.MinReloadAft();
    view.slowestTorpedoSpeed = tubes.SlowestTorpedoSpeed();
    view.torpedoRange = TorpedoRange();
    return view;
}

void SubAttackCommand::SwitchTask(bool toFire) {
    if (toFire == inFire) return;
    inFire = toFire;
    if (inFire) fire.Enter(MakeView());
}

void SubAttackCommand::Update(float dt) {
    if (!core.targetEntity || !core.ship) return;
    if (CountdownTick(switchCountdown, kSwitchPeriod, dt)) {
        const float d = DistanceToTarget();
        const float range = TorpedoRange();
        if (inFire && SubFireTask::OutOfRange(d, range)) {
            SwitchTask(false);
        } else if (!inFire && SubFireTask::InFiringRange(d, range)) {
            SwitchTask(true);
        }
    }
    if (inFire) {
        Fire(dt);
    } else {
        Approach();
    }
}

void SubAttackCommand::Approach() {
    if (MSubmarine* boat = Submarine()) boat->SetDepthLevel(kApproachDepth);
    SEntity* target = core.targetEntity;
    if (!target) {
        core.steering.HoldCurrentHeading();
        return;
    }
    approachGap = TargetGap();
    core.steering.MoveTo(Flat(target->GetWorldPosition()), false, true);
}

void SubAttackCommand::Fire(float t) {
    SEntity* target = core.targetEntity;
    const SubFireTask::Order order = fire.Update(t, MakeView());
    core.steering.HoldHeading(order.heading);
    core.steering.SetThrottle(order.throttle);

    MSubmarine* boat = Submarine();
    if (!boat) return;
    const bool targetIsSubmarine = target->IsType(UnitType::kSubmarine);
    const MShipGameUnit* unit = boat->gameUnit.get();
    const bool allowDeep = boat->navigatorSettings && boat->navigatorSettings->allowMaxDepth;
    bool allowFire = false;
    if (!order.veryClose) {
        if (order.fire) {
            boat->SetDepthLevel(FiringLevel(boat->attackMode, false, targetIsSubmarine));
            allowFire = true;
        } else {
            boat->SetDepthLevel(kApproachDepth);
        }
    } else if (targetIsSubmarine) {
        const bool below = boat->GetWorldPosition().y < target->GetWorldPosition().y;
        boat->SetDepthLevel(below ? DeepLevel(allowDeep) : FiringLevel(boat->attackMode, false, true));
    } else {
        boat->SetDepthLevel(DeepLevel(allowDeep));
    }
    // The tubes' gunners fire at the unit's fire target.
    if (allowFire && unit && boat->gameUnit->GetFireTarget() != target) boat->gameUnit->SetFireTarget(target, false);
}

std::string SubAttackCommand::DebugText() const {
    TorpedoTubes& tubes = core.tubes;
    const int32_t fore = tubes.CountReadyFore(0.0f);
    const int32_t aft = tubes.CountReadyAft(0.0f);
    if (inFire) return fire.DebugText(TaskName(), fore, aft);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d/%d", TaskName(), fore, aft);
    return text;
}

void SubAttackCommand::DrawDebugText(int32_t x, int32_t y) {
    DebugPrintLine("%s", DebugText().c_str());
}
