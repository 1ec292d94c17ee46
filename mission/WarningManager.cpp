#include "mission/WarningManager.h"

#include "core/DebugLog.h"
#include "world/entity/Entity.h"

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}

void WarningManager::OnCommand(const SEntity* unit, uint16_t targetId, const char* order, const char* status) {
    if (disabled) return;
    lastCommandEvent = {unit, targetId, cString(order ? order : ""), cString(status ? status : "")};
    ++commandEventCount;
}

void WarningManager::OnTarget(const SEntity* unit, const SEntity* target) {
    if (disabled) return;
    lastTargetEventTarget = target;
    ++targetEventCount;
}

void WarningManager::RaiseHpEvent(const SEntity* entity, const char* kind, float oldFraction, float newFraction) {
    lastHpEvent = {entity, cString(kind), oldFraction, newFraction};
    ++hpEventCount;
    DebugPrintf("hpEvent %s %s %.3f -> %.3f", entity ? entity->GetName() : "", kind ? kind : "", oldFraction,
                newFraction);
}
