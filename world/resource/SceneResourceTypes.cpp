#include "world/resource/SceneResourceTypes.h"

#include "scene/ResourceManager.h"
#include "world/resource/Aux.h"
#include "world/resource/ConvexObject.h"
#include "world/resource/GeomMesh.h"
#include "world/resource/Note.h"
#include "world/resource/ZoneDesc.h"

namespace {

template <class T> class cObjectFactory : public cSceneResourceFactory {
public:
    const char* GetShortName() const override { return T::kShortName; }
    cSceneResource* Create(cChunkNode& node) override { return T::Create(node); }
};

template <class T> cSceneResourceFactory* FactoryOf() {
    static cObjectFactory<T> factory;
    return &factory;
}

} // namespace

cSceneResourceFactory* GetAuxFactory() {
    return FactoryOf<MAux>();
}
cSceneResourceFactory* GetZoneDescFactory() {
    return FactoryOf<MZoneDesc>();
}
cSceneResourceFactory* GetNoteFactory() {
    return FactoryOf<MNote>();
}
cSceneResourceFactory* GetGeomMeshFactory() {
    return FactoryOf<MGeomMesh>();
}
cSceneResourceFactory* GetConvexObjectFactory() {
    return FactoryOf<MConvexObject>();
}

void RegisterSceneResourceTypes() {
    cResourceManager* manager = GetResourceManager();
    for (cSceneResourceFactory* factory :
         {GetAuxFactory(), GetZoneDescFactory(), GetNoteFactory(), GetGeomMeshFactory(), GetConvexObjectFactory()})
        manager->RegisterFactory(factory);
}
