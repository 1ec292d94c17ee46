#include "mission/WarningManager.h"

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}
