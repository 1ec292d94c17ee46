#pragma once
// A height field over the x-z plane of its own frame: nx x nz grid points, row after row, each cell
// split along its diagonal into the triangles (A, B, C) and (A, C, D). It is not convex; the
// terrain contact test cuts the cells under the other shape into TriangleShapes.
#include "physics/shapes/Shape.h"

namespace Dyn {

constexpr float kTerrainHoleHeight = -1000.0f;

class TerrainShape : public Shape {
public:
    TerrainShape(Body* body, const ShapeDesc& desc);
    void UpdateBounds() override;
    // A terrain answers no support query: the output is left as it is.
    void GetSupport(Vec3&, const Vec3&, const Matrix34&) const {}
    void GetSupportDouble(Vec3d&, const Vec3d&, const Matrix34&) const {}

    // Indices are not range-tested: callers pass points of the grid.
    float GetHeight(int32_t x, int32_t z) const { return GetHeightAt(z * columns + x); }
    float GetHeightAt(int32_t index) const;
    // The three corners of triangle t (0 or 1) of cell (x, z), in the terrain's frame.
    void GetCellTriangle(int32_t x, int32_t z, int32_t t, Vec3 corners[3]) const;

    float CellX() const { return cellX; }
    float CellZ() const { return cellZ; }
    int32_t Columns() const { return columns; }
    int32_t Rows() const { return rows; }

private:
    Vec3 GridPoint(int32_t x, int32_t z) const;

    const void* samples;
    int32_t columns;
    int32_t rows;
    float cellX;
    float cellZ;
    float heightScale;
    float heightOffset;
    int32_t sampleFormat;
};

// Three vertices in the frame of the shape's pose; made by the terrain test with the identity pose
// and the terrain's coefficients.
class TriangleShape : public ConvexShape {
public:
    TriangleShape(Body* body, const ShapeDesc& desc);
    // The maker sets the box.
    void UpdateBounds() override {}
    void GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const override;
    void GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const override;

    // Stores the vertices; both corners of the box become their centroid.
    void SetVertices(const Vec3& p, const Vec3& q, const Vec3& r);
    const Vec3& Vertex(int32_t i) const { return vertices[i]; }

private:
    Vec3 vertices[3];
};

// The unit normal (p1 - p2) x (p0 - p1); (1, 0, 0) for a degenerate triangle.
Vec3 TriangleNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2);
// v / |v|, and the zero vector for the zero vector.
Vec3 NormalizeOrZero(const Vec3& v);

} // namespace Dyn
