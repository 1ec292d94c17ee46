#include "scene/Mesh.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/batches/RenderBatch.h"
#include "render/batches/RenderItem.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// The largest squared length of the matrix's three axes: a sphere's radius grows by its root.
float LargestAxisLengthSquared(const cMatrix4& m) {
    return std::max({m.Axis(0).LengthSquared(), m.Axis(1).LengthSquared(), m.Axis(2).LengthSquared()});
}

template <class T> T Read(const uint8_t* at, int32_t n) {
    T value;
    std::memcpy(&value, at + n * static_cast<int32_t>(sizeof(T)), sizeof(T));
    return value;
}

} // namespace

cMesh* cMesh::Clone(uint32_t flags) {
    if (!(flags & kCopyNew)) {
        AddRef();
        return this;
    }
    auto* copy = new cMesh;
    if (!copy) return nullptr;
    CopyTo(copy, flags);
    return copy;
}

void cMesh::CopyTo(cMesh* target, uint32_t flags) const {
    if (!target || target == this) return;
    target->lodValue = lodValue;
    std::copy(std::begin(lodRanges), std::end(lodRanges), std::begin(target->lodRanges));
    target->lodRangeCount = lodRangeCount;

    cRenderer* renderer = cRenderer::Instance();
    if (!indexBuffer) {
        target->SetIndexBuffer(nullptr);
    } else if ((flags & kCopyIndices) && renderer) {
        cD3DIndexBuffer* source = indexBuffer.Get();
        cRefPtr<cD3DIndexBuffer> copy;
        copy.Attach(renderer->CreateIndexBuffer(source->GetCount(), source->GetFlags(), source->GetFormat()));
        if (copy) {
            const size_t bytes =
                static_cast<size_t>(source->GetCount()) * cD3DIndexBuffer::IndexSize(source->GetFormat());
            const uint8_t* from = source->Lock(0, 0, true);
            uint8_t* to = copy->Lock(0);
            if (from && to) std::memcpy(to, from, bytes);
            if (to) copy->Unlock();
            if (from) source->Unlock();
        }
        target->SetIndexBuffer(copy.Get());
    } else {
        target->SetIndexBuffer(indexBuffer.Get());
    }

    for (int32_t i = 0; i < streamCount; ++i) {
        cD3DVertexBuffer* source = streams[i].Get();
        if (source && (flags & kCopyVertices) && renderer && source->GetFormat()) {
            cRefPtr<cD3DVertexBuffer> copy;
            copy.Attach(
                renderer->CreateVertexBuffer(source->GetVertexCount(), source->GetFlags(), source->GetFormat()));
            if (copy) {
                const size_t bytes = static_cast<size_t>(source->GetVertexCount()) * source->GetStride();
                const uint8_t* from = source->Lock(0, 0, true);
                uint8_t* to = copy->Lock(source->GetVertexCount());
                if (from && to) std::memcpy(to, from, bytes);
                if (to) copy->Unlock();
                if (from) source->Unlock();
            }
            target->SetVertexStream(i, copy.Get());
        } else {
            target->SetVertexStream(i, source);
        }
    }

    for (int32_t i = 0; i < subsets.Count(); ++i) {
        const cMeshSubset* source = subsets.Get(i);
        if (!source) continue;
        cRefPtr<cMeshSubset> copy;
        copy.Attach(new cMeshSubset(*source));
        if (!copy) continue;
        if ((flags & kCopyMaterials) && source->GetMaterial()) {
            cRefPtr<cMaterial> material;
            material.Attach(cMaterial::CopyConstruct(*source->GetMaterial()));
            copy->SetMaterial(material.Get());
        }
        // A copied subset draws from the copy's own streams: left on the source's, every copy
        // would show what the source last wrote, whatever it writes into its own.
        for (int32_t slot = 0; slot < copy->GetStreamCount(); ++slot)
            for (int32_t k = 0; k < streamCount; ++k)
                if (copy->GetVertexStream(slot) == streams[k].Get() && target->streams[k].Get() != streams[k].Get())
                    copy->SetVertexStream(slot, target->streams[k].Get());
        target->AddSubset(copy.Get());
    }

    if (hasSphere) target->SetBoundingSphere(sphere);
    if (hasBox) target->SetBoundingBox(box);
    target->names = names;
}

cMesh::LodRange* cMesh::AddLodRange(const LodRange& range) {
    if (lodRangeCount >= kMaxLodRanges) {
        DebugPrintf("mesh: a level-of-detail range past %d is refused\n", kMaxLodRanges);
        return nullptr;
    }
    LodRange& entry = lodRanges[lodRangeCount++];
    entry = range;
    return &entry;
}

float cMesh::GetLodFade(float lod, float width) const {
    const float end = lodRangeCount > 0 ? lodRanges[lodRangeCount - 1].max : 0.995f;
    const float w = end * width;
    if (!(w > 0.0f)) return lod < end ? 1.0f : 0.0f;
    return std::clamp(1.0f - (lod - (end - w)) / w, 0.0f, 1.0f);
}

void cMesh::AddSubset(cMeshSubset* subset) {
    subsets.Add(subset);
}

