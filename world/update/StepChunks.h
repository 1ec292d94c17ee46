#pragma once
// The world step hands its nodes to the worker pool in chunks cut by what each node cost in the
// same pass of the last step, rather than one job per node or a fixed count per job.
//
// A chunk is the unit a participant takes off the shared job count. Handing one over costs a few
// cache-line moves between cores (about 250 ns each way on a busy machine), so a chunk holds at
// least a grain of work. Large chunks go first and small ones last: each chunk holds a quarter of
// one participant's share of the cost still left after it, so the work is taken in a few large
// pieces while much is left and the pass ends with pieces of about a grain, which the
// participants finish at about the same time. Nodes that alone cost a grain or more are put at the
// front, so that no expensive node is taken last and keeps everyone waiting for it.
#include <cstdint>
#include <vector>

class cPriorityList;

// One node of a pass with the cycles its last run of that pass took (0: never measured).
struct cStepItem {
    cPriorityList* node;
    uint32_t cost;
};

// A run of items taken together, in the order they run.
struct cStepChunk {
    const cStepItem* begin;
    const cStepItem* end;
};

// About 20 microseconds at the 2 to 3 GHz the cycle counter runs at: a hand-over costs about 1%.
inline constexpr uint32_t kStepGrain = 50000;
// What a node that never ran counts as, so that a new world's first step still spreads its work.
inline constexpr uint32_t kUnmeasuredStepCost = kStepGrain / 4;

// The cost the cutter counts for an item.
inline uint32_t StepItemCost(const cStepItem& item) {
    return item.cost == 0 ? kUnmeasuredStepCost : item.cost;
}

// For more than one participant moves the items of a grain or more to the front; cuts all items into chunks for the given
// number of participants (at least 1), in the order they are to be taken; chunks point into items,
// which must stay unchanged while they are used. Returns the total cost of the items.
uint64_t CutStepChunks(std::vector<cStepItem>& items, int32_t participants, std::vector<cStepChunk>& chunks);
