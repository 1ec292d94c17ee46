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

// A vertex's neighbour list while a hull record is built.
struct NeighbourList {
    Array<uint16_t> vertices;

    // Appends the vertex unless the list holds it already.
    void AddUnique(uint16_t vertex);
};

struct ConvexHullData {
    Array<HullVertex> vertices;
    Array<uint16_t> neighbours;
    Bounds bounds;
    int16_t startVertex[27] = {};

    // The vertex farthest along the direction l in the hull's frame: a walk over the neighbour
    // lists from the start vertex of l's cell, moving only to a vertex higher by more than 0.0001.
    Vec3 FindSupportVertex(const Vec3& l) const;

    // Fills the record from a closed convex surface: vertexCount positions and triangleCount
    // triangles of three vertex indices (below the vertex count and 65536, each edge shared by two
    // triangles). The neighbours of a vertex come in the order the triangles first join them.
    void Build(int32_t vertexCount, const Vec3* positions, int32_t triangleCount, const int32_t* triangles);
    // The hull of a point cloud: a new record, or null when the points span no volume (fewer than
    // four distinct ones, or all on one line or in one plane that is not an axis plane).
    static ConvexHullData* Create(const Vec3* points, int32_t count);
    // Refills this record with the hull of a point cloud; false, and the record emptied, when the
    // points span no volume.
    bool Create(int32_t count, const Vec3* points);

    // The vertex with the largest dot product with the direction (the lowest index of equals); -1
    // for a hull without vertices.
    int32_t FindSupportIndex(const Vec3& direction) const;
    // The position of that vertex; the hull has at least one.
    Vec3 FindSupportPointBrute(const Vec3& direction) const;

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
