#include "screens/hud/EntityListener.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

cEntityListener::~cEntityListener() {
    Unlink(subject);
}

void cEntityListener::Link(SEntity* entity) {
    if (entity) GetLinkRegistry()->Acquire(entity, this);
}

void cEntityListener::Unlink(SEntity* entity) {
    if (entity) GetLinkRegistry()->Release(entity, this);
}

void cEntityListener::SetSubject(SEntity* entity) {
    if (entity == subject) return;
    Unlink(subject);
    subject = entity;
    Link(subject);
}

void cEntityListener::OnSubjectDeleted(cLinkHandle* handle) {
    // Entities are the only subjects a listener links to.
    SubjectRemoved(static_cast<SEntity*>(handle));
}

void cEntityListener::SubjectRemoved(SEntity* entity) {
    if (!entity || entity != subject) return;
    subject = nullptr;
    Unlink(entity);
}

cEntityPairListener::~cEntityPairListener() {
    Unlink(second);
}

void cEntityPairListener::SetSecond(SEntity* entity) {
    if (entity == second) return;
    // The registry counts the references, so the two slots may hold one entity.
    Unlink(second);
    second = entity;
    Link(second);
}

void cEntityPairListener::SubjectRemoved(SEntity* entity) {
    if (!entity) return;
    if (entity == GetSubject()) cEntityListener::SubjectRemoved(entity);
    if (entity == second) {
        second = nullptr;
        Unlink(entity);
    }
}
