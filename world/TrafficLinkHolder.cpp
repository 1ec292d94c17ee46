#include "world/TrafficLinkHolder.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

cTrafficLinkHolder::~cTrafficLinkHolder() {
    Watch(nullptr);
}

void cTrafficLinkHolder::Watch(SEntity* entity) {
    if (entity == watched) return;
    if (watched) GetLinkRegistry()->Release(watched, this);
    watched = entity;
    if (watched) GetLinkRegistry()->Acquire(watched, this);
}

void cTrafficLinkHolder::OnSubjectDeleted(cLinkHandle* subject) {
    // The link dies with its subject: nothing is left to release.
    if (watched && static_cast<cLinkHandle*>(watched) == subject) watched = nullptr;
}
