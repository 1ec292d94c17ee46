#include "units/devices/LineOfFireCache.h"

#include "units/FragileGridItem.h"
#include "world/SpatialGrid.h"
#include "core/random/RandomThreads.h"
#include "units/Vehicle.h"
#include "world/Globals.h"
#include "units/devices/Gun.h"
#include "world/entity/HitRecord.h"

#include <algorithm>

namespace {

// The grid's kinds of the two tests: the ground, and the units.
constexpr int32_t kGroundKind = 68;
constexpr int32_t kUnitKind = 5;
constexpr float kAimHeight = 5.0f;

} // namespace

bool MLineOfFireCache::CanFireAt(SEntity* target) {
    if (!target) return false;
    const int32_t id = target->Id();
    for (const sEntry& entry : entries)
        if (entry.targetId == id) return entry.clear;
    sEntry entry;
    entry.targetId = id;
    entry.clear = LineIsClear(target);
    const MGlobals* globals = GetGlobals();
    entry.time = RandomFloat(0, 0.8f, 1.2f) * (globals ? globals->safeToFireCacheTimeOut : 0.0f);
    entries.push_back(entry);
    return entry.clear;
}

void MLineOfFireCache::Update(float dt) {
    for (size_t i = 0; i < entries.size();) {
        entries[i].time -= dt;
        if (entries[i].time < 0.0f) {
            entries[i] = entries.back();
            entries.pop_back();
        } else {
            ++i;
        }
    }
}

bool MLineOfFireCache::LineIsClear(SEntity* target) {
    const cVector3 start = gun.GetWorldPosition();
    cVector3 end = target->GetWorldPosition();
    end.y = std::max(end.y + kAimHeight, kAimHeight);
    cSpatialGrid* grid = GetSpatialGrid();
    HitRecord ground;
    if (grid->QuerySegment(start, end, nullptr, ground, kGroundKind)) return false;
    MVehicle* owner = gun.Owner();
    HitRecord unit;
    if (grid->QuerySegmentBoxes(start, end, FragileGridItem(owner), FragileGridItem(target), unit, kUnitKind) && owner &&
        unit.hitEntity && unit.hitEntity->party == owner->party)
        return false;
    return true;
}
