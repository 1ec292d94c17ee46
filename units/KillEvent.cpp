#include "units/KillEvent.h"

#include "units/CombatReports.h"

#include "units/net/NetEntity.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

void RaiseKillEvent(SEntity* unit) {
    WarningManager* warnings = WarningManager::Instance();
    if (!warnings || !unit) return;
    const MNetEntity* record = unit->GetNetEntity();
    const uint16_t attackerId = record ? record->LastAttackerId() : 0;
    // The attacker may be gone by now; its slot is still the record's.
    SEntity* attacker = attackerId != 0 ? GetObjectById(attackerId) : nullptr;
    warnings->OnKill(unit, attacker, record ? record->lastBantoPlayerIndex : -1);
    ReportUnitDestroyed(unit, attacker);
}
