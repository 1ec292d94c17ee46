#pragma once
// A model drawn by tree groups as hardware instances, loaded once per model name and shared by
// every group that uses it: the model resource and one instance, its first drawable node, the
// totals and subset range of its level 0, and a material on that level's shader and texture.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/Material.h"

#include <cstdint>

class c3dObject;
class cModelInstance;
class cModelResource;

class cTreeModel {
public:
    explicit cTreeModel(const cString& modelName);
    ~cTreeModel();
    cTreeModel(const cTreeModel&) = delete;
    cTreeModel& operator=(const cTreeModel&) = delete;

    const cString& GetName() const { return name; }
    // The first drawable of the instance's tree; null when the model has none (or did not load):
    // such a model cannot be drawn.
    c3dObject* GetDrawable() const { return drawable; }
    int32_t GetVertexTotal() const { return vertexTotal; }
    int32_t GetTriangleTotal() const { return triangleTotal; }
    int32_t GetFirstSubset() const { return firstSubset; }
    int32_t GetLastSubset() const { return lastSubset; }
    const cString& GetShaderName() const { return shaderName; }
    const cString& GetTextureName() const { return textureName; }
    cMaterial* GetMaterial() const { return material.Get(); }
    uint32_t GetGroupCount() const { return groupCount; }
    void AddGroup() { ++groupCount; }
    void RemoveGroup() {
        if (groupCount > 0) --groupCount;
    }

private:
    cRefPtr<cModelResource> resource;
    cRefPtr<cModelInstance> instance;
    c3dObject* drawable = nullptr;
    int32_t vertexTotal = 0;
    int32_t triangleTotal = 0;
    int32_t firstSubset = 0;
    int32_t lastSubset = -1;
    cString shaderName;
    cString textureName;
    cString name;
    cRefPtr<cMaterial> material;
    uint32_t groupCount = 0;
};
