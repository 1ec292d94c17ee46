#pragma once
// The heading an attacking plane flies after (or while) passing its target: away from the target
// point, bending back towards it on the given side once the plane is far enough out, pushed away
// from hostile armed units in whose reach it would fly, and pulled back from the edge of the
// playing area.
#include "core/math/Vector3.h"
#include "world/entity/EntityLink.h"

#include <cstdint>
#include <memory>
#include <vector>

class SEntity;

// The caller's cache of hostile units near its path; rebuilt every 21st call. A link empties
// itself when its unit is removed.
struct PilotThreatList {
    PilotThreatList() = default;
    PilotThreatList(const PilotThreatList&) = delete;
    PilotThreatList& operator=(const PilotThreatList&) = delete;
    PilotThreatList(PilotThreatList&&) = default;
    PilotThreatList& operator=(PilotThreatList&&) = default;

    int32_t countdown = 0;
    std::vector<std::unique_ptr<cEntityLink>> threats;
};

// Heading in [0, 2 pi), measured from +z towards +x. v = (distance - goAwayDistance) * scale says
// how far beyond the go-away distance the plane is; side (+1 or -1) is the side to which the plane
// turns back, flipped to the side away from the threats.
float EvaluateAttackTarget(PilotThreatList& threats, const cVector3& targetPoint, SEntity& plane, float goAwayDistance,
                           int32_t& side, float distance, float scale);
