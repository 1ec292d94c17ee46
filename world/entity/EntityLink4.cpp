#include "world/entity/EntityLink4.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

cEntityLink4::~cEntityLink4() {
    Unregister();
}

bool cEntityLink4::Linked() const {
    // A target deleted without telling its observers has torn its links down already: only a link
    // still in this observer's own array says that it is alive.
    const cLinkHandle* handle = target;
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i)
        if (links[i]->Subject() == handle) return true;
    return false;
}

SEntity* cEntityLink4::Target() const {
    if (!target) return nullptr;
    cLockGuard guard(GetLinkRegistry()->Lock());
    return Linked() ? target : nullptr;
}

void cEntityLink4::Unregister() {
    if (!target) return;
    cLinkRegistry* registry = GetLinkRegistry();
    cLockGuard guard(registry->Lock());
    if (Linked()) registry->Release(target, this);
    target = nullptr;
}

void cEntityLink4::SetTarget(SEntity* entity) {
    if (entity == target && Target() == entity) return;
    Unregister();
    target = entity;
    if (target) GetLinkRegistry()->Acquire(target, this);
}

void cEntityLink4::OnSubjectDeleted(cLinkHandle* subject) {
    if (!clearing || !target || subject != static_cast<cLinkHandle*>(target)) return;
    cLinkHandle* handle = target;
    target = nullptr;
    GetLinkRegistry()->Release(handle, this);
}

void cOwnerLink::SetOwner(SEntity* entity) {
    SetTarget(entity);
    netId = entity ? entity->Id() : 0;
}
