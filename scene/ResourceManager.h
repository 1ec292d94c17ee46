#pragma once
// Minimal: keeps its loaders and its scene-resource factories, and loads model files into root
// resources cached by name; it lacks the built-in mesh, animation, camera and group factories, the
// default root loader, the reading of the files' hierarchies and the dump of the cache.
//
// The resource manager, made on first use (GetResourceManager). A model file is read once while
// anything holds its root resource: later loads of the same name (compared without case) share it.
#include "core/Singleton.h"
#include "core/String.h"
#include "scene/ModelResource.h"
#include "scene/ResourceLoader.h"
#include "scene/SceneResource.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class cChunkNode;

class cResourceManager : public cSingleton<cResourceManager> {
public:
    cResourceManager() = default;
    ~cResourceManager() override = default;

    void AddLoader(std::unique_ptr<cResourceLoader> loader) { loaders.push_back(std::move(loader)); }
    const std::vector<std::unique_ptr<cResourceLoader>>& Loaders() const { return loaders; }

    // Files the factory under its short name; false (and nothing changes) when a factory of that
    // name, compared without case, is registered already. Factories live as long as the process.
    bool RegisterFactory(cSceneResourceFactory* factory);
    // The factory of the chunk name (without case), or null.
    cSceneResourceFactory* FindFactory(const char* shortName) const;
    // The registered factories in the order of registration.
    const std::vector<cSceneResourceFactory*>& Factories() const { return factories; }

    // The root resource of the model file, with a reference for the caller: the cached one when the
    // name (without case) is loaded, else a new root of the loader filled from the file. Null, and
    // nothing cached, when the file cannot be opened or holds no chunk tree. Loads from several
    // threads take turns.
    cModelResource* Load(const cString& fileName, cModelLoader& loader);
    // Reads an open model file's root chunk into the root: the format version (kept in the chunk
    // reader for the factories), the "Resource" chunk's objects through the factories and the
    // "BoundingBox"; other chunks are skipped.
    void ReadModel(cChunkNode& rootNode, cModelResource& root);
    // The cached root of the name, without a new reference; null when none is cached.
    cModelResource* Find(const cString& fileName) const;
    // Forgets the cache entries of the root (its destructor calls this); releases nothing.
    void Remove(const cModelResource* root);
    // Forgets every cache entry; releases nothing.
    void Clear();

private:
    struct NoCaseLess {
        bool operator()(const cString& a, const cString& b) const;
    };

    void ReadResources(cChunkNode& node, cModelResource& root);

    std::vector<std::unique_ptr<cResourceLoader>> loaders;
    std::vector<cSceneResourceFactory*> factories;
    std::map<cString, cModelResource*, NoCaseLess> cache;
    mutable std::recursive_mutex cacheLock;
    std::mutex loadLock;
};

cResourceManager* GetResourceManager();
