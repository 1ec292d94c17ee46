#include "units/KillEvent.h"

#include "units/CombatReports.h"

#include "units/net/NetEntity.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

namespace {

// The scene's end removes every unit that is left, ships through their death: that is nobody's
// loss (the host would tell each side in the lobby's chat that it lost its fleet).
bool SceneTornDown() {
    const cGameFlow* flow = GetGameFlow();
    if (!flow) return false;
    const int32_t state = flow->State();
    return state == cGameFlow::kStateTerminate || state == cGameFlow::kStateNextScene ||
           state == cGameFlow::kStateReloadScene || state == cGameFlow::kStateQuit;
}

} // namespace

void RaiseKillEvent(SEntity* unit) {
    WarningManager* warnings = WarningManager::Instance();
    if (!warnings || !unit || SceneTornDown()) return;
    const MNetEntity* record = unit->GetNetEntity();
    const uint16_t attackerId = record ? record->LastAttackerId() : 0;
    // The attacker may be gone by now; its slot is still the record's.
    SEntity* attacker = attackerId != 0 ? GetObjectById(attackerId) : nullptr;
    warnings->OnKill(unit, attacker, record ? record->lastBantoPlayerIndex : -1);
    ReportUnitDestroyed(unit, attacker);
}
