#include "units/triggers/LineOfSightTrigger.h"

#include "world/SpatialGrid.h"
#include "core/link/LinkRegistry.h"
#include "units/air/PlaneSquadron.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"

namespace {

// The grid entry the segment must pass over: the owner's own, or for a squadron its first plane's
// (the squadron itself has none).
const cSpatialGridItem* IgnoredItem(SEntity* owner) {
    SEntity* source = owner;
    if (owner->IsType(EntityType::kPlaneSquadron)) {
        source = nullptr;
        if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(owner))
            for (int32_t place = 0; place < MPlaneSquadron::kPlaces && !source; ++place)
                source = squadron->Plane(place);
    }
    return source ? static_cast<const cSpatialGridItem*>(source->GetGridItem()) : nullptr;
}

} // namespace

LineOfSightTrigger::LineOfSightTrigger(SEntity* target, float range) : target(target), rangeSquared(range * range) {
    if (target) GetLinkRegistry()->Acquire(target, this);
}

void LineOfSightTrigger::Update(float dt) {
    SEntity* owner = OwnerEntity();
    if (!owner) return;
    // Resolved by its id: a target that went without telling its observers ends the trigger.
    SEntity* entity = target.GetEntity();
    if (!entity) {
        RequestRemove();
        return;
    }
    const cVector3 from = owner->GetWorldPosition();
    const cVector3 to = entity->GetWorldPosition();
    const cVector3 d = to - from;
    if (rangeSquared <= d.x * d.x + d.y * d.y + d.z * d.z) return;
    checkTimer -= dt;
    if (checkTimer >= 0.0f) return;
    checkTimer += kCheckInterval;
    cGridSegments segments;
    segments.segments[0] = {from, to};
    segments.count = 1;
    HitRecord hit;
    if (GetSpatialGrid()->QuerySegments(segments, IgnoredItem(owner), hit) && hit.hitEntity == entity) Fire();
}

void LineOfSightTrigger::OnSubjectDeleted(cLinkHandle* subject) {
    if (subject == static_cast<cLinkHandle*>(target.entity)) RequestRemove();
}
