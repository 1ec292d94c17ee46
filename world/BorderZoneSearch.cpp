#include "world/BorderZoneSearch.h"

#include "world/Playfield.h"

#include <algorithm>
#include <array>

BorderZone* FindClosestBorderZone(const cPlayfield& playfield, const cVector3& point, int32_t party, cVector3* nearest,
                                  cVector3* normal) {
    static const std::array<cVector3, cPlayfield::kSides> kNormals = {
        cVector3{0.0f, 0.0f, 1.0f}, cVector3{1.0f, 0.0f, 0.0f}, cVector3{0.0f, 0.0f, -1.0f},
        cVector3{-1.0f, 0.0f, 0.0f}};
    BorderZone* best = nullptr;
    float bestDistance = 1e10f;
    cVector3 bestPoint;
    for (int32_t side = 0; side < cPlayfield::kSides; ++side) {
        for (const auto& zone : playfield.Zones(side)) {
            if (party >= 0 && zone->party != party) continue;
            const cVector3& a = zone->corners[1];
            const cVector3& b = zone->corners[2];
            cVector3 onEdge = point;
            if (side == 0 || side == 2) {
                onEdge.x = std::clamp(point.x, std::min(a.x, b.x), std::max(a.x, b.x));
                onEdge.z = a.z;
            } else {
                onEdge.x = a.x;
                onEdge.z = std::clamp(point.z, std::min(a.z, b.z), std::max(a.z, b.z));
            }
            const float dx = onEdge.x - point.x;
            const float dz = onEdge.z - point.z;
            const float distance = dx * dx + dz * dz;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = zone.get();
                bestPoint = onEdge;
            }
        }
    }
    // The two main parties hold their own borders only; anyone else may leave by any.
    if (!best && party >= 0 && party != 0 && party != 1)
        return FindClosestBorderZone(playfield, point, -1, nearest, normal);
    if (best) {
        if (nearest) *nearest = bestPoint;
        if (normal) *normal = kNormals[static_cast<size_t>(best->side)];
    }
    return best;
}
