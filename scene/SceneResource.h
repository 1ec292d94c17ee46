#pragma once
// Minimal: a reference-counted object of a model file with its class record, its child resources
// and the factory interface that makes it from a chunk; it lacks the resource manager's names,
// cache and loading, and the building of instances.
//
// A scene resource is one typed object stored in the "Resource" chunk of a model file (a hit mesh,
// a convex hull, a note). Each type has a factory that names the chunk and reads its body.
#include "core/RefCounted.h"
#include "core/classes/Root.h"

#include <vector>

class cChunkNode;

class cSceneResource : public cRoot, public cRefCounted {
    DECLARE_CLASS_INFO()

public:
    cSceneResource() = default;
    ~cSceneResource() override = default;

    // Makes the resource a child of this container, which holds a reference to it; null is ignored.
    void AddToContainer(cSceneResource* child) {
        if (child) children.emplace_back(child);
    }
    const std::vector<cRefPtr<cSceneResource>>& Children() const { return children; }

private:
    std::vector<cRefPtr<cSceneResource>> children;
};

// Makes the objects of one chunk name; the resource manager keeps one per name.
class cSceneResourceFactory {
public:
    virtual ~cSceneResourceFactory() = default;
    // The chunk name of the objects it makes, compared without case.
    virtual const char* GetShortName() const = 0;
    // A new object (reference count 1) read from the open chunk; null when the body is refused.
    virtual cSceneResource* Create(cChunkNode& node) = 0;
};
