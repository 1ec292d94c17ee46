#include "world/entity/WorldOperator.h"

#include "world/update/WorldClock.h"

#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "world/GameWorld.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/HitRecord.h"
#include "world/scene/Landscape.h"
#include "world/update/WorldUpdate.h"

#include <algorithm>

namespace {

constexpr int32_t kDeleteAt = 3;

bool HasAncestorDue(const SEntity* entity) {
    for (const SEntity* up = entity->parent; up; up = up->parent)
        if (up->deletionCountdown >= kDeleteAt) return true;
    return false;
}

const cSpatialGridItem* GridItemOf(SEntity* entity) {
    return entity ? static_cast<const cSpatialGridItem*>(entity->GetGridItem()) : nullptr;
}

} // namespace

WorldOperator::~WorldOperator() {
    // The type lists are the entity classes' own business; nobody may walk them during teardown.
    for (std::list<SEntity*>& list : typeLists)
        list.clear();
    for (std::vector<SEntity*>& array : typeArrays)
        array.clear();
    countedRoots.clear();
    ClearObjects();
}

void WorldOperator::ClearObjects() {
    // The head's whole tree goes at once: a child alone would leave its parent pointing at it.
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

bool WorldOperator::IsSegmentBlocked(const cVector3& a, const cVector3& b) const {
    const float pa[3] = {a.x, a.y, a.z};
    const float pb[3] = {b.x, b.y, b.z};
    float ground = kNoGround;
    GetHeightAt(pa, ground);
    if (ground > a.y) return true;
    GetHeightAt(pb, ground);
    if (ground > b.y) return true;
    const cVector3 along = b - a;
    const float length = along.Length();
    if (!(length > 0.0f)) return false;
    const cEntitySegment segment{a, along * (1.0f / length), length};
    for (SEntity* entity : TypeList(EntityType::kLandscape)) {
        HitRecord hit;
        if (entity->TestSegment(segment, hit)) return true;
    }
    return false;
}

bool WorldOperator::QuerySegment(const cVector3& a, const cVector3& b, HitRecord& hit, SEntity* skip, int32_t type) {
    cSpatialGrid* grid = cSpatialGrid::Instance();
    return grid && grid->QuerySegment(a, b, GridItemOf(skip), hit, type);
}

bool WorldOperator::QuerySphere(std::vector<HitRecord>& hits, const cVector3& centre, float radius, bool flag,
                                SEntity* source, SEntity* skip) {
    cSpatialGrid* grid = cSpatialGrid::Instance();
    if (!grid) return false;
    const size_t before = hits.size();
    const bool found = grid->QuerySphere(centre, radius, GridItemOf(skip), hits);
    for (size_t i = before; i < hits.size(); ++i) {
        hits[i].sourceEntity = source;
        hits[i].centre = centre;
        hits[i].range = radius;
        hits[i].fullDamageInRange = flag;
    }
    return found;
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

void WorldOperator::SaveInterpolators(cPropertySink& writer) const {
    writer.BeginTable("matrixInterpolators");
    int32_t index = 0;
    for (const MatrixInterpolator& record : interpolators) {
        // A record whose entity has gone (its id no longer names it) waits for its update to drop
        // it: the entity's address must not be read, and a load could not find it anyway.
        if (record.entityId == 0 || EntityFromGameId(record.entityId) != record.entity) continue;
        writer.BeginTable(cPropertyKey::Index(index++));
        writer.WriteField("entity", cTypedValue::Entity(record.entity));
        writer.WriteField("translation", cTypedValue::Pointer(kTypeVector3, &record.translation));
        writer.WriteField("rotation", cTypedValue::Pointer(kTypeVector3, &record.rotation));
        writer.WriteField("time", cTypedValue::Float(record.time));
        writer.WriteField("initialMatrix", cTypedValue::Pointer(kTypeMatrix4, &record.initialMatrix));
        writer.WriteField("initialTime", cTypedValue::Float(record.initialTime));
        writer.EndTable();
    }
    writer.EndTable();
}

void WorldOperator::LoadInterpolators(cPropertyVisitor& reader) {
    if (!reader.HasField("matrixInterpolators")) return;
    reader.EnterTable("matrixInterpolators");
    for (int32_t index = 0; reader.HasField(cPropertyKey::Index(index)); ++index) {
        reader.EnterTable(cPropertyKey::Index(index));
        MatrixInterpolator record;
        void* entity = nullptr;
        reader.ReadOr("entity", cTypedRef::Entity(&entity), cTypedValue::Entity(nullptr));
        reader.ReadOr("translation", cTypedRef::Vector3(&record.translation),
                      cTypedValue::Pointer(kTypeVector3, &record.translation));
        reader.ReadOr("rotation", cTypedRef::Vector3(&record.rotation),
                      cTypedValue::Pointer(kTypeVector3, &record.rotation));
        reader.ReadOr("time", cTypedRef::Float(&record.time), cTypedValue::Float(0.0f));
        reader.ReadOr("initialMatrix", cTypedRef::Matrix4(&record.initialMatrix),
                      cTypedValue::Pointer(kTypeMatrix4, &record.initialMatrix));
        reader.ReadOr("initialTime", cTypedRef::Float(&record.initialTime), cTypedValue::Float(0.0f));
        reader.LeaveTable();
        // An interpolator without its entity would only end at its first update.
        record.entity = static_cast<SEntity*>(entity);
        if (!record.entity) continue;
        record.entityId = record.entity->Id();
        interpolators.push_back(record);
    }
    reader.LeaveTable();
}

void WorldOperator::Teardown() {
    running = false;
    // Frozen trees stay out of the removal, as out of every wholesale removal.
    for (SEntity* root = firstRoot; root;) {
        SEntity* next = root->nextSibling;
        if (!root->frozen) root->Remove(KillReason::kSoftRemove);
        root = next;
    }
    InitNewEntities(false);
    // Frozen trees are out of the removals; they are deactivated from their topmost frozen entity.
    for (SEntity* entity = first; entity; entity = entity->nextInWorld)
        if (entity->frozen && entity->active && (!entity->parent || !entity->parent->frozen))
            entity->DeactivateTree(false);
    MarkDeadForDeletion();
    InitNewEntities(false);
    for (int32_t i = 0; i < 3; ++i) {
        Update(0.0f);
        InitNewEntities(false);
    }
    interpolators.clear();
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
    // The observers heard of the removal when it happened; a link taken since (a warning about the
    // unit that was just shot down) hears of it now, before the entity goes, and only that one.
    if (entity->cLinkHandle::Links().Count() > 0) GetLinkRegistry()->NotifyDeletedToNewLinks(entity);
    delete entity;
}
