#include "ai/ship/TargetHolder.h"

#include "core/math/Matrix4.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

void TargetHolder::PositionKeepingLink::OnSubjectDeleted(cLinkHandle* subject) {
    SEntity* entity = Target();
    if (entity && subject == static_cast<cLinkHandle*>(entity)) {
        lastPosition = entity->GetWorldPosition();
        positionValid = true;
    }
    cClearingEntityLink::OnSubjectDeleted(subject);
}

void TargetHolder::Set(OrderTarget& target) {
    SEntity* entity = target.GetEntity();
    // The order still names an entity that was deleted: the held one keeps where it was last.
    if (!entity && target.hasEntity && link && !link->Target()) return;
    // Without an entity the order's world point (or the origin) is held as it is.
    Set(entity, entity ? (target.hasPoint ? target.point : cVector3{}) : target.GetPosition());
}

void TargetHolder::Set(SEntity* entity, const cVector3& newPoint) {
    point = newPoint;
    if (entity == Entity() && (entity || !link)) return;
    link.reset();
    if (entity) link = std::make_unique<PositionKeepingLink>(entity);
}

cVector3 TargetHolder::CurrentPoint() {
    SEntity* entity = Entity();
    if (!entity) return link && link->positionValid ? link->lastPosition : point;
    TransformPoint(lastPoint, point, entity->GetWorldMatrix());
    return lastPoint;
}
