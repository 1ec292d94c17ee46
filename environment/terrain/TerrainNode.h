#pragma once
// One square node of a terrain: 300 world units, 32 x 32 cells, its height grid and the height
// range of that grid. The game's nodes carry heights only (what is drawn of the islands is the
// landscape model), so Build does nothing and no drawable is made.
#include "core/RefCounted.h"
#include "environment/terrain/HeightGrid.h"

#include <cstdint>

class c3dNode;
class cTerrain;

class cTerrainNode : public cRefCounted {
public:
    cTerrainNode(cTerrain* owner, int32_t column, int32_t row) : owner(owner), column(column), row(row) {}
    ~cTerrainNode() override = default;

    // Makes the node's drawable from its grid; the game's nodes have none.
    virtual void Build() {}
    virtual c3dNode* GetDrawable() const { return nullptr; }

    // Takes a reference to the grid (releasing the previous one) and takes its height range.
    void SetGrid(cHeightGrid* newGrid);
    void SetSecondGrid(cHeightGrid* newGrid) { secondGrid.Assign(newGrid); }
    // Takes the height range of the current grid again.
    void UpdateRange();

    cHeightGrid* GetGrid() const { return grid.Get(); }
    // The samples of a float grid (null for the other kinds): the height queries read them directly.
    const float* FloatSamples() const { return floatSamples; }
    cHeightGrid* GetSecondGrid() const { return secondGrid.Get(); }
    cTerrain* Owner() const { return owner; }
    int32_t Column() const { return column; }
    int32_t Row() const { return row; }
    void SetPosition(int32_t newColumn, int32_t newRow) {
        column = newColumn;
        row = newRow;
    }
    float MinHeight() const { return minHeight; }
    float MaxHeight() const { return maxHeight; }

private:
    cTerrain* owner;
    int32_t column;
    int32_t row;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    cRefPtr<cHeightGrid> grid;
    const float* floatSamples = nullptr;
    cRefPtr<cHeightGrid> secondGrid;
};
