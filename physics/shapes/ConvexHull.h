#pragma once
// The hull of a convex mesh shape: its vertices, each with the place of its neighbour list, the
// neighbour lists (a count followed by that many vertex indices), the hull's own box and the vertex
// where the support search starts for each of the 27 direction cells. Hulls are shared: shapes
// point to them and never free them.
#include "core/pool/PoolAllocator.h"
#include "physics/shapes/Shape.h"

namespace Dyn {

struct HullVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint16_t neighbours = 0;
    uint16_t unused = 0;

    Vec3 Position() const { return {x, y, z}; }
};

struct ConvexHullData {
    Array<HullVertex> vertices;
    Array<uint16_t> neighbours;
    Bounds bounds;
    int16_t startVertex[27] = {};

    // The vertex farthest along the direction l in the hull's frame: a walk over the neighbour
    // lists from the start vertex of l's cell, moving only to a vertex higher by more than 0.0001.
    Vec3 FindSupportVertex(const Vec3& l) const;

    // The read-outs of the game's convex objects.
    uint32_t VertexCount() const { return vertices.Count(); }
    void CopyPositions(Vec3* out) const;
    void CopyNeighbours(Array<uint16_t>& out) const;
};

class ConvexMeshShape : public ConvexShape, public cPooledObject<ConvexMeshShape, 128> {
public:
    ConvexMeshShape(Body* body, const ShapeDesc& desc);
    void UpdateBounds() override;
    void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const override;
    void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const override;

    const ConvexHullData* GetHull() const { return hull; }

    using cPooledObject<ConvexMeshShape, 128>::operator new;
    using cPooledObject<ConvexMeshShape, 128>::operator delete;

private:
    const ConvexHullData* hull;
};

} // namespace Dyn
