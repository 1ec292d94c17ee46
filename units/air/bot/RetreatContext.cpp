#include "units/air/bot/RetreatContext.h"

#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/classes/PlaneClass.h"
#include "world/BorderZoneSearch.h"
#include "world/GameWorld.h"
#include "world/Playfield.h"

#include <algorithm>
#include <cmath>

RetreatContext::RetreatContext(MPlane* flown) : PilotSteeringHelper(flown, kReferenceSpeed) {
    retreatAlt = GetPlaneGlobals()->pilot.general.cruisingAlt + RandomFloat(1, -50.0f, 100.0f);
    margin = RandomFloat(1, 500.0f, 800.0f);
    zoneTimer = -RandomFloat(1, 0.0f, 1.0f);
    RefreshZone();
}

cVector3 RetreatContext::ExitPointOf(const BorderZone& zone, float margin, const cVector3& at, bool& onEdge) {
    const cVector3& a = zone.corners[1];
    const cVector3& b = zone.corners[2];
    if (a.x == b.x) {
        const float lo = std::min(a.z, b.z);
        const float hi = std::max(a.z, b.z);
        onEdge = at.z > lo - margin && at.z < hi + margin;
        return {a.x, 0.0f, std::clamp(at.z, lo, hi)};
    }
    const float lo = std::min(a.x, b.x);
    const float hi = std::max(a.x, b.x);
    onEdge = at.x > lo + margin && at.x < hi - margin;
    // A stretch shorter than four margins keeps its middle.
    const float from = lo + 2.0f * margin;
    const float to = hi - 2.0f * margin;
    const float x = from <= to ? std::clamp(at.x, from, to) : 0.5f * (lo + hi);
    return {x, 0.0f, a.z};
}

float RetreatContext::EdgePush(const cVector3& northWest, const cVector3& southEast, const cVector3& at, float margin,
                               float& pushX, float& pushZ) {
    const float minX = std::min(northWest.x, southEast.x);
    const float maxX = std::max(northWest.x, southEast.x);
    const float minZ = std::min(northWest.z, southEast.z);
    const float maxZ = std::max(northWest.z, southEast.z);
    auto weight = [margin](float insideBy) { return LerpClamped(0.0f, 1.0f, margin, 0.0f, insideBy); };
    const float wMaxZ = weight(maxZ - at.z);
    const float wMinZ = weight(at.z - minZ);
    const float wMaxX = weight(maxX - at.x);
    const float wMinX = weight(at.x - minX);
    pushX = wMinX - wMaxX;
    pushZ = wMinZ - wMaxZ;
    float f = wMaxZ + wMinZ + wMaxX + wMinX;
    if (f > 0.0f) {
        const float length = std::sqrt(pushX * pushX + pushZ * pushZ);
        if (length > 0.0f) {
            pushX /= length;
            pushZ /= length;
        }
        f = std::min(f, 1.0f);
    }
    return f;
}

void RetreatContext::RefreshZone() {
    if (!plane || !g_World) return;
    const cVector3 at = plane->GetWorldPosition();
    zone = FindClosestBorderZone(g_World->playfield, at, plane->party);
    inZone = false;
    if (!zone) return;
    const cVector3& a = zone->corners[1];
    const cVector3& b = zone->corners[2];
    const cVector3 mid{0.5f * (a.x + b.x), 0.0f, 0.5f * (a.z + b.z)};
    float cx = 0.0f;
    float cz = 0.0f;
    for (const cVector3& c : zone->corners) {
        cx += 0.25f * c.x;
        cz += 0.25f * c.z;
    }
    const float dx = cx - mid.x;
    const float dz = cz - mid.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    inwardX = length > 0.0f ? dx / length : 0.0f;
    inwardZ = length > 0.0f ? dz / length : 0.0f;
    const float turn = planeClass ? planeClass->turnCircleRadius : 0.0f;
    entryPoint = {mid.x + 3.0f * turn * inwardX, 0.0f, mid.z + 3.0f * turn * inwardZ};
    exitPoint = ExitPointOf(*zone, margin, at, onEdge);
    inZone = g_World->IsInBorderZone(at) && g_World->GetBorderZoneAt(at) == zone;
}

void RetreatContext::Step(float dt) {
    if (dt >= zoneTimer) {
        zoneTimer += kZoneInterval - dt;
        RefreshZone();
    } else {
        zoneTimer -= dt;
    }
}
