#pragma once
// One loaded model file of the world: every scene-resource object of its "Resource" chunk, with
// the hit meshes, convex hulls and auxiliary point sets also in lists of their own for the units'
// look-ups. The root resource keeps (and owns) the objects; the lists here only point into them.
// The unit code knows it as the scene object set (MSceneObjectSet).
#include "core/String.h"
#include "scene/ModelResource.h"
#include "scene/resources/SceneGeometryInstance.h"

#include <cstdint>
#include <vector>

class cSceneResource;
class MAux;
class MConvexObject;
class MGeomMesh;

class cSceneGeometryResource : public cModelResource {
public:
    explicit cSceneGeometryResource(const cString& name = cString()) : cModelResource(name) {}
    ~cSceneGeometryResource() override = default;

    // Takes over the caller's reference, then files the object by its class.
    void AddResource(cSceneResource* resource) override;
    // Takes a reference of its own to the object and files it; null is kept by nothing.
    void AddObject(cSceneResource* object);
    // A new, empty instance (reference count 1) holding a reference to this model.
    cSceneGeometryInstance* CreateInstance() override;
    // The model's node tree as an instance of this kind (see cModelResource::Instantiate).
    cSceneGeometryInstance* BuildInstance(uint32_t flags, float unused = 0.0f);

    // Identifier and index compared exactly (bytes and case).
    bool HasAux(const cString& identifier, int32_t index) const;
    // The last matching set, or null.
    MAux* GetAux(const cString& identifier, int32_t index) const;
    MAux* FindAux(const cString& identifier, int32_t index) const;

    const std::vector<cSceneResource*>& Objects() const { return Resources(); }
    const std::vector<MGeomMesh*>& Meshes() const { return meshes; }
    const std::vector<MConvexObject*>& ConvexObjects() const { return convexObjects; }
    const std::vector<MAux*>& AuxObjects() const { return auxObjects; }

private:
    std::vector<MGeomMesh*> meshes;
    std::vector<MConvexObject*> convexObjects;
    std::vector<MAux*> auxObjects;
};

using MSceneObjectSet = cSceneGeometryResource;
