#include "world/SceneGeometryFactory.h"

#include "world/resource/SceneGeometryResource.h"

cSceneGeometryFactory* g_DefaultGeometryFactory = nullptr;

cSceneGeometryFactory* GetSceneGeometryFactory() {
    return cSceneGeometryFactory::GetOrCreate();
}

cSceneGeometryResource* cSceneGeometryFactory::Create() {
    return new cSceneGeometryResource();
}
