#include "tools/island/IslandTerrain.h"

#include "tools/island/IslandShape.h"

#include <cmath>

namespace island {

void BuildTerrain(cTerrain& terrain) {
    const float origin = std::floor(-kHalfExtent / cTerrain::kNodeSize - 1.0f) * cTerrain::kNodeSize;
    const int32_t nodes = static_cast<int32_t>(std::ceil((kHalfExtent - origin) / cTerrain::kNodeSize));
    terrain.SetGridSize(nodes, nodes);
    terrain.SetOrigin(origin, origin);
    for (int32_t row = 0; row < nodes; ++row)
        for (int32_t column = 0; column < nodes; ++column) {
            terrain.CreateNodeAt(column, row);
            for (int32_t j = 0; j < cTerrain::kNodeSamples; ++j)
                for (int32_t i = 0; i < cTerrain::kNodeSamples; ++i) {
                    const float x =
                        origin + cTerrain::kNodeSize * static_cast<float>(column) + kSpacing * static_cast<float>(i);
                    const float z =
                        origin + cTerrain::kNodeSize * static_cast<float>(row) + kSpacing * static_cast<float>(j);
                    terrain.SetHeightAt(Height(x, z), column, row, i, j);
                }
        }
    terrain.MarkPending();
    terrain.FlushModified();
    terrain.UpdateHeightRange();
    terrain.RebuildQuadTree();
}

bool ExportHeightmap() {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    BuildTerrain(*terrain);
    return terrain->Export(cString(kHeightmapName));
}

} // namespace island
