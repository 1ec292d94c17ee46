#pragma once
// Terrains for tests: grids of nodes made in code, and heightmap files built byte by byte (a root
// chunk with the grid size, NODE chunks, sample chunks), so that tests can state hostile files too.
#include "environment/terrain/Terrain.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace TerrainFiles {

// An empty grid of width x height nodes from the origin, without scene or group.
inline cRefPtr<cTerrain> Grid(int32_t width, int32_t height, float originX = 0.0f, float originZ = 0.0f) {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("test")));
    terrain->SetGridSize(width, height);
    terrain->SetOrigin(originX, originZ);
    return terrain;
}

// A height that climbs 1 per sample along i and 100 per sample along j, so that every sample's
// height tells where it is.
inline float Ramp(int32_t i, int32_t j) {
    return static_cast<float>(i) + 100.0f * static_cast<float>(j);
}

// Gives node (column, row) float samples height(i, j), then brings ranges and quadtree up to date.
inline void SetNode(cTerrain& terrain, int32_t column, int32_t row,
                    const std::function<float(int32_t, int32_t)>& height) {
    cTerrainNode* node = terrain.CreateNodeAt(column, row);
    for (int32_t j = 0; j < cTerrain::kNodeSamples; ++j)
        for (int32_t i = 0; i < cTerrain::kNodeSamples; ++i)
            node->GetGrid()->Set(height(i, j), i, j);
    node->UpdateRange();
    terrain.UpdateHeightRange();
    terrain.RebuildQuadTree();
}

inline void PutU32(std::string& out, uint32_t value) {
    for (int32_t b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}
inline void PutF32(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}
inline std::string Chunk(const std::string& name, const std::string& body) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(name.size()));
    out += name;
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}
inline std::string Root(uint32_t width, uint32_t height, const std::string& children,
                        const std::string& name = "TRNV2") {
    std::string body;
    PutU32(body, width);
    PutU32(body, height);
    return Chunk(name, body + children);
}
inline std::string Node(uint32_t column, uint32_t row, const std::string& children) {
    std::string body;
    PutU32(body, column);
    PutU32(body, row);
    return Chunk("NODE", body + children);
}
inline std::string F32(const std::function<float(int32_t, int32_t)>& height) {
    std::string body;
    for (int32_t j = 0; j < cTerrain::kNodeSamples; ++j)
        for (int32_t i = 0; i < cTerrain::kNodeSamples; ++i)
            PutF32(body, height(i, j));
    return Chunk("F32", body);
}
// A quantised sample chunk ("U16" or "U8") of raw words word(i, j).
inline std::string Words(const std::string& kind, float base, float scale,
                         const std::function<uint32_t(int32_t, int32_t)>& word) {
    std::string body;
    PutF32(body, base);
    PutF32(body, scale);
    for (int32_t j = 0; j < cTerrain::kNodeSamples; ++j)
        for (int32_t i = 0; i < cTerrain::kNodeSamples; ++i) {
            const uint32_t w = word(i, j);
            body.push_back(static_cast<char>(w & 0xFF));
            if (kind == "U16") body.push_back(static_cast<char>((w >> 8) & 0xFF));
        }
    return Chunk(kind, body);
}

} // namespace TerrainFiles
