#include "scene/resources/SceneGeometryResource.h"

#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/SceneGeometryInstance.h"

#include <cstring>

void cSceneGeometryResource::AddObject(cSceneResource* object) {
    if (!object) return;
    object->AddRef();
    AddResource(object);
}

void cSceneGeometryResource::AddResource(cSceneResource* object) {
    cModelResource::AddResource(object);
    if (!object) return;
    if (MAux* aux = ClassCast<MAux>(object))
        auxObjects.push_back(aux);
    else if (MConvexObject* convex = ClassCast<MConvexObject>(object))
        convexObjects.push_back(convex);
    else if (MGeomMesh* mesh = ClassCast<MGeomMesh>(object))
        meshes.push_back(mesh);
}

cSceneGeometryInstance* cSceneGeometryResource::CreateInstance() {
    return new cSceneGeometryInstance(this);
}

cSceneGeometryInstance* cSceneGeometryResource::BuildInstance(uint32_t flags, float unused) {
    // Every instance of this model is made by CreateInstance above.
    return static_cast<cSceneGeometryInstance*>(Instantiate(flags, unused));
}

namespace {

bool SameBytes(const cString& a, const cString& b) {
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), static_cast<size_t>(a.Length())) == 0;
}

} // namespace

bool cSceneGeometryResource::HasAux(const cString& identifier, int32_t index) const {
    return GetAux(identifier, index) != nullptr;
}

MAux* cSceneGeometryResource::GetAux(const cString& identifier, int32_t index) const {
    for (auto it = auxObjects.rbegin(); it != auxObjects.rend(); ++it)
        if ((*it)->index == index && SameBytes((*it)->identifier, identifier)) return *it;
    return nullptr;
}

MAux* cSceneGeometryResource::FindAux(const cString& identifier, int32_t index) const {
    return HasAux(identifier, index) ? GetAux(identifier, index) : nullptr;
}
