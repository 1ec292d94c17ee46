#include "environment/EffectManager.h"

cEffectManager* GetEffectManager() {
    return cEffectManager::GetOrCreate();
}
