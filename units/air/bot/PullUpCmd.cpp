#include "units/air/bot/PullUpCmd.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/math/Scalar.h"
#include "units/air/bot/PlaneAttitude.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegrees20 = 0.34906587f;
constexpr float kDegrees50 = 0.87266463f;
constexpr float kDegrees60 = 1.0471976f;
// Below this height the plane climbs at its climb angle; above it, it may dive the steeper the
// slower it is and the lower it flies.
constexpr float kSafeHeight = 250.0f;

} // namespace

PullUpCmd::PullUpCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition)
    : ConditionedCmd(bot, std::move(condition)) {
    const PlaneAttitude a = AttitudeOf(Plane());
    const float h = a.height - kSafeHeight;
    if (h > 0.0f) {
        // At rest any height is safe.
        const float b = a.speed > 0.0f ? (h / 10.0f) / a.speed : 2.0f;
        safePitch = -(b > 1.0f ? 0.0f : b < -1.0f ? kPi : std::acos(b));
    } else {
        safePitch = a.climbPitch;
    }
    refPitch = std::max(a.pitch, safePitch);
    started = safePitch < a.pitch;
}

PullUpCmd::PullUpCmd(MPilotBot* bot, cPropertyVisitor& reader) : ConditionedCmd(bot, reader) {
    reader.ReadOr("safePitch", cTypedRef::Float(&safePitch), cTypedValue::Float(0.0f));
    reader.ReadOr("refPitch", cTypedRef::Float(&refPitch), cTypedValue::Float(0.0f));
    reader.ReadOr("started", cTypedRef::Bool(&started), cTypedValue::Bool(false));
}

void PullUpCmd::Save(cPropertySink& writer) const {
    ConditionedCmd::Save(writer);
    writer.WriteField("safePitch", cTypedValue::Float(safePitch));
    writer.WriteField("refPitch", cTypedValue::Float(refPitch));
    writer.WriteField("started", cTypedValue::Bool(started));
}

bool PullUpCmd::IsLoadedSound() const {
    return ConditionedCmd::IsLoadedSound() && std::isfinite(safePitch) && std::isfinite(refPitch);
}

bool PullUpCmd::PullUp() {
    const PlaneAttitude a = AttitudeOf(Plane());
    if (refPitch - a.pitch < 0.0f && std::fabs(a.roll) < kDegrees20) return true;
    controls.SetBank(0.0f);
    controls.SetPitch((kDegrees60 - std::fabs(a.roll)) / kDegrees50);
    return false;
}
