// The segment query of cTerrain: the quadtree for ordinary segments, a direct answer for segments
// that run (nearly) straight up or down.
#include "environment/terrain/Terrain.h"

#include "core/math/Vector3Checks.h"
#include "scene/3dNode.h"
#include "scene/NodeMatrices.h"

#include <algorithm>
#include <cmath>

bool cTerrain::IntersectSegment(const cVector3& from, const cVector3& to, cVector3& point) const {
    // Coordinates that are not numbers have no place on the grid.
    if (!IsFinite(from) || !IsFinite(to)) return false;
    cVector3 a = from, b = to;
    // Units' bots test segments on several workers at once: the group's matrices are read without
    // filling its caches, which two of them would otherwise write together.
    const cMatrix4 world = groupNode ? ReadWorldMatrix(*groupNode) : cMatrix4{};
    if (groupNode) {
        const cMatrix4 inverse = ReadInverseWorldMatrix(*groupNode, world);
        TransformPoint(a, from, inverse);
        TransformPoint(b, to, inverse);
    }
    if (std::fabs(a.x - b.x) < 0.001f && std::fabs(a.z - b.z) < 0.001f) return IntersectVertical(from, to, point);
    a.x -= originX, a.z -= originZ;
    b.x -= originX, b.z -= originZ;
    cVector3 hit;
    if (!quadTree.Intersect(a, b, hit)) return false;
    const cVector3 local{hit.x + originX, hit.y, hit.z + originZ};
    point = local;
    if (groupNode) TransformPoint(point, local, world);
    return true;
}

bool cTerrain::IntersectVertical(const cVector3& from, const cVector3& to, cVector3& point) const {
    const float lift = GroupTranslation().y;
    if (maxHeight + lift < from.y && maxHeight + lift < to.y) return false;
    // The ground under each end (over so short a distance it is linear between them).
    const float g0 = GetHeight(from.x, from.z);
    const float g1 = GetHeight(to.x, to.z);
    if (g0 <= kNoGround && g1 <= kNoGround) return false;
    if (from.x == to.x && from.z == to.z) {
        if (g0 > std::min(from.y, to.y) && g0 < std::max(from.y, to.y)) {
            point = {from.x, g0, from.z};
            return true;
        }
        return false;
    }
    const float s0 = from.y, s1 = to.y;
    if (g0 >= s0) {
        point = {from.x, g0, from.z};
        return true;
    }
    if (g1 < s1) return false;
    const float denominator = (g1 - g0) - (s1 - s0);
    const float t = denominator != 0.0f ? std::clamp((s0 - g0) / denominator, 0.0f, 1.0f) : 0.0f;
    point = {from.x + (to.x - from.x) * t, s0 + (s1 - s0) * t, from.z + (to.z - from.z) * t};
    return true;
}
