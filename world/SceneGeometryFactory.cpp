#include "world/SceneGeometryFactory.h"

cSceneGeometryFactory* g_DefaultGeometryFactory = nullptr;

cSceneGeometryFactory* GetSceneGeometryFactory() {
    return cSceneGeometryFactory::GetOrCreate();
}
