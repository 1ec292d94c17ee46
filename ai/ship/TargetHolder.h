#pragma once
// The navigator's hold on its order's target: the target entity (a link that lets go when the
// entity is deleted) and a point, which is the order's world point or, with an entity, the offset
// in the entity's frame. The point the navigator steers for follows the entity as it moves.
#include "core/math/Vector3.h"
#include "world/entity/ClearingEntityLink.h"

#include <memory>

class SEntity;
struct OrderTarget;

class TargetHolder {
public:
    // A target link that keeps its entity's last world position when the entity is deleted.
    class PositionKeepingLink : public cClearingEntityLink {
    public:
        using cClearingEntityLink::cClearingEntityLink;
        void OnSubjectDeleted(cLinkHandle* subject) override;

        cVector3 lastPosition;
        bool positionValid = false;
    };

    // Takes the order's target; the link changes only when the entity does.
    void Set(OrderTarget& target);
    void Set(SEntity* entity, const cVector3& point);
    SEntity* Entity() const { return link ? link->Target() : nullptr; }
    // With an entity, the point through its world matrix (kept as lastPoint); after the entity was
    // deleted, where it was last; else the point.
    cVector3 CurrentPoint();

    cVector3 point;
    cVector3 lastPoint;

private:
    std::unique_ptr<PositionKeepingLink> link;
};
