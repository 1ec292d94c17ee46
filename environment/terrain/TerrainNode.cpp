#include "environment/terrain/TerrainNode.h"

void cTerrainNode::SetGrid(cHeightGrid* newGrid) {
    grid.Assign(newGrid);
    floatSamples = newGrid && newGrid->Kind() == cHeightGrid::kKindF32
                       ? static_cast<const cHeightGridF32*>(newGrid)->Samples()
                       : nullptr;
    UpdateRange();
}

void cTerrainNode::UpdateRange() {
    if (grid) grid->GetMinMax(minHeight, maxHeight);
}
