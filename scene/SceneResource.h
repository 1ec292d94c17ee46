#pragma once
// A scene resource is one typed object stored in the "Resource" chunk of a model file (a mesh, an
// animation, a bone, a camera, the world's hit meshes and notes). Each type has a factory that
// names the chunk and reads its body. When a model is instantiated every resource is first asked
// which node class should carry it (GetNodeFactory) and, once every node exists, applied to its
// node (ApplyToNode).
#include "core/RefCounted.h"
#include "core/classes/Root.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cChunkNode;
class cModelInstance;
class cNodeFactory;
struct cModelNodeDesc;

class cSceneResource : public cRoot, public cRefCounted {
    DECLARE_CLASS_INFO()

public:
    cSceneResource() = default;
    ~cSceneResource() override = default;

    // Records the (resource, node) pair in the instance; the description and flags are not used.
    virtual void ApplyToNode(cModelInstance& instance, const cModelNodeDesc& description, c3dNode* node,
                             uint32_t flags);
    // The factory of the node class this resource wants; none leaves the model's default.
    virtual cNodeFactory* GetNodeFactory() { return nullptr; }

    // Makes the resource a child of this container, which holds a reference to it; null is ignored.
    void AddToContainer(cSceneResource* child) {
        if (child) children.emplace_back(child);
    }
    const std::vector<cRefPtr<cSceneResource>>& Children() const { return children; }

private:
    std::vector<cRefPtr<cSceneResource>> children;
};

// Stands in for a chunk whose key names no factory, so that later resources keep their indices.
class cNullSceneResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    // Attached nowhere.
    void ApplyToNode(cModelInstance&, const cModelNodeDesc&, c3dNode*, uint32_t) override {}
};

// Makes the objects of one chunk key; the resource manager keeps one per key.
class cResourceFactory {
public:
    virtual ~cResourceFactory() = default;
    // The chunk key of the objects it makes, compared without case.
    virtual const char* GetTypeName() const = 0;
    // A new object (reference count 1) read from the open chunk; null when the body is refused
    // (the reason is then the model refusal, see ModelRefusal.h).
    virtual cSceneResource* Create(cChunkNode& node) = 0;
};
