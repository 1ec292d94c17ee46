#include "tools/island/IslandTerrain.h"

#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "tools/island/FoliagePlacementWriter.h"
#include "tools/island/IslandClearings.h"
#include "tools/island/IslandShape.h"

#include <cmath>
#include <cstdint>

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

namespace {

// One bush: a camera-facing card of two triangles standing on the ground. Each vertex holds the
// foot point with the card's size, the ground normal's x and z, the vertex's corner of the card,
// the card's rectangle in the bush atlas and a tint.
std::string BushVertices(float x, float y, float z, float size, float nx, float nz, uint32_t tint) {
    static constexpr float kCorners[6][2] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f},
                                             {-0.5f, 0.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}};
    std::string out;
    for (const auto& corner : kCorners) {
        cFoliagePlacementWriter::PutF32(out, x);
        cFoliagePlacementWriter::PutF32(out, y);
        cFoliagePlacementWriter::PutF32(out, z);
        cFoliagePlacementWriter::PutF32(out, size);
        const auto shortOf = [](float v) {
            return static_cast<uint16_t>(
                static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0f)));
        };
        cFoliagePlacementWriter::PutU32(out, shortOf(nx) | static_cast<uint32_t>(shortOf(nz)) << 16);
        cFoliagePlacementWriter::PutF32(out, corner[0]);
        cFoliagePlacementWriter::PutF32(out, corner[1]);
        for (float v : {0.0f, 0.0f, 1.0f, 1.0f})
            cFoliagePlacementWriter::PutF32(out, v);
        cFoliagePlacementWriter::PutU32(out, tint);
    }
    return out;
}

} // namespace

std::string BushesFile(const cTerrain& terrain) {
    cBoundingBox bounds;
    terrain.GetBounds(bounds);
    cFoliagePlacementWriter writer(bounds, 6);
    // A jittered lattice over the island; bushes grow between the beach and the bare summit, and
    // thin out on the steepest ground. The jitter comes from a fixed linear congruential sequence,
    // so every run writes the same file.
    uint32_t seed = 12345u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    constexpr float kStep = 14.0f;
    for (float z = -kHalfExtent; z <= kHalfExtent; z += kStep)
        for (float x = -kHalfExtent; x <= kHalfExtent; x += kStep) {
            const float px = x + (next() - 0.5f) * kStep;
            const float pz = z + (next() - 0.5f) * kStep;
            const float size = 7.0f + 6.0f * next();
            const float shade = next();
            const float h = terrain.GetHeight(px, pz);
            if (!(h > 3.0f && h < 40.0f) || InClearing(px, pz)) continue;
            cVector3 normal;
            terrain.GetNormal(normal, px, pz);
            const uint32_t green = 150u + static_cast<uint32_t>(shade * 90.0f);
            const uint32_t tint = 0xFF000000u | (green - 60u) << 16 | green << 8 | 60u;
            writer.Add(px, pz, h, h + size, BushVertices(px, h, pz, size, normal.x, normal.z, tint));
        }
    return writer.BushesFile(kBushTexture, kBushTexture);
}

namespace {

// One tree's instance record: a tint, the foot point with the scale, and the turn about the
// vertical axis as its cosine and sine with a phase (for the shader's sway).
std::string TreeInstance(float x, float y, float z, float scale, float angle, uint32_t tint) {
    std::string out;
    cFoliagePlacementWriter::PutU32(out, tint);
    for (float v : {x, y, z, scale, std::cos(angle), std::sin(angle), angle})
        cFoliagePlacementWriter::PutF32(out, v);
    return out;
}

} // namespace

bool WriteDataFile(const char* name, const std::string& bytes) {
    cFileSystem* files = GetFileSystem();
    cRefPtr<cFile> file;
    if (files) file.Attach(files->OpenFile(cString(name), cFileArchive::kModeWrite));
    if (!file) return false;
    return file->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

std::string TreesFile(const cTerrain& terrain) {
    cBoundingBox bounds;
    terrain.GetBounds(bounds);
    cFoliagePlacementWriter writer(bounds, 1, 8);
    // A sparser jittered lattice than the bushes', its own fixed sequence; trees keep to the
    // gentler ground above the beach and below the summit.
    uint32_t seed = 4242u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    constexpr float kStep = 40.0f;
    for (float z = -kHalfExtent; z <= kHalfExtent; z += kStep)
        for (float x = -kHalfExtent; x <= kHalfExtent; x += kStep) {
            const float px = x + (next() - 0.5f) * kStep;
            const float pz = z + (next() - 0.5f) * kStep;
            const float scale = 0.8f + 0.6f * next();
            const float angle = 6.2831853f * next();
            const float shade = next();
            const float h = terrain.GetHeight(px, pz);
            if (!(h > 6.0f && h < 35.0f) || InClearing(px, pz)) continue;
            const uint32_t grey = 200u + static_cast<uint32_t>(shade * 55.0f);
            const uint32_t tint = 0xFF000000u | grey << 16 | grey << 8 | grey;
            // The model stands 10 units tall from its foot.
            writer.Add(px, pz, h, h + 10.0f * scale, TreeInstance(px, h, pz, scale, angle, tint));
        }
    std::string bytes = writer.TreesBlock(0, kTreeModel);
    cFoliagePlacementWriter::PutU32(bytes, 0);
    return bytes;
}

bool ExportBushes() {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    BuildTerrain(*terrain);
    return WriteDataFile(kBushesName, BushesFile(*terrain));
}

bool ExportTrees() {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("demo_island")));
    BuildTerrain(*terrain);
    return WriteDataFile(kTreesName, TreesFile(*terrain));
}

} // namespace island
