#pragma once
// One draw call of a mesh: a primitive type, vertex and index ranges, the material to draw with,
// up to four vertex streams with the declaration that combines them, a bounding sphere and a chain
// of further subsets drawn right after it with the same node. The render pipes read the fields to
// bind streams, declaration and indices and to issue the draw; the subset's pipe data tells them
// which instanced group its items join.
//
// Meshes built in code make subsets the way the model reader does: CreateDrawBatch, the ranges,
// SetMaterial, the streams, BuildVertexDeclaration.
#include "core/RefCounted.h"
#include "core/math/Vector4.h"
#include "core/pool/PoolAllocator.h"
#include "render/Material.h"
#include "render/VertexDeclaration.h"
#include "render/pipes/PipeData.h"
#include "render/resources/D3DVertexBuffer.h"

#include <cstdint>

class cMesh;
class c3dNode;
class cTexture;

class cMeshSubset : public cRefCounted, public cPooledObject<cMeshSubset, 64> {
public:
    static constexpr int32_t kMaxStreams = 4;
    // Direct3D primitive types.
    enum : int32_t {
        kPointList = 1,
        kLineList = 2,
        kLineStrip = 3,
        kTriangleList = 4,
        kTriangleStrip = 5,
        kTriangleFan = 6
    };

    cMeshSubset() = default;
    // Every field, counted members with a reference of their own.
    cMeshSubset(const cMeshSubset& source);
    cMeshSubset& operator=(const cMeshSubset&) = delete;
    ~cMeshSubset() override;

    int32_t GetPrimitiveType() const { return primitiveType; }
    void SetPrimitiveType(int32_t type) { primitiveType = type; }
    // Indexed draws: the lowest vertex used; non-indexed draws: the first vertex.
    int32_t GetFirstVertex() const { return firstVertex; }
    void SetFirstVertex(int32_t value) { firstVertex = value; }
    // Indexed draws: the vertices spanned.
    int32_t GetVertexCount() const { return vertexCount; }
    void SetVertexCount(int32_t value) { vertexCount = value; }
    // Relative to the start of the mesh's index range.
    int32_t GetFirstIndex() const { return firstIndex; }
    void SetFirstIndex(int32_t value) { firstIndex = value; }
    // A subset of 0 primitives is not drawn (nor is its chain).
    int32_t GetPrimitiveCount() const { return primitiveCount; }
    void SetPrimitiveCount(int32_t value) { primitiveCount = value; }
    // 0: no instancing; else the stream-frequency divisor of geometry instancing.
    int32_t GetInstanceCount() const { return instanceCount; }
    void SetInstanceCount(int32_t value) { instanceCount = value; }
    // Drawn with the mesh's index buffer when set and the mesh has one.
    bool IsIndexed() const { return indexed; }
    void SetIndexed(bool value) { indexed = value; }
    float GetDepthBias() const { return depthBias; }
    void SetDepthBias(float value) { depthBias = value; }
    // The distance from the camera the subset was made for (a bush quadtree node's centre); 0 for
    // subsets of models.
    float GetSortDistance() const { return sortDistance; }
    void SetSortDistance(float value) { sortDistance = value; }
    // Centre and radius in the mesh's space.
    const cVector4& GetBoundingSphere() const { return boundingSphere; }
    void SetBoundingSphere(const cVector4& sphere) { boundingSphere = sphere; }

    cMaterial* GetMaterial() const { return material.Get(); }
    // Counted replace; the same material again changes nothing.
    void SetMaterial(cMaterial* newMaterial) { material.Assign(newMaterial); }

    // Appends at slot count; a fifth stream has no slot and is refused.
    bool AddVertexStream(cD3DVertexBuffer* stream);
    // Counted replace of slot 0 to 3 (the count stays); other slots are refused.
    bool SetVertexStream(int32_t slot, cD3DVertexBuffer* stream);
    void ClearVertexStreams();
    cD3DVertexBuffer* GetVertexStream(int32_t slot) const {
        return slot >= 0 && slot < streamCount ? streams[slot].Get() : nullptr;
    }
    int32_t GetStreamCount() const { return streamCount; }
    // Drops a declaration built before with the streams, takes the mesh's stream 0 when there is no
    // stream, and asks the renderer for the declaration of the streams' formats in slot order. A
    // second call therefore rebuilds from the mesh's stream 0 only.
    void BuildVertexDeclaration(cMesh* mesh);
    cVertexDeclaration* GetVertexDeclaration() const { return declaration.Get(); }
    void SetVertexDeclaration(cVertexDeclaration* value) { declaration.Assign(value); }

    cMeshSubset* GetNextSubset() const { return next.Get(); }
    // Links the subset at the end of the chain. Refused (false) for null, this subset and any
    // subset already in the chain, and for a subset whose own chain leads back here: a loop would
    // never finish drawing.
    bool AppendSubset(cMeshSubset* subset);
    // Unlinks the subset from the chain (its successor takes its place) and releases it; a subset
    // not in the chain is ignored.
    void RemoveSubset(cMeshSubset* subset);

    // Asks the material's definition for the subset's instancing data (none for definitions
    // without an instancing kind).
    void CreatePipeData(cMesh* mesh);
    cPipeData* GetPipeData() const { return pipeData.Get(); }
    void SetPipeData(cPipeData* data) { pipeData.Assign(data); }

private:
    int32_t primitiveType = kTriangleList;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstIndex = 0;
    int32_t primitiveCount = 0;
    int32_t instanceCount = 0;
    cRefPtr<cMaterial> material;
    cVector4 boundingSphere{0.0f, 0.0f, 0.0f, 1e10f};
    float depthBias = 0.0f;
    float sortDistance = 0.0f;
    cRefPtr<cMeshSubset> next;
    cRefPtr<cD3DVertexBuffer> streams[kMaxStreams];
    int32_t streamCount = 0;
    cRefPtr<cVertexDeclaration> declaration;
    bool indexed = true;
    cRefPtr<cPipeData> pipeData;
};

// A new subset with the defaults (one reference, the caller's); null when the pool has none.
cMeshSubset* CreateDrawBatch();

// Material edits over a subtree: the node and every descendant, node before children; at each
// drawable with a mesh every listed subset (not the chained ones) is visited.
// Every texture slot holding oldTexture gets newTexture.
void ReplaceTexture(c3dNode* node, cTexture* oldTexture, cTexture* newTexture);
// Materials whose definition's name contains text get the diffuse colour.
void SetColorByShaderName(c3dNode* node, const char* text, const float colour[4]);
// Materials whose definition's name contains text get the texture in the slot; true when at least
// one material changed.
bool SetTextureByShaderName(c3dNode* node, const char* text, cTexture* texture, int32_t slot);
