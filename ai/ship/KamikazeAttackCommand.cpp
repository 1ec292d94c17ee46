#include "ai/ship/KamikazeAttackCommand.h"

#include "ai/ship/NavigatorCore.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"

#include <algorithm>
#include <cmath>

const UnitOrderType* KamikazeAttackCommand::GetOrderType() const {
    return &g_orderKinds.attackmove;
}

float KamikazeAttackCommand::LeadTime(float distance, float closingSpeed) {
    return std::clamp(distance / std::max(closingSpeed, kMinClosing) - 2.0f, 0.0f, kMaxLead);
}

void KamikazeAttackCommand::OnEnter() {
    core.steering.arrivalRadiusSq = kArrivalRadiusSq;
    close = false;
}

void KamikazeAttackCommand::Update(float) {
    MShip* ship = core.ship;
    NavigatorSteering& steering = core.steering;
    SEntity* target = core.targetEntity;
    if (!ship) return;
    if (!target) {
        steering.HoldHeading(ship->heading);
        core.speedFactor = 1.0f;
        return;
    }
    const cVector3 at = ship->GetWorldPosition();
    const cVector3 there = target->GetWorldPosition();
    const cVector2 offset{there.x - at.x, there.z - at.z};
    const float c = std::sqrt(LengthSq2(offset));
    const cVector2 dir = c > 0.0f ? Scale2(offset, 1.0f / c) : cVector2{0.0f, 1.0f};
    if (c > kCloseOut) close = false;
    cVector3 own;
    cVector3 theirs;
    ship->GetVelocity(own);
    target->GetVelocity(theirs);
    const float closing = (own.x - theirs.x) * dir.x + (own.z - theirs.z) * dir.y;
    const float lead = LeadTime(c, closing);
    const cVector2 aim{there.x + theirs.x * lead, there.z + theirs.z * lead};
    steering.shipAvoidanceClass = ship->party;
    if (!close) {
        steering.landAvoidance = true;
        steering.MoveTo(aim, false, false);
        if (steering.IsNearGoal(aim) && c < kCloseIn) close = true;
        return;
    }
    steering.landAvoidance = false;
    steering.HoldHeading(Sub2(aim, {at.x, at.z}).Heading());
    core.speedFactor = 1.0f;
}
