#pragma once
// A container of scene resources that keeps its hit meshes, convex objects and aux objects apart as
// well, so a part of a model can walk the one kind it needs. A resource goes into the first of aux,
// convex object and hit mesh that it is; any other is only a child.
#include "scene/SceneResource.h"

#include <vector>

class MAux;
class MConvexObject;
class MGeomMesh;

class MResourceGroup : public cSceneResource {
public:
    // The container's own add (the resource becomes a child), then the vector of its kind.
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
