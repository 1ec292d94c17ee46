#include "environment/vegetation/BushNode.h"

#include "environment/vegetation/FoliageReader.h"
#include "render/Renderer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <cmath>

namespace {

// Quadrant order: (-x, -z), (+x, -z), (+x, +z), (-x, +z).
constexpr float kSignX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float kSignZ[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

} // namespace

bool cBushNode::Read(cFoliageReader& reader, const cVector3& nodeCentre, const cVector3& nodeHalf, float heightOffset,
                     uint64_t vertexCount, int32_t depth) {
    if (depth > cFoliageReader::kMaxDepth) return false;
    const uint32_t leaf = reader.ReadU32();
    first = reader.ReadU32();
    centre = nodeCentre;
    half = nodeHalf;
    if (leaf != 0) {
        colour = kOpaqueWhite;
    } else {
        const cVector3 h{half.x * 0.5f, half.y * 0.5f, half.z * 0.5f};
        for (int32_t q = 0; q < 4; ++q) {
            if (reader.ReadU32() == 0) continue;
            auto child = std::make_unique<cBushNode>();
            const cVector3 at{centre.x + kSignX[q] * h.x, centre.y, centre.z + kSignZ[q] * h.z};
            if (!child->Read(reader, at, h, heightOffset, vertexCount, depth + 1)) return false;
            children[q] = std::move(child);
            ++childCount;
        }
    }
    last = reader.ReadU32();
    const float lo = reader.ReadF32() + heightOffset;
    const float hi = reader.ReadF32() + heightOffset;
    centre.y = (lo + hi) * 0.5f;
    half.y = (hi - lo) * 0.5f;
    // A range beyond the buffer would be drawn from memory past its end.
    return cFoliageReader::IsRangeInside(first, last, vertexCount);
}

void cBushNode::Collect(const sVisit& visit, int32_t& total) const {
    bool partly = false;
    for (int32_t p = 0; p < visit.planeCount; ++p) {
        const cPlane& plane = visit.planes[p];
        const cVector3& n = plane.normal;
        const float r = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
        const float s = cVector3::Dot(n, centre) - plane.distance;
        if (s < -r) return;
        if (s < r) partly = true;
    }
    if (partly && childCount > 0) {
        for (const std::unique_ptr<cBushNode>& child : children)
            if (child) child->Collect(visit, total);
        return;
    }
    AddDraw(visit, total);
}

void cBushNode::AddDraw(const sVisit& visit, int32_t& total) const {
    const uint64_t n = static_cast<uint64_t>(last) + 1 - first;
    if (n == 0 || !visit.mesh) return;
    const cVector3 offset = centre - visit.eye;
    const float distance = offset.Length();
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return;
    subset->SetPrimitiveType(cMeshSubset::kTriangleList);
    subset->SetFirstVertex(static_cast<int32_t>(first));
    subset->SetVertexCount(static_cast<int32_t>(n));
    subset->SetPrimitiveCount(static_cast<int32_t>(n / 3));
    subset->SetIndexed(false);
    subset->SetSortDistance(distance);
    subset->SetMaterial(distance > visit.lowResDistance ? visit.lowResMaterial : visit.fullMaterial);
    subset->AddVertexStream(visit.vertices);
    subset->SetVertexDeclaration(visit.declaration);
    visit.mesh->AddSubset(subset.Get());
    ++total;
}

void cBushNode::DrawDebugBoxes() const {
    if (cRenderer* renderer = cRenderer::Instance()) {
        const cVector3 lo{centre.x - half.x, centre.y - half.y + 20.0f, centre.z - half.z};
        const cVector3 hi{centre.x + half.x, centre.y + half.y + 20.0f, centre.z + half.z};
        auto corner = [&](int32_t c) {
            return cVector3{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
        };
        for (int32_t c = 0; c < 8; ++c)
            for (int32_t bit = 1; bit < 8; bit <<= 1)
                if (!(c & bit)) renderer->AddDebugLine(corner(c), corner(c | bit), colour | kOpaqueWhite, kOpaqueWhite);
    }
    for (const std::unique_ptr<cBushNode>& child : children)
        if (child) child->DrawDebugBoxes();
}
