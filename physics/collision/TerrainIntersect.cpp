#include "physics/collision/ShapeIntersect.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/TerrainShape.h"

#include <cmath>

namespace Dyn {

const TerrainConvexMeshIntersect TerrainConvexMeshIntersect::instance;
const TerrainConvexIntersect TerrainConvexIntersect::instance;

namespace {

// The points were written with the terrain as A: when it was B, each point's sides swap.
void SwapSides(ContactResult& out, int32_t from) {
    for (int32_t i = from; i < out.count; ++i) {
        ContactPoint& p = out.points[i];
        const Vec3 a = p.pointA;
        p.pointA = p.pointB;
        p.pointB = a;
        p.normal = -p.normal;
    }
}

// A grid coordinate clamped to 0..limit in float before it becomes an integer: far or NaN boxes
// stay on the grid.
int32_t GridCell(float value, int32_t limit) {
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(limit)) return limit;
    return static_cast<int32_t>(value);
}

} // namespace

bool TerrainConvexMeshIntersect::Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA,
                                           const Shape& b, const Matrix34& transformB) const {
    const bool swapped = a.GetKind() != kShapeTerrain;
    const TerrainShape& terrain = static_cast<const TerrainShape&>(swapped ? b : a);
    const ConvexMeshShape& mesh = static_cast<const ConvexMeshShape&>(swapped ? a : b);
    const Matrix34& terrainBody = swapped ? transformB : transformA;
    const Matrix34& meshBody = swapped ? transformA : transformB;
    const ConvexHullData* hull = mesh.GetHull();
    const int32_t columns = terrain.Columns(), rows = terrain.Rows();
    if (!hull || columns < 2 || rows < 2) return false;
    const Matrix34 terrainFrame = terrain.WorldFrame(terrainBody);
    const Matrix34 meshFrame = mesh.WorldFrame(meshBody);
    const float cellX = terrain.CellX(), cellZ = terrain.CellZ();
    const int32_t start = out.count;
    for (const HullVertex& vertex : hull->vertices) {
        if (out.count - start == 8 || out.count == ContactResult::kMaxPoints) break;
        const Vec3 world = meshFrame.TransformPoint(vertex.Position());
        const Vec3 grid = terrainFrame.InverseTransformPoint(world);
        const float gx = grid.x / cellX, gz = grid.z / cellZ;
        if (!(gx >= 0.0f && gx <= static_cast<float>(columns - 1) && gz >= 0.0f && gz <= static_cast<float>(rows - 1)))
            continue;
        // A vertex on the last column or row reads the cell before it, at its far edge.
        const int32_t ix = std::min(static_cast<int32_t>(gx), columns - 2);
        const int32_t iz = std::min(static_cast<int32_t>(gz), rows - 2);
        const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
        const float h00 = terrain.GetHeight(ix, iz), h10 = terrain.GetHeight(ix + 1, iz);
        const float h01 = terrain.GetHeight(ix, iz + 1), h11 = terrain.GetHeight(ix + 1, iz + 1);
        const float height = (h00 + (h10 - h00) * fx) + ((h01 + (h11 - h01) * fx) - (h00 + (h10 - h00) * fx)) * fz;
        if (grid.y > height) continue;
        const Vec3 d1{cellX, h11 - h00, cellZ};
        const Vec3 d2{cellX, h10 - h01, -cellZ};
        Vec3 normal = Cross(d1, d2);
        normal.Normalize();
        const Vec3 onGrid = Vec3{gx * cellX, grid.y, gz * cellZ} + normal * (height - grid.y);
        ContactPoint& p = out.points[out.count++];
        p.pointA = terrain.GetLocalPose().TransformPoint(onGrid);
        p.pointB = mesh.GetLocalPose().TransformPoint(vertex.Position());
        p.normal = terrainFrame.rotation.Transform(normal);
    }
    if (swapped) SwapSides(out, start);
    return out.count > start;
}

