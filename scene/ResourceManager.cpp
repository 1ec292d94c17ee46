#include "scene/ResourceManager.h"

#include <strings.h>

cResourceManager* GetResourceManager() {
    return cResourceManager::GetOrCreate();
}

bool cResourceManager::RegisterFactory(cSceneResourceFactory* factory) {
    if (!factory || FindFactory(factory->GetShortName())) return false;
    factories.push_back(factory);
    return true;
}

cSceneResourceFactory* cResourceManager::FindFactory(const char* shortName) const {
    if (!shortName) return nullptr;
    for (cSceneResourceFactory* factory : factories)
        if (strcasecmp(factory->GetShortName(), shortName) == 0) return factory;
    return nullptr;
}
