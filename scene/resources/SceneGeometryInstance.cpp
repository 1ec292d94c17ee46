#include "scene/resources/SceneGeometryInstance.h"

#include "render/FocusNode.h"
#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/Note.h"
#include "scene/resources/ZoneDesc.h"

#include <cstring>

cSceneGeometryInstance::~cSceneGeometryInstance() {
    // The post-processing focus must not outlive the model it points into.
    if (GetRoot() && GetFocusNode() == GetRoot()) SetFocusNode(nullptr);
    for (const Pair<cSceneResource>& pair : objects)
        if (pair.object) pair.object->Release();
}

void cSceneGeometryInstance::AttachResource(cSceneResource* resource, c3dNode* node) {
    cModelInstance::AttachResource(resource, node);
    AddObject(resource, node);
}

void cSceneGeometryInstance::AddObject(cSceneResource* object, c3dNode* node) {
    if (object) object->AddRef();
    objects.push_back({object, node});
    if (!object) return;
    if (MGeomMesh* mesh = ClassCast<MGeomMesh>(object))
        meshes.push_back({mesh, node});
    else if (MConvexObject* convex = ClassCast<MConvexObject>(object))
        convexObjects.push_back({convex, node});
    else if (MZoneDesc* zone = ClassCast<MZoneDesc>(object))
        zoneDescs.push_back({zone, node});
    else if (MAux* aux = ClassCast<MAux>(object))
        auxObjects.push_back({aux, node});
    else if (MNote* note = ClassCast<MNote>(object))
        notes.push_back({note, node});
}

namespace {

bool IsPartNamed(const MNote& note, const char* name, size_t length) {
    const cString& text = note.text;
    return static_cast<size_t>(text.Length()) == length && std::memcmp(text.CStr(), name, length) == 0;
}

} // namespace

c3dNode* FindNamedPart(const cSceneGeometryInstance& instance, const char* name) {
    if (!name) return nullptr;
    const size_t length = std::strlen(name);
    for (const auto& pair : instance.Notes())
        if (IsPartNamed(*pair.object, name, length)) return pair.node;
    return nullptr;
}

std::vector<c3dNode*> FindNamedParts(const cSceneGeometryInstance& instance, const char* name) {
    std::vector<c3dNode*> parts;
    if (!name) return parts;
    const size_t length = std::strlen(name);
    for (const auto& pair : instance.Notes())
        if (IsPartNamed(*pair.object, name, length)) parts.push_back(pair.node);
    return parts;
}
