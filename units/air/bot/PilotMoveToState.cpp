#include "units/air/bot/PilotMoveToState.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotSteeringHelper.h"
#include "core/helpers/Interpolation.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

float ApproachClimbGain(float planeHeight, float distance) {
    const float c = std::max(50.0f, 1400.0f - planeHeight);
    const float e = std::min(std::max(distance - 1000.0f, 50.0f), 2000.0f);
    return LerpClamped(0.05f, 0.35f, 0.4f, 1.6f, c / e);
}

float LeaderWaitSpeed(const MPlaneSquadron* squadron, float desired, float slow, float distance) {
    if (!squadron || !squadron->PlaneClass()) return desired;
    const PlanePair& wait = GetPlaneGlobals()->pilot.general.wingmenWaitDist;
    const float w = LerpClamped(wait[0], 0.0f, wait[1], 0.5f, distance);
    const float r = squadron->GetFollowValue();
    return slow + (desired - slow) * std::max(w, r);
}

PilotMoveToState::PilotMoveToState(PilotBotCmd& command, SEntity* target, float minAlt, float diffAlt, float refDist)
    : command(command), minAlt(minAlt), diffAlt(diffAlt), refDist(refDist) {
    SetTarget(target);
}

PilotMoveToState::~PilotMoveToState() = default;

SEntity* PilotMoveToState::Target() const {
    return targetLink ? targetLink->Target() : nullptr;
}

void PilotMoveToState::SetTarget(SEntity* entity) {
    if (entity == Target()) return;
    // A link is bound to its entity for life: a new target takes a new one.
    if (entity)
        targetLink = std::make_unique<cClearingEntityLink>(entity);
    else
        targetLink.reset();
}

void PilotMoveToState::Update(float) {
    MPlane* plane = command.Plane();
    if (!plane) return;
    PilotControls& s = command.controls;
    s.drivingState = 1;
    const cVector3 position = plane->GetWorldPosition();
    SEntity* target = Target();
    cVector3 at = target ? target->GetWorldPosition() : position;
    const float dx = at.x - position.x;
    const float dz = at.z - position.z;
    const float d = std::sqrt(std::max(dx * dx + dz * dz, 0.0f));
    ApplySpeed(d);
    s.SetYaw(0.0f);
    if (plane->bombing || !target) {
        s.SetBank(0.0f);
        s.SetClimbAngle(0.0f);
        if (!target && !plane->bombing)
            if (MPilotBot* bot = command.Bot()) bot->RequestReplan();
        return;
    }
    PilotSteeringHelper steer(plane, 0.0f);
    steer.Bind(command);
    // Far out the plane cruises higher and comes down on the way in; the gain is strong while it
    // is low and near.
    const float altitude = std::max(minAlt, at.y + diffAlt);
    const float gain = ApproachClimbGain(position.y, d);
    steer.HoldAltitudeAhead(altitude, refDist, d, gain);
    steer.TurnToPosition(at);
    steer.AimGunsAlongCourse(GetPlaneGlobals()->pilot.autoStrafeAngle.angleMoveTo);
}

void PilotMoveToState::ApplySpeed(float distance) {
    MPlane* plane = command.Plane();
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    const float travel = command.TravelSpeed();
    command.controls.SetSpeed(LeaderWaitSpeed(command.Squadron(), travel, cls ? cls->GetStallSpeed() : travel, distance));
}

void SoloMoveToState::ApplySpeed(float distance) {
    MPlane* plane = command.Plane();
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    if (!cls) return PilotMoveToState::ApplySpeed(distance);
    command.controls.SetSpeed(LeaderWaitSpeed(command.Squadron(), cls->maxSpd, cls->GetStallSpeed(), distance));
}

void PilotMoveToState::Save(cPropertySink& writer) const {
    writer.BeginTable("_state_moveTo");
    SEntity* target = Target();
    if (target && target->IsType(EntityType::kGameEntity)) writer.WriteField("target", cTypedValue::Entity(target));
    writer.WriteField("minAlt", cTypedValue::Float(minAlt));
    writer.WriteField("diffAlt", cTypedValue::Float(diffAlt));
    writer.WriteField("refDist", cTypedValue::Float(refDist));
    writer.EndTable();
}

void PilotMoveToState::Load(cPropertyVisitor& reader) {
    if (!reader.HasField("_state_moveTo")) return;
    reader.EnterTable("_state_moveTo");
    if (reader.HasField("target")) {
        void* target = nullptr;
        reader.Read("target", cTypedRef::Entity(&target));
        SetTarget(static_cast<SEntity*>(target));
    }
    reader.ReadOr("minAlt", cTypedRef::Float(&minAlt), cTypedValue::Float(minAlt));
    reader.ReadOr("diffAlt", cTypedRef::Float(&diffAlt), cTypedValue::Float(diffAlt));
    reader.ReadOr("refDist", cTypedRef::Float(&refDist), cTypedValue::Float(refDist));
    reader.LeaveTable();
}

MoveTargetEntity::MoveTargetEntity(SEntity* target) : entity(target) {
    if (entity) position = entity->GetWorldPosition();
}

std::unique_ptr<MoveTarget> MoveTarget::Create(OrderTarget& target) {
    if (SEntity* entity = target.GetEntity()) return std::make_unique<MoveTargetEntity>(entity);
    return std::make_unique<MoveTargetPoint>(target.GetPosition());
}
