#include "world/entity/WorldOperator.h"

#include "world/update/WorldClock.h"

#include "world/entity/Entity.h"
#include "world/scene/Landscape.h"

#include <algorithm>

namespace {

constexpr int32_t kDeleteAt = 3;

bool HasAncestorDue(const SEntity* entity) {
    for (const SEntity* up = entity->parent; up; up = up->parent)
        if (up->deletionCountdown >= kDeleteAt) return true;
    return false;
}

} // namespace

WorldOperator::~WorldOperator() {
    // The type lists are the entity classes' own business; nobody may walk them during teardown.
    for (std::list<SEntity*>& list : typeLists)
        list.clear();
    for (std::vector<SEntity*>& array : typeArrays)
        array.clear();
    countedRoots.clear();
    while (SEntity* entity = first) {
        while (entity->parent)
            entity = entity->parent;
        DeleteEntityTree(entity);
    }
}

void WorldOperator::Init(int32_t value) {
    initValue = value;
    initPointer = nullptr;
    first = nullptr;
    last = nullptr;
    count = 0;
    firstRoot = nullptr;
    lastRoot = nullptr;
    rootCount = 0;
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

void WorldOperator::AppendRoot(SEntity* entity) {
    entity->prevSibling = lastRoot;
    entity->nextSibling = nullptr;
    if (lastRoot)
        lastRoot->nextSibling = entity;
    else
        firstRoot = entity;
    lastRoot = entity;
    ++rootCount;
}

void WorldOperator::UnlinkRoot(SEntity* entity) {
    if (entity->prevSibling)
        entity->prevSibling->nextSibling = entity->nextSibling;
    else if (firstRoot == entity)
        firstRoot = entity->nextSibling;
    else
        return;
    if (entity->nextSibling)
        entity->nextSibling->prevSibling = entity->prevSibling;
    else
        lastRoot = entity->prevSibling;
    entity->prevSibling = nullptr;
    entity->nextSibling = nullptr;
    --rootCount;
}

void WorldOperator::JoinCountedRoots(SEntity* entity) {
    countedRoots.push_back(entity);
}

void WorldOperator::LeaveCountedRoots(SEntity* entity) {
    auto found = std::find(countedRoots.begin(), countedRoots.end(), entity);
    if (found != countedRoots.end()) countedRoots.erase(found);
}

void WorldOperator::JoinTypeList(int32_t code, SEntity* entity) {
    if (code < 0 || code >= kTypeListCount) return;
    typeLists[static_cast<size_t>(code)].push_back(entity);
    typeArrays[static_cast<size_t>(code)].push_back(entity);
}

void WorldOperator::LeaveTypeList(int32_t code, SEntity* entity) {
    if (code < 0 || code >= kTypeListCount) return;
    std::list<SEntity*>& list = typeLists[static_cast<size_t>(code)];
    auto found = std::find(list.begin(), list.end(), entity);
    if (found == list.end()) return;
    list.erase(found);
    // The first match, as in the list, so that both keep one order.
    std::vector<SEntity*>& array = typeArrays[static_cast<size_t>(code)];
    array.erase(std::find(array.begin(), array.end(), entity));
}

const std::list<SEntity*>& WorldOperator::TypeList(int32_t code) const {
    static const std::list<SEntity*> none;
    if (code < 0 || code >= kTypeListCount) return none;
    return typeLists[static_cast<size_t>(code)];
}

const std::vector<SEntity*>& WorldOperator::TypeArray(int32_t code) const {
    static const std::vector<SEntity*> none;
    if (code < 0 || code >= kTypeListCount) return none;
    return typeArrays[static_cast<size_t>(code)];
}

bool WorldOperator::GetHeightAt(const float point[3], float& height) const {
    height = kNoGround;
    for (SEntity* entity : TypeList(EntityType::kLandscape)) {
        const float answer = static_cast<const MLandscape*>(entity)->GetHeightAt(point[0], point[2]);
        if (answer > height) height = answer;
    }
    return height != kNoGround;
}

SEntity* WorldOperator::GetTerrainPieceAt(const float point[3]) const {
    float best = kNoGround;
    SEntity* chosen = nullptr;
    for (SEntity* entity : TypeList(EntityType::kLandscape)) {
        const float answer = static_cast<const MLandscape*>(entity)->GetHeightAt(point[0], point[2]);
        if (answer > best) {
            best = answer;
            chosen = entity;
        }
    }
    return chosen;
}

bool WorldOperator::GetSurfaceNormalAt(const float point[3], float normal[3]) const {
    const SEntity* piece = GetTerrainPieceAt(point);
    if (!piece) return false;
    cVector3 answer;
    static_cast<const MLandscape*>(piece)->GetNormalAt(answer, point[0], point[2]);
    normal[0] = answer.x;
    normal[1] = answer.y;
    normal[2] = answer.z;
    return true;
}

void WorldOperator::Update(float frameTime) {
    for (SEntity* entity = first; entity; entity = entity->nextInWorld)
        if (entity->active) entity->UpdateFrame(frameTime);
    UpdateInterpolators(GetWorldClock().worldTime);
}

void WorldOperator::AddMatrixInterpolator(SEntity* entity, const cVector3& translation, const cVector3& rotation,
                                          float time) {
    MatrixInterpolator interpolator;
    interpolator.entity = entity;
    interpolator.entityId = entity ? entity->Id() : 0;
    interpolator.translation = translation;
    interpolator.rotation = rotation;
    interpolator.time = time;
    if (entity) interpolator.initialMatrix = entity->localMatrix;
    interpolator.initialTime = GetWorldClock().worldTime;
    interpolators.push_back(interpolator);
}

void WorldOperator::UpdateInterpolators(float now) {
    for (auto it = interpolators.begin(); it != interpolators.end();)
        it = it->Update(now) ? std::next(it) : interpolators.erase(it);
}

void WorldOperator::MarkDeadForDeletion() {
    // A finished entity under a finished parent is left to the parent's marking.
    for (SEntity* entity = first; entity; entity = entity->nextInWorld)
        if (entity->detached && entity->deletionCountdown == 0 && (!entity->parent || !entity->parent->detached))
            entity->MarkForDeletion();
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
