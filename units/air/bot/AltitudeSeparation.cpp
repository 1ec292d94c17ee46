#include "units/air/bot/AltitudeSeparation.h"

#include "core/math/Vector3Checks.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/ClearingEntityLink.h"

#include <algorithm>
#include <cmath>

AltitudeSeparation& AltitudeSeparation::Get() {
    static AltitudeSeparation registry;
    return registry;
}

MPlane* AltitudeSeparation::PlaneOf(const Entry& entry) const {
    return entry.plane ? MPlane::FromEntity(entry.plane->Target()) : nullptr;
}

void AltitudeSeparation::DropGone() {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [this](const Entry& entry) {
                                     const MPlane* plane = PlaneOf(entry);
                                     return !plane || plane->deadMeat || plane->killed;
                                 }),
                  entries.end());
}

void AltitudeSeparation::Register(MPlane* plane, const cVector3& point) {
    if (!plane || !IsFinite(point)) return;
    std::lock_guard<std::mutex> guard(lock);
    DropGone();
    // A plane already listed keeps its entry as it is: its height is the one it was granted, which
    // the others avoid until its own next pick. Writing the wanted height back here would let a
    // plane of another job, picking in between, meet the wanted height instead.
    for (const Entry& entry : entries)
        if (PlaneOf(entry) == plane) return;
    entries.push_back({std::make_unique<cClearingEntityLink>(plane), point});
}

void AltitudeSeparation::Unregister(const MPlane* plane) {
    std::lock_guard<std::mutex> guard(lock);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& entry) {
                                     const MPlane* listed = PlaneOf(entry);
                                     return !listed || listed == plane || listed->deadMeat || listed->killed;
                                 }),
                  entries.end());
}

size_t AltitudeSeparation::Size() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

float AltitudeSeparation::PickAltitude(const MPlane* plane, const cVector3& point, float blend) {
    if (!plane) return 0.0f;
    const float c = point.y;
    if (!IsFinite(point)) return c;
    const MPlaneGlobals* globals = GetPlaneGlobals();
    const float h = 0.5f * globals->pilot.moveTo.circleAltDiff;
    const float ceiling = globals->dynamics.ceiling;
    const float radius = plane->Class() ? plane->Class()->turnCircleRadius : 0.0f;
    std::lock_guard<std::mutex> guard(lock);
    DropGone();
    Entry* own = nullptr;
    std::vector<float> conflicts;
    for (Entry& entry : entries) {
        const MPlane* other = PlaneOf(entry);
        if (other == plane) {
            own = &entry;
            continue;
        }
        const float reach = radius + (other->Class() ? other->Class()->turnCircleRadius : 0.0f);
        if (FlatDistanceSquared(entry.point, point) < reach * reach) conflicts.push_back(entry.point.y);
    }

    float granted = c;
    if (!conflicts.empty()) {
        // Each pass may only lower lo or raise hi to a band's edge: the walk ends after at most
        // one pass per band and a last one that changes nothing.
        float lo = c;
        float hi = c;
        bool moved = false;
        for (size_t pass = 0; pass <= conflicts.size(); ++pass) {
            bool changed = false;
            for (const float y : conflicts) {
                if (y - h < lo && lo < y + h) {
                    lo = y - h;
                    changed = true;
                }
                if (y - h < hi && hi < y + h) {
                    hi = y + h;
                    changed = true;
                }
            }
            if (!changed) break;
            moved = true;
        }
        if (moved) granted = hi - lo > c - lo || hi >= ceiling ? lo : hi;
    }
    // Low planes are never sent lower than they asked; high ones never below 120 m.
    granted = std::max(granted, std::clamp(c, kLowestFloor, kHighestFloor));
    if (own) own->point = {point.x, granted, point.z};
    return c + (granted - c) * blend;
}
