#pragma once
// Minimal: the root resource of a model file keeps its name, its scene resources in file order and
// its bounding box; it lacks the node descriptions of the file's hierarchy and the building of
// instances from them.
//
// What the resource manager makes of one model file: shared and reference counted, cached under
// its file name while anything holds it. The root loader passed to cResourceManager::Load decides
// which class of root a file becomes.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/BoundingBox.h"

#include <cstdint>
#include <vector>

class cSceneResource;

class cModelResource : public cRefCounted {
public:
    explicit cModelResource(const cString& name = cString()) : name(name) {}
    // Leaves the resource manager's cache and releases its scene resources.
    ~cModelResource() override;

    // Takes over the caller's reference; a null resource keeps its place (the index) all the same.
    virtual void AddResource(cSceneResource* resource) { resources.push_back(resource); }

    const cString& Name() const { return name; }
    // The scene resources in file order; a file's node descriptions refer to them by index.
    const std::vector<cSceneResource*>& Resources() const { return resources; }

    cBoundingBox boundingBox;
    // What loading the file cost, in bytes.
    int32_t size = 0;

private:
    cString name;
    std::vector<cSceneResource*> resources;
};

// Makes the root resource that a model file's loading fills.
class cModelLoader {
public:
    virtual ~cModelLoader() = default;
    // A new root (reference count 1) with the file's name.
    virtual cModelResource* CreateRoot(const cString& name) = 0;
};
