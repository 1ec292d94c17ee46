#include "ai/ship/SubFireTask.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr float kDeg60 = 1.0471976f;
constexpr float kDeg120 = 2.0943952f;
constexpr float kDeg135 = 2.3561945f;
constexpr float kDeg25 = 0.4363323f;
// A shot this recent keeps the side; the boat may only change sides when the last one is older.
constexpr float kShotSettle = 3.0f;
constexpr float kRecentShot = 5.0f;
// The heading error beyond which the Y-turn is weighed, and within which the tubes may fire.
constexpr float kTurnHoldError = 1.6f;
constexpr float kFireError = 1.2f;

float HeadingTo(const cVector2& from, const cVector2& to) {
    const cVector2 d = Sub2(to, from);
    return AngleSum(kHalfPi - std::atan2(d.y, d.x), 0.0f);
}

} // namespace

void SubFireTask::PickRangeBand(float torpedoRange) {
    farEdge = torpedoRange * RandomFloat(1, 0.8f, 1.0f);
    nearEdge = RandomFloat(1, 0.3f, 0.5f) * farEdge;
}

void SubFireTask::UpdateCounts(const View& view) {
    readyFore = view.readyFore;
    readyAft = view.readyAft;
    minReloadFore = view.minReloadFore;
    minReloadAft = view.minReloadAft;
    const int32_t total = readyFore + readyAft;
    if (total < totalReady) sinceShot = 0.0f;
    totalReady = total;
}

void SubFireTask::Enter(const View& view) {
    readyWindow = 10.0f;
    totalReady = view.readyFore + view.readyAft;
    UpdateCounts(view);
    sinceShot = 100.0f;
    commitTime = RandomFloat(1, 30.0f, 50.0f);
    bandTimer = 10.0f;
    sideTimer = 0.0f;
    foreSide = true;
    closing = true;
    veryCloseMode = false;
    veryCloseTime = 0.0f;
    turnHold = -1.0f;
    signChanges = 0;
    lastSpeed = 0.0f;
    PickRangeBand(view.torpedoRange);
}

cVector2 SubFireTask::AimPoint(const View& view, float distance) {
    if (distance <= 50.0f) return view.targetPosition;
    const float lead = FloatMin((distance - 50.0f) / view.slowestTorpedoSpeed, kMaxLead);
    return Add2(view.targetPosition, Scale2(view.targetVelocity, lead));
}

bool SubFireTask::ChooseSide(float t, float bearingOff) {
    sideTimer += t;
    if (sideTimer <= kSideSwitchTime) return false;
    bool change = false;
    if (!veryCloseMode) {
        if (foreSide) {
            change = (readyFore == 0 && sinceShot > kShotSettle && minReloadAft < minReloadFore) ||
                     (readyAft > 0 && bearingOff > kDeg120);
        } else {
            change = (readyAft == 0 && sinceShot > kShotSettle && minReloadFore < minReloadAft) ||
                     (readyFore > 0 && bearingOff < kDeg60);
        }
    } else if (sideTimer > 0.6f * commitTime) {
        // Off the heading of the side in use: the bow, or the stern for the aft tubes.
        const float off = foreSide ? bearingOff : kPi - bearingOff;
        change = off > kDeg135;
    }
    if (!change) return false;
    const bool leavingFore = foreSide;
    foreSide = !foreSide;
    sideTimer = 0.0f;
    return sinceShot < kRecentShot && ((leavingFore && closing) || (!leavingFore && !closing));
}

void SubFireTask::UpdateRangeMode(float t, float distance, bool forced, float torpedoRange) {
    bandTimer += t;
    if (bandTimer <= kBandTime && !forced) return;
    if (closing && distance < nearEdge) {
        closing = false;
    } else if (!closing && distance > farEdge) {
        closing = true;
    } else {
        return;
    }
    bandTimer = 0.0f;
    PickRangeBand(torpedoRange);
}

SubFireTask::Order SubFireTask::Update(float t, const View& view) {
    Order order;
    UpdateCounts(view);
    sinceShot += t;
    const cVector2 line = Sub2(view.targetPosition, view.position);
    const float d = std::sqrt(LengthSq2(line));
    const float band = LerpClamped(nearEdge, 0.0f, farEdge, 1.0f, d);

    if (veryCloseMode && d > kVeryCloseOut) {
        veryCloseMode = false;
    } else if (!veryCloseMode && d < kVeryCloseIn) {
        veryCloseMode = true;
        veryCloseTime = 0.0f;
    }
    if (veryCloseMode) veryCloseTime += t;

    const float bearingOff = std::fabs(AngleDiff(HeadingTo(view.position, view.targetPosition), view.heading));
    const bool forced = ChooseSide(t, bearingOff);
    UpdateRangeMode(t, d, forced, view.torpedoRange);

    float wanted = HeadingTo(view.position, AimPoint(view, d));
    if (!foreSide) wanted = AngleSum(wanted, kPi);

    float r =
        closing ? LerpClamped(nearEdge, 0.25f, farEdge, 3.0f, d) : LerpClamped(farEdge, -0.25f, nearEdge, -3.0f, d);
    const cVector2 away = d > 0.0f ? Scale2(line, 1.0f / d) : cVector2{0.0f, 0.0f};
    r -= Clamp(Dot2(view.targetVelocity, away) / view.maxSpeed, -2.0f, 2.0f);
    if (!foreSide) r = -r;
    if (r < 0.0f) {
        r = Clamp(r, -0.5f, -0.25f);
        wanted = AngleSum(wanted, kPi);
    } else {
        r = Clamp(r, 0.25f, 1.0f);
    }

    const float e = AngleDiff(view.heading, wanted);
    bool startHold = false;
    if (std::fabs(e) > kTurnHoldError) {
        if (foreSide) {
            startHold = r > 0.0f ? band > 0.8f - r : 0.1f - r > band;
        } else {
            startHold = r > 0.0f ? r + 0.1f > band : band > r + 0.8f;
        }
    }
    if (startHold) {
        turnHold = kTurnHoldTime;
    } else {
        turnHold -= t;
    }
    if (turnHold > 0.0f) {
        r = r > 0.0f ? -0.5f : 0.5f;
        wanted = AngleSum(wanted, kPi);
    }

    const float cap = LerpClamped(kDeg25, 1.0f, kDeg60, 0.5f, std::fabs(e));
    r = Clamp(r, -cap, cap);

    if (r * lastSpeed < 0.0f) {
        --signChanges;
        if (signChanges >= 1) r = lastSpeed;
    } else {
        signChanges = 3;
    }
    order.heading = wanted;
    order.throttle = Clamp(r, -1.0f, 1.0f);
    lastSpeed = order.throttle;

    order.veryClose = veryCloseMode;
    if (!veryCloseMode) order.fire = (foreSide ? readyFore : readyAft) > 0 && std::fabs(e) < kFireError;
    return order;
}

std::string SubFireTask::DebugText(const char* taskName, int32_t foreNow, int32_t aftNow) const {
    char text[96];
    std::snprintf(text, sizeof text, "%s %d/%d, fwdt:%d, close:%d, Yturn:%d", taskName, foreNow, aftNow,
                  foreSide ? 1 : 0, closing ? 1 : 0, turnHold > 0.0f ? 1 : 0);
    return text;
}
