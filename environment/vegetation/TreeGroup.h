#pragma once
// The trees (or corals, or seaweed) of one model on one terrain, drawn as hardware instances: an
// instance buffer of 32-byte records from the trees placement file, a quadtree over contiguous
// instance ranges, and a scene object "TreeGroup" whose mesh gets one instanced draw per visible
// node. The draw list is rebuilt once a frame for the scene camera and serves every camera.
#include "core/RefCounted.h"
#include "environment/vegetation/TreeNode.h"
#include "render/Material.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DVertexBuffer.h"

#include <cstdint>
#include <memory>

class c3dObject;
class cCamera;
class cFoliageReader;
class cMesh;
class cScene;
class cTerrain;
class cTreeModel;

class cTreeGroup {
public:
    static constexpr const char* kInstanceFormat = "ccuf44uf43.mvfm";
    // Model types of the placement file, with their shaders.
    static constexpr uint32_t kLand = 0;
    static constexpr uint32_t kCoral = 1;
    static constexpr uint32_t kSeaweed = 2;
    // The reach of the tree culling from the scene camera.
    static constexpr float kReach = 700.0f;

    static const char* ShaderOf(uint32_t modelType);

    cTreeGroup(cTerrain* terrain, cTreeModel* model, cScene* scene, uint32_t modelType);
    ~cTreeGroup();
    cTreeGroup(const cTreeGroup&) = delete;
    cTreeGroup& operator=(const cTreeGroup&) = delete;

    // Reads the instances and the quadtree of a block whose count, type and name were read. A
    // second block replaces what the first gave. False (the group left without instances) when
    // the file is refused.
    bool Load(cFoliageReader& reader, uint32_t instanceCount);
    void BuildDrawList(cCamera* camera);
    void SetEnabled(bool on);
    void DrawDebugBoxes() const;

    cTerrain* GetTerrain() const { return terrain; }
    cTreeModel* GetModel() const { return model; }
    uint32_t GetInstanceCount() const { return instanceCount; }
    uint32_t GetModelType() const { return modelType; }
    const cTreeNode* GetRoot() const { return root.get(); }
    c3dObject* GetNode() const { return node.Get(); }
    cMesh* GetMesh() const { return mesh.Get(); }
    cMaterial* GetMaterial() const { return material.Get(); }
    cD3DVertexBuffer* GetInstanceBuffer() const { return instances.Get(); }

private:
    void CreateNode();
    cVector3 GroupOffset() const;

    cTerrain* terrain;
    cTreeModel* model;
    uint32_t instanceCount = 0;
    uint32_t modelType;
    cRefPtr<cScene> scene;
    std::unique_ptr<cTreeNode> root;
    cRefPtr<c3dObject> node;
    cRefPtr<cD3DVertexBuffer> instances;
    cRefPtr<cD3DVertexBuffer> modelStream;
    cRefPtr<cVertexDeclaration> declaration;
    cRefPtr<cMesh> mesh;
    cRefPtr<cMaterial> material;
    bool enabled = false;
};
