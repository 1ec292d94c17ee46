#include "scene/resources/SceneResourceTypes.h"

#include "scene/ResourceManager.h"
#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/Note.h"
#include "scene/resources/ZoneDesc.h"

namespace {

template <class T> class cSceneObjectFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return T::kShortName; }
    cSceneResource* Create(cChunkNode& node) override { return T::Create(node); }
};

template <class T> cResourceFactory* FactoryOf() {
    static cSceneObjectFactory<T> factory;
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
