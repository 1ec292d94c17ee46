#include "units/CombatReports.h"

#include "units/PlayerUnit.h"
#include "world/entity/Entity.h"

namespace {

PlayerShotHitHook g_shotHitHook = nullptr;
UnitDestroyedHook g_destroyedHook = nullptr;

} // namespace

void SetPlayerShotHitHook(PlayerShotHitHook hook) {
    g_shotHitHook = hook;
}

void SetUnitDestroyedHook(UnitDestroyedHook hook) {
    g_destroyedHook = hook;
}

void ReportShotHit(SEntity* shooter, SEntity* target, bool killed) {
    if (!g_shotHitHook || !shooter || !target || shooter == target) return;
    if (IsPlayerUnit(shooter)) g_shotHitHook(target, killed);
}

void ReportUnitDestroyed(SEntity* unit, SEntity* lastAttacker) {
    // Only what the fighting destroyed: a world taken down at a cut-scene's end is no loss.
    if (!unit || unit->killReason != KillReason::kHarm) return;
    if (g_destroyedHook) g_destroyedHook(unit, lastAttacker);
    ReportShotHit(lastAttacker, unit, true);
}
