#include "ai/ship/CourseProbe.h"

#include "ai/map/AiMap.h"

#include <algorithm>

bool CourseProbe::RefreshCache(const Request& r) {
    if (!enabled) return false;
    const float minX = r.centre.x - r.halfX;
    const float maxX = r.centre.x + r.halfX;
    const float minZ = r.centre.y - r.halfZ;
    const float maxZ = r.centre.y + r.halfZ;
    if (built && r.layer == layer && minX >= area.minX && maxX <= area.maxX && minZ >= area.minY &&
        maxZ <= area.maxY)
        return true;
    const float cachedHalfX = built ? (area.maxX - area.minX) * 0.5f : 0.0f;
    const float cachedHalfZ = built ? (area.maxY - area.minY) * 0.5f : 0.0f;
    const float halfX = std::max({cachedHalfX, kGrowth * r.halfX, kMinHalfSize});
    const float halfZ = std::max({cachedHalfZ, kGrowth * r.halfZ, kMinHalfSize});
    area = {r.centre.x - halfX, r.centre.y - halfZ, r.centre.x + halfX, r.centre.y + halfZ};
    layer = r.layer;
    built = true;
    ++rebuilds;
    cache.SetDepth(layer);
    AiMap* map = GetAiMap();
    if (!map || !map->FindGroup(layer)) {
        cache.Clear();
        return false;
    }
    cache.Rebuild(area);
    return true;
}

bool CourseProbe::CircleCrossing(const cVector2& point, float radius, float heading, float& crossing) const {
    if (!enabled) return false;
    return cache.CircleCrossingNearHeading(point, radius, heading, crossing) != nullptr;
}

void CourseProbe::SetEnabled(bool on) {
    if (enabled && !on) {
        cache.Clear();
        segmentIndex = -1;
        built = false;
    }
    enabled = on;
}
