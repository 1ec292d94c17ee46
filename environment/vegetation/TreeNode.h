#pragma once
// One node of a tree group's quadtree: a rectangle relative to the terrain's group node (halved
// from the terrain's bounds down the tree), the height range the file gives, and the contiguous
// range of instances it covers, which includes its children's. Culling tests its box against the
// camera's planes: a node inside all of them (or a leaf crossing one) becomes one instanced draw.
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
class cVertexFormat;

class cTreeNode {
public:
    static constexpr uint32_t kInstanceSize = 32;
    // Box against plane.
    static constexpr int32_t kOutside = 0;
    static constexpr int32_t kInside = 1;
    static constexpr int32_t kCrossing = 10;

    struct sVisit {
        const cPlane* planes = nullptr;
        int32_t planeCount = 0;
        cVector3 offset; // the world position of the terrain's group node
        cD3DVertexBuffer* modelStream = nullptr;
        cD3DVertexBuffer* instances = nullptr;
        cVertexDeclaration* declaration = nullptr;
        cMesh* mesh = nullptr;
        cMaterial* material = nullptr;
        int32_t vertexTotal = 0;
        int32_t triangleTotal = 0;
    };

    // Reads the node record (and its children); false when the file is refused: a range beyond
    // instanceCount or a tree deeper than the reader allows.
    bool Read(cFoliageReader& reader, float x0, float z0, float x1, float z1, uint64_t instanceCount,
              int32_t depth = 0);
    void Collect(const sVisit& visit, int32_t& total) const;
    // The box (shifted by offset) against one plane: kOutside, kInside or kCrossing.
    int32_t TestPlane(const cPlane& plane, const cVector3& offset) const;
    void DrawDebugBoxes(const cVector3& offset) const;

    uint32_t First() const { return first; }
    uint32_t Last() const { return last; }
    int32_t ChildCount() const { return childCount; }
    const cTreeNode* Child(int32_t quadrant) const { return children[quadrant].get(); }
    float X0() const { return x0; }
    float Z0() const { return z0; }
    float X1() const { return x1; }
    float Z1() const { return z1; }

private:
    void AddDraw(const sVisit& visit, int32_t& total) const;

    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
    std::unique_ptr<cTreeNode> children[4];
    int32_t childCount = 0;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    uint32_t first = 0;
    uint32_t last = 0;
};
