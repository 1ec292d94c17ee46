#include "screens/Map.h"

#include "screens/views/InGameView.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"

GIMap::GIMap() : GInterface(GIID_MAP) {}

GIMap::~GIMap() = default;

GIMap* GIMap::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->map) g_InGameView->map = std::make_unique<GIMap>();
    return g_InGameView->map.get();
}

cVector3 GIMap::CursorPosition() const {
    const cVector3 at = cursorForced ? forcedCursor : cursor;
    return {at.x, 0.0f, at.z};
}

void GIMap::ForceCursor(const cVector3& point) {
    cursorForced = true;
    forcedCursor = point;
}

void GIMap::SetHighlight(SEntity* unit, bool on) {
    if (unit) highlights[unit->Id()] = on;
}

bool GIMap::IsHighlighted(const SEntity* unit) const {
    const auto found = unit ? highlights.find(unit->Id()) : highlights.end();
    return found != highlights.end() && found->second;
}

void GIMap::SetForcedArrows(SEntity* unit, bool on) {
    if (!unit) return;
    if (!on) {
        forcedArrowUnits.erase(unit->Id());
        return;
    }
    std::unique_ptr<cClearingEntityLink>& link = forcedArrowUnits[unit->Id()];
    if (!link || link->Target() != unit) link = std::make_unique<cClearingEntityLink>(unit);
}

bool GIMap::HasForcedArrows(const SEntity* unit) const {
    const auto found = unit ? forcedArrowUnits.find(unit->Id()) : forcedArrowUnits.end();
    return found != forcedArrowUnits.end() && found->second->Target() == unit;
}

std::vector<SEntity*> GIMap::ForcedArrowUnits() {
    std::vector<SEntity*> units;
    for (auto it = forcedArrowUnits.begin(); it != forcedArrowUnits.end();) {
        if (SEntity* unit = it->second->Target()) {
            units.push_back(unit);
            ++it;
        } else {
            it = forcedArrowUnits.erase(it);
        }
    }
    return units;
}
