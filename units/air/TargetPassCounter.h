#pragma once
// The count a plane keeps of its projectiles' flight segments against its attack target. While it
// is positive, a segment that strikes the target does not count as a hit and holds the count at
// its full value; every other segment counts it down, to 0 at the lowest. The plane's attack
// logic decides when a pass begins (it raises the count); a count of 0 lets every hit stand.
// Segment tests of several projectiles of one plane may run in parallel world-step jobs.
#include <atomic>
#include <cstdint>

class TargetPassCounter {
public:
    static constexpr int32_t kFull = 5;

    // One segment test of the plane's projectiles; targetHit: it struck the plane's attack target.
    // True when that hit is dropped.
    bool OnSegment(bool targetHit);
    void Set(int32_t value) { count.store(value, std::memory_order_relaxed); }
    int32_t Value() const { return count.load(std::memory_order_relaxed); }

private:
    std::atomic<int32_t> count{0};
};
