#pragma once
// How game code holds a pointer to an entity: an observer link registered with the entity, so the
// entity's observers include it. A plain link keeps its pointer when the entity is deleted (the
// deletion notice does nothing here); cClearingEntityLink lets go instead. Destroying a link
// unregisters it from an entity that still has it.
#include "core/link/LinkObserver.h"

class SEntity;

class cEntityLink : public cLinkObserver {
public:
    // Links to entity when it is not null.
    explicit cEntityLink(SEntity* entity = nullptr);
    // Releases the link to the target while the target still holds it, then drops every other
    // link of the observer.
    ~cEntityLink() override;

    SEntity* Target() const { return target; }
    // Set by construction; what it selects belongs to the observer side of links.
    bool LinkFlag() const { return linkFlag; }

protected:
    // Drops the pointer without touching the registry.
    void ForgetTarget() {
        target = nullptr;
        targetHandle = nullptr;
    }

private:
    bool linkFlag = true;
    SEntity* target = nullptr;
    // The target as the link registry knows it, taken while the target is alive: the destructor
    // compares it with its links without touching a target that may be gone.
    cLinkHandle* targetHandle = nullptr;
};

// The same link under a second class; the launch slots of units and the clearing link build on it.
class cEntityLink2 : public cEntityLink {
public:
    using cEntityLink::cEntityLink;
};