bool cMesh::SetVertexStream(int32_t index, cD3DVertexBuffer* stream) {
    if (index < 0 || index >= kMaxStreams) {
        DebugPrintf("mesh: vertex stream %d is outside 0 to %d\n", index, kMaxStreams - 1);
        return false;
    }
    while (index >= streamCount)
        streams[streamCount++].Reset();
    streams[index].Assign(stream);
    return true;
}

void cMesh::ComputeBoundingBox() {
    if (hasBox) return;
    box = cBoundingBox{{1e11f, 1e11f, 1e11f}, {-1e11f, -1e11f, -1e11f}};
    for (int32_t i = 0; i < streamCount; ++i) {
        cD3DVertexBuffer* stream = streams[i].Get();
        cVertexFormat* format = stream ? stream->GetFormat() : nullptr;
        if (!format || format->GetElementCount() == 0) continue;
        const cVertexElement& first = format->Elements()[0];
        if (first.type != kDeclTypeFloat3) continue;
        const uint8_t* data = stream->Lock(0, 0, true);
        if (!data) continue;
        const uint32_t stride = stream->GetStride();
        for (uint32_t v = 0; v < stream->GetVertexCount(); ++v) {
            const uint8_t* at = data + static_cast<size_t>(v) * stride + first.offset;
            const cVector3 p{Read<float>(at, 0), Read<float>(at, 1), Read<float>(at, 2)};
            box.AddPoint(p);
        }
        stream->Unlock();
    }
    hasBox = true;
}

void cMesh::Render(cRenderContext* context, c3dNode* node, float lod, float dissolve, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    if (!camera || !node) return;
    if ((clipCode & 0x555) != 0x555 && hasSphere) {
        const cMatrix4& world = node->WorldMatrix();
        cVector3 centre;
        TransformPoint(centre, {sphere.x, sphere.y, sphere.z}, world);
        const float radius = sphere.w * std::sqrt(LargestAxisLengthSquared(world));
        clipCode = camera->TestSphere({centre.x, centre.y, centre.z, radius});
    }
    if (clipCode == 0xAAA) return;

    auto queueWithChain = [&](cMeshSubset* subset) {
        if (!subset || subset->GetPrimitiveCount() == 0) return;
        for (cMeshSubset* link = subset; link; link = link->GetNextSubset())
            Queue(context, node, link, lod, dissolve, clipCode);
    };
    if (lodRangeCount > 0) {
        for (int32_t r = 0; r < lodRangeCount; ++r) {
            const LodRange& range = lodRanges[r];
            if (!(range.min <= lod && lod <= range.max)) continue;
            for (int32_t i = range.first; i <= range.last; ++i)
                queueWithChain(GetSubset(i));
            return;
        }
        return;
    }
    for (int32_t i = 0; i < subsets.Count(); ++i)
        queueWithChain(subsets.Get(i));
}

void cMesh::Queue(cRenderContext* context, c3dNode* node, cMeshSubset* subset, float lod, float dissolve,
                  int32_t clipCode) {
    if (!context->batch) return;
    cRenderItem* item = cRenderItemArray::Get().Claim();
    item->Set(lod, subset, this, node, context->camera.Get(), dissolve, 0.0f, static_cast<uint32_t>(clipCode),
              subset->GetDepthBias());
    context->AddItem(item);
}

cVector3 cMesh::GetVertexVector(const cVertexElementView& view, int32_t index) {
    const uint8_t* at = view.data + static_cast<ptrdiff_t>(index) * view.stride + view.offset;
    if (!view.table) return {Read<float>(at, 0), Read<float>(at, 1), Read<float>(at, 2)};
    float v[3] = {0.0f, 0.0f, 0.0f};
    switch (view.type) {
    case kDeclTypeFloat3:
    case kDeclTypeFloat4:
        for (int c = 0; c < 3; ++c)
            v[c] = Read<float>(at, c);
        break;
    case kDeclTypeUByte4:
    case kDeclTypeUByte4N:
        for (int c = 0; c < 3; ++c)
            v[c] = at[c] / (view.type == kDeclTypeUByte4N ? 255.0f : 1.0f);
        break;
    case kDeclTypeShort4:
    case kDeclTypeShort4N:
        for (int c = 0; c < 3; ++c)
            v[c] = Read<int16_t>(at, c) / (view.type == kDeclTypeShort4N ? 32767.0f : 1.0f);
        break;
    case kDeclTypeUShort4N:
        for (int c = 0; c < 3; ++c)
            v[c] = Read<uint16_t>(at, c) / 65535.0f;
        break;
    case kDeclTypeUDec3:
        UnpackUdec3(Read<uint32_t>(at, 0), v);
        break;
    case kDeclTypeFloat16x4:
        for (int c = 0; c < 3; ++c)
            v[c] = HalfToFloat(Read<uint16_t>(at, c));
        break;
    default:
        break;
    }
    const cVertexRecord& entry = view.table[view.element];
    return {v[0] * entry.first[0] + entry.second[0], v[1] * entry.first[1] + entry.second[1],
            v[2] * entry.first[2] + entry.second[2]};
}
