#include "scene/resources/ResourceIndex.h"

#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/Note.h"
#include "scene/resources/ZoneDesc.h"

namespace {

template <class T> void Append(std::vector<MResourceIndex::Entry<T>>& list, T* resource, int32_t value) {
    if (resource) list.push_back({resource, value});
}

} // namespace

void MResourceIndex::Add(cSceneResource* resource, int32_t value) {
    AddToContainer(resource);
    if (!resource) return;
    AddToList(ClassCast<MGeomMesh>(resource), value);
    AddToList(ClassCast<MConvexObject>(resource), value);
    AddToList(ClassCast<MZoneDesc>(resource), value);
    AddToList(ClassCast<MAux>(resource), value);
    AddToList(ClassCast<MNote>(resource), value);
}

void MResourceIndex::AddToList(MGeomMesh* resource, int32_t value) {
    Append(geomMeshes, resource, value);
}
void MResourceIndex::AddToList(MConvexObject* resource, int32_t value) {
    Append(convexObjects, resource, value);
}
void MResourceIndex::AddToList(MZoneDesc* resource, int32_t value) {
    Append(zoneDescs, resource, value);
}
void MResourceIndex::AddToList(MAux* resource, int32_t value) {
    Append(auxObjects, resource, value);
}
void MResourceIndex::AddToList(MNote* resource, int32_t value) {
    Append(notes, resource, value);
}
