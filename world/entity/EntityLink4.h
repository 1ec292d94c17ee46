#pragma once
// An observer link to one entity that can be pointed at another entity later (projectiles hold
// their owner this way; squadrons and warnings their entities). Setting a new target unregisters
// from the old one and registers with the new one. The clearing kind lets go of its target when
// the target goes away, so a destroyed owner simply becomes none; the plain kind keeps the
// pointer until it is set again or destroyed.
#include "core/link/LinkObserver.h"

#include <cstdint>

class SEntity;

class cEntityLink4 : public cLinkObserver {
public:
    explicit cEntityLink4(bool clearing = false) : clearing(clearing) {}
    // Unregisters from a target that still holds the link.
    ~cEntityLink4() override;

    // Nothing when the target is unchanged.
    void SetTarget(SEntity* entity);
    // The target while it lives: an entity deleted without telling its observers tears its links
    // down, and then reads as none.
    SEntity* Target() const;
    bool Clearing() const { return clearing; }
    void OnSubjectDeleted(cLinkHandle* subject) override;

    bool active = true;

private:
    // The observer still holds its link to the target (the registry's lock held).
    bool Linked() const;
    void Unregister();

    bool clearing;
    SEntity* target = nullptr;
};

// A clearing link that also keeps its target's network id (0 for none): the id is what the owner
// of a projectile is saved as.
class cOwnerLink : public cEntityLink4 {
public:
    cOwnerLink() : cEntityLink4(true) {}
    void SetOwner(SEntity* entity);
    uint16_t NetId() const { return Target() ? netId : 0; }

private:
    uint16_t netId = 0;
};
