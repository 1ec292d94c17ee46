#pragma once
// A container of scene resources that sorts its children into aux objects, convex objects and
// hit meshes. Unlike MResourceIndex a resource lands in one vector only: the first of aux, convex
// object and hit mesh that it is a kind of.
#include "scene/SceneResource.h"

#include <vector>

class MAux;
class MConvexObject;
class MGeomMesh;

class MSceneObjectSet : public cSceneResource {
public:
    // The container's own add (the resource becomes a child), then the vector of its first class.
    // Resources of none of the three classes are only children.
    void Add(cSceneResource* resource);

    const std::vector<MGeomMesh*>& GeomMeshes() const { return geomMeshes; }
    const std::vector<MConvexObject*>& ConvexObjects() const { return convexObjects; }
    const std::vector<MAux*>& AuxObjects() const { return auxObjects; }

private:
    // The vectors point at resources that the child list keeps alive.
    std::vector<MGeomMesh*> geomMeshes;
    std::vector<MConvexObject*> convexObjects;
    std::vector<MAux*> auxObjects;
};
