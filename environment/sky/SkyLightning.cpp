#include "environment/sky/SkyLightning.h"

#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "environment/sky/SkyRandom.h"
#include "gui/text/TextureAtlasItem.h"
#include "gui/text/TextureAtlasManager.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <algorithm>
#include <cmath>

DEFINE_CLASS_INFO(cSkyLightning, c3dObject, "cSkyLightning")

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

using sky_random::Random;

float RandomSign() {
    return (RandomUInt(0) & 1u) ? 1.0f : -1.0f;
}

template <class T> void RemoveAt(std::vector<T>& list, size_t i) {
    list[i] = list.back();
    list.pop_back();
}

} // namespace

cSkyLightning::cSkyLightning(c3dNode* parent, sLightningDef* definition)
    : c3dObject(cString("Lightning")), definition(definition) {
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    for (sLightningPicture& picture : definition->pictures)
        picture.item = atlases ? atlases->FindItem(picture.name.CStr()) : nullptr;
    SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    BuildMesh();
    if (parent) SetParent(parent);
}

void cSkyLightning::BuildMesh() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return;
    constexpr uint32_t kVertices = (kMaxRecords + 1) * 4;
    constexpr uint32_t kIndices = (kMaxRecords + 1) * 6;
    cRefPtr<cMaterial> glow;
    glow.Attach(CreateMaterialByName(cString("lightning.mshd")));
    cRefPtr<cMaterial> bolts;
    bolts.Attach(CreateMaterialByName(cString("thunder.mshd")));
    if (!glow || !bolts) return;
    if (definition->glowTexture.Length() > 0) {
        cRefPtr<cTexture> texture;
        texture.Attach(renderer->GetTexture(definition->glowTexture));
        glow->SetTexture(0, texture.Get());
    }
    if (cTextureAtlasItem* item = PictureItem()) bolts->SetTexture(0, item->Texture());
    cMesh* mesh =
        AttachNewMesh(this, cString("lightning.mvfm"), glow.Get(), D3DPT_TRIANGLELIST, kVertices, 0, kIndices);
    if (!mesh) return;
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    // The pictures draw from a stream of their own over the same indices.
    cRefPtr<cD3DVertexBuffer> stream;
    stream.Attach(renderer->CreateVertexBuffer(
        kVertices, 1, mesh->GetVertexStream(0) ? mesh->GetVertexStream(0)->GetFormat() : nullptr));
    cRefPtr<cMeshSubset> subset;
    subset.Attach(CreateDrawBatch());
    if (subset && stream) {
        subset->SetPrimitiveType(D3DPT_TRIANGLELIST);
        subset->SetVertexStream(0, stream.Get());
        subset->BuildVertexDeclaration(mesh);
        subset->SetMaterial(bolts.Get());
        mesh->AddSubset(subset.Get());
    }
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
        SetSubsetCounts(mesh->GetSubset(i), 0);
    if (cD3DIndexBuffer* buffer = mesh->GetIndexBuffer())
        if (auto* out = reinterpret_cast<uint16_t*>(buffer->Lock(kIndices, 0))) {
            for (uint32_t k = 0; k <= kMaxRecords; ++k) {
                const auto e = static_cast<uint16_t>(4 * k);
                const uint16_t quad[6] = {e,
                                          static_cast<uint16_t>(e + 1),
                                          static_cast<uint16_t>(e + 2),
                                          static_cast<uint16_t>(e + 2),
                                          static_cast<uint16_t>(e + 3),
                                          e};
                std::copy(std::begin(quad), std::end(quad), out + 6 * k);
            }
            buffer->Unlock();
        }
}

void cSkyLightning::SetSubsetCounts(cMeshSubset* subset, size_t records) {
    if (!subset) return;
    subset->SetVertexCount(static_cast<int32_t>(records * 4));
    subset->SetPrimitiveCount(static_cast<int32_t>(records * 2));
}

void cSkyLightning::Upload(int32_t subsetIndex, const std::vector<sLightningVertex>& vertices) {
    cMesh* mesh = GetMesh();
    if (!mesh || subsetIndex >= mesh->GetSubsetCount()) return;
    cMeshSubset* subset = mesh->GetSubset(subsetIndex);
    cD3DVertexBuffer* buffer = subset->GetVertexStream(0) ? subset->GetVertexStream(0) : mesh->GetVertexStream(0);
    if (!buffer) return;
    if (!vertices.empty())
        if (uint8_t* out = buffer->Lock(static_cast<uint32_t>(vertices.size()), 0)) {
            std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(sLightningVertex),
                        out);
            buffer->Unlock();
        }
    SetSubsetCounts(subset, vertices.size() / 4);
}

cSkyLightning::~cSkyLightning() = default;

cTextureAtlasItem* cSkyLightning::PictureItem() const {
    // A storm without pictures has no picture texture.
    return definition->pictures.empty() ? nullptr : definition->pictures.front().item;
}

