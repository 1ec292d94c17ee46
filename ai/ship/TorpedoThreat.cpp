#include "ai/ship/TorpedoThreat.h"

#include "ai/ship/SpeedVotes.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/Bullet.h"
#include "units/naval/Ship.h"
#include "units/weapons/TorpedoEntity.h"

#include <algorithm>
#include <cmath>

TorpedoThreat::TorpedoThreat(float a, float b, float predictionDistance, SEntity* entity, float delay, float error,
                             bool isTorpedo, float ttl)
    : width(a), length(b), nearMargin(b * 0.5f), runRange(predictionDistance), observationDelay(delay), timeToLive(ttl),
      speedError(error), torpedoLink(isTorpedo ? entity : nullptr), shipLink(isTorpedo ? nullptr : entity) {
    Update();
}

MShip* TorpedoThreat::Ship() const {
    return static_cast<MShip*>(shipLink.Target());
}

float TorpedoThreat::RunTime() const {
    if (auto* torpedo = dynamic_cast<MBullet*>(Torpedo())) return torpedo->part.flyTime;
    return 1e30f;
}

bool TorpedoThreat::Update() {
    if (invalid) return false;
    if (SEntity* torpedo = Torpedo()) {
        cVector3 v;
        torpedo->GetVelocity(v);
        const cVector2 flat{v.x, v.z};
        const float flatSpeed = std::sqrt(LengthSq2(flat));
        const auto* entity = dynamic_cast<MTorpedoEntity*>(torpedo);
        heading = entity ? entity->ForwardHeading() : (flatSpeed > 0.0f ? flat.Heading() : heading);
        // A torpedo without horizontal motion keeps running along its axis.
        direction = flatSpeed > 0.0f ? Scale2(flat, 1.0f / flatSpeed) : cVector2{std::sin(heading), std::cos(heading)};
        speed = flatSpeed + speedError;
        const cVector3 at = torpedo->GetWorldPosition();
        position = {at.x, at.z};
        return true;
    }
    if (MShip* ship = Ship()) {
        const float v = ship->GetForwardSpeed();
        const float drift =
            std::clamp(ship->GetCurrentTurnRate() * LerpClamped(1.0f, 0.0f, 5.0f, 2.0f, std::fabs(v)), -0.35f, 0.35f);
        if (v > -0.4f) {
            heading = AngleDiff(ship->heading, drift);
            speed = std::max(v, 0.1f);
        } else {
            heading = AngleSum(AngleSum(ship->heading, kPi), drift);
            speed = -v;
        }
        direction = {std::sin(heading), std::cos(heading)};
        const cVector3 at = ship->GetWorldPosition();
        position = {at.x, at.z};
        return true;
    }
    invalid = true;
    return false;
}

namespace {

// Where an accelerating (or braking) ship covering distance in time ends up: the speed held after
// accelerating from v at a. The smaller root is used when it lies beyond the plain average.
float UpperSpeed(float distance, float time, float v, float a) {
    float u = distance / time;
    if (u > 0.0f && u > v) {
        const float b = v + a * time;
        const float disc = b * b - (v * v + 2.0f * a * distance);
        if (disc >= 0.0f) {
            const float root = std::sqrt(disc);
            const float smaller = b - root;
            u = smaller > distance / time ? smaller : b + root;
        }
    }
    return u;
}

float LowerSpeed(float distance, float time, float v, float a) {
    float u = distance / time;
    if (u < 0.0f && u < v) {
        const float b = v - a * time;
        const float disc = b * b - (v * v - 2.0f * a * distance);
        if (disc >= 0.0f) {
            const float root = std::sqrt(disc);
            const float larger = b + root;
            u = larger < distance / time ? larger : b - root;
        }
    }
    return u;
}

void AddEscape(const TorpedoThreat& threat, float g, float m, float t, float w, bool favour, cVector2& escape) {
    const float big = std::fabs(g);
    const cVector2 normal{-threat.direction.y, threat.direction.x};
    const float lo = favour ? -(w + 30.0f) : 0.0f;
    const float q = g >= 0.0f ? t + m : t - m;
    if (big > kPi / 2.0f) {
        if (big > TorpedoEvasion::kOpposite)
            escape = m >= 0.0f ? Sub2(escape, normal) : Add2(escape, normal);
        else if (lo <= q && q < w + 30.0f)
            escape = Add2(escape, normal);
        else
            escape = Add2(escape, Scale2(threat.direction, -2.0f));
    } else if (big < TorpedoEvasion::kParallel) {
        escape = m < 0.0f ? Add2(escape, normal) : Sub2(escape, normal);
    } else if (lo <= q && q < w + 30.0f) {
        escape = Add2(escape, normal);
    } else {
        escape = Add2(escape, Scale2(threat.direction, 2.0f));
    }
}

} // namespace

