#include "units/triggers/ProximityTrigger.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

ProximityTrigger::ProximityTrigger(const OrderTarget& target, float range)
    : target(target), rangeSquared(range * range) {
    if (SEntity* entity = this->target.hasEntity ? this->target.GetEntity() : nullptr)
        GetLinkRegistry()->Acquire(entity, this);
}

void ProximityTrigger::Update(float dt) {
    SEntity* owner = OwnerEntity();
    if (!owner) return;
    // The target is resolved by its id: an entity that went without telling its observers ends
    // the trigger as its removal would.
    if (target.hasEntity && !target.GetEntity()) {
        RequestRemove();
        return;
    }
    const cVector3 from = owner->GetWorldPosition();
    const cVector3 to = target.GetPosition();
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    if (rangeSquared > dx * dx + dz * dz) Fire();
}

void ProximityTrigger::OnSubjectDeleted(cLinkHandle* subject) {
    if (target.hasEntity && subject == static_cast<cLinkHandle*>(target.entity)) RequestRemove();
}
