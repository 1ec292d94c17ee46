#include "units/air/bot/GainAltitudeCmd.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/PlaneAttitude.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegrees45 = 0.7853982f;
constexpr float kGainDegrees60 = 1.0471976f;
// Closer than this the climb keeps the wings level instead of heading for the target.
constexpr float kHeadForTargetBeyond = 1000.0f;

SEntity* SavedTarget(cPropertyVisitor& reader) {
    if (!reader.HasField("target")) return nullptr;
    void* entity = nullptr;
    reader.Read("target", cTypedRef::Entity(&entity));
    return static_cast<SEntity*>(entity);
}

} // namespace

const PilotBotCmdFactory GainAltitudeCmd::factory{"GainAltitudeCmd", &LoadPilotBotCmd<GainAltitudeCmd>};

GainAltitudeCmd::GainAltitudeCmd(MPilotBot* bot, SEntity* target, float alt)
    : PilotBotCmd(ConditionedCmd::kTypeId, bot ? bot->Plane() : nullptr, bot ? bot->Squadron() : nullptr, target),
      alt(alt) {
    SetBot(bot);
}

GainAltitudeCmd::GainAltitudeCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(ConditionedCmd::kTypeId, bot ? bot->Plane() : nullptr, bot ? bot->Squadron() : nullptr,
                  SavedTarget(reader)) {
    SetBot(bot);
    reader.ReadOr("avoidFlags", cTypedRef::Int(&avoidFlags), cTypedValue::Int(255));
    reader.ReadOr("alt", cTypedRef::Float(&alt), cTypedValue::Float(0.0f));
}

void GainAltitudeCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    if (SEntity* entity = Target()) writer.WriteField("target", cTypedValue::Entity(entity));
    writer.WriteField("alt", cTypedValue::Float(alt));
}

bool GainAltitudeCmd::IsLoadedSound() const {
    return std::isfinite(alt);
}

void GainAltitudeCmd::Update(float dt) {
    avoidFlags &= ~kAvoidGun;
    const PlaneAttitude a = AttitudeOf(Plane());
    SEntity* entity = Target();
    float floor = 0.0f;
    if (entity) {
        const cVector3 at = entity->GetWorldPosition();
        const cVector3 from = Plane() ? Plane()->GetWorldPosition() : cVector3{};
        const float dx = at.x - from.x;
        const float dz = at.z - from.z;
        if (dx * dx + dz * dz > kHeadForTargetBeyond * kHeadForTargetBeyond) {
            float heading = std::atan2(dx, dz);
            if (heading < 0.0f) heading += 6.2831855f;
            controls.SetHeading(heading);
        } else {
            controls.SetBank(0.0f);
        }
        floor = at.y;
    } else {
        // Eases the present bank out, with a little unsteadiness of the hand.
        controls.SetRoll((std::clamp(a.roll / kGainDegrees60, -1.0f, 1.0f) +
                                std::clamp(RandomFloat(1, -0.1f, 0.1f), -1.0f, 1.0f) +
                                std::clamp(a.rollInput, -1.0f, 1.0f)) /
                               3.0f);
    }
    // The slower the plane is above its lowest approach speed, the flatter it climbs.
    const MPlaneClass* cls = Plane() ? Plane()->Class() : nullptr;
    const float m = cls ? cls->GetSafeSpeed() : a.stallSpeed;
    const float span = a.travelSpeed - m;
    const float v = span > 0.0f ? std::clamp((a.speed - m) / span, 0.0f, 1.0f) : 1.0f;
    controls.SetClimbAngle(v * kDegrees45);
    controls.FullPower();
    if (a.height > floor + alt) Remove();
}
