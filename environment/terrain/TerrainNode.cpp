#include "environment/terrain/TerrainNode.h"

void cTerrainNode::SetGrid(cHeightGrid* newGrid) {
    grid.Assign(newGrid);
    UpdateRange();
}

void cTerrainNode::UpdateRange() {
    if (grid) grid->GetMinMax(minHeight, maxHeight);
}
