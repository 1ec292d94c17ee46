#pragma once
// The steering directions a pilot must keep clear of this decision: forbidden ranges of one
// control value (−1 full deflection one way to 1 the other), and the avoidance record the
// awareness fills for the pilot's controls.
#include <cstdint>
#include <utility>
#include <vector>

// Forbidden ranges of one control value, at most kMaxIntervals of them, kept in the order they
// were stored (a merge keeps the first interval's place; a removed interval's place takes the
// last one).
class ControlLimitSet {
public:
    static constexpr int32_t kMaxIntervals = 24;

    // Adds [lo, hi]: an end at −1 or below becomes −5 and one at 1 or above becomes 5 (the whole
    // side is forbidden). The stored intervals that overlap it, taken in storage order while the
    // new one grows, merge into the first of them; one that overlaps none is appended while there
    // is room and dropped when the set is full.
    void Add(float lo, float hi);
    bool Blocks(float direction) const;
    // Moves the value out of the first interval that holds it strictly inside, to its nearer end
    // (the low end on a tie). False when that interval forbids the whole range −1..1 (the value
    // stays then).
    bool Snap(float& value) const;
    const std::vector<std::pair<float, float>>& Intervals() const { return intervals; }
    int32_t Count() const { return static_cast<int32_t>(intervals.size()); }
    void Clear() { intervals.clear(); }

private:
    std::vector<std::pair<float, float>> intervals;
};

// The awareness's older name for the same set.
using BlockedDirections = ControlLimitSet;

struct PilotAvoidance {
    static constexpr int32_t kAvoidFlag = 2;

    ControlLimitSet horizontal;
    ControlLimitSet vertical;
    int32_t flags = 0;
    // The power the pilot should use instead of its own (−1 full brake .. 1 full power).
    bool powerDemandSet = false;
    float powerDemand = 0.0f;
};