void cSkyLightning::UpdateStrikes(float frameTime) {
    for (size_t i = pictures.size(); i-- > 0;)
        if (pictureTimers[i].timeLeft <= 0.0f) {
            RemoveAt(pictures, i);
            RemoveAt(pictureTimers, i);
        }
    for (sTimer& timer : pictureTimers)
        timer.timeLeft -= frameTime;

    for (size_t i = quads.size(); i-- > 0;)
        if (quadTimers[i].timeLeft <= 0.0f) {
            RemoveAt(quads, i);
            RemoveAt(quadTimers, i);
        }
    if (strikeTimer <= 0.0f) {
        const int32_t strikes = static_cast<int32_t>(Random(0.0f, static_cast<float>(definition->maxStrikes)));
        for (int32_t i = 0; i < strikes; ++i)
            Strike();
        strikeTimer = Random(0.0f, definition->spawnDelay);
    }
    for (size_t i = 0; i < quads.size(); ++i) {
        quadTimers[i].timeLeft -= frameTime;
        quads[i].alpha -= frameTime * quadTimers[i].rate;
    }
    strikeTimer -= frameTime;
    WriteVertices(quads, quadVertices);
    WriteVertices(pictures, pictureVertices);
    Upload(0, quadVertices);
    Upload(1, pictureVertices);
}

void cSkyLightning::Strike() {
    const sLightningDef& def = *definition;
    cVector3 dir{Random(-1.0f, 1.0f), Random(0.02f, 0.06f), Random(-1.0f, 1.0f)};
    Vec3NormalizeTo(dir, dir);
    const int32_t segments = static_cast<int32_t>(Random(0.0f, 4.0f));
    const float turnSign = RandomSign();
    const float tiltSign = RandomSign();
    cVector3 sum;
    float shortest = 1e10f;
    int32_t added = 0;
    for (int32_t s = 0; s < segments; ++s) {
        if (static_cast<int32_t>(quads.size()) >= kMaxRecords) continue;
        const float length = Random(def.minScale, def.maxScale);
        quads.push_back({dir, def.widthFactor * length, length, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, -0.5f});
        const float life = Random(def.minLife, def.maxLife);
        shortest = std::min(shortest, life);
        quadTimers.push_back({life, life});
        sum = sum + dir;
        ++added;
        const float yaw = Random(2.0f * kDegree, 6.0f * kDegree) * turnSign;
        const float pitch = Random(2.0f * kDegree, 4.0f * kDegree) * tiltSign;
        cMatrix4 rx, ry, turn;
        MatrixRotationX(rx, pitch);
        MatrixRotationY(ry, yaw);
        rx.Multiply(ry, turn);
        cVector3 turned;
        TransformPoint(turned, dir, turn);
        Vec3NormalizeTo(dir, turned);
    }
    // Only strikes of two quads or more, with pictures to choose from, make a picture.
    if (added < 2 || static_cast<int32_t>(pictures.size()) >= kMaxRecords || def.pictures.empty()) return;
    cVector3 a;
    Vec3NormalizeTo(a, sum * (1.0f / static_cast<float>(added)));
    const float h = a.y * kSphereRadius;
    if (h > kPictureCeiling) return;
    const int32_t count = static_cast<int32_t>(def.pictures.size());
    const int32_t k = std::clamp(static_cast<int32_t>(Random(1.0f, static_cast<float>(count)) - 1.0f), 0, count - 1);
    const sLightningPicture& picture = def.pictures[static_cast<size_t>(k)];
    const float size = Random(def.minScale * 0.25f, def.maxScale * 0.25f);
    if ((picture.originY + 1.0f) * 2.0f * size > h) {
        a.y = (picture.originY + 1.0f) * size / kSphereRadius + a.y;
        Vec3NormalizeTo(a, a);
    }
    float u1 = 0.0f, v1 = 0.0f, u2 = 1.0f, v2 = 1.0f;
    if (picture.item) {
        u1 = picture.item->u1;
        v1 = picture.item->v1;
        u2 = picture.item->u2;
        v2 = picture.item->v2;
    }
    const float aspect = v2 != v1 ? (u2 - u1) / (v2 - v1) : 1.0f;
    sLightningRecord record{a, size * aspect, size, 1.0f, u1, v1, u2, v2, picture.originX, picture.originY};
    if (static_cast<int32_t>(Random(0.0f, 1000.0f)) & 1) {
        std::swap(record.u1, record.u2);
        record.anchorX = 1.0f - picture.originX;
    }
    pictures.push_back(record);
    pictureTimers.push_back({shortest * 0.05f, shortest * 0.05f});
}

void cSkyLightning::WriteVertices(const std::vector<sLightningRecord>& records, std::vector<sLightningVertex>& out) {
    out.resize(records.size() * 4);
    const cVector3 up{0.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < records.size(); ++i) {
        const sLightningRecord& r = records[i];
        const cVector3 centre = r.direction * kSphereRadius;
        cVector3 right;
        cVector3::Cross(right, up, r.direction);
        const float left = -2.0f * r.anchorX * r.halfWidth;
        const float rightOffset = 2.0f * (1.0f - r.anchorX) * r.halfWidth;
        const float top = -2.0f * r.anchorY * r.halfHeight;
        const float bottom = -2.0f * (r.anchorY + 1.0f) * r.halfHeight;
        const struct {
            float h, v, u, t;
        } corners[4] = {{left, top, r.u1, r.v1},
                        {rightOffset, top, r.u2, r.v1},
                        {rightOffset, bottom, r.u2, r.v2},
                        {left, bottom, r.u1, r.v2}};
        for (int32_t k = 0; k < 4; ++k) {
            const cVector3 p = centre + right * corners[k].h + up * corners[k].v;
            sLightningVertex& v = out[i * 4 + static_cast<size_t>(k)];
            v.position[0] = p.x;
            v.position[1] = p.y;
            v.position[2] = p.z;
            v.alpha = r.alpha;
            v.uv[0] = corners[k].u;
            v.uv[1] = corners[k].t;
        }
    }
}
