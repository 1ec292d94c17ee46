#include "units/air/bot/FlikFlakCmd.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/air/bot/PlaneAttitude.h"

#include <cmath>

namespace {

float NextSideTime() {
    return RandomFloat(1, 0.0f, 1.0f) + 2.0f;
}

} // namespace

const PilotBotCmdFactory FlikFlakCmd::factory{"FlikFlakCmd", &LoadPilotBotCmd<FlikFlakCmd>};

FlikFlakCmd::FlikFlakCmd(MPilotBot* bot, std::unique_ptr<BotCondition> condition)
    : ConditionedCmd(bot, std::move(condition)) {
    left = RandomFloat(1, 0.0f, 1.0f) > 0.5f;
    timer = NextSideTime();
}

FlikFlakCmd::FlikFlakCmd(MPilotBot* bot, cPropertyVisitor& reader) : ConditionedCmd(bot, reader) {
    reader.ReadOr("left", cTypedRef::Bool(&left), cTypedValue::Bool(false));
    reader.ReadOr("timer", cTypedRef::Float(&timer), cTypedValue::Float(0.0f));
}

void FlikFlakCmd::Save(cPropertySink& writer) const {
    ConditionedCmd::Save(writer);
    writer.WriteField("left", cTypedValue::Bool(left));
    writer.WriteField("timer", cTypedValue::Float(timer));
}

bool FlikFlakCmd::IsLoadedSound() const {
    // A timer that is not finite would never change side (or spin the change for ever).
    return ConditionedCmd::IsLoadedSound() && std::isfinite(timer);
}

void FlikFlakCmd::Update(float dt) {
    timer -= dt;
    if (timer <= 0.0f) {
        left = !left;
        timer += NextSideTime();
        // A saved timer far below zero must not leave the side changing at every decision.
        if (timer <= 0.0f) timer = NextSideTime();
    }
    const PlaneAttitude a = AttitudeOf(Plane());
    controls.SetBank(a.turnRoll * (left ? 1.0f : -1.0f));
    controls.SetClimbAngle(a.climbPitch);
    controls.FullPower();
    TestCondition();
}
