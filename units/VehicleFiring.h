#pragma once
// A unit's firing evaluation of a target described by an engagement record: what its loaded
// weapons in range, of the kinds the record allows, are worth against the target's armour and hit
// points; and the curve of that value over the distances 50 to 3000.
#include "ai/ship/EngagementRecord.h"

#include <array>

class MVehicle;

using FiringCurveValues = std::array<float, 60>;

// The value of the unit's weapons against the record at the record's distance; 0 beyond the
// unit's greatest weapon range.
float EvaluateFiring(const MVehicle& unit, const EngagementRecord& record);
// Entry i is the value at 50 x (i + 1), less (60 - i) with the bias (so that among equal values
// the farther distance wins); the record's heading is wrapped first.
void FiringCurve(const MVehicle& unit, EngagementRecord record, bool bias, FiringCurveValues& curve);
