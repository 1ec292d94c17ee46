#include "world/Playfield.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBandInner = 50.0f;
constexpr float kBandOuter = 950.0f;
constexpr float kCornerReach = 1000.0f;
constexpr float kExitDistance = 3000.0f;
constexpr float kMinExitAxis = 0.02f;

// Where the line from start to target meets coordinate value `at` on one axis: the other axis's
// value there. A course parallel to the boundary has no such point; the other axis keeps its value.
float Interpolate(float startA, float targetA, float startB, float targetB, float at) {
    const float run = targetA - startA;
    if (run == 0.0f) return targetB;
    return startB + (at - startA) / run * (targetB - startB);
}

// Segment a-b against segment c-d in the x-z plane; both parameters within 0 to 1 inclusive.
bool SegmentIntersect2D(const cVector3& a, const cVector3& b, const cVector3& c, const cVector3& d, cVector3& hit) {
    const float rx = b.x - a.x, rz = b.z - a.z;
    const float sx = d.x - c.x, sz = d.z - c.z;
    const float denominator = rx * sz - rz * sx;
    if (denominator == 0.0f) return false;
    const float qx = c.x - a.x, qz = c.z - a.z;
    const float t = (qx * sz - qz * sx) / denominator;
    const float u = (qx * rz - qz * rx) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    hit = {a.x + t * rx, 0.0f, a.z + t * rz};
    return true;
}

} // namespace

void cPlayfield::Setup(int32_t gameMode, const std::array<cVector3, kModes * 2>& corners, float borderSizeX,
                       float borderSizeY) {
    FreeBorderZones();
    modeCorners = corners;
    if (gameMode >= 0 && gameMode < kModes) {
        northWest = modeCorners[static_cast<size_t>(gameMode) * 2];
        southEast = modeCorners[static_cast<size_t>(gameMode) * 2 + 1];
    } else {
        northWest = {-borderSizeX / 2.0f, 0.0f, borderSizeY / 2.0f};
        southEast = {borderSizeX / 2.0f, 0.0f, -borderSizeY / 2.0f};
    }
    for (int32_t side = 0; side < kSides; ++side) {
        const float length = GetPlayfieldSideLength(side) / kZonesPerSide;
        for (int32_t j = 0; j < kZonesPerSide; ++j) {
            auto zone = std::make_unique<BorderZone>();
            zone->length = length;
            borderZones[static_cast<size_t>(side)].push_back(std::move(zone));
        }
    }
    LayoutBorderZones();
}

void cPlayfield::FreeBorderZones() {
    for (auto& zones : borderZones)
        zones.clear();
}

void cPlayfield::LayoutBorderZones() {
    for (int32_t side = 0; side < kSides; ++side) {
        auto& zones = borderZones[static_cast<size_t>(side)];
        const float sideLength = GetPlayfieldSideLength(side);
        float s = 0.0f;
        for (size_t j = 0; j < zones.size(); ++j) {
            BorderZone& zone = *zones[j];
            zone.side = side;
            zone.index = static_cast<int32_t>(j);
            zone.start = s;
            const bool first = j == 0;
            const bool last = j + 1 == zones.size();
            if (last) zone.length = sideLength - s;
            const float length = zone.length;
            if (side == 0 || side == 2) {
                const float e = side == 0 ? 1.0f : -1.0f;
                const float d = side == 0 ? northWest.z : southEast.z;
                const float x0 = northWest.x + s;
                zone.corners = {cVector3{x0 + kBandInner, 0.0f, d + kBandOuter * e},
                                cVector3{x0 + kBandInner, 0.0f, d + kBandInner * e},
                                cVector3{x0 + length - kBandInner, 0.0f, d + kBandInner * e},
                                cVector3{x0 + length - kBandInner, 0.0f, d + kBandOuter * e}};
                if (first) zone.corners[0].x -= kCornerReach;
                if (last) zone.corners[3].x += kCornerReach;
            } else {
                const float c = side == 1 ? 1.0f : -1.0f;
                const float b = side == 1 ? southEast.x : northWest.x;
                const float z0 = northWest.z - s;
                zone.corners = {cVector3{b + kBandOuter * c, 0.0f, z0 - kBandInner},
                                cVector3{b + kBandInner * c, 0.0f, z0 - kBandInner},
                                cVector3{b + kBandInner * c, 0.0f, z0 - length + kBandInner},
                                cVector3{b + kBandOuter * c, 0.0f, z0 - length + kBandInner}};
                if (first) zone.corners[0].z += kCornerReach;
                if (last) zone.corners[3].z -= kCornerReach;
            }
            s += length;
        }
    }
}

