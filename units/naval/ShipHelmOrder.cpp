#include "units/naval/ShipHelmOrder.h"

#include "core/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a route corner is passed off its vertex without a docking slot near it.
constexpr float kDefaultCornerOffset = 30.0f;
// A slot the navigator stops handing over is freed after this (s); the smoothed value works
// towards the magnitude of the slot's first range end, so the corner offset eases there from the
// other end.
constexpr float kSlotLife = 2.0f;

bool Near(const DockingSlot& slot, const cVector2& point, float distance) {
    return slot.set && LengthSq2(Sub2(slot.position, point)) <= distance * distance;
}

} // namespace

void ShipHelmOrder::Advance(float dt) {
    ShipHelmOrderCopy& c = Written();
    if (c.timer > 0.0f) {
        c.timer -= dt;
        if (c.timer <= 0.0f) c.slot = DockingSlot{};
    }
    const float step = 50.0f * dt;
    c.value += std::clamp(c.valueTarget - c.value, -step, step);
}

void ShipHelmOrder::SetHeading(float heading, float currentHeading, float forwardSpeed) {
    float course = currentHeading;
    if (forwardSpeed <= -1.0f) course = AngleSum(course, kPi);
    ShipHelmOrderCopy& c = Written();
    c.commandedHeading = course - std::clamp(AngleDiff(course, heading), -kMaxHeadingStep, kMaxHeadingStep);
    c.changed = true;
}

void ShipHelmOrder::SetDockingSlot(const cVector2& position, int32_t mode, float rangeLow, float rangeHigh) {
    ShipHelmOrderCopy& c = Written();
    if (c.slot.set && !Near(c.slot, position, 20.0f)) c.previousSlot = c.slot;
    c.slot = DockingSlot{position, mode, rangeLow, rangeHigh, true};
    c.valueTarget = std::fabs(rangeLow);
    c.timer = kSlotLife;
    c.changed = true;
}

float ShipHelmOrder::CornerOffset(const cVector2& point) const {
    const ShipHelmOrderCopy& c = Written();
    const DockingSlot* deciding = nullptr;
    if (Near(c.previousSlot, point, 20.0f)) deciding = &c.previousSlot;
    if (Near(c.slot, point, 20.0f)) deciding = &c.slot;
    if (!deciding) return kDefaultCornerOffset;
    const float low = std::min(std::fabs(deciding->rangeLow), std::fabs(deciding->rangeHigh));
    const float high = std::max(std::fabs(deciding->rangeLow), std::fabs(deciding->rangeHigh));
    const float offset = std::clamp(std::fabs(c.value), low, high);
    return deciding->rangeLow < 0.0f || deciding->rangeHigh < 0.0f ? -offset : offset;
}

bool ShipHelmOrder::Swap() {
    ShipHelmOrderCopy& written = Written();
    if (!written.changed) return false;
    written.changed = false;
    copies[static_cast<size_t>(1 - writeIndex)] = written;
    writeIndex = 1 - writeIndex;
    return true;
}
