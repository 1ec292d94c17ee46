#pragma once
// One node of a bush group's quadtree: a world box (x and z halved from the terrain's bounds down
// the tree, y from the heights the file gives) and the contiguous range of bush vertices it covers,
// which includes the ranges of all its children. Culling walks it against the camera's planes: a
// node wholly inside (or a leaf partly inside) becomes one draw of its whole range, at full or low
// resolution by its distance.
#include "core/RefCounted.h"
#include "core/math/PlaneSet.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

class cD3DVertexBuffer;
class cFoliageReader;
class cMaterial;
class cMesh;
class cVertexDeclaration;

class cBushNode {
public:
    // What one walk of the tree draws with.
    struct sVisit {
        const cPlane* planes = nullptr;
        int32_t planeCount = 0;
        cD3DVertexBuffer* vertices = nullptr;
        cMesh* mesh = nullptr;
        cMaterial* lowResMaterial = nullptr;
        cMaterial* fullMaterial = nullptr;
        cVector3 eye;
        cVertexDeclaration* declaration = nullptr;
        float lowResDistance = 0.0f;
    };

    // Reads the node record (and its children) of the file; false when the file is refused: a
    // range beyond vertexCount or a tree deeper than the reader allows.
    bool Read(cFoliageReader& reader, const cVector3& centre, const cVector3& half, float heightOffset,
              uint64_t vertexCount, int32_t depth = 0);
    // Appends the draws of the visible parts of the subtree to the visit's mesh; total counts them.
    void Collect(const sVisit& visit, int32_t& total) const;
    // The twelve edges of every box of the subtree, 20 units up, in opaque white.
    void DrawDebugBoxes() const;

    const cVector3& Centre() const { return centre; }
    const cVector3& Half() const { return half; }
    uint32_t First() const { return first; }
    uint32_t Last() const { return last; }
    int32_t ChildCount() const { return childCount; }
    const cBushNode* Child(int32_t quadrant) const { return children[quadrant].get(); }

private:
    void AddDraw(const sVisit& visit, int32_t& total) const;

    cVector3 centre;
    cVector3 half;
    uint32_t colour = 0;
    std::unique_ptr<cBushNode> children[4];
    int32_t childCount = 0;
    uint32_t first = 0;
    uint32_t last = 0;
};
