#include "world/PowerupManager.h"

int32_t MPowerupManager::ActiveCount(int32_t kind) const {
    int32_t n = 0;
    for (const Active& a : active)
        if (a.kind == kind) ++n;
    return n;
}

float MPowerupManager::GetMultiplier(int32_t kind, const SEntity*) const {
    float product = 1.0f;
    for (const Active& a : active)
        if (a.kind == kind) product *= a.multiplier;
    return product;
}

float MPowerupManager::GetMultiplierChecked(int32_t kind, const SEntity* entity) {
    const MPowerupManager* manager = Instance();
    if (!manager || !manager->enabled || manager->ActiveCount(kind) == 0) return 1.0f;
    return manager->GetMultiplier(kind, entity);
}

MPowerupManager* GetPowerupManager() {
    return MPowerupManager::GetOrCreate();
}
