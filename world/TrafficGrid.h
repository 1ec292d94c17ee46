#pragma once
// The square-celled grid over the sea's plane that the traffic manager keeps: its origin, its cell
// size and the cell lines a box covers. The traffic's own steps place their items by paths, decks
// and troop waves, so nothing files items in its cells.
#include "core/math/BoundingBox.h"

#include <cstdint>

class cTrafficGrid {
public:
    // Column (x) and row (z) indices, both ends included; empty when last < first.
    struct Range {
        int32_t firstColumn = 0;
        int32_t lastColumn = -1;
        int32_t firstRow = 0;
        int32_t lastRow = -1;
    };

    cTrafficGrid(float originX, float originZ, float cellSize)
        : originX(originX), originZ(originZ), cellSize(cellSize) {}

    // The cells whose corner lines i lie within [min, max) of the box's x (columns) and z (rows):
    // min <= origin + i x cell size < max. The box's y is not used. A grid without a positive cell
    // size covers nothing.
    Range RangeOf(const cBoundingBox& box) const;

    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    float CellSize() const { return cellSize; }

private:
    float originX;
    float originZ;
    float cellSize;
};
