#include "scene/ModelResource.h"

#include "scene/ResourceManager.h"
#include "scene/SceneResource.h"

cModelResource::~cModelResource() {
    if (cResourceManager* manager = cResourceManager::Instance()) manager->Remove(this);
    for (cSceneResource* resource : resources)
        if (resource) resource->Release();
}
