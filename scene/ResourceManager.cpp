#include "scene/ResourceManager.h"

#include "core/DebugLog.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "scene/ModelRefusal.h"
#include "scene/resources/CameraResource.h"
#include "scene/resources/GroupParamsResource.h"
#include "scene/resources/MeshResource.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

#include <algorithm>
#include <strings.h>

cResourceManager* GetResourceManager() {
    return cResourceManager::GetOrCreate();
}

cResourceManager::cResourceManager() {
    for (cResourceFactory* factory :
         {GetRenderMeshResourceFactory(), GetSkinedMeshResourceFactory(), GetOptimizedMatrixAnimationFactory(),
          GetMatrixIndexedMeshResourceFactory(), GetCameraResourceFactory(), GetGroupParamsResourceFactory()})
        RegisterFactory(factory);
}

bool cResourceManager::NoCaseLess::operator()(const cString& a, const cString& b) const {
    return strcasecmp(a.CStr(), b.CStr()) < 0;
}

bool cResourceManager::RegisterFactory(cResourceFactory* factory) {
    if (!factory || FindFactory(factory->GetTypeName())) return false;
    factories.push_back(factory);
    return true;
}

cResourceFactory* cResourceManager::FindFactory(const char* typeName) const {
    if (!typeName) return nullptr;
    for (cResourceFactory* factory : factories)
        if (strcasecmp(factory->GetTypeName(), typeName) == 0) return factory;
    return nullptr;
}

cModelResource* cResourceManager::Find(const cString& fileName) const {
    std::lock_guard guard(cacheLock);
    auto found = cache.find(fileName);
    return found == cache.end() ? nullptr : found->second;
}

cModelResource* cResourceManager::LoadResource(const cString& fileName) {
    return Load(fileName, defaultLoader);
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
    const int64_t bytes = file->IsValid() ? file->GetSize64() : -1;
    if (bytes < 0) return nullptr;
    cChunkReader reader(file.Get());
    file.Reset();
    cRefPtr<cChunkNode> rootNode = reader.OpenRoot();
    if (!rootNode) return nullptr;
    cRefPtr<cModelResource> root;
    root.Attach(loader.CreateRoot(fileName));
    if (!root) return nullptr;
    ClearModelRefusal();
    const bool read = ReadModel(*rootNode, *root);
    rootNode->Close();
    if (!read) {
        DebugPrintf("ERROR: model file %s refused: %s", fileName.CStr(), GetModelRefusal().CStr());
        ClearModelRefusal();
        return nullptr;
    }
    // The platform's free-memory figure is a constant: the file's size stands for the cost.
    root->size = static_cast<int32_t>(std::clamp<int64_t>(bytes, 0, INT32_MAX));
    std::lock_guard guard(cacheLock);
    cache[fileName] = root.Get();
    return root.Detach();
}

bool cResourceManager::ReadModel(cChunkNode& rootNode, cModelResource& root) {
    if (!rootNode.HasRemaining(4)) return RefuseModel("the model file ends inside its root chunk");
    rootNode.ReadUIntStored();
    while (rootNode.Remaining() > 0) {
        cRefPtr<cChunkNode> child = rootNode.OpenChild();
        if (!child) return RefuseModel("the root chunk holds a malformed chunk");
        const cString& name = child->Name();
        bool ok = true;
        if (name.EqualsNoCase("Resource")) {
            ok = ReadResources(*child, root);
        } else if (name.EqualsNoCase("Hierarchy")) {
            ok = ReadHierarchy(*child, root);
        } else if (name.EqualsNoCase("BoundingBox")) {
            cBoundingBox box;
            box.min.x = GetF32(*child);
            box.min.y = GetF32(*child);
            box.min.z = GetF32(*child);
            box.max.x = GetF32(*child);
            box.max.y = GetF32(*child);
            box.max.z = GetF32(*child);
            ok = CheckChunkEnd(*child, "BoundingBox");
            root.boundingBox = box;
        }
        if (!ok) return false;
        child->Close();
    }
    return !IsModelRefused();
}

