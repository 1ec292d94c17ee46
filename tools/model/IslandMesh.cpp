#include "tools/model/IslandMesh.h"

#include "tools/island/IslandShape.h"

#include <cmath>

uint32_t IslandMesh(sShapeBuilder& shapes) {
    using namespace island;
    const uint32_t firstIndex = static_cast<uint32_t>(shapes.indices.size());
    const uint16_t start = static_cast<uint16_t>(shapes.VertexCount());
    for (int32_t z = 0; z <= kCells; ++z)
        for (int32_t x = 0; x <= kCells; ++x) {
            const float px = -kHalfExtent + kSpacing * static_cast<float>(x);
            const float pz = -kHalfExtent + kSpacing * static_cast<float>(z);
            // The normal of the surface from the slopes on either side.
            const float dx = (Height(px + 0.5f, pz) - Height(px - 0.5f, pz));
            const float dz = (Height(px, pz + 0.5f) - Height(px, pz - 0.5f));
            const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
            // Texture coordinates repeat every eight cells (the ground shader lays its textures by
            // world position).
            shapes.Vertex({px, Height(px, pz), pz}, {-dx / length, 1.0f / length, -dz / length},
                          static_cast<float>(x) / 8.0f, static_cast<float>(z) / 8.0f);
        }
    const int32_t row = kCells + 1;
    for (int32_t z = 0; z < kCells; ++z)
        for (int32_t x = 0; x < kCells; ++x) {
            const uint16_t v = static_cast<uint16_t>(start + z * row + x);
            // Split along the diagonal from (x + 1, z) to (x, z + 1), as the terrain's segment
            // test splits its cells.
            shapes.indices.insert(shapes.indices.end(),
                                  {v, static_cast<uint16_t>(v + row), static_cast<uint16_t>(v + 1),
                                   static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + row),
                                   static_cast<uint16_t>(v + row + 1)});
        }
    return firstIndex;
}
