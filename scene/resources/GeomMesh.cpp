// Loading and querying the hit-zone mesh.
//
// Each part's box tree is built once by sorting its triangles' centroid keys along the longest
// axis of every node's box, with a four-pass 8-bit radix sort (linear time; the records take one
// allocation of twice the triangle count, the second half scratch space). The sort state lives in
// one build object per part, so models may load on several threads at once.
#include "scene/resources/GeomMesh.h"

#include "core/DebugDraw.h"
#include "core/DebugLog.h"
#include "core/helpers/PartZone.h"
#include "core/math/BoundingBox.h"
#include "core/math/Intersection.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "physics/RadixSort.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

DEFINE_CLASS_INFO(MGeomMesh, cSceneResource, "MGeomMesh")

int32_t GetZoneType(const char* name) {
    return GetPartZoneIndex(name);
}

namespace {

constexpr int32_t kZoneSteering = 7;
constexpr int32_t kZoneBody = 9;
constexpr int32_t kZoneFizika = 13;
constexpr int32_t kZoneBullet = 14;

// The box of one triangle's vertices.
struct sBox {
    cVector3 lo;
    cVector3 hi;
};

// Plain comparisons; a NaN vertex of a damaged file gives odd boxes and nothing worse.
float Min(float a, float b) {
    return b < a ? b : a;
}
float Max(float a, float b) {
    return b > a ? b : a;
}

struct sSortRecord {
    uint32_t key[3];
    uint32_t triangle;
};

// The state of one part's tree build.
class cTreeBuild {
public:
    cTreeBuild(MGeomMeshPart& part, sSortRecord* records, sSortRecord* scratch, const sBox* boxes)
        : part(part), records(records), scratch(scratch), boxes(boxes) {}

    void BuildNode(int32_t node, int32_t first, int32_t count) {
        for (;;) {
            cVector3 lo{FLT_MAX, FLT_MAX, FLT_MAX};
            cVector3 hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (int32_t i = first; i < first + count; ++i) {
                const sBox& box = boxes[records[i].triangle];
                lo = {Min(lo.x, box.lo.x), Min(lo.y, box.lo.y), Min(lo.z, box.lo.z)};
                hi = {Max(hi.x, box.hi.x), Max(hi.y, box.hi.y), Max(hi.z, box.hi.z)};
            }
            part.nodeMin[node] = lo;
            part.nodeMax[node] = hi;
            if (count < MGeomMeshPart::kLeafLimit || 2 * node + 2 >= part.nodeCount) return;

            const float dx = hi.x - lo.x;
            const float dy = hi.y - lo.y;
            const float dz = hi.z - lo.z;
            int32_t axis = dy > dx ? 1 : 0;
            if (dz > std::fmax(dx, dy)) axis = 2;
            RadixSort(first, count, axis);

            const int32_t half = count / 2;
            BuildNode(2 * node + 1, first, half);
            node = 2 * node + 2;
            first += half;
            count -= half;
        }
    }

private:
    // Stable ascending LSD sort of the run on the axis's key; the result ends in the run's place.
    void RadixSort(int32_t first, int32_t count, int32_t axis) {
        uint32_t offsets[4][256] = {};
        sSortRecord* run = records + first;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t key = run[i].key[axis];
            for (int32_t pass = 0; pass < 4; ++pass)
                ++offsets[pass][(key >> (8 * pass)) & 0xFF];
        }
        for (auto& histogram : offsets) {
            uint32_t sum = 0;
            for (uint32_t& slot : histogram) {
                const uint32_t n = slot;
                slot = sum;
                sum += n;
            }
        }
        // A pass whose byte is the same in every key would only copy: it is left out, and the
        // records stay where they are, in the run or in the scratch space.
        sSortRecord* from = run;
        sSortRecord* to = scratch;
        for (int32_t pass = 0; pass < 4; ++pass) {
            const uint32_t firstByte = (run[0].key[axis] >> (8 * pass)) & 0xFF;
            if (offsets[pass][firstByte] == 0 && (firstByte == 255 || offsets[pass][firstByte + 1] == uint32_t(count)))
                continue;
            for (int32_t i = 0; i < count; ++i) {
                const uint32_t byte = (from[i].key[axis] >> (8 * pass)) & 0xFF;
                to[offsets[pass][byte]++] = from[i];
            }
            std::swap(from, to);
        }
        if (from != run) std::copy(from, from + count, run);
    }

