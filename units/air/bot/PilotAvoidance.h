#pragma once
// Minimal: the pilot's share of collision avoidance as a record (the directions its steering must
// not take, the avoidance flags, a power demand); the control part that steers round the blocked
// directions is not there yet.
//
// The steering directions a pilot must keep clear of this decision: horizontal ones (−1 hard left
// to 1 hard right) and vertical ones (−1 down to 1 up).
#include <cstdint>
#include <utility>
#include <vector>

class BlockedDirections {
public:
    // Adds [lo, hi], merged with the intervals it overlaps; an end at −1 or below becomes −5 and
    // one at 1 or above becomes 5 (the whole side is blocked).
    void Add(float lo, float hi);
    bool Blocks(float direction) const;
    const std::vector<std::pair<float, float>>& Intervals() const { return intervals; }
    void Clear() { intervals.clear(); }

private:
    std::vector<std::pair<float, float>> intervals;
};

struct PilotAvoidance {
    static constexpr int32_t kAvoidFlag = 2;

    BlockedDirections horizontal;
    BlockedDirections vertical;
    int32_t flags = 0;
    // The power the pilot should use instead of its own (−1 full brake .. 1 full power).
    bool powerDemandSet = false;
    float powerDemand = 0.0f;
};
