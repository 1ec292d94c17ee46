#include "units/markers/MarkerManager.h"

#include "core/link/LinkRegistry.h"
#include "gui/core/GuiElement.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <cmath>
#include <strings.h>

namespace {

// Shared by every manager and by the screens that pulse elements themselves.
float g_highlightStart = 0.0f;

float GameTime() {
    return g_World ? g_World->gameTime : 0.0f;
}

// The common pulse, 0..1, with a period of pi/2 seconds.
float Pulse() {
    return std::fabs(std::cos(2.0f * (GameTime() - g_highlightStart)));
}

} // namespace

bool MMarkerManager::NoCaseLess::operator()(const cString& a, const cString& b) const {
    return strcasecmp(a.CStr(), b.CStr()) < 0;
}

bool MMarkerManager::PositionLess::operator()(const cVector3& a, const cVector3& b) const {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

namespace {

MMarkerManager* currentManager = nullptr;

} // namespace

MMarkerManager* GetMarkerManager() {
    return currentManager;
}

MMarkerManager::MMarkerManager() {
    currentManager = this;
}

// The maps delete their markers; the link base lets go of the entities.
MMarkerManager::~MMarkerManager() {
    if (currentManager == this) currentManager = nullptr;
    while (!guiHighlights.empty())
        RemoveGuiHighlight(*guiHighlights.begin());
    while (!recursiveGuiHighlights.empty())
        RemoveGuiHighlight(*recursiveGuiHighlights.begin());
    while (!tintedGuiHighlights.empty())
        RemoveGuiHighlight(*tintedGuiHighlights.begin());
}

float MMarkerManager::HighlightStart() {
    return g_highlightStart;
}

void MMarkerManager::SetHighlightStart(float time) {
    g_highlightStart = time;
}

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
    const float p = Pulse();
    for (cGuiElement* element : guiHighlights)
        element->pulse = p * kHighlightStrength;
    for (cGuiElement* element : recursiveGuiHighlights)
        ApplyGuiHighlight(element, true, true, false, 1.0f);
    for (cGuiElement* element : tintedGuiHighlights) {
        cVector4 color = element->GetColor();
        element->SetColor(color.x, color.y, color.z, p * 0.75f + 0.25f);
    }
}

void MMarkerManager::AddGuiHighlight(cGuiElement* element, bool recursive, bool tinted) {
    if (!element) return;
    if (recursive)
        recursiveGuiHighlights.insert(element);
    else if (tinted)
        tintedGuiHighlights.insert(element);
    else
        guiHighlights.insert(element);
    g_highlightStart = GameTime();
}

void MMarkerManager::RemoveGuiHighlight(cGuiElement* element) {
    if (guiHighlights.erase(element)) element->pulse = 0.0f;
    if (recursiveGuiHighlights.erase(element)) ApplyGuiHighlight(element, false, true, false, 1.0f);
    if (tintedGuiHighlights.erase(element)) {
        cVector4 color = element->GetColor();
        element->SetColor(color.x, color.y, color.z, 1.0f);
    }
}

void MMarkerManager::OnSubjectDeleted(cLinkHandle* subject) {
    // Only entities are linked.
    entityMarkers.erase(static_cast<SEntity*>(subject));
    GetLinkRegistry()->ReleaseIfLinked(subject, this);
}

void ApplyGuiHighlight(cGuiElement* element, bool pulse, bool recursive, bool tinted, float alpha) {
    if (!element) return;
    const float p = pulse ? Pulse() : 0.0f;
    if (tinted) {
        cVector4 color = element->GetColor();
        element->SetColor(color.x, color.y, color.z, (pulse ? p * 0.75f + 0.25f : 1.0f) * alpha);
        return;
    }
    const float strength = p * MMarkerManager::kHighlightStrength;
    element->pulse = strength;
    if (!recursive) return;
    std::vector<cGuiElement*> subtree;
    CollectGuiDescendants(element, subtree);
    for (size_t i = 1; i < subtree.size(); ++i)
        subtree[i]->pulse = strength;
}

void CollectGuiDescendants(cGuiElement* element, std::vector<cGuiElement*>& out) {
    if (!element) return;
    size_t next = out.size();
    out.push_back(element);
    for (; next < out.size(); ++next)
        for (cGuiElement* child : out[next]->Children())
            out.push_back(child);
}
