#include "units/air/bot/SplitSCmd.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/bot/ConditionedCmd.h"
#include "units/air/bot/PlaneAttitude.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSplitSDegrees10 = 0.17453294f;
constexpr float kSplitSDegrees60 = 1.0471976f;

// The bank the roll takes to stop from full roll speed, twice over: the roll stops being driven
// this far before the target. A class without roll values stops within a radian.
float RollStopAngle(const PlaneAttitude& a) {
    const float angle = a.rollAccel > 0.0f ? 2.0f * a.rollSpd / a.rollAccel : 0.0f;
    return std::isfinite(angle) && angle > 0.0f ? angle : 1.0f;
}

} // namespace

const PilotBotCmdFactory SplitSCmd::factory{"SplitSCmd", &LoadPilotBotCmd<SplitSCmd>};

SplitSCmd::SplitSCmd(MPilotBot* bot) : PilotBotCmd(bot, ConditionedCmd::kTypeId) {
    sign = RandomFloat(1, 0.0f, 1.0f) > 0.5f ? -1.0f : 1.0f;
    const PlaneAttitude a = AttitudeOf(Plane());
    spd = std::max(a.speed, a.stallSpeed);
}

SplitSCmd::SplitSCmd(MPilotBot* bot, cPropertyVisitor& reader) : PilotBotCmd(bot, reader, ConditionedCmd::kTypeId) {
    reader.ReadOr("stage", cTypedRef::Int(&stage), cTypedValue::Int(0));
    reader.ReadOr("sign", cTypedRef::Float(&sign), cTypedValue::Float(1.0f));
    reader.ReadOr("spd", cTypedRef::Float(&spd), cTypedValue::Float(0.0f));
}

void SplitSCmd::Save(cPropertySink& writer) const {
    PilotBotCmd::Save(writer);
    writer.WriteField("stage", cTypedValue::Int(stage));
    writer.WriteField("sign", cTypedValue::Float(sign));
    writer.WriteField("spd", cTypedValue::Float(spd));
}

bool SplitSCmd::IsLoadedSound() const {
    return stage >= 0 && stage <= 2 && std::isfinite(sign) && std::isfinite(spd);
}

void SplitSCmd::Update(float dt) {
    const PlaneAttitude a = AttitudeOf(Plane());
    controls.SetSpeed(spd);
    const float stopAngle = RollStopAngle(a);
    if (stage == 0) {
        controls.SetRoll(sign);
        controls.SetPitch(0.0f);
        if (stopAngle > std::fabs(AngleDiff(kPi, a.roll))) stage = 1;
    } else {
        controls.SetPitch(1.0f);
        // Holds the roll at inverted (stage 1) or upright (stage 2), the firmer the nearer the
        // nose is to straight down.
        const float d = stage == 2 ? a.roll : AngleDiff(a.roll, kPi);
        const float fromVertical = -kHalfPi - a.pitch;
        controls.SetRoll(-d / stopAngle * fromVertical * fromVertical);
        if (stage == 1 && a.pitch < -kSplitSDegrees60) {
            avoidFlags &= ~kAvoidGun;
            stage = 2;
            return;
        }
        if (stage == 2 && a.pitch > -kSplitSDegrees10) Remove();
    }
    avoidFlags &= ~kAvoidGun;
}
