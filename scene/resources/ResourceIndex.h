#pragma once
// A container of scene resources that also files its children by class, so that code needing,
// say, all hit meshes or all notes of a model walks one list. Each list keeps the resources with
// an integer the caller attached, in the order of addition; a resource of several classes lands in
// every list of its classes.
#include "scene/SceneResource.h"

#include <cstdint>
#include <vector>

class MAux;
class MConvexObject;
class MGeomMesh;
class MNote;
class MZoneDesc;

class MResourceIndex : public cSceneResource {
public:
    template <class T> struct Entry {
        T* resource;
        int32_t value;
    };

    // The container's own add (the resource becomes a child), then the pair joins the list of every
    // class the resource is a kind of. A null resource is only passed to the container's add.
    void Add(cSceneResource* resource, int32_t value);

    // Appends one pair to a list; a null resource is not appended. The child list is left alone.
    void AddToList(MGeomMesh* resource, int32_t value);
    void AddToList(MConvexObject* resource, int32_t value);
    void AddToList(MZoneDesc* resource, int32_t value);
    void AddToList(MAux* resource, int32_t value);
    void AddToList(MNote* resource, int32_t value);

    const std::vector<Entry<MGeomMesh>>& GeomMeshes() const { return geomMeshes; }
    const std::vector<Entry<MConvexObject>>& ConvexObjects() const { return convexObjects; }
    const std::vector<Entry<MZoneDesc>>& ZoneDescs() const { return zoneDescs; }
    const std::vector<Entry<MAux>>& AuxObjects() const { return auxObjects; }
    const std::vector<Entry<MNote>>& Notes() const { return notes; }

private:
    // The lists point at resources that the child list keeps alive.
    std::vector<Entry<MGeomMesh>> geomMeshes;
    std::vector<Entry<MConvexObject>> convexObjects;
    std::vector<Entry<MZoneDesc>> zoneDescs;
    std::vector<Entry<MAux>> auxObjects;
    std::vector<Entry<MNote>> notes;
};
