#include "physics/shapes/TerrainShape.h"

#include <cstring>

namespace Dyn {

TerrainShape::TerrainShape(Body* body, const ShapeDesc& desc)
    : Shape(body, desc), samples(desc.samples), columns(desc.columns), rows(desc.rows), cellX(desc.cellX),
      cellZ(desc.cellZ), heightScale(1.0f / desc.heightDivisor), heightOffset(desc.heightOffset),
      sampleFormat(desc.sampleFormat) {
    localPose = desc.localPose;
    UpdateBounds();
}

float TerrainShape::GetHeightAt(int32_t index) const {
    if (sampleFormat == 0) return static_cast<const float*>(samples)[index];
    if (sampleFormat == 1) {
        const uint16_t s = static_cast<const uint16_t*>(samples)[index];
        if (s == 0xFFFF) return kTerrainHoleHeight;
        return heightScale * static_cast<float>(s) + heightOffset;
    }
    return 0.0f;
}

void TerrainShape::UpdateBounds() {
    float lowest = kMaxFloat, highest = -kMaxFloat;
    const int32_t count = columns * rows;
    for (int32_t i = 0; i < count; ++i) {
        const float h = GetHeightAt(i);
        lowest = Min(lowest, h);
        highest = Max(highest, h);
    }
    StoreBounds(Bounds::FromCorners({0.0f, lowest, 0.0f}, {static_cast<float>(columns - 1) * cellX, highest,
                                                           static_cast<float>(rows - 1) * cellZ}));
}

Vec3 TerrainShape::GridPoint(int32_t x, int32_t z) const {
    return {static_cast<float>(x) * cellX, GetHeight(x, z), static_cast<float>(z) * cellZ};
}

void TerrainShape::GetCellTriangle(int32_t x, int32_t z, int32_t t, Vec3 corners[3]) const {
    corners[0] = GridPoint(x, z);
    corners[1] = t == 0 ? GridPoint(x + 1, z) : GridPoint(x + 1, z + 1);
    corners[2] = t == 0 ? GridPoint(x + 1, z + 1) : GridPoint(x, z + 1);
}

TriangleShape::TriangleShape(Body* body, const ShapeDesc& desc) : ConvexShape(body, desc) {
    kind = kShapeTriangle;
}

void TriangleShape::SetVertices(const Vec3& p, const Vec3& q, const Vec3& r) {
    vertices[0] = p, vertices[1] = q, vertices[2] = r;
    const Vec3 centroid = (p + q + r) / 3.0f;
    localBounds = Bounds::FromCorners(centroid, centroid);
}

void TriangleShape::GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const {
    const Matrix33& r = frame.rotation;
    const Vec3 l{Dot(d, r.r0), Dot(d, r.r1), Dot(d, r.r2)};
    int32_t chosen = 0;
    float best = Dot(l, vertices[0]);
    for (int32_t i = 1; i < 3; ++i) {
        const float s = Dot(l, vertices[i]);
        if (s > best) best = s, chosen = i;
    }
    out = frame.TransformPoint(vertices[chosen]);
}

void TriangleShape::GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const {
    Vec3 single;
    GetSupport(single, Vec3(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)), frame);
    out = Vec3d(single);
}

Vec3 TriangleNormal(const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    const Vec3 n = Cross(p1 - p2, p0 - p1);
    const float length = n.Length();
    if (length == 0.0f) return {1.0f, 0.0f, 0.0f};
    return n / length;
}

Vec3 NormalizeOrZero(const Vec3& v) {
    const float length = v.Length();
    if (length == 0.0f) return {};
    return v / length;
}

} // namespace Dyn