bool cPlayfield::IsInBorderZone(const cVector3& point) const {
    return point.x < northWest.x || point.x > southEast.x || point.z > northWest.z || point.z < southEast.z;
}

BorderZone* cPlayfield::FindBorderZone(const cVector3& point) const {
    const float n = point.z - northWest.z;
    const float e = point.x - southEast.x;
    const float s = southEast.z - point.z;
    const float w = northWest.x - point.x;
    int32_t side;
    if (n > 0.0f && e < n && w < n) {
        side = 0;
    } else if (s > 0.0f && e < s && w < s) {
        side = 2;
    } else if (e > 0.0f && e > n && e > s) {
        side = 1;
    } else if (w > 0.0f && w > n && w > s) {
        side = 3;
    } else {
        // Inside, or on a corner's diagonal: no side's list to walk.
        return nullptr;
    }
    const auto& zones = borderZones[static_cast<size_t>(side)];
    if (zones.empty()) return nullptr;
    float offset = side == 0 || side == 2 ? point.x - northWest.x : northWest.z - point.z;
    for (const auto& zone : zones) {
        offset -= zone->length;
        if (offset < 0.0f) return zone.get();
    }
    return zones.back().get();
}

void cPlayfield::GetPlayfieldCentre(cVector3& centre) const {
    centre = {(northWest.x + southEast.x) / 2.0f, (northWest.y + southEast.y) / 2.0f,
              (northWest.z + southEast.z) / 2.0f};
}

float cPlayfield::GetPlayfieldSideLength(int32_t side) const {
    if (side == 0 || side == 2) return southEast.x - northWest.x;
    return northWest.z - southEast.z;
}

bool cPlayfield::ClipToPlayfield(const cVector3& start, cVector3& target, cVector3& exit) const {
    const cVector3 entry = target;
    bool moved = false;
    if (target.x < northWest.x) {
        target.z = Interpolate(start.x, target.x, start.z, target.z, northWest.x);
        target.x = northWest.x + 1.0f;
        moved = true;
    } else if (target.x > southEast.x) {
        target.z = Interpolate(start.x, target.x, start.z, target.z, southEast.x);
        target.x = southEast.x - 1.0f;
        moved = true;
    }
    if (target.z > northWest.z) {
        target.x = Interpolate(start.z, target.z, start.x, target.x, northWest.z);
        target.z = northWest.z - 1.0f;
        moved = true;
    } else if (target.z < southEast.z) {
        target.x = Interpolate(start.z, target.z, start.x, target.x, southEast.z);
        target.z = southEast.z + 1.0f;
        moved = true;
    }
    if (!moved) return false;
    float dx = target.x - start.x;
    float dz = target.z - start.z;
    if (std::fabs(dx) < 1.0f || std::fabs(dz) < 1.0f) {
        target = entry;
        dx = target.x - start.x;
        dz = target.z - start.z;
    }
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length > 0.0f) {
        dx /= length;
        dz /= length;
    }
    const float k = kExitDistance / std::max(std::min(std::fabs(dx), std::fabs(dz)), kMinExitAxis);
    exit = {target.x + k * dx, target.y, target.z + k * dz};
    return true;
}

void cPlayfield::GetBorderCross(const cVector3& a, const cVector3& b, cVector3& crossing, cVector3& edgeStart,
                                cVector3& edgeEnd, bool& found) const {
    const cVector3 northEast{southEast.x, northWest.y, northWest.z};
    const cVector3 southWest{northWest.x, northWest.y, southEast.z};
    const cVector3 edges[4][2] = {
        {northWest, northEast}, {northEast, southEast}, {southEast, southWest}, {southWest, northWest}};
    found = false;
    for (const auto& edge : edges) {
        if (SegmentIntersect2D(a, b, edge[0], edge[1], crossing)) {
            edgeStart = edge[0];
            edgeEnd = edge[1];
            found = true;
            return;
        }
    }
}

void cPlayfield::SetZoneParty(int32_t side, int32_t zone, int32_t party) {
    if (side < 0 || side >= kSides) return;
    auto& zones = borderZones[static_cast<size_t>(side)];
    if (zone < 0 || zone >= static_cast<int32_t>(zones.size())) return;
    zones[static_cast<size_t>(zone)]->party = party;
}