void TorpedoEvasion::Evaluate(const EvasionShip& ship, TorpedoThreat& threat, SpeedVotes& votes, Counts& counts,
                              cVector2& escape) {
    const float danger = ship.beam / 1.5f;
    const float v = ship.forwardSpeed;
    const float a = ship.acceleration;
    const cVector2 forward{std::sin(ship.heading), std::cos(ship.heading)};
    // The ship's side normal: forward turned a quarter towards the heading's decrease.
    const cVector2 sideNormal{-forward.y, forward.x};
    const float g = AngleDiff(ship.heading, threat.heading);
    const cVector2 rel = Sub2(threat.position, ship.position);
    const cVector2 normal{-threat.direction.y, threat.direction.x};
    const float m = Dot2(rel, normal);
    const float acosTerm = g > 1.0f ? 0.0f : g < -1.0f ? kPi : std::acos(g);
    const float t = (1.0f - acosTerm) * ship.turnRadius;
    const float w = ship.beam + 20.0f;
    const float big = std::fabs(g);
    if (big <= kParallel || big >= kOpposite) {
        if (std::fabs(m) < w + 20.0f) AddEscape(threat, g, m, t, w, false, escape);
        return;
    }
    const float c = Dot2(rel, sideNormal);
    if ((c > 0.0f && g > 0.0f) || (c < 0.0f && g < 0.0f)) {
        threat.finished = true;
        return;
    }
    const float s = std::sin(g);
    const float dist = std::max((std::fabs(c) - danger) / std::fabs(s) - threat.nearMargin, 0.0f);
    if (dist >= threat.runRange) return;
    const float tArrive = std::max(1.0f, threat.speed > 0.0f ? dist / threat.speed : 1.0f);
    const float along = std::fabs(c / s) * std::cos(g) + Dot2(rel, forward);
    const float half = 0.6f * ship.length + std::fabs(threat.width / s) + 10.0f;
    const float upper = UpperSpeed(along + half, tArrive, v, a) / ship.speedScale;
    const float lower = LowerSpeed(along - half, tArrive, v, a) / ship.speedScale;
    if (!(upper > -2.0f && lower < 2.0f)) return;
    if (upper <= 1.0f) {
        ++counts.escapable;
        if (lower < -0.5f) {
            votes.AddVotes(-2.0f, upper, 1);
            if (upper > 0.85f) AddEscape(threat, g, m, t, w, false, escape);
        } else {
            votes.AddVotes(lower, upper, 1);
        }
    } else if (lower >= -0.5f) {
        ++counts.escapable;
        votes.AddVotes(lower, 2.0f, 1);
    } else {
        const bool favour = (lower + 0.5f) * -2.0f <= upper - 1.0f;
        if (favour)
            ++counts.countA;
        else
            ++counts.countB;
        AddEscape(threat, g, m, t, w, favour, escape);
    }
}

void TorpedoEvasion::Conclude(const EvasionShip& ship, const Counts& counts, SpeedVotes& votes) {
    if (counts.countA == 0 && counts.countB == 0) return;
    float f = ship.forwardSpeed / ship.speedScale;
    if (counts.escapable == 0) {
        if (static_cast<float>(counts.countB - counts.countA) * 0.25f <= f)
            votes.AddVotes(-2.0f, 0.98f, 10);
        else
            votes.AddVotes(-0.48f, 2.0f, 10);
        return;
    }
    votes.ChooseNear(f, -1.0f, 1.0f);
    if (f < 0.0f)
        votes.AddVotes(-0.48f, 2.0f, 10);
    else
        votes.AddVotes(-2.0f, 0.98f, 10);
}
