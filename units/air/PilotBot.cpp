#include "units/air/PilotBot.h"

#include "core/math/Scalar.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/PlaneMath.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"
#include "units/paths/PathCursor.h"

#include <algorithm>
#include <cmath>

namespace {

// How far ahead of its slot a follower aims, and how strongly it closes along-track gaps.
constexpr float kSlotLookAhead = 150.0f;
constexpr float kSlotSpeedGain = 0.4f;
constexpr float kSlotSpeedLimit = 30.0f;

} // namespace

MPilotBot::MPilotBot(MPlane* owner) : plane(owner) {}

float MPilotBot::BankFor(float heading, float bearing) {
    // A right turn (the heading growing) wants the right wing down: a negative bank.
    return -std::clamp(1.5f * AngleDiff(bearing, heading), -kMaxBank, kMaxBank);
}

void MPilotBot::FollowSquadron(MPlaneSquadron& squadron) {
    MPlane* leader = squadron.Leader();
    if (!leader) return;
    const MPlaneClass* cls = plane->Class();
    if (leader == plane) {
        MSquadronGameUnit* command = squadron.GameUnit();
        UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
        const UnitOrderKinds& k = g_orderKinds;
        cVector3 point;
        bool has = false;
        if (order == &k.moveonpath) {
            PathCursor& cursor = command->GetPathCursor(0);
            if (!cursor.IsEmpty()) {
                cursor.GetPoint(point, -1);
                has = true;
            }
        } else if (order && order != &k.stop && (order == &k.moveto || order == &k.attackmove || order->IsAttack())) {
            point = command->GetCurrentTarget().GetPosition();
            has = true;
        }
        if (has)
            SetSteerPoint(point);
        else
            ClearSteerPoint();
        if (squadron.travelAltitude > 0.0f) SetTargetAltitude(squadron.travelAltitude);
        if (cls) SetTargetSpeed(squadron.travelSpeed > 0.0f ? squadron.travelSpeed : cls->travelSpeed);
        return;
    }
    SquadronSlot slot;
    if (!squadron.GetSlotPosition(plane->formationIndex, slot)) return;
    const cMatrix4& lm = leader->GetWorldMatrix();
    cVector3 forward = lm.Axis(2);
    forward.y = 0.0f;
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (length > 1e-4f) forward = forward * (1.0f / length);
    const cVector3 position = plane->GetWorldPosition();
    const cVector3 gap = slot.position - position;
    const float along = gap.x * forward.x + gap.z * forward.z;
    SetSteerPoint(slot.position + forward * kSlotLookAhead);
    // In a turn the point ahead of the slot lies on the leader's tangent: steering for it alone
    // banks only once the follower has slid far outside. The leader's bank comes first, the
    // steering corrects round it.
    bankBias = PlaneRoll(leader->flight.matrix);
    following = true;
    SetTargetAltitude(slot.position.y);
    float speed = leader->GetSpeed() + std::clamp(kSlotSpeedGain * along, -kSlotSpeedLimit, kSlotSpeedLimit);
    if (cls) speed = std::clamp(speed, 1.15f * cls->GetStallSpeed(), 0.97f * cls->maxSpd);
    SetTargetSpeed(speed);
    const int32_t place = squadron.IndexOfPlane(plane);
    squadron.SetFollowValue(
        place, std::clamp(1.0f - std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) / 200.0f, 0.0f, 1.0f));
}

void MPilotBot::Update(float dt) {
    const MPlaneClass* cls = plane->Class();
    if (!cls) return;
    bankBias = 0.0f;
    following = false;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane->Squadron())) FollowSquadron(*squadron);
    const cMatrix4& m = plane->flight.matrix;
    const MPlaneDynamics& dynamics = plane->Dynamics();
    const float altitude = m.Translation().y;
    if (!altitudeSet) SetTargetAltitude(altitude);
    if (!speedSet) SetTargetSpeed(cls->travelSpeed);

    PlaneNetControlRecord record;
    // Bank: level, or into the turn towards the steer point; a positive roll control drops the
    // right wing.
    float wantedBank = bankBias;
    if (steering) {
        const cVector3 position = m.Translation();
        const float dx = steerPoint.x - position.x;
        const float dz = steerPoint.z - position.z;
        const cVector3 forward = m.Axis(2);
        if (dx * dx + dz * dz > 1.0f) wantedBank += BankFor(std::atan2(forward.x, forward.z), std::atan2(dx, dz));
    }
    // A follower may bank a little more than its leader to win back its slot.
    const float bankLimit = following ? kMaxBank + kFollowerExtraBank : kMaxBank;
    wantedBank = std::clamp(wantedBank, -bankLimit, bankLimit);
    const float roll = PlaneRoll(m);
    record.roll = std::clamp(2.0f * (roll - wantedBank) - 0.5f * dynamics.localAngularVelocity.z, -1.0f, 1.0f);

    // Altitude: a climb rate towards the held altitude, a nose angle for it, the pitch control for
    // that angle (a positive pitch rate lifts the nose); a bank needs more lift.
    const float speed = std::max(dynamics.speed, 1.0f);
    const float wantedClimb = std::clamp(0.3f * (targetAltitude - altitude), -15.0f, 15.0f);
    const float climb = dynamics.V.y;
    const float wantedPitch = std::clamp((wantedClimb + 0.5f * (wantedClimb - climb)) / speed, -0.35f, 0.35f);
    const float bankLift = 1.0f / std::max(std::cos(roll), 0.4f) - 1.0f;
    record.pitch = std::clamp(4.0f * (wantedPitch - PlanePitch(m)) + bankLift - 1.0f * dynamics.localAngularVelocity.x,
                              -1.0f, 1.0f);
    record.yaw = 0.0f;

    // Speed: the power that balances drag at the wanted speed, trimmed by the speed error.
    const float base = cls->maxSpd > 0.0f ? (targetSpeed / cls->maxSpd) * (targetSpeed / cls->maxSpd) : 1.0f;
    const float error = targetSpeed - dynamics.speed;
    powerTrim = std::clamp(powerTrim + 0.01f * error * dt, -0.5f, 0.5f);
    record.power = std::clamp(base + 0.05f * error + powerTrim, 0.0f, 1.0f);
    record.airBrake = 0.0f;
    plane->SetControlRecord(record);
}
