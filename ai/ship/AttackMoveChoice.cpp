#include "ai/ship/AttackMoveChoice.h"

#include "core/math/Scalar.h"

#include <cmath>

namespace AttackMoveChoice {

namespace {

constexpr float kRamReachSquared = 4000000.0f;

} // namespace

State Choose(State current, TargetKind target, bool targetSeen, bool rammingAllowed) {
    State next = current;
    switch (target) {
    case kNoTarget:
        next = kMove;
        break;
    case kCommandBuilding:
        next = kMove;
        break;
    case kSurfaceUnit:
        if (current != kMove && current != kKamikaze) next = kMove;
        break;
    case kSubmergedSubmarine:
        next = targetSeen ? kSubmerged : kWandering;
        break;
    case kSurfacedSubmarine:
        if (current != kKamikaze) next = kMove;
        break;
    }
    if (next == kMove && rammingAllowed) next = kKamikaze;
    return next;
}

bool RammingAllowed(bool hasRammingValues, bool pointInZone, float distanceSquared) {
    return hasRammingValues && !pointInZone && distanceSquared <= kRamReachSquared;
}

const char* StateName(State state) {
    switch (state) {
    case kMove:
        return " move";
    case kKamikaze:
        return " kamikaze";
    case kSubmerged:
        return " submerged";
    case kWandering:
        return " wandering";
    default:
        return "";
    }
}

} // namespace AttackMoveChoice

void SubmergedCircle::Step(float turn, float aimDistance, float cornerClearance) {
    if (circling) {
        turned += std::fabs(turn);
        if (turned > kTwoPi) circling = false;
    } else if (aimDistance > triggerFactor * cornerClearance) {
        circling = true;
        triggerFactor *= kTriggerGrowth;
        turned = 0.0f;
    }
}