    MGeomMeshPart& part;
    sSortRecord* records;
    sSortRecord* scratch;
    // Indexed by triangle number.
    const sBox* boxes;
};

const cVector4 kBoxColours[7] = {
    {1, 1, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
};

} // namespace

void MGeomMeshPart::BuildTree() {
    const int32_t n = static_cast<int32_t>(triangles.size());
    nodeCount = n / 5 + 1;
    nodeMin.assign(nodeCount, cVector3{FLT_MAX, 0.0f, 0.0f});
    nodeMax.assign(nodeCount, cVector3{-FLT_MAX, 0.0f, 0.0f});
    if (n == 0) return;

    std::vector<sSortRecord> records(2 * static_cast<size_t>(n));
    std::vector<sBox> boxes(mesh->Triangles().size());
    for (int32_t i = 0; i < n; ++i) {
        const MGeomMesh::Triangle& triangle = mesh->Triangles()[triangles[i]];
        const cVector3& a = mesh->Vertices()[triangle.index[0]];
        const cVector3& b = mesh->Vertices()[triangle.index[1]];
        const cVector3& c = mesh->Vertices()[triangle.index[2]];
        boxes[triangles[i]] = {{Min(Min(a.x, b.x), c.x), Min(Min(a.y, b.y), c.y), Min(Min(a.z, b.z), c.z)},
                               {Max(Max(a.x, b.x), c.x), Max(Max(a.y, b.y), c.y), Max(Max(a.z, b.z), c.z)}};
        records[i] = {{Dyn::FloatToSortableKey(c.x + (a.x + b.x)), Dyn::FloatToSortableKey(c.y + (a.y + b.y)),
                       Dyn::FloatToSortableKey(c.z + (a.z + b.z))},
                      triangles[i]};
    }
    cTreeBuild(*this, records.data(), records.data() + n, boxes.data()).BuildNode(0, 0, n);
    for (int32_t i = 0; i < n; ++i)
        triangles[i] = static_cast<uint16_t>(records[i].triangle);
}

bool MGeomMeshPart::VisitSegment(int32_t node, int32_t first, int32_t count, const cVector3& start, cVector3& end,
                                 cVector3& hit) const {
    if (!SegmentBoxOverlap(nodeMin[node], nodeMax[node], start, end)) return false;
    if (count >= kLeafLimit && 2 * node + 2 < nodeCount) {
        const int32_t half = count / 2;
        const bool near = VisitSegment(2 * node + 1, first, half, start, end, hit);
        const bool far = VisitSegment(2 * node + 2, first + half, count - half, start, end, hit);
        return near || far;
    }
    bool crossed = false;
    for (int32_t i = first; i < first + count; ++i) {
        const MGeomMesh::Triangle& triangle = mesh->Triangles()[triangles[i]];
        cVector3 point;
        if (SegmentTriangleHit(start, end, mesh->Vertices()[triangle.index[0]], mesh->Vertices()[triangle.index[1]],
                               mesh->Vertices()[triangle.index[2]], point)) {
            hit = point;
            end = point;
            crossed = true;
        }
    }
    return crossed;
}

bool MGeomMeshPart::IntersectSegment(const cVector3& start, const cVector3& end, cVector3& hit) const {
    if (nodeCount <= 0 || triangles.empty()) return false;
    cVector3 currentEnd = end;
    return VisitSegment(0, 0, static_cast<int32_t>(triangles.size()), start, currentEnd, hit);
}

