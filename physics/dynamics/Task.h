#pragma once
// A piece of physics work that the task scheduler runs on one of its threads. Tasks are owned by
// the scene or the collision system, one of each kind per thread, and kept for their whole life.
#include <cstdint>

namespace Dyn {

class Task {
public:
    // The task's whole work, on the thread that took it.
    virtual void Run() = 0;

    // The completion slot of the caller that queued the task; written by the scheduler.
    int32_t slot = 0;

protected:
    ~Task() = default;
};

// The items first..last (inclusive) of a batch that one task works on.
struct WorkRange {
    int32_t first;
    int32_t last;
};

// Splits items over at most `tasks` tasks: k = min(tasks, items) ranges, each of the first k - 1
// holding items / k consecutive items and the last the rest. Fills ranges[0..k) and returns k (0
// when there are no items or no tasks).
int32_t SplitWork(int32_t items, int32_t tasks, WorkRange* ranges);

// Splits weighted items into k consecutive ranges of about equal weight: k = min(tasks, items,
// total weight / minWeight), at least 1. Waking a worker costs more than a little work, so a batch
// too light to share runs as one range. Fills ranges[0..k) and returns k (0 when there are no
// items or no tasks).
int32_t SplitWeighted(const int32_t* weights, int32_t items, int32_t tasks, int32_t minWeight, WorkRange* ranges);

} // namespace Dyn
