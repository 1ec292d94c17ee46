#pragma once
// The geometry of a drawable: an index buffer, up to six vertex streams, the subsets (one draw call
// each), up to four level-of-detail ranges choosing the subsets drawn at a level of detail, bounds
// and the weight-map names of skinned geometry. A mesh is shared by every drawable that shows it.
//
// Drawing a mesh issues no draw call: it clips the mesh against the camera, picks the subsets of
// the level of detail and queues one render item per subset (and per chained subset) on the batch
// of the render context; the render pipes sort and draw them later.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/VertexBuffer.h"
#include "core/classes/Root.h"
#include "core/math/BoundingBox.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "core/pool/PoolAllocator.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/MeshSubset.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cRenderContext;

// One element of the vertices of a locked stream, as GetVertexVector reads it.
struct cVertexElementView {
    const uint8_t* data = nullptr;
    int32_t stride = 0;
    int32_t offset = 0; // of the element within a vertex
    int32_t type = kDeclTypeFloat3;
    int32_t element = 0;                  // the element's entry in the decompression table
    const cVertexRecord* table = nullptr; // scales then offsets per entry; none for plain floats
};

class cMesh : public cRefCounted, public cRoot, public cPooledObject<cMesh, 32> {
    DECLARE_CLASS_INFO()

public:
    static constexpr int32_t kMaxLodRanges = 4;
    static constexpr int32_t kMaxStreams = 6;
    // Clone and CopyTo flags.
    static constexpr uint32_t kCopyNew = 2;         // a new mesh, not the shared one
    static constexpr uint32_t kCopyMaterials = 6;   // either bit: the subsets get copied materials
    static constexpr uint32_t kCopyIndices = 8;     // a new index buffer with the indices copied
    static constexpr uint32_t kCopyVertices = 0x10; // new vertex streams with the vertices copied

    // Subsets first to last (inclusive) are drawn when the level of detail lies in [min, max].
    struct LodRange {
        float min = -1e10f;
        float max = 1e10f;
        int32_t first = 0;
        int32_t last = 0;
    };

    cMesh() = default;
    ~cMesh() override = default;
    cMesh(const cMesh&) = delete;
    cMesh& operator=(const cMesh&) = delete;

    // The same mesh with one more reference; with kCopyNew a new mesh filled by CopyTo. The caller
    // holds one reference either way.
    virtual cMesh* Clone(uint32_t flags);
    // Copies everything into target; the flags choose what is duplicated rather than shared.
    void CopyTo(cMesh* target, uint32_t flags) const;

    float GetLodValue() const { return lodValue; }
    void SetLodValue(float value) { lodValue = value; }
    // The new entry; null once four are in use (a fifth has no place).
    LodRange* AddLodRange(const LodRange& range);
    const LodRange* GetLodRange(int32_t index) const {
        return index >= 0 && index < lodRangeCount ? &lodRanges[index] : nullptr;
    }
    int32_t GetLodRangeCount() const { return lodRangeCount; }
    // 1 up to e - w, falling linearly to 0 at e, where e is the last range's max (0.995 without
    // ranges) and w = e x width.
    float GetLodFade(float lod, float width) const;

    int32_t GetSubsetCount() const { return subsets.Count(); }
    cMeshSubset* GetSubset(int32_t index) const {
        return index >= 0 && index < subsets.Count() ? subsets.Get(index) : nullptr;
    }
    // Appends with a reference of its own.
    void AddSubset(cMeshSubset* subset);
    void ClearSubsets() { subsets.Resize(0); }

    cD3DIndexBuffer* GetIndexBuffer() const { return indexBuffer.Get(); }
    void SetIndexBuffer(cD3DIndexBuffer* buffer) { indexBuffer.Assign(buffer); }
    cD3DVertexBuffer* GetVertexStream(int32_t index) const {
        return index >= 0 && index < streamCount ? streams[index].Get() : nullptr;
    }
    int32_t GetStreamCount() const { return streamCount; }
    // Empty slots are appended up to the index, then the slot gets the stream. Indices outside 0
    // to 5 are refused.
    bool SetVertexStream(int32_t index, cD3DVertexBuffer* stream);

    bool HasBoundingSphere() const { return hasSphere; }
    const cVector4& GetBoundingSphere() const { return sphere; }
    void SetBoundingSphere(const cVector4& value) {
        sphere = value;
        hasSphere = true;
    }
    void ClearBoundingSphere() {
        sphere = {};
        hasSphere = false;
    }
    bool HasBoundingBox() const { return hasBox; }
    const cBoundingBox& GetBoundingBox() const { return box; }
    void SetBoundingBox(const cBoundingBox& value) {
        box = value;
        hasBox = true;
    }
    // Only without a box: the box of the positions of every stream whose first element is a
    // three-float position (the box stays inverted when none is).
    void ComputeBoundingBox();

    void AddName(const cString& name) { names.push_back(name); }
    const std::vector<cString>& GetNames() const { return names; }

    // Clips against the context's camera and queues the subsets of the level of detail.
    void Render(cRenderContext* context, c3dNode* node, float lod, float dissolve, int32_t clipCode);

    // Element index of the view, decoded from its declaration type through the decompression
    // table when the view has one.
    static cVector3 GetVertexVector(const cVertexElementView& view, int32_t index);

private:
    void Queue(cRenderContext* context, c3dNode* node, cMeshSubset* subset, float lod, float dissolve,
               int32_t clipCode);

    float lodValue = 1.0f;
    LodRange lodRanges[kMaxLodRanges];
    int32_t lodRangeCount = 0;
    cRefArray<cMeshSubset> subsets;
    cRefPtr<cD3DIndexBuffer> indexBuffer;
    cRefPtr<cD3DVertexBuffer> streams[kMaxStreams];
    int32_t streamCount = 0;
    bool hasSphere = false;
    cVector4 sphere{0.0f, 0.0f, 0.0f, 0.0f};
    bool hasBox = false;
    cBoundingBox box;
    std::vector<cString> names;
};
