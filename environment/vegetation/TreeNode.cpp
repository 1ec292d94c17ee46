#include "environment/vegetation/TreeNode.h"

#include "environment/vegetation/FoliageReader.h"
#include "render/Renderer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

bool cTreeNode::Read(cFoliageReader& reader, float ax0, float az0, float ax1, float az1, uint64_t instanceCount,
                     int32_t depth) {
    if (depth > cFoliageReader::kMaxDepth) return false;
    x0 = ax0, z0 = az0, x1 = ax1, z1 = az1;
    const uint32_t leaf = reader.ReadU32();
    first = reader.ReadU32();
    if (leaf == 0) {
        const float mx = (x0 + x1) * 0.5f;
        const float mz = (z0 + z1) * 0.5f;
        const float rects[4][4] = {{x0, z0, mx, mz}, {mx, z0, x1, mz}, {mx, mz, x1, z1}, {x0, mz, mx, z1}};
        for (int32_t q = 0; q < 4; ++q) {
            if (reader.ReadU32() == 0) continue;
            auto child = std::make_unique<cTreeNode>();
            if (!child->Read(reader, rects[q][0], rects[q][1], rects[q][2], rects[q][3], instanceCount, depth + 1))
                return false;
            children[q] = std::move(child);
            ++childCount;
        }
    }
    last = reader.ReadU32();
    minHeight = reader.ReadF32();
    maxHeight = reader.ReadF32();
    return cFoliageReader::IsRangeInside(first, last, instanceCount);
}

int32_t cTreeNode::TestPlane(const cPlane& plane, const cVector3& offset) const {
    const cVector3& n = plane.normal;
    const float lo[3] = {x0 + offset.x, minHeight + offset.y, z0 + offset.z};
    const float hi[3] = {x1 + offset.x, maxHeight + offset.y, z1 + offset.z};
    const float axis[3] = {n.x, n.y, n.z};
    float least = -plane.distance, most = -plane.distance;
    for (int32_t k = 0; k < 3; ++k) {
        least += axis[k] * (axis[k] >= 0.0f ? lo[k] : hi[k]);
        most += axis[k] * (axis[k] >= 0.0f ? hi[k] : lo[k]);
    }
    if (most < 0.0f) return kOutside;
    if (least > 0.0f) return kInside;
    return kCrossing;
}

void cTreeNode::Collect(const sVisit& visit, int32_t& total) const {
    int32_t sum = 0;
    for (int32_t p = visit.planeCount - 1; p >= 0; --p) {
        const int32_t result = TestPlane(visit.planes[p], visit.offset);
        if (result == kOutside) return;
        sum += result;
    }
    if (sum == visit.planeCount * kInside) {
        AddDraw(visit, total);
    } else if (childCount > 0) {
        for (const std::unique_ptr<cTreeNode>& child : children)
            if (child) child->Collect(visit, total);
    } else {
        AddDraw(visit, total);
    }
}

void cTreeNode::AddDraw(const sVisit& visit, int32_t& total) const {
    const uint64_t n = static_cast<uint64_t>(last) + 1 - first;
    if (n == 0 || !visit.mesh) return;
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (!subset) return;
    subset->SetVertexDeclaration(visit.declaration);
    subset->SetPrimitiveType(cMeshSubset::kTriangleList);
    subset->SetMaterial(visit.material);
    subset->AddVertexStream(visit.modelStream);
    cRefPtr<cD3DVertexBuffer> view;
    if (visit.instances && visit.instances->GetStore())
        view.Attach(new cD3DVertexBuffer(
            static_cast<uint32_t>(n), visit.instances->GetFormat(), visit.instances->GetStore(),
            static_cast<uint32_t>(visit.instances->GetOffset() + static_cast<int64_t>(first) * kInstanceSize)));
    if (view) view->SetStreamFrequency(cD3DVertexBuffer::kInstanceData);
    subset->AddVertexStream(view.Get());
    subset->SetFirstVertex(0);
    subset->SetFirstIndex(0);
    subset->SetVertexCount(visit.vertexTotal);
    subset->SetPrimitiveCount(visit.triangleTotal);
    subset->SetInstanceCount(static_cast<int32_t>(n));
    visit.mesh->AddSubset(subset.Get());
    ++total;
}

void cTreeNode::DrawDebugBoxes(const cVector3& offset) const {
    if (cRenderer* renderer = cRenderer::Instance()) {
        const cVector3 lo{x0 + offset.x, minHeight + offset.y, z0 + offset.z};
        const cVector3 hi{x1 + offset.x, maxHeight + offset.y, z1 + offset.z};
        auto corner = [&](int32_t c) {
            return cVector3{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
        };
        for (int32_t c = 0; c < 8; ++c)
            for (int32_t bit = 1; bit < 8; bit <<= 1)
                if (!(c & bit)) renderer->AddDebugLine(corner(c), corner(c | bit), 0xFF00FF00u, 0xFF00FF00u);
    }
    for (const std::unique_ptr<cTreeNode>& child : children)
        if (child) child->DrawDebugBoxes(offset);
}
