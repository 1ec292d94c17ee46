#include "environment/effects/RumbleElement.h"

#include "environment/Effect.h"
#include "environment/EffectWorld.h"
#include "media/Vibration.h"
#include "media/VibrationEffect.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

void cRumbleElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    powerType = table.Field("PowerType").ToIntOr(0);
    timeTotal = table.Field("TimeTotal").ToFloatOr(0.0f);
    radius = table.Field("Radius").ToFloatOr(0.0f);
    LoadOwn(table);
}

cEffectPartBase* cRumbleElement::CreateInstance(cEffect* effect) {
    std::unique_ptr<cVibrationEffect> profile = MakeProfile(effect);
    const int32_t handle = profile ? AddVibrationEffect(0, std::move(profile)) : 0;
    return new cRumblePart(this, effect, handle);
}

void cConstRumbleElement::LoadOwn(const cScriptValue& table) {
    magnitude = table.Field("Magnitude").ToFloatOr(0.0f);
}

std::unique_ptr<cVibrationEffect> cConstRumbleElement::MakeProfile(cEffect*) const {
    return std::make_unique<cConstantVibration>(powerType, magnitude, timeTotal);
}

void cSlopeRumbleElement::LoadOwn(const cScriptValue& table) {
    startMagnitude = table.Field("StartMagnitude").ToFloatOr(0.0f);
}

std::unique_ptr<cVibrationEffect> cSlopeRumbleElement::MakeProfile(cEffect* effect) const {
    float f = 0.0f;
    cEffectWorld* world = cEffectWorld::Current();
    cVector3 eye;
    if (world && world->CameraPosition(eye)) {
        const cVector3 at = effect ? effect->WorldMatrix().Translation() : cVector3{};
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        f = std::max(1.0f - std::sqrt(dx * dx + dy * dy + dz * dz) / radius, 0.0f);
    }
    return std::make_unique<cFadingVibration>(powerType, startMagnitude * f, timeTotal);
}

void cSquareRumbleElement::LoadOwn(const cScriptValue& table) {
    maxStart = table.Field("MaxStart").ToBoolOr(false);
    minMagnitude = table.Field("MinMagnitude").ToFloatOr(0.0f);
    maxMagnitude = table.Field("MaxMagnitude").ToFloatOr(0.0f);
    minTime = table.Field("MinTime").ToFloatOr(0.0f);
    maxTime = table.Field("MaxTime").ToFloatOr(0.0f);
}

std::unique_ptr<cVibrationEffect> cSquareRumbleElement::MakeProfile(cEffect*) const {
    // A pulse without a period has no phase to run (its wrap would divide by 0): none starts, and
    // the part is done at once.
    if (!(minTime + maxTime > 0.0f)) return nullptr;
    // The pulse's first strength and time are the minimum's; a maximum start begins with the
    // second pair.
    return std::make_unique<cPulsingVibration>(powerType, maxStart ? 1 : 0, minMagnitude, maxMagnitude, minTime,
                                               maxTime, timeTotal);
}

bool cRumblePart::IsFinished() {
    if (handle != 0 && !IsVibrationEffectAlive(handle)) handle = 0;
    return handle == 0;
}

void cRumblePart::Stop() {
    if (handle != 0) RemoveVibrationEffect(handle);
    handle = 0;
}
