#include "units/naval/ShipTrack.h"

#include "core/math/Scalar.h"
#include "core/math/Vector3Checks.h"

#include <cmath>

namespace {

int32_t Before(int32_t i) {
    return i == 0 ? ShipTrack::kPoints - 1 : i - 1;
}

int32_t After(int32_t i) {
    return i == ShipTrack::kPoints - 1 ? 0 : i + 1;
}

cVector3 DirectionOf(float heading) {
    return {std::sin(heading), 0.0f, std::cos(heading)};
}

} // namespace

ShipTrack::ShipTrack() {
    Reset(cVector3{}, 0.0f);
}

void ShipTrack::Reset(const cVector3& position, float heading) {
    shrinking = false;
    actpoint = kPoints - 1;
    const cVector3 step = DirectionOf(heading) * kSpacing;
    for (int32_t i = 0; i < kPoints; ++i) {
        TrackPoint& p = points[static_cast<size_t>(kPoints - 1 - i)];
        p.position = position - step * static_cast<float>(i);
        p.dir = heading;
        p.dist = i == 0 ? 0.0f : kSpacing;
    }
}

void ShipTrack::AddPoint(const cVector3& position, float heading, float turnRate) {
    const int32_t n = actpoint;
    cVector3 p = position + offset;
    const float movedSquared = FlatDistanceSquared(points[static_cast<size_t>(n)].position, p);
    if (movedSquared < 16.0f) return;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        const float l = std::sqrt(offset.LengthSquared());
        const float s = 0.25f * std::sqrt(movedSquared);
        offset = s >= l ? cVector3{} : offset * ((l - s) / l);
        p = position + offset;
    }
    const int32_t prev = Before(n);
    const int32_t prevPrev = Before(prev);
    TrackPoint& newest = points[static_cast<size_t>(n)];
    TrackPoint& behind = points[static_cast<size_t>(prev)];
    TrackPoint& twoBack = points[static_cast<size_t>(prevPrev)];
    newest = TrackPoint{p, heading, 0.0f, turnRate};

    const float seg = FlatDistance(behind.position, p);
    float chord = std::atan2(p.x - twoBack.position.x, p.z - twoBack.position.z);
    if (chord < 0.0f) chord += kTwoPi;
    behind.dir = chord;

    if (behind.dist > seg) {
        shrinking = true;
        behind.dist = seg;
    } else if (!shrinking) {
        behind.dist = seg;
    } else {
        const float d = FlatDistance(p, twoBack.position);
        if (d < 55.0f) {
            // The turn-back folds into one point; the freed slot keeps the oldest point.
            twoBack.dist = d;
            behind = TrackPoint{p, heading, 0.0f, turnRate};
            newest = points[static_cast<size_t>(After(n))];
            actpoint = prev;
        } else {
            behind.dist = seg;
            shrinking = false;
        }
    }
    if (behind.dist > kSpacing && !shrinking) {
        actpoint = After(n);
        points[static_cast<size_t>(actpoint)] = TrackPoint{p, heading, 0.0f, turnRate};
    }
}

void ShipTrack::GetPoint(float distance, cVector3& point, cVector3& direction, float& turnRate) const {
    const TrackPoint& newest = points[static_cast<size_t>(actpoint)];
    if (!(distance > 0.0f)) {
        direction = DirectionOf(newest.dir);
        point = newest.position - direction * distance;
        return;
    }
    int32_t m = actpoint;
    float r = distance;
    float newerDir = newest.dir;
    bool found = false;
    float f = 1.0f;
    for (int32_t i = 0; i < kPoints; ++i) {
        const TrackPoint& at = points[static_cast<size_t>(m)];
        if (r <= at.dist) {
            f = at.dist > 0.0f ? r / at.dist : 1.0f;
            found = true;
            break;
        }
        r -= at.dist;
        newerDir = at.dir;
        m = Before(m);
    }
    if (!found) {
        // Beyond the whole track: the oldest point.
        const TrackPoint& oldest = points[static_cast<size_t>(After(actpoint))];
        point = oldest.position;
        direction = DirectionOf(oldest.dir);
        turnRate = oldest.turnRate;
        return;
    }
    const TrackPoint& a = points[static_cast<size_t>(m)];
    const TrackPoint& q = points[static_cast<size_t>(After(m))];
    point = a.position * f + q.position * (1.0f - f);
    direction = DirectionOf(AngleSum(a.dir, AngleDiff(newerDir, a.dir) * (1.0f - f)));
    turnRate = f * a.turnRate + (1.0f - f) * q.turnRate;
}

void ShipTrack::CopyFrom(const ShipTrack& other) {
    actpoint = other.actpoint;
    points = other.points;
}
