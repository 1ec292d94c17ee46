#include "tools/physics/ConvexObjectWriter.h"

#include "physics/shapes/HullBuilder.h"

#include <algorithm>
#include <map>
#include <utility>

namespace convexwriter {

namespace {

constexpr uint32_t kModelVersion = 12;

struct sEdge {
    int32_t a, b;
    int32_t faces[2] = {-1, -1};
};

class cBodyWriter {
public:
    explicit cBodyWriter(cChunkWriter& writer) : writer(writer) {}
    void Int(int32_t value) { writer.WriteUInt32(static_cast<uint32_t>(value), counter); }
    void Float(float value) { writer.WriteFloat(value, counter); }
    void Vector(const Dyn::Vec3& v) {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    void List(const std::vector<int32_t>& indices) {
        Int(static_cast<int32_t>(indices.size()));
        for (int32_t i : indices)
            Int(i);
    }

private:
    cChunkWriter& writer;
    int32_t counter = 0;
};

} // namespace

bool WriteConvexObject(cChunkWriter& writer, const std::vector<Dyn::Vec3>& cloud, uint32_t value, bool withValue) {
    Dyn::HullRequest request;
    request.pointCount = static_cast<int32_t>(cloud.size());
    request.points = cloud.empty() ? nullptr : &cloud[0].x;
    request.stride = sizeof(Dyn::Vec3);
    Dyn::HullResult hull;
    if (cloud.empty() || Dyn::HullBuilder::CreateHull(request, hull) != 0) return false;

    const int32_t vertexCount = static_cast<int32_t>(hull.vertices.Count());
    const int32_t faceCount = hull.faceCount;
    std::vector<sEdge> edges;
    std::map<std::pair<int32_t, int32_t>, int32_t> edgeOf;
    std::vector<std::vector<int32_t>> neighbours(vertexCount), vertexEdges(vertexCount), vertexFaces(vertexCount);
    std::vector<std::vector<int32_t>> faceEdges(faceCount);
    for (int32_t f = 0; f < faceCount; ++f) {
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t a = hull.indices[static_cast<uint32_t>(3 * f + k)];
            const int32_t b = hull.indices[static_cast<uint32_t>(3 * f + (k + 1) % 3)];
            vertexFaces[a].push_back(f);
            const std::pair<int32_t, int32_t> key{std::min(a, b), std::max(a, b)};
            auto [at, added] = edgeOf.emplace(key, static_cast<int32_t>(edges.size()));
            if (added) {
                edges.push_back({key.first, key.second});
                neighbours[a].push_back(b);
                neighbours[b].push_back(a);
                vertexEdges[a].push_back(at->second);
                vertexEdges[b].push_back(at->second);
            }
            sEdge& edge = edges[static_cast<size_t>(at->second)];
            edge.faces[edge.faces[0] < 0 ? 0 : 1] = f;
            faceEdges[f].push_back(at->second);
        }
    }

    writer.BeginChunk("ConvexObject");
    cBodyWriter body(writer);
    if (withValue) body.Int(static_cast<int32_t>(value));
    body.Int(vertexCount);
    for (int32_t v = 0; v < vertexCount; ++v) {
        body.Vector(hull.vertices[static_cast<uint32_t>(v)]);
        body.List(neighbours[v]);
        body.List(vertexEdges[v]);
        body.List(vertexFaces[v]);
    }
    body.Int(faceCount);
    for (int32_t f = 0; f < faceCount; ++f) {
        const int32_t i0 = hull.indices[static_cast<uint32_t>(3 * f)];
        const int32_t i1 = hull.indices[static_cast<uint32_t>(3 * f + 1)];
        const int32_t i2 = hull.indices[static_cast<uint32_t>(3 * f + 2)];
        const Dyn::Vec3& p0 = hull.vertices[static_cast<uint32_t>(i0)];
        Dyn::Vec3 normal =
            Dyn::Cross(hull.vertices[static_cast<uint32_t>(i1)] - p0, hull.vertices[static_cast<uint32_t>(i2)] - p0);
        normal.Normalize();
        body.Vector(normal);
        body.List({i0, i1, i2});
        body.List(faceEdges[f]);
    }
    body.Int(static_cast<int32_t>(edges.size()));
    for (const sEdge& edge : edges) {
        body.Int(edge.a);
        body.Int(edge.b);
        body.Int(edge.faces[0]);
        body.Int(edge.faces[1]);
        body.Int(0);
    }
    body.Int(static_cast<int32_t>(cloud.size()));
    for (const Dyn::Vec3& p : cloud)
        body.Vector(p);
    writer.EndChunk();
    return true;
}

bool WriteConvexModel(cFile* file, const std::vector<Dyn::Vec3>& cloud, uint32_t value) {
    cChunkWriter writer(file);
    writer.BeginChunk("Model");
    int32_t counter = 0;
    writer.WriteUInt32(kModelVersion, counter);
    if (!WriteConvexObject(writer, cloud, value)) return false;
    writer.EndChunk();
    return true;
}

} // namespace convexwriter
