#include "units/air/bot/PilotMoveToState.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/Plane.h"
#include "units/PlaneGlobals.h"
#include "units/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotClimb.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

float LerpClamped(float x, float x0, float y0, float x1, float y1) {
    if (x1 == x0) return y0;
    const float t = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return y0 + (y1 - y0) * t;
}

} // namespace

float LeaderWaitSpeed(const MPlaneSquadron* squadron, float desired, float slow, float distance) {
    if (!squadron || !squadron->PlaneClass()) return desired;
    const PlanePair& wait = GetPlaneGlobals()->pilot.general.wingmenWaitDist;
    const float w = LerpClamped(distance, wait[0], 0.0f, wait[1], 0.5f);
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
    const MPlaneClass* cls = plane->Class();
    const MPlaneSquadron* squadron = command.Squadron();
    const float travel = command.TravelSpeed();
    s.SetSpeed(LeaderWaitSpeed(squadron, travel, cls ? cls->GetStallSpeed() : travel, d));
    s.SetYaw(0.0f);
    if (!target) {
        s.SetBank(0.0f);
        s.SetNosePitch(0.0f);
        if (MPilotBot* bot = command.Bot()) bot->RequestReplan();
        return;
    }
    // Far out the plane cruises higher and comes down on the way in; the gain is strong while it
    // is low and near.
    const float altitude = std::max(minAlt, at.y + diffAlt);
    const float gain = ApproachClimbGain(position.y, d);
    PilotClimbWithDistance(s, *plane, squadron, altitude, refDist, d, gain);
    s.SteerTowards(position, at);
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
