#include "scene/SceneGeometryFactory.h"

#include "scene/ResourceManager.h"
#include "scene/resources/SceneGeometryResource.h"

cSceneGeometryFactory* g_DefaultGeometryFactory = nullptr;

cSceneGeometryFactory* GetSceneGeometryFactory() {
    return cSceneGeometryFactory::GetOrCreate();
}

cSceneGeometryResource* cSceneGeometryFactory::Create() {
    return new cSceneGeometryResource();
}

cModelResource* cSceneGeometryFactory::CreateRoot(const cString& name) {
    return new cSceneGeometryResource(name);
}

cSceneGeometryResource* ToResource(const cString& fileName) {
    cSceneGeometryFactory* factory = GetSceneGeometryFactory();
    if (!factory) return nullptr;
    cModelResource* root = GetResourceManager()->Load(fileName, *factory);
    // A name cached by another loader's root is not a model of the world.
    auto* model = dynamic_cast<cSceneGeometryResource*>(root);
    if (root && !model) root->Release();
    return model;
}
