#include "physics/shapes/ConvexHull.h"

#include <cmath>

namespace Dyn {

namespace {

// The cell of a direction component: -1, 0 or 1 for a unit direction; longer ones are clamped and
// a NaN falls in the middle cell.
int32_t Cell(float c) {
    const float scaled = 1.99f * c;
    if (!(scaled == scaled)) return 0;
    if (scaled >= 1.0f) return 1;
    if (scaled <= -1.0f) return -1;
    return 0;
}

} // namespace

ConvexHullHolder::ConvexHullHolder(const ConvexHullHolder& other) : word(other.word) {
    if (other.hull) hull = new ConvexHullData(*other.hull);
}

ConvexHullHolder& ConvexHullHolder::operator=(const ConvexHullHolder& other) {
    if (this == &other) return *this;
    DeleteHull();
    if (other.hull) hull = new ConvexHullData(*other.hull);
    word = other.word;
    return *this;
}

void ConvexHullHolder::DeleteHull() {
    delete hull;
    hull = nullptr;
}

Vec3 ConvexHullData::FindSupportVertex(const Vec3& l) const {
    if (vertices.IsEmpty()) return {};
    const int32_t cell = (Cell(l.x) + 1) * 9 + (Cell(l.y) + 1) * 3 + (Cell(l.z) + 1);
    // A direction too short to leave the middle cell has no preferred start.
    uint32_t current = cell == 13 ? 0u : static_cast<uint16_t>(startVertex[cell]);
    if (current >= vertices.Count()) current = 0;
    float best = Dot(l, vertices[current].Position());
    bool moved = true;
    while (moved) {
        moved = false;
        const uint32_t list = vertices[current].neighbours;
        if (list >= neighbours.Count()) break;
        const uint32_t count = neighbours[list];
        for (uint32_t i = 0; i < count && list + 1 + i < neighbours.Count(); ++i) {
            const uint32_t n = neighbours[list + 1 + i];
            if (n >= vertices.Count()) continue;
            const float s = Dot(l, vertices[n].Position());
            if (s > best + 0.0001f) {
                current = n;
                best = s;
                moved = true;
                break;
            }
        }
    }
    return vertices[current].Position();
}

void ConvexHullData::CopyPositions(Vec3* out) const {
    for (uint32_t i = 0; i < vertices.Count(); ++i)
        out[i] = vertices[i].Position();
}

void ConvexHullData::CopyNeighbours(Array<uint16_t>& out) const {
    out.Clear();
    out.Reserve(neighbours.Count());
    for (uint16_t n : neighbours)
        out.PushBack(n);
}

ConvexMeshShape::ConvexMeshShape(Body* body, const ShapeDesc& desc)
    : ConvexShape(body, desc), hull(desc.hull ? desc.hull->hull : nullptr) {
    localPose = desc.localPose;
    UpdateBounds();
}

void ConvexMeshShape::UpdateBounds() {
    if (!hull) {
        StoreBounds(PoseBox({}, {kBoundsMargin, kBoundsMargin, kBoundsMargin}));
        return;
    }
    const Vec3 m{kBoundsMargin, kBoundsMargin, kBoundsMargin};
    const Vec3 low = hull->bounds.min - m;
    const Vec3 high = hull->bounds.max + m;
    StoreBounds(PoseBox((low + high) / 2.0f, (high - low) / 2.0f));
}

void ConvexMeshShape::GetSupport(Vec3& out, const Vec3& d, const Matrix34& frame) const {
    const Matrix33& r = frame.rotation;
    const Vec3 l{Dot(d, r.r0), Dot(d, r.r1), Dot(d, r.r2)};
    const Vec3 v = hull ? hull->FindSupportVertex(l) : Vec3{};
    out = frame.TransformPoint(v);
}

void ConvexMeshShape::GetSupportDouble(Vec3d& out, const Vec3d& d, const Matrix34& frame) const {
    Vec3 single;
    GetSupport(single, Vec3(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)), frame);
    out = Vec3d(single);
}

} // namespace Dyn
