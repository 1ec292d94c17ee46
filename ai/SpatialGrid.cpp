#include "ai/SpatialGrid.h"

void cSpatialGrid::Update() {
    updates.Record();
}

cSpatialGrid* GetSpatialGrid() {
    return cSpatialGrid::GetOrCreate();
}