bool cResourceManager::ReadResources(cChunkNode& node, cModelResource& root) {
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"Resource\" holds a malformed chunk");
        cSceneResource* resource = nullptr;
        if (cResourceFactory* factory = FindFactory(child->Name().CStr())) {
            resource = factory->Create(*child);
            if (IsModelRefused()) {
                if (resource) resource->Release();
                return false;
            }
        } else {
            // A kind without a factory keeps its index with a stand-in.
            resource = new cNullSceneResource();
        }
        child->Close();
        root.AddResource(resource);
    }
    return CheckChunkEnd(node, "Resource");
}

bool cResourceManager::ReadHierarchy(cChunkNode& node, cModelResource& root) {
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"Hierarchy\" holds a malformed chunk");
        if (child->Name().EqualsNoCase("Item") && !ReadHierarchyItem(*child, root)) return false;
        child->Close();
    }
    return true;
}

bool cResourceManager::ReadHierarchyItem(cChunkNode& node, cModelResource& root) {
    cModelNodeDesc description;
    while (node.Remaining() > 0) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) return RefuseModel("\"Item\" holds a malformed chunk");
        const cString& key = child->Name();
        if (key.EqualsNoCase("Parent")) {
            description.parent = GetI32(*child);
        } else if (key.EqualsNoCase("Resource")) {
            description.resources.push_back(GetI32(*child));
        } else if (key.EqualsNoCase("Matrix")) {
            for (int32_t r = 0; r < 4; ++r)
                for (int32_t c = 0; c < 4; ++c)
                    description.matrix.m[r][c] = GetF32(*child);
        } else if (key.EqualsNoCase("Name")) {
            description.name = GetStr(*child);
        } else if (key.EqualsNoCase("Flags")) {
            description.flags = GetI32(*child);
        } else if (key.EqualsNoCase("BoundingSphere")) {
            cVector4& s = description.sphere;
            s.x = GetF32(*child);
            s.y = GetF32(*child);
            s.z = GetF32(*child);
            s.w = GetF32(*child);
            description.box = {{s.x - s.w, s.y - s.w, s.z - s.w}, {s.x + s.w, s.y + s.w, s.z + s.w}};
        } else if (key.EqualsNoCase("BoundingBox")) {
            cBoundingBox& b = description.box;
            b.min.x = GetF32(*child);
            b.min.y = GetF32(*child);
            b.min.z = GetF32(*child);
            b.max.x = GetF32(*child);
            b.max.y = GetF32(*child);
            b.max.z = GetF32(*child);
        } else {
            child->Close();
            continue;
        }
        if (!CheckChunkEnd(*child, key.CStr())) return false;
        child->Close();
    }
    if (!CheckChunkEnd(node, "Item")) return false;
    return root.AddNodeDesc(description);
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

cString cResourceManager::DumpFileName(const cString& suffix) {
    return cString("ResourceDump_").Concat(suffix).Concat(cString(".csv"));
}

cTextTable cResourceManager::Dump(const cString&) const {
    cTextTable table;
    cStringArray& header = table.Row(0);
    const char* titles[] = {"Name", "Size", "RefCounter", "Size / RefCounter"};
    for (int32_t i = 0; i < 4; ++i)
        cTextTable::Cell(header, i) = cString(titles[i]);
    struct sEntry {
        cString name;
        int32_t size;
        int32_t references;
    };
    std::vector<sEntry> entries;
    {
        std::lock_guard guard(cacheLock);
        for (const auto& [name, root] : cache)
            entries.push_back({root->Name(), root->size, root->RefCount()});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const sEntry& a, const sEntry& b) { return a.size > b.size; });
    for (size_t i = 0; i < entries.size(); ++i) {
        cStringArray& row = table.Row(static_cast<int32_t>(i) + 1);
        const sEntry& e = entries[i];
        cTextTable::Cell(row, 0) = e.name;
        cTextTable::Cell(row, 1) = cString().ConcatInt(e.size);
        cTextTable::Cell(row, 2) = cString().ConcatInt(e.references);
        cTextTable::Cell(row, 3) = cString().ConcatInt(e.references > 0 ? e.size / e.references : 0);
    }
    return table;
}
