#include "scene/resources/ConvexObject.h"

#include "core/DebugDraw.h"
#include "core/DebugLog.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/ConvexHull.h"

#include <cfloat>
#include <cmath>

DEFINE_CLASS_INFO(MConvexObject, cSceneResource, "MConvexObject")

namespace {

// Reads past an index list: a count and that many 32-bit values.
bool SkipIndexList(cChunkNode& node) {
    const int32_t count = node.ReadInt();
    if (count < 0 || !node.HasRemaining(int64_t{count} * 4)) return false;
    for (int32_t i = 0; i < count; ++i)
        node.ReadInt();
    return true;
}

// Reads a record count whose records take at least minSize bytes each.
bool ReadCount(cChunkNode& node, int64_t minSize, int32_t& count) {
    count = node.ReadInt();
    return count >= 0 && node.HasRemaining(count * minSize);
}

void DrawHullEdges(const Dyn::Body& body, const Dyn::Matrix34& frame) {
    const cVector4 white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Dyn::Shape* shape = body.GetShape(); shape; shape = shape->Next()) {
        if (shape->GetKind() != Dyn::kShapeConvexMesh) continue;
        const Dyn::ConvexHullData* hull = static_cast<const Dyn::ConvexMeshShape*>(shape)->GetHull();
        if (!hull) continue;
        const Dyn::Matrix34 world = shape->WorldFrame(frame);
        const uint32_t count = hull->vertices.Count();
        for (uint32_t v = 0; v < count; ++v) {
            const Dyn::Vec3 from = world.TransformPoint(hull->vertices[v].Position());
            const uint32_t at = hull->vertices[v].neighbours;
            if (at >= hull->neighbours.Count()) continue;
            const uint32_t n = hull->neighbours[at];
            for (uint32_t k = 1; k <= n && at + k < hull->neighbours.Count(); ++k) {
                const uint32_t other = hull->neighbours[at + k];
                // An edge joins two vertices: drawn from the lower one only.
                if (other < v || other >= count) continue;
                const Dyn::Vec3 to = world.TransformPoint(hull->vertices[other].Position());
                DebugDrawLineColor({from.x, from.y, from.z}, {to.x, to.y, to.z}, white);
            }
        }
    }
}

} // namespace

void MConvexObject::DebugDrawHulls(const Dyn::Body& body) {
    DrawHullEdges(body, body.GetTransform());
}

void MConvexObject::DebugDrawHulls(const Dyn::Body& body, const cMatrix4& world) {
    DrawHullEdges(body, Dyn::FromMatrix44(world));
}

MConvexObject* MConvexObject::Create(cChunkNode& node) {
    auto* object = new MConvexObject();
    if (!object->Load(node)) {
        object->Release();
        return nullptr;
    }
    return object;
}

bool MConvexObject::Load(cChunkNode& node) {
    auto refuse = [](const char* what) {
        DebugPrintLine("ConvexObject: %s, object refused", what);
        return false;
    };
    const uint32_t version = node.Reader() ? node.Reader()->GetLastValue() : 0;
    const uint32_t readFlags = version >= 12 ? node.ReadUInt() : 0;

    // A vertex is a position and three list counts, a face three floats and two list counts, an
    // edge five values, a point three floats.
    int32_t vertexCount = 0;
    if (!ReadCount(node, 24, vertexCount)) return refuse("bad vertex count");
    if (vertexCount == 0) return refuse("no vertices");
    std::vector<cVector3> positions;
    positions.reserve(vertexCount);
    for (int32_t i = 0; i < vertexCount; ++i) {
        cVector3 p;
        p.x = node.ReadFloat();
        p.y = node.ReadFloat();
        p.z = node.ReadFloat();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return refuse("position not finite");
        positions.push_back(p);
        for (int32_t list = 0; list < 3; ++list)
            if (!SkipIndexList(node)) return refuse("bad index list");
    }
    int32_t faceCount = 0;
    if (!ReadCount(node, 20, faceCount)) return refuse("bad face count");
    for (int32_t i = 0; i < faceCount; ++i) {
        for (int32_t k = 0; k < 3; ++k)
            node.ReadFloat();
        for (int32_t list = 0; list < 2; ++list)
            if (!SkipIndexList(node)) return refuse("bad index list");
    }
    int32_t edgeCount = 0;
    if (!ReadCount(node, 20, edgeCount)) return refuse("bad edge count");
    for (int32_t i = 0; i < edgeCount * 5; ++i)
        node.ReadInt();
    int32_t pointCount = 0;
    if (!ReadCount(node, 12, pointCount)) return refuse("bad point count");
    for (int32_t i = 0; i < pointCount * 3; ++i)
        node.ReadFloat();

    cVector3 lo{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const cVector3& p : positions) {
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }
    flags = readFlags;
    // Halved before adding, so that extreme finite positions cannot overflow.
    centre = hi * 0.5f + lo * 0.5f;
    halfExtents = hi * 0.5f - lo * 0.5f;
    std::vector<Dyn::Vec3> hullPoints;
    hullPoints.reserve(positions.size());
    for (cVector3& p : positions) {
        p = p - centre;
        hullPoints.push_back({p.x, p.y, p.z});
    }
    points = std::move(positions);
    hull.Rebuild(static_cast<int32_t>(hullPoints.size()), hullPoints.data());
    return true;
}
