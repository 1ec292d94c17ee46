#include "ai/SupportManager.h"

#include "core/SingletonRegistry.h"
#include "world/entity/Entity.h"

MSupportManager::~MSupportManager() {
    if (MPowerupManager::SupportSpawner() == this) MPowerupManager::SetSupportSpawner(nullptr);
}

void MSupportManager::SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target,
                                           int32_t equipmentIndex, const MPowerupSupportContext& context) {
    requests.push_back({player, unitClassIndex, target ? target->Id() : uint16_t{0}, equipmentIndex, context});
    ++pendingCount;
}

void MSupportManager::CompleteRequest(size_t index, SEntity* unit) {
    if (index >= requests.size()) return;
    const SpawnRequest request = requests[index];
    requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(index));
    if (pendingCount > 0) --pendingCount;
    if (MPowerupManager* powerups = MPowerupManager::Instance())
        powerups->OnSupportUnitSpawned(request.player, unit, request.context);
}

MSupportManager* CreateSupportManager() {
    MSupportManager* manager = MSupportManager::GetOrCreate();
    if (manager) manager->Reset();
    MPowerupManager::SetSupportSpawner(manager);
    return manager;
}

void DeleteSupportManager() {
    MSupportManager* manager = MSupportManager::Instance();
    if (!manager) return;
    MPowerupManager::SetSupportSpawner(nullptr);
    manager->ClearRequests();
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(manager);
    delete manager;
}
