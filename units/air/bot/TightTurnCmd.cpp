#include "units/air/bot/TightTurnCmd.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/Plane.h"
#include "units/air/bot/PlaneAttitude.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTightTurnDegrees2 = 0.03490658f;
constexpr float kTightTurnDegrees10 = 0.17453294f;
constexpr float kTightTurnDegrees90 = 1.5707964f;

} // namespace

const PilotBotCmdFactory TightTurnCmd::factory{"TightTurnCmd", &LoadPilotBotCmd<TightTurnCmd>};

TightTurnCmd::TightTurnCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition, bool left)
    : PullUpCmd(bot, std::move(condition)), left(left) {
    started = true;
}

TightTurnCmd::TightTurnCmd(MPilotBot* bot, cPropertyVisitor& reader) : PullUpCmd(bot, reader) {
    reader.ReadOr("left", cTypedRef::Bool(&left), cTypedValue::Bool(false));
}

void TightTurnCmd::Save(cPropertySink& writer) const {
    PullUpCmd::Save(writer);
    writer.WriteField("left", cTypedValue::Bool(left));
}

float TightTurnCmd::FigureValue() const {
    const MPlaneClass* cls = Plane() ? Plane()->Class() : nullptr;
    return (cls ? cls->pitchSpd : 0.0f) * kPi + 1.0f;
}

void TightTurnCmd::Update(float dt) {
    if (!started) started = PullUp();
    if (started) {
        const PlaneAttitude a = AttitudeOf(Plane());
        const float side = left ? 1.0f : -1.0f;
        controls.FullPower();
        controls.SetBank(side * kTightTurnDegrees90);
        const float d = std::fabs(AngleDiff(a.roll, controls.desiredBank));
        controls.SetPitch(std::clamp(2.0f - d / kTightTurnDegrees10, 0.0f, 1.0f));
        // Rudder into the turn while the nose sinks below where it started.
        controls.SetYaw(side * LerpClamped(-kTightTurnDegrees2, 0.0f, kTightTurnDegrees2, 1.0f, refPitch - a.pitch));
    }
    TestCondition();
    avoidFlags &= ~kAvoidGun;
}
