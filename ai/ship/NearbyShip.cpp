#include "ai/ship/NearbyShip.h"

#include "core/math/Scalar.h"
#include "net/messages/ShipMsgs.h"
#include "units/Formation.h"
#include "units/FragileGridItem.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "world/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace {

cVector2 HeadingVector(float heading) {
    return {std::sin(heading), std::cos(heading)};
}

} // namespace

bool ShipGridHeights(SEntity* ship, float& top, float& bottom) {
    const cSpatialGridItem* item = FragileGridItem(ship);
    if (!item) return false;
    cVector3 low;
    cVector3 high;
    item->GetWorldBox(low, high);
    if (!(high.y > low.y)) return false;
    top = high.y;
    bottom = low.y;
    return true;
}

NearbyShip::NearbyShip(MShip* other, NavigatorSteering* owner, float ttl)
    : timeToLive(ttl), steering(owner), link(other) {}

MShip* NearbyShip::Other() const {
    return static_cast<MShip*>(link.Target());
}

NearbyShipView NearbyShip::Observe() const {
    NearbyShipView view;
    MShip* ship = Other();
    if (!ship) return view;
    view.present = !ship->frozen;
    view.destroyed = ship->deadMeat;
    const cVector3 at = ship->GetWorldPosition();
    view.position = {at.x, at.z};
    view.heading = ship->heading;
    view.forwardSpeed = ship->GetForwardSpeed();
    view.maxSpeed = ship->GetMaxSpeed();
    const MShipClass* cls = ship->ShipClass();
    view.length = cls ? cls->length : 0.0f;
    view.beam = cls ? cls->width : 0.0f;
    view.turnAngle = ship->GetCurrentTurnRate();
    // A submarine deep below (or a hull above) our height range is no ship to steer round.
    view.hasHeights = ShipGridHeights(ship, view.top, view.bottom);
    return view;
}

bool NearbyShip::Tick(MShip* leader, float dt) {
    MShip* other = Other();
    if (!other || other->frozen) return false;
    timeToLive -= dt;
    if (disabled1) {
        side = 0;
    } else if (leader && leader->formation && leader->formation == other->formation && IsFormationLeader(leader)) {
        timeToLive = std::max(timeToLive, 0.5f);
        side = 0;
    }
    return !disabled1 && timeToLive < 0.0f;
}

void NearbyShip::KeepAlive(float ttl) {
    timeToLive = std::max(timeToLive, ttl);
}

void NearbyShip::Predict(const NearbyShipView& other, const NearbyShipTuning& tuning) {
    otherLength = other.length;
    otherAlive = other.present && !other.destroyed;
    direction = HeadingVector(other.heading);
    perpendicular = {-direction.y, direction.x};
    const float limit = 0.25f * other.length;
    const float lead = std::clamp(other.forwardSpeed * tuning.posSpeedCorrig, -limit, limit);
    predictedCentre = Add2(other.position, Scale2(direction, lead));
    radius = std::fabs(lead) + 0.55f * other.length;
    halfWidth = 0.6f * other.beam;
    UpdateBoxes();
}

void NearbyShip::PassAtCentre(const NearbyShipView& other) {
    passPoint = predictedCentre;
    passHeading = other.heading;
    passDirection = direction;
    passPerpendicular = perpendicular;
    UpdateBoxes();
}

void NearbyShip::UpdateBoxes() {
    box1.centre = predictedCentre;
    box1.axisA = perpendicular;
    box1.axisB = direction;
    box1.halfA = halfWidth;
    box1.halfB = radius;
    // The size values scale the predicted radius and half width down for a meeting far ahead.
    box2.centre = passPoint;
    box2.axisA = passPerpendicular;
    box2.axisB = passDirection;
    box2.halfA = size2 * halfWidth;
    box2.halfB = size1 * radius;
}

