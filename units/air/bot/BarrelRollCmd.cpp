#include "units/air/bot/BarrelRollCmd.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/bot/PlaneAttitude.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegrees30 = 0.5235988f;

} // namespace

const PilotBotCmdFactory BarrelRollCmd::factory{"BarrelRollCmd", &LoadPilotBotCmd<BarrelRollCmd>};

BarrelRollCmd::BarrelRollCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition)
    : PullUpCmd(bot, std::move(condition)) {
    started = false;
    barrelRollSpeed = RandomFloat(1, 0.5f, 1.0f) * (AttitudeOf(Plane()).roll < 0.0f ? -1.0f : 1.0f);
}

BarrelRollCmd::BarrelRollCmd(MPilotBot* bot, cPropertyVisitor& reader) : PullUpCmd(bot, reader) {
    reader.ReadOr("barrelRollSpeed", cTypedRef::Float(&barrelRollSpeed), cTypedValue::Float(0.0f));
    reader.ReadOr("started", cTypedRef::Bool(&started), cTypedValue::Bool(started));
}

void BarrelRollCmd::Save(cPropertySink& writer) const {
    PullUpCmd::Save(writer);
    writer.WriteField("barrelRollSpeed", cTypedValue::Float(barrelRollSpeed));
    writer.WriteField("started", cTypedValue::Bool(started));
}

bool BarrelRollCmd::IsLoadedSound() const {
    return PullUpCmd::IsLoadedSound() && std::isfinite(barrelRollSpeed);
}

void BarrelRollCmd::Update(float dt) {
    avoidFlags &= ~kAvoidGun;
    controls.FullPower();
    controls.SetYaw(0.0f);
    if (!started) started = PullUp();
    if (started) {
        const PlaneAttitude a = AttitudeOf(Plane());
        controls.SetRoll(barrelRollSpeed);
        const float e = 1.5f * a.climbPitch - a.pitch;
        // A class without a pitch force limit pulls by the error alone.
        const float limit = a.pitchMaxforceLimit > 0.0f ? a.pitchMaxforceLimit : 1.0f;
        float f = 0.0f;
        const float r = std::fabs(a.roll);
        if (r < kDegrees30) f = std::clamp(e / limit, 0.0f, 1.0f) * (1.0f - r / kDegrees30);
        const float g = std::fabs(AngleDiff(a.roll, kPi)) / kDegrees30;
        if (g < 1.0f) f += std::clamp(-e / limit, 0.0f, 1.0f) * (1.0f - g);
        controls.SetPitch(f + 0.5f);
    }
    TestCondition();
}
