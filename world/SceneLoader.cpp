#include "world/SceneLoader.h"

#include "world/entity/Entity.h"

MSceneLoader* GetSceneLoader() {
    return MSceneLoader::GetOrCreate();
}

MSceneLoader::MSceneLoader() = default;

MSceneLoader::~MSceneLoader() = default;

void MSceneLoader::AddTemplate(const cString& name, cTemplate make) {
    templates[name.CStr()] = std::move(make);
}

void MSceneLoader::Clear() {
    created.clear();
    templates.clear();
    hiddenEntities.clear();
}

SEntity* MSceneLoader::CreateFromTemplate(const char* templateName, const char* entityName, void*, SEntity* parent) {
    auto found = templates.find(templateName ? templateName : "");
    if (found == templates.end()) return nullptr;
    std::unique_ptr<SEntity> entity = found->second();
    if (!entity) return nullptr;
    entity->SetName(entityName);
    if (parent) entity->SetParent(parent);
    created.push_back(std::move(entity));
    return created.back().get();
}
