#include "units/MarkerManager.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

#include <strings.h>

bool MMarkerManager::NoCaseLess::operator()(const cString& a, const cString& b) const {
    return strcasecmp(a.CStr(), b.CStr()) < 0;
}

bool MMarkerManager::PositionLess::operator()(const cVector3& a, const cVector3& b) const {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// The maps delete their markers; the link base lets go of the entities.
MMarkerManager::~MMarkerManager() = default;

void MMarkerManager::RemoveEntityMarker(const cString& name, SEntity* entity) {
    MarkerSlots& slots = entityMarkers[entity];
    slots[name].reset();
    for (const auto& [slotName, marker] : slots)
        if (marker) return;
    cLinkRegistry* registry = GetLinkRegistry();
    if (entity && registry->IsLinked(entity, this)) registry->Release(entity, this);
}

void MMarkerManager::RemovePositionMarker(const cString& name, const cVector3& position) {
    positionMarkers[position][name].reset();
}

void MMarkerManager::PutEntityMarker(const cString& name, SEntity* entity, std::unique_ptr<MMarker> marker) {
    if (!entity || !marker) return;
    cLinkRegistry* registry = GetLinkRegistry();
    if (!registry->IsLinked(entity, this)) registry->Acquire(entity, this);
    entityMarkers[entity][name] = std::move(marker);
}

void MMarkerManager::Update(float dt) {
    for (auto& [entity, slots] : entityMarkers)
        for (auto& [name, marker] : slots)
            if (marker) marker->Update(dt);
    for (auto& [position, slots] : positionMarkers)
        for (auto& [name, marker] : slots)
            if (marker) marker->Update(dt);
}

void MMarkerManager::OnSubjectDeleted(cLinkHandle* subject) {
    // Only entities are linked.
    entityMarkers.erase(static_cast<SEntity*>(subject));
    GetLinkRegistry()->ReleaseIfLinked(subject, this);
}
