#pragma once
// Minimal: the go-away heading without the hostile-unit scan (no threat push, no side flip) and
// without the pull back from the playing area's border; the threat list is kept but never filled.
//
// The heading an attacking plane flies after (or while) passing its target: away from the target
// point, bending back towards it on the given side once the plane is far enough out.
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;

// The caller's cache of hostile units near its path; rebuilt every 21st call.
struct PilotThreatList {
    int32_t countdown = 0;
};

// Heading in [0, 2 pi), measured from +z towards +x. v = (distance - goAwayDistance) * scale says
// how far beyond the go-away distance the plane is; side (+1 or -1) is the side to which the plane
// turns back, and the full scan may flip it.
float EvaluateAttackTarget(PilotThreatList& threats, const cVector3& targetPoint, SEntity& plane, float goAwayDistance,
                           int32_t& side, float distance, float scale);
