#include "physics/shapes/ConvexHull.h"

#include "physics/shapes/HullBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

ConvexMeshHolder::ConvexMeshHolder(const ConvexMeshHolder& other) : word(other.word) {
    if (other.hull) hull = new ConvexHullData(*other.hull);
}

ConvexMeshHolder& ConvexMeshHolder::operator=(const ConvexMeshHolder& other) {
    if (this == &other) return *this;
    DeleteHull();
    if (other.hull) hull = new ConvexHullData(*other.hull);
    word = other.word;
    return *this;
}

bool ConvexMeshHolder::Rebuild(int32_t count, const Vec3* points) {
    DeleteHull();
    hull = ConvexHullData::Create(points, count);
    return hull != nullptr;
}

void NeighbourList::AddUnique(uint16_t vertex) {
    for (uint16_t v : vertices)
        if (v == vertex) return;
    vertices.PushBack(vertex);
}

void ConvexHullData::Build(int32_t vertexCount, const Vec3* positions, int32_t triangleCount,
                           const int32_t* triangles) {
    const uint32_t v = static_cast<uint32_t>(std::max(vertexCount, 0));
    const uint32_t t = static_cast<uint32_t>(std::max(triangleCount, 0));
    vertices.Resize(v);
    bounds.SetEmpty();
    for (uint32_t i = 0; i < v; ++i) {
        HullVertex& record = vertices[i];
        record.x = positions[i].x, record.y = positions[i].y, record.z = positions[i].z;
        bounds.Include(positions[i]);
    }
    std::unique_ptr<NeighbourList[]> lists(new NeighbourList[v]);
    for (uint32_t i = 0; i < t; ++i) {
        const uint16_t a = static_cast<uint16_t>(triangles[3 * i]);
        const uint16_t b = static_cast<uint16_t>(triangles[3 * i + 1]);
        const uint16_t c = static_cast<uint16_t>(triangles[3 * i + 2]);
        lists[a].AddUnique(b);
        lists[b].AddUnique(a);
        lists[a].AddUnique(c);
        lists[c].AddUnique(a);
        lists[b].AddUnique(c);
        lists[c].AddUnique(b);
    }
    // A closed surface's lists add up to 3 per triangle; the array is sized for what they hold.
    uint32_t total = v;
    for (uint32_t i = 0; i < v; ++i)
        total += lists[i].vertices.Count();
    neighbours.Resize(std::max(total, v + 3 * t));
    uint32_t place = 0;
    for (uint32_t i = 0; i < v; ++i) {
        vertices[i].neighbours = static_cast<uint16_t>(place);
        neighbours[place++] = static_cast<uint16_t>(lists[i].vertices.Count());
        for (uint16_t n : lists[i].vertices)
            neighbours[place++] = n;
    }
    for (int32_t cx = -1; cx <= 1; ++cx)
        for (int32_t cy = -1; cy <= 1; ++cy)
            for (int32_t cz = -1; cz <= 1; ++cz) {
                if (cx == 0 && cy == 0 && cz == 0) continue;
                const Vec3 d{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz)};
                startVertex[(cx + 1) * 9 + (cy + 1) * 3 + (cz + 1)] = static_cast<int16_t>(FindSupportIndex(d));
            }
}

ConvexHullData* ConvexHullData::Create(const Vec3* points, int32_t count) {
    std::unique_ptr<ConvexHullData> hull(new ConvexHullData);
    if (!hull->Create(count, points)) return nullptr;
    return hull.release();
}

bool ConvexHullData::Create(int32_t count, const Vec3* points) {
    HullRequest request;
    request.pointCount = count;
    request.points = points ? &points->x : nullptr;
    HullResult result;
    const bool made = HullBuilder::CreateHull(request, result) == 0;
    if (!made) {
        Build(0, nullptr, 0, nullptr);
        return false;
    }
    Build(static_cast<int32_t>(result.vertices.Count()), result.vertices.Data(), result.faceCount,
          result.indices.Data());
    return true;
}

int32_t ConvexHullData::FindSupportIndex(const Vec3& direction) const {
    int32_t best = -1;
    float bestDot = 0.0f;
    for (uint32_t i = 0; i < vertices.Count(); ++i) {
        const float d = Dot(direction, vertices[i].Position());
        if (best < 0 || d > bestDot) best = static_cast<int32_t>(i), bestDot = d;
    }
    return best;
}

Vec3 ConvexHullData::FindSupportPointBrute(const Vec3& direction) const {
    const int32_t i = FindSupportIndex(direction);
    return i < 0 ? Vec3{} : vertices[static_cast<uint32_t>(i)].Position();
}

void ConvexMeshHolder::DeleteHull() {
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
