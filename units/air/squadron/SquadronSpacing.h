#pragma once
// Squadrons of one party that bomb the same point keep apart in time: each measures how far ahead
// and behind the nearest other squadron on that point flies, and the later one slows down.
#include "core/math/Vector3.h"

#include <cstdint>

class MPlaneSquadron;

struct SquadronGaps {
    // The smallest gap (metres along the way to the point) to a squadron ahead and to one behind.
    bool hasAhead = false;
    float ahead = 0.0f;
    bool hasBehind = false;
    float behind = 0.0f;

    // A squadron at distance other from the point, this one at own: within 15 m of each other the
    // lower squadron number counts as the one in front. A gap is never below 10.
    void Add(float own, int32_t ownNumber, float other, int32_t otherNumber);
    // How much to slow down, 0 (full speed) to 1 (stall speed): only for a squadron ahead, eased
    // when one behind presses close.
    float Slowdown() const;
};

// The gaps to the other active squadrons of the party whose current order's target lies within
// 300 m of the point.
SquadronGaps ScanSquadronGaps(MPlaneSquadron& own, const cVector3& point);
