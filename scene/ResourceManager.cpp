#include "scene/ResourceManager.h"

#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"

#include <strings.h>

cResourceManager* GetResourceManager() {
    return cResourceManager::GetOrCreate();
}

bool cResourceManager::NoCaseLess::operator()(const cString& a, const cString& b) const {
    return strcasecmp(a.CStr(), b.CStr()) < 0;
}

bool cResourceManager::RegisterFactory(cSceneResourceFactory* factory) {
    if (!factory || FindFactory(factory->GetShortName())) return false;
    factories.push_back(factory);
    return true;
}

cSceneResourceFactory* cResourceManager::FindFactory(const char* shortName) const {
    if (!shortName) return nullptr;
    for (cSceneResourceFactory* factory : factories)
        if (strcasecmp(factory->GetShortName(), shortName) == 0) return factory;
    return nullptr;
}

cModelResource* cResourceManager::Find(const cString& fileName) const {
    std::lock_guard guard(cacheLock);
    auto found = cache.find(fileName);
    return found == cache.end() ? nullptr : found->second;
}

cModelResource* cResourceManager::Load(const cString& fileName, cModelLoader& loader) {
    // One load at a time: the model viewer's thread loads beside the main thread.
    std::lock_guard load(loadLock);
    {
        std::lock_guard guard(cacheLock);
        auto found = cache.find(fileName);
        if (found != cache.end()) {
            found->second->AddRef();
            return found->second;
        }
    }
    cFileSystem* fs = GetFileSystem();
    if (!fs) return nullptr;
    cString resolved = fileName;
    fs->FindFile(resolved);
    cRefPtr<cFile> file;
    file.Attach(fs->OpenFile(resolved, cFileArchive::kModeRead));
    if (!file) return nullptr;
    cChunkReader reader(file.Get());
    file.Reset();
    cRefPtr<cChunkNode> rootNode = reader.OpenRoot();
    if (!rootNode) return nullptr;
    cModelResource* root = loader.CreateRoot(fileName);
    if (!root) return nullptr;
    ReadModel(*rootNode, *root);
    rootNode->Close();
    std::lock_guard guard(cacheLock);
    cache[fileName] = root;
    return root;
}

void cResourceManager::ReadModel(cChunkNode& rootNode, cModelResource& root) {
    rootNode.ReadUIntStored();
    while (cRefPtr<cChunkNode> child = rootNode.OpenChild()) {
        const char* name = child->Name().CStr();
        if (strcasecmp(name, "Resource") == 0) {
            ReadResources(*child, root);
        } else if (strcasecmp(name, "BoundingBox") == 0) {
            cBoundingBox box;
            child->GetFloat(box.min.x).GetFloat(box.min.y).GetFloat(box.min.z);
            child->GetFloat(box.max.x).GetFloat(box.max.y).GetFloat(box.max.z);
            root.boundingBox = box;
        }
        child->Close();
    }
}

void cResourceManager::ReadResources(cChunkNode& node, cModelResource& root) {
    while (cRefPtr<cChunkNode> child = node.OpenChild()) {
        cSceneResource* resource = nullptr;
        if (cSceneResourceFactory* factory = FindFactory(child->Name().CStr())) resource = factory->Create(*child);
        // A kind without a factory (or a body its factory refused) keeps its index as an empty entry.
        child->Close();
        root.AddResource(resource);
    }
}

void cResourceManager::Remove(const cModelResource* root) {
    std::lock_guard guard(cacheLock);
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second == root)
            it = cache.erase(it);
        else
            ++it;
    }
}

void cResourceManager::Clear() {
    std::lock_guard guard(cacheLock);
    cache.clear();
}
