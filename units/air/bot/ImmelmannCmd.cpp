#include "units/air/bot/ImmelmannCmd.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/PlaneAttitude.h"

#include <cmath>

namespace {

constexpr float kImmelmannDegrees10 = 0.17453294f;
constexpr float kImmelmannDegrees30 = 0.5235988f;
constexpr float kImmelmannDegrees40 = 0.69813174f;

} // namespace

const PilotBotCmdFactory ImmelmannCmd::factory{"ImmelmannCmd", &LoadPilotBotCmd<ImmelmannCmd>};

ImmelmannCmd::ImmelmannCmd(MPilotBot* bot) : PilotBotCmd(bot, ConditionedCmd::kTypeId) {}

ImmelmannCmd::ImmelmannCmd(MPilotBot* bot, cPropertyVisitor& reader)
    : PilotBotCmd(bot, reader, ConditionedCmd::kTypeId) {
    reader.ReadOr("stage", cTypedRef::Int(&stage), cTypedValue::Int(0));
}

void ImmelmannCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.WriteField("stage", cTypedValue::Int(stage));
}

void ImmelmannCmd::Update(float dt) {
    const PlaneAttitude a = AttitudeOf(Plane());
    // Levels the wings as the nose rises (the bank counts less the steeper it climbs).
    controls.SetRoll(stage == 2 ? 0.0f : std::cos(a.pitch) * a.roll - 0.2f * a.rollRate);
    controls.SetYaw(0.0f);
    controls.FullPower();
    if (stage == 0) {
        if (std::fabs(a.roll) > kImmelmannDegrees30) {
            controls.SetPitch(0.0f);
            return;
        }
        stage = 1;
    }
    controls.SetPitch(1.0f);
    if (a.pitch > kImmelmannDegrees40) stage = 2;
    if (stage == 2 && a.pitch < kImmelmannDegrees10) Remove();
    avoidFlags &= ~kAvoidGun;
}
