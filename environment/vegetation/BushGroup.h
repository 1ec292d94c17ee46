#pragma once
// All bushes of one terrain: six ready-made vertices per bush from the bushes placement file in
// one vertex buffer, and a quadtree whose nodes cover contiguous vertex ranges. Its scene node
// (cBushGroupNode) asks it for a throw-away drawable per camera that draws it; the drawables of a
// frame live until the foliage manager's next Render releases them.
#include "core/RefCounted.h"
#include "core/String.h"
#include "environment/vegetation/BushNode.h"
#include "render/Material.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DVertexBuffer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class c3dObject;
class cBushGroupNode;
class cCamera;
class cFoliageReader;
class cScene;
class cTerrain;

class cBushGroup {
public:
    static constexpr const char* kVertexFormat = "pf44nss2uf42uf44cc.mvfm";
    static constexpr uint32_t kVertexSize = 48;
    static constexpr uint32_t kVerticesPerBush = 6;
    // Frustum planes move this far outward before culling.
    static constexpr float kCullMargin = 50.0f;

    cBushGroup(cTerrain* terrain, const cString& textureName1, const cString& textureName2, cScene* scene);
    ~cBushGroup();
    cBushGroup(const cBushGroup&) = delete;
    cBushGroup& operator=(const cBushGroup&) = delete;

    // Reads the vertices and the quadtree of a bushes block whose count and names were read;
    // false (the group left without bushes) when the file is refused: vertices or a quadtree that
    // the file cannot hold, or ranges beyond the vertices.
    bool Load(cFoliageReader& reader, uint32_t bushCount, const cString& textureName1, const cString& textureName2);
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    void SetDiffuseFactor(float factor);
    // Gives the low-resolution material the pipeline's current half-size target: a display change
    // makes the pipeline's targets anew, so the frame binds it again.
    void BindPipelineTexture();
    // The drawable of one camera: one subset per visible node range. Kept until ReleaseDrawObjects.
    c3dObject* BuildDrawObject(cCamera* camera);
    void ReleaseDrawObjects();
    void DrawDebugBoxes() const;

    cTerrain* GetTerrain() const { return terrain; }
    uint32_t GetBushCount() const { return bushCount; }
    const cBushNode* GetRoot() const { return root.get(); }
    cBushGroupNode* GetNode() const { return node.Get(); }
    cMaterial* GetFullMaterial() const { return fullMaterial.Get(); }
    cMaterial* GetLowResMaterial() const { return lowResMaterial.Get(); }
    cD3DVertexBuffer* GetVertexBuffer() const { return vertices.Get(); }
    size_t GetDrawObjectCount();
    const cString& GetTextureName1() const { return textureName1; }
    const cString& GetTextureName2() const { return textureName2; }

private:
    void CreateNode();

    cTerrain* terrain;
    cString textureName1;
    cString textureName2;
    uint32_t bushCount = 0;
    std::unique_ptr<cBushNode> root;
    cRefPtr<cScene> scene;
    cRefPtr<cBushGroupNode> node;
    float diffuseFactor = 1.0f;
    cRefPtr<cD3DVertexBuffer> vertices;
    cRefPtr<cMaterial> fullMaterial;
    cRefPtr<cMaterial> lowResMaterial;
    bool enabled = false;
    std::vector<cRefPtr<c3dObject>> drawObjects;
    std::mutex drawLock;
    cRefPtr<cVertexDeclaration> declaration;
};
