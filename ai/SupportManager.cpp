#include "ai/SupportManager.h"

#include "core/SingletonRegistry.h"

MSupportManager* CreateSupportManager() {
    MSupportManager* manager = MSupportManager::GetOrCreate();
    if (manager) manager->Reset();
    return manager;
}

void DeleteSupportManager() {
    MSupportManager* manager = MSupportManager::Instance();
    if (!manager) return;
    manager->ClearRequests();
    if (cSingletonRegistry* registry = FindSingletonRegistry()) registry->Remove(manager);
    delete manager;
}
