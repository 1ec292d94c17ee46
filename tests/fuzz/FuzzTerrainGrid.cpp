// Reads the input as a scene's ".nav" terrain grid, then asks every layer for heights inside,
// beyond and at hostile coordinates, and picks layers by angle and slope.
#include "world/TerrainGrid.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TerrainGrid* grid = GetTerrainGrid();
    grid->LoadFromMemory(data, size, "fuzz.nav");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float points[][2] = {{0.0f, 0.0f}, {1e30f, -1e30f}, {nan, 5.0f}, {-12000.0f, 11999.0f}};
    for (int32_t l = 0; l < grid->GetLayerCount(); ++l) {
        const TerrainGridLayer* layer = grid->GetLayer(l);
        for (const auto& p : points) {
            const float height = layer->HeightAt(p[0], p[1]);
            if (!(height >= 0.0f) || height > 255.0f * layer->heightStep) __builtin_trap();
        }
    }
    if (!grid->FindLayer(1.5f, true) || !grid->FindLayer(nan, false)) __builtin_trap();
    return 0;
}
