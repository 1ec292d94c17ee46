#include "units/weapons/AmmunitionFired.h"

#include "units/air/Plane.h"
#include "world/WarningManager.h"

void NoteAmmunitionFired(SEntity* unit, int32_t ammunitionType) {
    WarningManager* record = GetWarningManager();
    if (!record || !unit) return;
    record->OnAmmunitionFired(unit, ammunitionType);
    if (const MPlane* plane = MPlane::FromEntity(unit))
        if (const SEntity* squadron = plane->Squadron()) record->OnAmmunitionFired(squadron, ammunitionType);
}

bool HasFiredAmmunition(const SEntity* unit, int32_t ammunitionType, float seconds) {
    const WarningManager* record = GetWarningManager();
    return record && record->FiredAmmunitionSince(unit, ammunitionType, WarningManager::Now() - seconds);
}