bool MGeomMeshPart::DistanceToPoint(const cVector3& point, float radius, float& distance) const {
    if (nodeCount <= 0 || triangles.empty()) return false;
    const float r2 = radius * radius;
    if (PointBoxDistanceSquared(point, nodeMin[0], nodeMax[0]) > r2) return false;
    float best = r2;
    bool within = false;
    for (uint16_t number : triangles) {
        const MGeomMesh::Triangle& triangle = mesh->Triangles()[number];
        const float d2 =
            PointTriangleDistanceSquared(point, mesh->Vertices()[triangle.index[0]],
                                         mesh->Vertices()[triangle.index[1]], mesh->Vertices()[triangle.index[2]]);
        if (d2 < best) {
            best = d2;
            within = true;
        }
    }
    if (within) distance = std::sqrt(best);
    return within;
}

void MGeomMeshPart::GetCentre(cVector3& centre) const {
    if (nodeCount <= 0) {
        centre = {};
        return;
    }
    centre = (nodeMin[0] + nodeMax[0]) * 0.5f;
}

void MGeomMeshPart::DrawBox(const cMatrix4& matrix, int32_t colour) const {
    for (int32_t k = 0; k < nodeCount; ++k) {
        if (nodeMax[k].x < nodeMin[k].x) continue;
        const cVector3 centre = (nodeMin[k] + nodeMax[k]) * 0.5f;
        const cVector3 extents = (nodeMax[k] - nodeMin[k]) * 0.5f;
        cVector3 worldCentre;
        TransformPoint(worldCentre, centre, matrix);
        // The world-aligned box around the transformed box.
        const float(&m)[4][4] = matrix.m;
        const cVector3 half{
            std::fabs(m[0][0]) * extents.x + std::fabs(m[1][0]) * extents.y + std::fabs(m[2][0]) * extents.z,
            std::fabs(m[0][1]) * extents.x + std::fabs(m[1][1]) * extents.y + std::fabs(m[2][1]) * extents.z,
            std::fabs(m[0][2]) * extents.x + std::fabs(m[1][2]) * extents.y + std::fabs(m[2][2]) * extents.z};
        DebugDrawBox(worldCentre, half, kBoxColours[((colour % 7) + 7) % 7]);
        return;
    }
}

MGeomMesh* MGeomMesh::Create(cChunkNode& node) {
    auto* mesh = new MGeomMesh();
    if (!mesh->Load(node)) {
        mesh->Release();
        return nullptr;
    }
    return mesh;
}

void MGeomMesh::Clear() {
    parts.clear();
    vertices.clear();
    triangles.clear();
    boundsMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    boundsMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
}

bool MGeomMesh::Load(cChunkNode& node) {
    const uint32_t version = node.Reader() ? node.Reader()->GetLastValue() : 0;
    if (version < 4) {
        node.Close();
        return true;
    }
    const bool extraTriangleValue = version >= 7;
    auto refuse = [&](const char* what) {
        DebugPrintLine("GeomMesh: %s, mesh refused", what);
        Clear();
        return false;
    };

    const int32_t partCount = node.ReadInt();
    // A part record holds at least a string length and its value.
    if (partCount < 0 || !node.HasRemaining(int64_t{partCount} * 8)) return refuse("bad part count");
    parts.reserve(partCount);
    for (int32_t i = 0; i < partCount; ++i) {
        const cString name = node.ReadString();
        int32_t zone = GetZoneType(name.CStr());
        const int32_t value = node.ReadInt();
        if (zone == kZoneSteering) zone = kZoneBody;
        parts.emplace_back(zone, value, this);
    }

    const int32_t vertexCount = node.ReadInt();
    if (vertexCount < 0 || !node.HasRemaining(int64_t{vertexCount} * 12)) return refuse("bad vertex count");
    vertices.reserve(vertexCount);
    for (int32_t i = 0; i < vertexCount; ++i) {
        cVector3 v;
        v.x = node.ReadFloat();
        v.y = node.ReadFloat();
        v.z = node.ReadFloat();
        vertices.push_back(v);
    }

    const int32_t extraCount = node.ReadInt();
    if (extraCount < 0 || !node.HasRemaining(int64_t{extraCount} * 8)) return refuse("bad extra count");
    for (int32_t i = 0; i < extraCount; ++i) {
        node.ReadInt();
        node.ReadInt();
    }

    const int32_t triangleCount = node.ReadInt();
    const int64_t recordSize = extraTriangleValue ? 32 : 28;
    if (triangleCount < 0 || triangleCount > kMaxTriangles || !node.HasRemaining(triangleCount * recordSize))
        return refuse("bad triangle count");
    if (partCount > 0)
        for (MGeomMeshPart& part : parts)
            part.triangles.reserve(triangleCount / partCount);
    triangles.reserve(triangleCount);
    for (int32_t i = 0; i < triangleCount; ++i) {
        const int32_t partNumber = node.ReadInt();
        if (partNumber < 0 || partNumber >= partCount) return refuse("triangle of no part");
        if (extraTriangleValue) node.ReadInt();
        Triangle triangle;
        for (uint16_t& index : triangle.index) {
            index = static_cast<uint16_t>(node.ReadInt());
            if (index >= vertexCount) return refuse("vertex index out of range");
        }
        for (int32_t k = 0; k < 3; ++k)
            node.ReadInt();
        triangles.push_back(triangle);
        parts[partNumber].triangles.push_back(static_cast<uint16_t>(i));
    }

    MergeParts();
    for (const cVector3& v : vertices) {
        boundsMin = {std::fmin(boundsMin.x, v.x), std::fmin(boundsMin.y, v.y), std::fmin(boundsMin.z, v.z)};
        boundsMax = {std::fmax(boundsMax.x, v.x), std::fmax(boundsMax.y, v.y), std::fmax(boundsMax.z, v.z)};
    }
    for (MGeomMeshPart& part : parts)
        part.BuildTree();
    return true;
}

