#include "world/resource/SceneResourceTypes.h"

#include "scene/ResourceManager.h"
#include "world/resource/Aux.h"
#include "world/resource/ConvexObject.h"
#include "world/resource/GeomMesh.h"
#include "world/resource/Note.h"
#include "world/resource/ZoneDesc.h"

namespace {

template <class T> class cObjectFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return T::kShortName; }
    cSceneResource* Create(cChunkNode& node) override { return T::Create(node); }
};

template <class T> cResourceFactory* FactoryOf() {
    static cObjectFactory<T> factory;
    return &factory;
}

} // namespace

cResourceFactory* GetAuxFactory() {
    return FactoryOf<MAux>();
}
cResourceFactory* GetZoneDescFactory() {
    return FactoryOf<MZoneDesc>();
}
cResourceFactory* GetNoteFactory() {
    return FactoryOf<MNote>();
}
cResourceFactory* GetGeomMeshFactory() {
    return FactoryOf<MGeomMesh>();
}
cResourceFactory* GetConvexObjectFactory() {
    return FactoryOf<MConvexObject>();
}

void RegisterSceneResourceTypes() {
    cResourceManager* manager = GetResourceManager();
    for (cResourceFactory* factory :
         {GetAuxFactory(), GetZoneDescFactory(), GetNoteFactory(), GetGeomMeshFactory(), GetConvexObjectFactory()})
        manager->RegisterFactory(factory);
}
