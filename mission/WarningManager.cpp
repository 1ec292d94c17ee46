#include "mission/WarningManager.h"

#include "core/DebugLog.h"
#include "world/entity/Entity.h"

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}

void WarningManager::RaiseHpEvent(const SEntity* entity, const char* kind, float oldFraction, float newFraction) {
    lastHpEvent = {entity, cString(kind), oldFraction, newFraction};
    ++hpEventCount;
    DebugPrintf("hpEvent %s %s %.3f -> %.3f", entity ? entity->GetName() : "", kind ? kind : "", oldFraction,
                newFraction);
}
