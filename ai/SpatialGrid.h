#pragma once
// Minimal: the grid counts its per-step passes; it lacks the 150 x 150 cells, their items and the
// proximity and line-of-sight queries.
//
// The grid of cells over the scene that units, weapons and the AI query for what is near.
#include "core/Singleton.h"
#include "core/helpers/CallCounter.h"

class cSpatialGrid : public cSingleton<cSpatialGrid> {
public:
    // The grid's per-step pass over its items.
    void Update();

    const cCallCounter& Updates() const { return updates; }

private:
    cCallCounter updates;
};

// The grid, created on first use.
cSpatialGrid* GetSpatialGrid();