void MGeomMesh::MergeParts() {
    size_t n = 0;
    while (n < parts.size()) {
        const int32_t zone = parts[n].zone;
        size_t same = n;
        if (n != 0 && zone != kZoneFizika && zone != kZoneBullet)
            for (size_t j = 0; j < n; ++j)
                if (parts[j].zone == zone) {
                    same = j;
                    break;
                }
        if (same == n) {
            ++n;
            continue;
        }
        parts[same].triangles.insert(parts[same].triangles.end(), parts[n].triangles.begin(), parts[n].triangles.end());
        if (n + 1 < parts.size()) parts[n] = std::move(parts.back());
        parts.pop_back();
    }
}

void MGeomMesh::GetBounds(cVector3& minimum, cVector3& maximum) const {
    minimum = boundsMin;
    maximum = boundsMax;
}

const MGeomMeshPart* MGeomMesh::IntersectSegment(const cVector3& start, const cVector3& end, cVector3& hit) const {
    const MGeomMeshPart* nearest = nullptr;
    cVector3 currentEnd = end;
    for (const MGeomMeshPart& part : parts) {
        cVector3 point;
        if (part.IntersectSegment(start, currentEnd, point)) {
            nearest = &part;
            currentEnd = point;
            hit = point;
        }
    }
    return nearest;
}

bool MGeomMesh::IntersectSegmentWorld(const cMatrix4& world, const cMatrix4& inverse, const cVector3& start,
                                      const cVector3& end, SegmentHit& hit) const {
    cVector3 localStart;
    cVector3 localEnd;
    TransformPoint(localStart, start, inverse);
    TransformPoint(localEnd, end, inverse);
    cVector3 point;
    const MGeomMeshPart* part = IntersectSegment(localStart, localEnd, point);
    if (!part) return false;
    TransformPoint(hit.point, point, world);
    hit.zone = part->zone;
    hit.value = part->value;
    hit.part = part;
    return true;
}

bool MGeomMesh::QuerySphere(const cMatrix4&, const cMatrix4& inverse, const cVector3& point, float radius,
                            std::vector<PartInRange>& found) const {
    cVector3 local;
    TransformPoint(local, point, inverse);
    bool any = false;
    for (const MGeomMeshPart& part : parts) {
        float distance = 0.0f;
        if (!part.DistanceToPoint(local, radius, distance)) continue;
        found.push_back({part.zone, part.value, distance});
        any = true;
    }
    return any;
}

void MGeomMesh::DrawPartBoxes(const cMatrix4& matrix) const {
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i].DrawBox(matrix, static_cast<int32_t>(i));
}
