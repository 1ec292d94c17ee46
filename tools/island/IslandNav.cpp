#include "tools/island/IslandNav.h"

#include "tools/island/IslandShape.h"
#include "tools/island/IslandTerrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace island {

namespace {

void PutInt(std::string& out, int32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> shift));
}

void PutFloat(std::string& out, float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    PutInt(out, bits);
}

void PutText(std::string& out, const char* text) {
    PutInt(out, static_cast<int32_t>(std::strlen(text)));
    out += text;
}

struct GroundPoint {
    float x, z, height;
};

// The island's points above the sea, every 10 units.
std::vector<GroundPoint> DryGround() {
    std::vector<GroundPoint> points;
    for (float x = -kHalfExtent; x <= kHalfExtent; x += 10.0f)
        for (float z = -kHalfExtent; z <= kHalfExtent; z += 10.0f)
            if (const float h = Height(x, z); h > 0.0f) points.push_back({x, z, h});
    return points;
}

} // namespace

std::string NavFile() {
    const std::vector<GroundPoint> ground = DryGround();
    const float halfExtent = kNavCellSize * static_cast<float>(kNavCells) / 2.0f;
    std::string out;
    PutText(out, "TerrainGrid");
    PutInt(out, 3);
    for (const float degrees : {10.0f, 20.0f, 70.0f}) {
        const float slope = std::tan(degrees * 3.14159265f / 180.0f);
        PutText(out, "TerrainGridLayer");
        PutFloat(out, halfExtent);
        PutInt(out, kNavCells);
        PutFloat(out, kNavCellSize);
        PutFloat(out, kNavHeightStep);
        PutFloat(out, slope);
        // Cell (i, j) is byte i + n j, at (cellSize i - halfExtent, cellSize j - halfExtent).
        for (int32_t j = 0; j < kNavCells; ++j)
            for (int32_t i = 0; i < kNavCells; ++i) {
                const float px = kNavCellSize * static_cast<float>(i) - halfExtent;
                const float pz = kNavCellSize * static_cast<float>(j) - halfExtent;
                // The ground under the cell itself, which the 10-unit lattice may miss by a few units:
                // on a steep layer those units cost several metres of height.
                float clear = std::max(0.0f, Height(px, pz));
                for (const GroundPoint& q : ground)
                    clear = std::max(clear, q.height - slope * std::hypot(q.x - px, q.z - pz));
                const long steps = std::lround(clear / kNavHeightStep);
                out.push_back(static_cast<char>(std::clamp(steps, 0L, 255L)));
            }
    }
    return out;
}

bool ExportNav() {
    return WriteDataFile(kNavName, NavFile());
}

} // namespace island