bool TerrainConvexIntersect::Intersect(ContactResult& out, const Shape& a, const Matrix34& transformA, const Shape& b,
                                       const Matrix34& transformB) const {
    const bool swapped = a.GetKind() != kShapeTerrain;
    const TerrainShape& terrain = static_cast<const TerrainShape&>(swapped ? b : a);
    const Shape& convex = swapped ? a : b;
    const Matrix34& terrainBody = swapped ? transformB : transformA;
    const Matrix34& convexBody = swapped ? transformA : transformB;
    const int32_t columns = terrain.Columns(), rows = terrain.Rows();
    if (columns < 2 || rows < 2) return false;
    // The shape's box in the terrain's grid.
    const Matrix34 terrainFrame = terrain.WorldFrame(terrainBody);
    const Bounds box = convex.GetLocalBounds().Transformed(convexBody);
    Matrix34 inverse;
    inverse.rotation = terrainFrame.rotation.Transposed();
    inverse.translation = -inverse.rotation.Transform(terrainFrame.translation);
    const Bounds local = box.Transformed(inverse);
    const float cellX = terrain.CellX(), cellZ = terrain.CellZ();
    const int32_t x0 = GridCell(std::floor(local.min.x / cellX), columns - 2);
    const int32_t x1 = GridCell(std::floor(local.max.x / cellX) + 1.0f, columns - 2);
    const int32_t z0 = GridCell(std::floor(local.min.z / cellZ), rows - 2);
    const int32_t z1 = GridCell(std::floor(local.max.z / cellZ) + 1.0f, rows - 2);
    if (local.max.x < 0.0f || local.max.z < 0.0f || local.min.x > static_cast<float>(columns - 1) * cellX ||
        local.min.z > static_cast<float>(rows - 1) * cellZ)
        return false;
    ShapeDesc desc;
    desc.kind = kShapeTriangle;
    desc.friction = terrain.GetFriction();
    desc.restitution = terrain.GetRestitution();
    TriangleShape triangle(terrain.GetBody(), desc);
    const int32_t start = out.count;
    const Matrix34& pose = terrain.GetLocalPose();
    for (int32_t z = z0; z <= z1; ++z) {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t t = 0; t < 2; ++t) {
                if (out.count - start == 8 || out.count == ContactResult::kMaxPoints) break;
                const Vec3 p00{static_cast<float>(x) * cellX, terrain.GetHeight(x, z), static_cast<float>(z) * cellZ};
                const Vec3 p11{static_cast<float>(x + 1) * cellX, terrain.GetHeight(x + 1, z + 1),
                               static_cast<float>(z + 1) * cellZ};
                const Vec3 other = t == 0 ? Vec3{static_cast<float>(x + 1) * cellX, terrain.GetHeight(x + 1, z),
                                                 static_cast<float>(z) * cellZ}
                                          : Vec3{static_cast<float>(x) * cellX, terrain.GetHeight(x, z + 1),
                                                 static_cast<float>(z + 1) * cellZ};
                // The triangle lives in the terrain body's frame.
                if (t == 0)
                    triangle.SetVertices(pose.TransformPoint(p00), pose.TransformPoint(other),
                                         pose.TransformPoint(p11));
                else
                    triangle.SetVertices(pose.TransformPoint(p00), pose.TransformPoint(p11),
                                         pose.TransformPoint(other));
                ContactResult one;
                if (!GeneralConvexIntersect::instance.Intersect(one, convex, convexBody, triangle, terrainBody))
                    continue;
                // The general test names the convex shape A: turn the point to the terrain's side.
                ContactPoint& p = out.points[out.count++];
                p.pointA = one.points[0].pointB;
                p.pointB = one.points[0].pointA;
                p.normal = -one.points[0].normal;
            }
        }
    }
    if (swapped) SwapSides(out, start);
    return out.count > start;
}

} // namespace Dyn
