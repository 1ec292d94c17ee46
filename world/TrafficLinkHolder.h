#pragma once
// A traffic item's watch on one entity (a plane that breaks up, a ship that carries deck crews):
// it holds one link to the entity, forgets the entity when it is deleted, and lets go of the link
// when it is destroyed.
#include "core/link/LinkObserver.h"

class SEntity;

class cTrafficLinkHolder : public cLinkObserver {
public:
    cTrafficLinkHolder() = default;
    explicit cTrafficLinkHolder(SEntity* entity) { Watch(entity); }
    // Releases the link to the watched entity, then the observer's own teardown.
    ~cTrafficLinkHolder() override;

    // Watches the entity in place of the one before (null: none).
    void Watch(SEntity* entity);
    // The watched entity, null once it was deleted.
    SEntity* Watched() const { return watched; }

    void OnSubjectDeleted(cLinkHandle* subject) override;

private:
    SEntity* watched = nullptr;
};
