#pragma once
// The scene resources of a model file's geometry chunks: each keeps the cMesh read from its chunk
// and, when the model is instantiated, puts it on the node made for it (a plain drawable for
// "Mesh", a skinned object for "SkinedMesh", a matrix-indexed object for "MatrixIndexedMesh"). A
// node that is no drawable gets a child "Object" of the resource's kind that shows the mesh.
#include "core/RefCounted.h"
#include "scene/Mesh.h"
#include "scene/SceneResource.h"

class cRenderMeshResource : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    cRenderMeshResource(cMesh* mesh, uint32_t slotValue);

    void ApplyToNode(cModelInstance& instance, const cModelNodeDesc& description, c3dNode* node,
                     uint32_t flags) override;
    cNodeFactory* GetNodeFactory() override;
    // A new node of the resource's object kind.
    c3dNode* CreateNode(const cString& name);

    cMesh* GetMesh() const { return mesh.Get(); }
    uint32_t GetSlotValue() const { return slotValue; }

private:
    cRefPtr<cMesh> mesh;
    uint32_t slotValue;
};

class cSkinedMeshResource : public cRenderMeshResource {
    DECLARE_CLASS_INFO()

public:
    using cRenderMeshResource::cRenderMeshResource;
    cNodeFactory* GetNodeFactory() override;
};

class cMatrixIndexedMeshResource : public cRenderMeshResource {
    DECLARE_CLASS_INFO()

public:
    using cRenderMeshResource::cRenderMeshResource;
    cNodeFactory* GetNodeFactory() override;
};

cResourceFactory* GetRenderMeshResourceFactory();
cResourceFactory* GetSkinedMeshResourceFactory();
cResourceFactory* GetMatrixIndexedMeshResourceFactory();
cNodeFactory* GetNodeFactory3dObject();
cNodeFactory* GetNodeFactorySkined3dObject();
cNodeFactory* GetNodeFactoryMatrixIndexed3dObject();
