#include "ai/ship/FollowCommand.h"

#include "ai/map/AiMap.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/NavigatorSupport.h"
#include "core/helpers/Interpolation.h"
#include "units/Formation.h"
#include "units/naval/Ship.h"
#include "units/UnitOrderType.h"
#include "units/classes/ShipClass.h"

#include <algorithm>
#include <cmath>

namespace {

// A follow point is kept this far outside the land of the ship's depth.
constexpr float kLandMargin = 20.0f;

cVector2 OffLand(const cVector2& p, int32_t depth) {
    const AiMap* map = GetAiMap();
    return map ? map->PushOut(p, kLandMargin, depth) : p;
}

} // namespace

float FollowCommand::SlotTurnFactor(float turnNow, float turnAtSlot, float speed, float lateral, float behind) {
    constexpr float kTrackBlend = 400.0f;
    const float now = TurnOffsetSpeedFactor(turnNow, speed, lateral);
    const float atSlot = TurnOffsetSpeedFactor(turnAtSlot, speed, lateral);
    return LerpClamped(0.0f, now, kTrackBlend, atSlot, behind);
}

float FollowCommand::FollowerSpeedLimit(float maxSpeed, float factor) {
    return 1.25f * maxSpeed / std::max(factor, 0.25f);
}

const UnitOrderType* FollowCommand::GetOrderType() const {
    return &g_orderKinds.follow;
}

void FollowCommand::Update(float) {
    MShip* ship = core.ship;
    if (!ship || !ship->formation) return;
    auto* leader = dynamic_cast<MShip*>(ship->formation->Leader());
    if (!leader || leader == ship) return;
    const float leaderSpeed = leader->GetForwardSpeed();
    if (leaderSpeed <= -1.0f) leaderAhead = false;
    if (leaderSpeed >= 0.0f) leaderAhead = true;

    FormationSlotPose pose;
    ship->formation->GetSlotPose(ship, pose, 1.0f, 1.0f);
    const MShipClass* cls = ship->ShipClass();
    const float length = cls && cls->length > 0.0f ? cls->length : core.steering.ship.length;
    const float clearance = core.steering.ship.cornerClearance;
    const int32_t depth = core.steering.ship.classDepth;
    slotPoint = {pose.x, pose.z};
    slotDirection = {pose.dirX, pose.dirZ};
    halfLength = length / 2.0f;
    // Aim half a length ahead of the slot (behind it while the leader goes astern), off the land;
    // when the land bends the line ahead of it, the slot's direction follows the land.
    followPoint = OffLand(Add2(slotPoint, Scale2(slotDirection, leaderAhead ? halfLength : -halfLength)), depth);
    const cVector2 beyond = Add2(followPoint, Scale2(slotDirection, 1.5f * clearance));
    const cVector2 beyondClipped = OffLand(beyond, depth);
    if (LengthSq2(Sub2(beyondClipped, beyond)) > 1.0f) {
        cVector2 d = Sub2(beyondClipped, followPoint);
        const float n = std::sqrt(LengthSq2(d));
        if (n > 0.0f) slotDirection = Scale2(d, (leaderAhead ? 1.0f : -1.0f) / n);
    }
    followHeading = slotDirection.Heading();
    // The slot's longitudinal offset is negative behind the leader.
    cVector3 trackPoint;
    cVector3 trackDirection;
    float trackTurn = 0.0f;
    GetShipCoursePoint(*leader, pose.longitudinal, trackPoint, trackDirection, trackTurn);
    const float factor =
        SlotTurnFactor(leader->GetCurrentTurnRate(), trackTurn, leaderSpeed, pose.lateral, -pose.longitudinal);
    followSpeed = leaderSpeed * factor;
    core.formationSpeedLimit = FollowerSpeedLimit(ship->GetMaxSpeed(), factor);

    const cVector3 at3 = ship->GetWorldPosition();
    const cVector2 at{at3.x, at3.z};
    const float c = 2.5f * clearance;
    const float d = std::sqrt(LengthSq2(Sub2(followPoint, at)));
    if (d < c) far = false;
    if (d > c * std::sqrt(2.0f)) far = true;
    const float behind = -Dot2(Sub2(followPoint, at), slotDirection);
    if (far && behind > 0.0f) {
        // A station behind the ship is approached from the side, not by turning round.
        const cVector2 n{-slotDirection.y, slotDirection.x};
        const float side = Dot2(n, Sub2(followPoint, at)) < 0.0f ? 1.0f : -1.0f;
        followPoint = Add2(followPoint, Scale2(n, side * 1.5f * std::min(behind, clearance)));
    }
    NavigatorSteering& steering = core.steering;
    steering.MoveTo(followPoint, false, true);
    steering.followerSpacing = true;
    core.stationFar = far;
    if (!far) core.station = {slotDirection, followHeading, followSpeed, leaderAhead};
    steering.goal.throttle = leader->GetMaxSpeed() > 0.0f && ship->GetMaxSpeed() > 0.0f
                                 ? std::clamp(followSpeed / ship->GetMaxSpeed(), -1.0f, 1.0f)
                                 : 0.0f;
}