void NearbyShip::Solve(const NearbyShipView& other, const NearbyShipTuning& tuning, const cVector2& ourPosition,
                       cVector2 ourVelocity, float ourHalfLength, float ourTop, float ourKeel, bool avoid) {
    notBlocking = !avoid;
    if (other.hasHeights) {
        top = other.top;
        bottom = other.bottom;
    }
    size1 = 1.0f;
    size2 = 1.0f;
    // Only ships whose height ranges overlap ours can meet us (a submarine deep under a destroyer).
    if (other.hasHeights && (bottom > ourTop || top < ourKeel)) {
        done = true;
        disabled1 = true;
        top = -1000.0f;
        bottom = -1000.0f;
        PassAtCentre(other);
        return;
    }
    done = false;
    disabled1 = false;
    const cVector2 toCentre = Sub2(predictedCentre, ourPosition);
    const float centreDistance = std::sqrt(LengthSq2(toCentre));
    const float d = centreDistance - radius - ourHalfLength;
    const float f = ourHalfLength * tuning.arriveDistMin;
    if (d <= f) {
        PassAtCentre(other);
        return;
    }
    const cVector2 sight = centreDistance > 0.0f ? Scale2(toCentre, 1.0f / centreDistance) : cVector2{0.0f, 0.0f};
    const cVector2 theirVelocity = Scale2(direction, other.forwardSpeed);
    const float u = std::max(Dot2(Sub2(ourVelocity, theirVelocity), sight) + tuning.goAwaySpdAdd, 1.0f);
    const float tMin = std::max(tuning.arriveTimeMin, f / u);
    float timeMargin = d / u - tMin;
    const float distanceMargin = d - u * tMin;
    if (timeMargin <= 0.0f || distanceMargin <= 0.0f) {
        PassAtCentre(other);
        return;
    }
    float shift = other.forwardSpeed * timeMargin * tuning.estPosShipSpdMul;
    if (std::fabs(shift) <= 1.0f) {
        PassAtCentre(other);
        return;
    }
    const float decay = radius > 0.0f ? std::max(std::fabs(other.forwardSpeed), 0.05f * other.maxSpeed) / radius *
                                            tuning.estPosSizeDecMul
                                      : tuning.estPosSizeDecMin;
    const float shrink = 1.0f - std::min(tuning.estPosSizeDecMin, decay) * timeMargin;
    if (shrink <= 0.0f) {
        done = true;
        PassAtCentre(other);
        return;
    }
    size1 = shrink;
    size2 = std::min(1.0f, 6.0f * shrink);
    float limit = std::min(tuning.estPosDistLimitMul * distanceMargin,
                           std::max(other.length, tuning.estPosMinShipLength) * tuning.estPosShipLengthLimitMul);
    const float ourSpeed = std::sqrt(LengthSq2(ourVelocity));
    if (ourSpeed > u) limit *= (ourSpeed / u + 1.0f) * 0.5f;
    if (limit < std::fabs(shift)) {
        timeMargin *= limit / std::fabs(shift);
        shift = std::copysign(limit, shift);
    }
    passHeading = other.heading;
    passDirection = direction;
    passPoint = predictedCentre;
    if (std::fabs(shift) > 0.1f) {
        const float turn = std::clamp(-other.turnAngle * timeMargin, -kPi / 2.0f, kPi / 2.0f);
        if (std::fabs(turn) < kStraightTurn) {
            passPoint = Add2(predictedCentre, Scale2(direction, shift));
        } else {
            // On an arc of radius |shift / turn| turning by turn: the chord runs along the mean heading.
            const float arcRadius = std::fabs(shift / turn);
            const float chord = 2.0f * arcRadius * std::sin(std::fabs(turn) * 0.5f);
            passPoint = Add2(predictedCentre,
                             Scale2(HeadingVector(AngleSum(other.heading, turn * 0.5f)), std::copysign(chord, shift)));
            passHeading = AngleSum(other.heading, turn);
            passDirection = HeadingVector(passHeading);
        }
    }
    passPerpendicular = {-passDirection.y, passDirection.x};
    UpdateBoxes();
}

void NearbyShip::ResolveCrossing(int32_t a, const NearbyShip* theirs, const CrossingShip& mine,
                                 const CrossingShip& other) {
    if (!theirs || a == 0 || theirs->side == 0 || theirs->side == a || mine.dead) {
        yield = 0;
    } else {
        const cVector2 d1 = HeadingVector(mine.commandedHeading);
        const cVector2 d2 = HeadingVector(other.commandedHeading);
        const cVector2 p1 = theirs->box1.centre;
        const cVector2 p2 = box1.centre;
        const cVector2 m2{d2.y, -d2.x};
        const float c = Dot2(Sub2(p1, p2), m2);
        const float g = c - Dot2(Sub2(Add2(p1, d1), p2), m2);
        if (std::fabs(g) > 0.001f) {
            const cVector2 x = Add2(p1, Scale2(d1, c / g));
            const float s1 = Dot2(Sub2(x, p1), d1);
            const float s2 = Dot2(Sub2(x, p2), d2);
            const bool conflict =
                std::fabs(c) < 4.0f * mine.beam || (s2 < std::min({2.5f * mine.length, 400.0f, other.distanceToRun}) &&
                                                    s1 < std::min({2.5f * other.length, 400.0f, mine.distanceToRun}));
            int32_t next = 0;
            if (conflict) {
                const float m = other.length / 1.8f;
                const auto compare = [&] {
                    const bool takeTheirs = yield == 2 ? s1 > s2 - 0.5f * m : s1 > s2;
                    return takeTheirs ? 2 : 1;
                };
                if (s1 + std::max(100.0f, mine.length) > mine.distanceLimit)
                    next = 1;
                else if (s2 > 0.0f)
                    next = s2 + m > other.distanceLimit ? 1 : compare();
                else if (s1 > 0.0f)
                    next = compare();
            }
            yield = next;
            if (yield == 2) a = theirs->side;
        }
    }
    side = a;
    contact = true;
}

void NearbyShip::SendAvoidSide(MShip* own, int32_t a) {
    if (a == 0) {
        side = 0;
        contact = false;
        return;
    }
    MShip* other = Other();
    if (!own || !other) return;
    MShipAvoidSideMsg message;
    message.entityId = own->Id();
    message.otherId = other->Id();
    message.side = a;
    MNetEntity::PostMessage(own, message, MNetEntity::kDeliverToServer);
}
