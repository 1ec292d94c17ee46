#include "scene/ResourceManager.h"

cResourceManager* GetResourceManager() {
    return cResourceManager::GetOrCreate();
}
