#pragma once
// Minimal: keeps the objects handed to it and files them by class; it lacks the model file's
// loading, its node hierarchy and the resource manager's bookkeeping.
//
// One loaded model file: every scene-resource object of its "Resource" chunk, with the hit meshes,
// convex hulls and auxiliary point sets also in lists of their own for the units' look-ups.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class cSceneGeometryInstance;
class cSceneResource;
class MAux;
class MConvexObject;
class MGeomMesh;

class cSceneGeometryResource : public cRefCounted {
public:
    cSceneGeometryResource() = default;
    ~cSceneGeometryResource() override;

    // Takes a reference to the object and files it; null is kept by nothing.
    void AddObject(cSceneResource* object);
    // A new, empty instance (reference count 1) for the model's loading to fill.
    cSceneGeometryInstance* CreateInstance();

    // Identifier and index compared exactly (bytes and case).
    bool HasAux(const cString& identifier, int32_t index) const;
    // The last matching set, or null.
    MAux* GetAux(const cString& identifier, int32_t index) const;
    MAux* FindAux(const cString& identifier, int32_t index) const;

    const std::vector<cSceneResource*>& Objects() const { return objects; }
    const std::vector<MGeomMesh*>& Meshes() const { return meshes; }
    const std::vector<MConvexObject*>& ConvexObjects() const { return convexObjects; }
    const std::vector<MAux*>& AuxObjects() const { return auxObjects; }

private:
    // Owned: one reference each.
    std::vector<cSceneResource*> objects;
    std::vector<MGeomMesh*> meshes;
    std::vector<MConvexObject*> convexObjects;
    std::vector<MAux*> auxObjects;
};
