#pragma once
// What the resource manager makes of one model file: the typed scene resources of its "Resource"
// chunks in file order and the node descriptions of its "Hierarchy", shared and reference counted,
// cached under its file name while anything holds it. Instantiate builds a fresh node tree from
// the descriptions for every user that shows the model, lets each resource attach itself to its
// node, builds the animators and binds the bones, and returns the instance that lists what it made.
// The root loader passed to cResourceManager::Load decides which class of root a file becomes.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class c3dNode;
class cModelResource;
class cSceneResource;

// One node of a model file's hierarchy.
struct cModelNodeDesc {
    // Flag bit 0: the node is a cGroup; bit 1: the group derives its bounds from its members.
    static constexpr int32_t kFlagGroup = 1;
    static constexpr int32_t kFlagAutoBounds = 2;

    // Negative: the root (description 0) is the parent.
    int32_t parent = -1;
    cString name;
    // Identity for a description without "Matrix".
    cMatrix4 matrix;
    std::vector<int32_t> resources;
    int32_t flags = 0;
    cVector4 sphere{0.0f, 0.0f, 0.0f, 1e10f};
    cBoundingBox box{{-1e10f, -1e10f, -1e10f}, {1e10f, 1e10f, 1e10f}};
};

// Makes the node that carries a description.
class cNodeFactory {
public:
    virtual ~cNodeFactory() = default;
    // A new node (reference count 1) with the name.
    virtual c3dNode* CreateNode(const cString& name) = 0;
};

cNodeFactory* GetNodeFactory3dNode();
cNodeFactory* GetNodeFactoryDummy();
cNodeFactory* GetNodeFactoryGroup();

// One instantiation of a model: the created nodes indexed like the descriptions, the root, and the
// (resource, node) pairs in the order the resources attached themselves, also filed by the
// resource's class id. The instance holds a reference to its model; the nodes belong to the caller
// (the root's tree holds them).
class cModelInstance : public cRefCounted {
public:
    struct Pair {
        cSceneResource* resource;
        c3dNode* node;
    };

    // Counted reference to the model (none for an instance made without one).
    explicit cModelInstance(cModelResource* model = nullptr);
    ~cModelInstance() override;

    virtual void AttachResource(cSceneResource* resource, c3dNode* node);

    cModelResource* GetModel() const { return model; }
    c3dNode* GetRoot() const { return root; }
    void SetRoot(c3dNode* node) { root = node; }
    int32_t GetNodeCount() const { return static_cast<int32_t>(nodes.size()); }
    c3dNode* GetNode(int32_t index) const {
        return index >= 0 && index < GetNodeCount() ? nodes[static_cast<size_t>(index)] : nullptr;
    }
    void SetNodeCount(int32_t count) { nodes.assign(static_cast<size_t>(count), nullptr); }
    void SetNode(int32_t index, c3dNode* node) { nodes[static_cast<size_t>(index)] = node; }
    const std::vector<c3dNode*>& Nodes() const { return nodes; }
    int32_t GetPairCount() const { return static_cast<int32_t>(pairs.size()); }
    const Pair& GetPair(int32_t index) const { return pairs[static_cast<size_t>(index)]; }
    const std::vector<Pair>& Pairs() const { return pairs; }
    // The pairs of the resources of that class id; empty when none.
    const std::vector<Pair>& PairsOfClass(int32_t classId) const;
    // The first node (index order) whose name equals name without case; null when none.
    c3dNode* FindNodeByName(const cString& name) const;

private:
    cModelResource* model = nullptr;
    c3dNode* root = nullptr;
    std::vector<c3dNode*> nodes;
    std::vector<Pair> pairs;
    std::map<int32_t, std::vector<Pair>> byClass;
};

class cModelResource : public cRefCounted {
public:
    // Hierarchies deeper than this are refused: the tree walks recurse.
    static constexpr int32_t kMaxDepth = 256;

    explicit cModelResource(const cString& name = cString()) : name(name) {}
    // Leaves the resource manager's cache and releases its scene resources.
    ~cModelResource() override;

    // A new node tree with one reference for the caller on the instance (null for a model without
    // descriptions). The flags go to every resource's ApplyToNode; the float is not used.
    virtual cModelInstance* Instantiate(uint32_t flags, float unused = 0.0f);
    // Takes over the caller's reference; a null resource keeps its place (the index) all the same.
    virtual void AddResource(cSceneResource* resource) { resources.push_back(resource); }
    // A new empty instance holding a reference to this model.
    virtual cModelInstance* CreateInstance();
    // Appends a description. False (and the file refused) when it names a resource outside the
    // list, a parent that is not an earlier description, or lies deeper than kMaxDepth.
    bool AddNodeDesc(const cModelNodeDesc& description);

    const cString& Name() const { return name; }
    // The scene resources in file order; a file's node descriptions refer to them by index.
    const std::vector<cSceneResource*>& Resources() const { return resources; }
    const std::vector<cModelNodeDesc>& NodeDescs() const { return descs; }

    cBoundingBox boundingBox{{0, 0, 0}, {0, 0, 0}};
    // What loading the file cost, in bytes.
    int32_t size = 0;

private:
    cString name;
    std::vector<cSceneResource*> resources;
    std::vector<cModelNodeDesc> descs;
    std::vector<int32_t> depths;
};

// Makes the root resource that a model file's loading fills.
class cModelLoader {
public:
    virtual ~cModelLoader() = default;
    // A new root (reference count 1) with the file's name.
    virtual cModelResource* CreateRoot(const cString& name) = 0;
};

// The default loader: plain cModelResource roots.
class cDefaultModelLoader : public cModelLoader {
public:
    cModelResource* CreateRoot(const cString& name) override { return new cModelResource(name); }
};
