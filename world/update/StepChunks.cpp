#include "world/update/StepChunks.h"

#include <algorithm>

uint64_t CutStepChunks(std::vector<cStepItem>& items, int32_t participants, std::vector<cStepChunk>& chunks) {
    chunks.clear();
    // A lone participant keeps the list's order: nobody waits for its expensive nodes, and the order
    // then depends on nothing measured, so a single-threaded run with seeded random streams repeats
    // itself (units draw from the running thread's streams in the order they run).
    if (participants > 1)
        std::partition(items.begin(), items.end(),
                       [](const cStepItem& item) { return StepItemCost(item) >= kStepGrain; });
    uint64_t total = 0;
    for (const cStepItem& item : items)
        total += StepItemCost(item);
    const uint64_t shares = 4 * static_cast<uint64_t>(std::max(participants, 1));
    uint64_t left = total;
    const cStepItem* item = items.data();
    const cStepItem* const end = item + items.size();
    while (item != end) {
        const uint64_t target = std::max(left / shares, static_cast<uint64_t>(kStepGrain));
        const cStepItem* const begin = item;
        uint64_t cost = 0;
        do {
            cost += StepItemCost(*item);
            ++item;
        } while (item != end && cost < target);
        chunks.push_back({begin, item});
        left -= cost;
    }
    return total;
}
