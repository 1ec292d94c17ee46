#include "world/entity/WorldOperator.h"

#include "world/entity/Entity.h"

namespace {

constexpr int32_t kDeleteAt = 3;

bool HasAncestorDue(const SEntity* entity) {
    for (const SEntity* up = entity->parent; up; up = up->parent)
        if (up->deletionCountdown >= kDeleteAt) return true;
    return false;
}

} // namespace

WorldOperator::~WorldOperator() {
    while (SEntity* entity = first) {
        while (entity->parent)
            entity = entity->parent;
        DeleteEntityTree(entity);
    }
}

void WorldOperator::Append(SEntity* entity) {
    entity->prevInWorld = last;
    entity->nextInWorld = nullptr;
    if (last)
        last->nextInWorld = entity;
    else
        first = entity;
    last = entity;
    ++count;
}

void WorldOperator::Unlink(SEntity* entity) {
    if (entity->prevInWorld)
        entity->prevInWorld->nextInWorld = entity->nextInWorld;
    else if (first == entity)
        first = entity->nextInWorld;
    else
        return;
    if (entity->nextInWorld)
        entity->nextInWorld->prevInWorld = entity->prevInWorld;
    else
        last = entity->prevInWorld;
    entity->prevInWorld = nullptr;
    entity->nextInWorld = nullptr;
    entity->world = nullptr;
    --count;
}

void WorldOperator::Update(float frameTime) {
    for (SEntity* entity = first; entity; entity = entity->nextInWorld)
        if (entity->active) entity->UpdateFrame(frameTime);
}

void WorldOperator::MarkDeadForDeletion() {
    // A finished entity under a finished parent is left to the parent's marking.
    for (SEntity* entity = first; entity; entity = entity->nextInWorld)
        if (entity->detached && entity->deletionCountdown == 0 && (!entity->parent || !entity->parent->detached))
            entity->MarkRemovedTree();
}

void WorldOperator::DeleteCountedDown() {
    // The whole list is counted before anything is deleted: deleting an entity frees its
    // descendants, wherever they stand in the list, so no walk may hold on to an entity across a
    // deletion. Entities below another entity that is due go with that entity's tree.
    dueForDeletion.clear();
    for (SEntity* entity = first; entity; entity = entity->nextInWorld) {
        if (entity->deletionCountdown <= 0) continue;
        ++entity->deletionCountdown;
        if (entity->deletionCountdown >= kDeleteAt) dueForDeletion.push_back(entity);
    }
    // Decided for every entity before the first deletion, while every ancestor is still alive.
    size_t roots = 0;
    for (SEntity* entity : dueForDeletion)
        if (!HasAncestorDue(entity)) dueForDeletion[roots++] = entity;
    for (size_t i = 0; i < roots; ++i)
        DeleteEntityTree(dueForDeletion[i]);
    dueForDeletion.clear();
}

void DeleteEntityTree(SEntity* entity) {
    // The loop follows the first child rather than the child count: each child's destructor takes
    // it off this list, and a count that disagreed with the list could never end the loop.
    while (SEntity* child = entity->firstChild)
        DeleteEntityTree(child);
    delete entity;
}
