#pragma once
// The items a batch routed to its two pipes: the opaque pipe's first, each pipe in arrival order.
#include "render/batches/RenderBatch.h"

#include <vector>

inline std::vector<cRenderItem*> BatchItems(const cRenderBatch& batch) {
    std::vector<cRenderItem*> items;
    for (int32_t pipe = 0; pipe < 2; ++pipe)
        for (cRenderItem* item : batch.GetPipe(pipe)->GetItems())
            items.push_back(item);
    return items;
}
