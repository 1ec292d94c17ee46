#pragma once
// The coarse height field of the scene for the flying AI: a few square grids of byte heights, each
// belonging to one climb angle (its slope). A plane keeps the layer that fits its climb angle and
// reads interpolated heights from it to avoid the terrain. The layers come from the scene's
// ".nav" file, prepared ahead of time (tools/ writes them); the running program only reads it.
//
// The file is outside data: every size is checked before use, and a file that does not hold a
// well-formed grid is refused with a log line naming it, the previous layers kept.
#include "core/Singleton.h"
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TerrainGridLayer {
public:
    virtual ~TerrainGridLayer() = default;

    // The cell coordinates of a world point, each clamped into [0, n - 2] (NaN reads 0).
    void WorldToCell(float x, float z, float& cx, float& cz) const;
    // The height of cell (i, j), each index clamped into [0, n - 1].
    float CellHeight(int32_t i, int32_t j) const;
    // Bilinear height between the four cells round the point.
    float HeightAt(float x, float z) const;
    // The defaults: 10 x 10 cells of 0 over -12000..12000, 2 units a step; the slope stays.
    void Reset();

    float halfExtent = 12000.0f;
    int32_t n = 10;
    float cellSize = 2400.0f;
    float heightStep = 2.0f;
    // Tangent of the layer's climb angle.
    float slope = 0.0f;
    // Cell (i, j) is byte i + n j; its world position (cellSize i - halfExtent, cellSize j - halfExtent).
    std::vector<uint8_t> cells = std::vector<uint8_t>(100, 0);
};

class TerrainGrid : public cSingleton<TerrainGrid> {
public:
    // The file format's limits: a file outside them is refused.
    static constexpr int32_t kMaxLayers = 16;
    static constexpr int32_t kMaxCells = 4096;

    // Three default layers for 10, 20 and 70 degrees.
    TerrainGrid();
    ~TerrainGrid() override = default;

    // Reads the ".nav" file through the file system, replacing the layers; false (layers kept, a
    // log line naming the file) when it cannot be read or is malformed. With the debug log on a
    // load reports the file and its layer count.
    bool Load(const cString& file);
    // The same on bytes in memory; name is used in the messages.
    bool LoadFromMemory(const uint8_t* data, size_t size, const char* name);
    // Every layer back to the defaults, slopes kept (a landscape left the scene).
    void ResetLayers();
    // ResetLayers on the grid, when one exists.
    static void ResetAll();
    // The layer with the greatest slope above 0 and below the value's slope (tan(value) when
    // isAngle); the first layer when none qualifies.
    TerrainGridLayer* FindLayer(float value, bool isAngle) const;
    // The index of that layer. Users that outlive a reload keep this, not the layer itself.
    int32_t FindLayerIndex(float value, bool isAngle) const;

    int32_t GetLayerCount() const { return static_cast<int32_t>(layers.size()); }
    TerrainGridLayer* GetLayer(int32_t i) const { return layers[static_cast<size_t>(i)].get(); }
    // The layer, or null when the index is outside the present layers.
    TerrainGridLayer* LayerOrNull(int32_t i) const { return i >= 0 && i < GetLayerCount() ? GetLayer(i) : nullptr; }
    // The greatest cell height of the first layer, at least 10.
    float GetMaxHeight() const { return maxHeight; }

private:
    std::vector<std::unique_ptr<TerrainGridLayer>> layers;
    float maxHeight = 10.0f;
};

TerrainGrid* GetTerrainGrid();
