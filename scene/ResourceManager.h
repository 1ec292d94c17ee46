#pragma once
// The resource manager, made on first use (GetResourceManager): turns model files into shared,
// reference-counted root resources. A file is read once while anything holds its root: later loads
// of the same name (compared without case) share it. The typed chunks of a file's "Resource"
// chunks become scene resources through the factories registered under their keys; its "Item"
// chunks become node descriptions.
//
// Model files are not trusted: a file that any reader refuses (see ModelRefusal.h) is logged with
// the reason and loads as none, and nothing of it is cached.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/text/TextTable.h"
#include "scene/ModelResource.h"
#include "scene/SceneResource.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class cChunkNode;

class cResourceManager : public cSingleton<cResourceManager> {
public:
    // Registers the factories of "Mesh", "SkinedMesh", "SkinedMeshAnimation", "MatrixIndexedMesh",
    // "Camera" and "GroupParams".
    cResourceManager();
    ~cResourceManager() override = default;

    // Files the factory under its type name; false (and nothing changes) when a factory of that
    // name, compared without case, is registered already. Factories live as long as the process.
    bool RegisterFactory(cResourceFactory* factory);
    // The factory of the chunk name (without case), or null.
    cResourceFactory* FindFactory(const char* typeName) const;
    // The registered factories in the order of registration.
    const std::vector<cResourceFactory*>& Factories() const { return factories; }

    // The root resource of the model file, with a reference for the caller: the cached one when the
    // name (without case) is loaded, else a new root of the loader filled from the file. Null, and
    // nothing cached, when the file cannot be opened, holds no chunk tree or is refused. Loads from
    // several threads take turns.
    cModelResource* Load(const cString& fileName, cModelLoader& loader);
    // Load with the default loader (plain cModelResource roots).
    cModelResource* LoadResource(const cString& fileName);
    // Reads an open model file's root chunk into the root: the format version (kept in the chunk
    // reader for the factories), the "Resource" chunks' objects through the factories, the
    // "Hierarchy" items and the "BoundingBox"; other chunks are skipped. False when the file is
    // refused (the reason is GetModelRefusal()).
    bool ReadModel(cChunkNode& rootNode, cModelResource& root);
    // The cached root of the name, without a new reference; null when none is cached.
    cModelResource* Find(const cString& fileName) const;
    // Forgets the cache entries of the root (its destructor calls this); releases nothing.
    void Remove(const cModelResource* root);
    // Forgets every cache entry; releases nothing.
    void Clear();
    // The table of "ResourceDump_" + suffix + ".csv": a header row, then name, size, reference count
    // and size per reference of every cached root, largest first. The table writer of this
    // platform keeps it in memory; nothing is written to disk.
    cTextTable Dump(const cString& suffix) const;
    static cString DumpFileName(const cString& suffix);

private:
    struct NoCaseLess {
        bool operator()(const cString& a, const cString& b) const;
    };

    bool ReadResources(cChunkNode& node, cModelResource& root);
    bool ReadHierarchy(cChunkNode& node, cModelResource& root);
    bool ReadHierarchyItem(cChunkNode& node, cModelResource& root);

    cDefaultModelLoader defaultLoader;
    std::vector<cResourceFactory*> factories;
    std::map<cString, cModelResource*, NoCaseLess> cache;
    mutable std::recursive_mutex cacheLock;
    std::recursive_mutex loadLock;
};

cResourceManager* GetResourceManager();
