#include "ai/spawn/EntityOrPosition.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

cEntityOrPosition::cEntityOrPosition(const cMatrix4& matrix) : fallback(matrix) {}

cEntityOrPosition::cEntityOrPosition(SEntity* target) : fallback(cMatrix4::Identity()) {
    Link(target);
}

cEntityOrPosition::cEntityOrPosition(const cEntityOrPosition& other) : cLinkObserver(), fallback(other.fallback) {
    Link(other.entity);
}

cEntityOrPosition& cEntityOrPosition::operator=(const cEntityOrPosition& other) {
    if (this == &other) return *this;
    SEntity* target = other.entity;
    fallback = other.fallback;
    if (target != entity) {
        Unlink();
        Link(target);
    }
    return *this;
}

const cMatrix4& cEntityOrPosition::GetMatrix() {
    // An entity deleted without its removal notice took the link with it: the pointer is stale.
    if (entity && !HoldsLink()) {
        entity = nullptr;
        handle = nullptr;
    }
    if (entity) return entity->GetWorldMatrix();
    return fallback;
}

void cEntityOrPosition::Detach() {
    if (!entity) return;
    if (!HoldsLink()) {
        entity = nullptr;
        handle = nullptr;
        return;
    }
    fallback = entity->GetWorldMatrix();
    Unlink();
}

void cEntityOrPosition::OnSubjectDeleted(cLinkHandle* subject) {
    if (entity && subject == handle) Detach();
}

bool cEntityOrPosition::HoldsLink() const {
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i)
        if (links[i]->Subject() == handle) return true;
    return false;
}

void cEntityOrPosition::Link(SEntity* target) {
    entity = target;
    handle = target;
    if (entity) GetLinkRegistry()->Acquire(handle, this);
}

void cEntityOrPosition::Unlink() {
    if (entity && HoldsLink()) GetLinkRegistry()->ReleaseIfLinked(handle, this);
    entity = nullptr;
    handle = nullptr;
}
