#include "environment/sky/WaterDropLayer.h"

#include "core/random/RandomThreads.h"
#include "environment/sky/SkyRandom.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

DEFINE_CLASS_INFO(cWaterDropLayer, c3dObject, "cWaterDropLayer")

namespace {

std::atomic<int32_t> g_totalDrops{0};

using sky_random::Random;

} // namespace

cWaterDropLayer* CreateWaterDropLayer() {
    return new cWaterDropLayer();
}

int32_t cWaterDropLayer::TotalDrops() {
    return g_totalDrops.load();
}

cWaterDropLayer::cWaterDropLayer() : c3dObject(cString("waterdrops")) {}

cWaterDropLayer::~cWaterDropLayer() {
    if (started) {
        const int32_t left = g_totalDrops.load() - dropCount;
        g_totalDrops.store(std::max(left, 0));
    }
    ReleaseRef(texture);
}

int32_t cWaterDropLayer::FramesOf(uint32_t width, uint32_t height) {
    // A texture without height (or none) is one frame.
    if (height == 0) return 1;
    return std::max<int32_t>(static_cast<int32_t>(width / height), 1);
}

void cWaterDropLayer::SetDropTexture(cTexture* value) {
    SetRef(texture, value);
    uint32_t width = 0, height = 0;
    if (texture && texture->GetDeviceTexture()) {
        width = texture->GetDeviceTexture()->GetDesc().Width;
        height = texture->GetDeviceTexture()->GetDesc().Height;
    }
    frames = FramesOf(width, height);
    frameWidth = 1.0f / static_cast<float>(frames);
}

void cWaterDropLayer::Start(cScene* overlay, const cMatrix4& cameraWorld, float aspect) {
    lastPosition = cameraWorld.Translation();
    SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    if (overlay) SetScene(overlay);
    SetDissolve(0.0f, false);

    const int32_t total = g_totalDrops.load();
    dropCount = std::max(dropCount, 0);
    if (dropCount + total > kMaxTotalDrops) dropCount = std::max(kMaxTotalDrops - total, 0);
    g_totalDrops.store(total + dropCount);
    started = true;
    drops.resize(static_cast<size_t>(dropCount));
    BuildMesh();

    for (int32_t i = 1; i <= dropCount; ++i) {
        sWaterDrop& d = drops[static_cast<size_t>(i - 1)];
        if (bottomHalf) {
            // The half disc below the horizon line as the camera rolls.
            const float a = Random(-1.0f, 1.0f);
            const float b = Random(0.0f, 1.0f);
            const float px = a * 1.4142f;
            const float py = (1.0f - b * b) * 1.4142f;
            float r = -std::asin(std::clamp(cameraWorld.m[0][1], -1.0f, 1.0f));
            if (cameraWorld.m[1][1] < 0.0f) r = 3.14f - r;
            d.x = std::cos(r) * px + std::sin(r) * py;
            d.y = std::sin(r) * px - std::cos(r) * py;
        } else if (startAbove) {
            d.x = Random(-1.0f, 1.0f);
            d.y = Random(1.0f, 1.1f);
        } else if (topBand) {
            d.x = Random(-1.0f, 1.0f);
            d.y = Random(0.5f, 0.8f);
        } else {
            d.x = Random(-1.0f, 1.0f);
            d.y = Random(-1.0f, 1.0f);
        }
        d.halfWidth = Random(sizeMin, sizeMax);
        d.halfHeight = d.halfWidth * aspect;
        d.speed = std::sqrt(d.halfWidth * d.halfWidth + d.halfHeight * d.halfHeight) * Random(0.5f, 1.0f);
        d.life = d.timeLeft = Random(lifeMin, lifeMax);
        cVector3 dir{d.x - 0.01f, d.y - 0.01f, 0.0f};
        Vec3NormalizeTo(dir, dir);
        d.dirX = dir.x;
        d.dirY = dir.y;
        d.stickiness = 1.0f;
        if (static_cast<float>(i) < stickyPercent * static_cast<float>(dropCount) / 100.0f) {
            d.stickiness = 1000.0f;
            d.life *= 2.0f;
            d.timeLeft *= 2.0f;
        }
        d.frame = std::max(static_cast<int32_t>(Random(0.0f, 1000.0f)) & (frames - 1), 0);
    }
    liveDrops = dropCount;
}

void cWaterDropLayer::Update(const cMatrix4& cameraView, const cVector3& followed, float dt) {
    move = (followed - lastPosition) * -1.0f;
    lastPosition = followed;
    auto toView = [&cameraView](const cVector3& v) {
        return cVector3{v.x * cameraView.m[0][0] + v.y * cameraView.m[1][0] + v.z * cameraView.m[2][0],
                        v.x * cameraView.m[0][1] + v.y * cameraView.m[1][1] + v.z * cameraView.m[2][1],
                        v.x * cameraView.m[0][2] + v.y * cameraView.m[1][2] + v.z * cameraView.m[2][2]};
    };
    const cVector3 m = toView(move);
    const cVector3 g = toView(cVector3{0.0f, -1.0f, 0.0f});
    const float moved = move.Length();
    SetDissolve(liveDrops != 0 ? 1.0f : 0.0f, false);
    int32_t live = 0;
    for (sWaterDrop& d : drops) {
        d.timeLeft = std::max(d.timeLeft - dt, 0.0f);
        if (d.timeLeft == 0.0f) continue;
        ++live;
        if (d.stickiness <= 1.0f && !ignoreCameraMove) {
            cVector3 j{Random(-1.0f, 1.0f), Random(-1.0f, 1.0f), 0.0f};
            Vec3NormalizeTo(j, j);
            const float jitter = Random(0.001f, 0.005f) * moved * d.stickiness;
            d.x += j.x * jitter;
            d.y += j.y * jitter;
            d.x += (d.dirX + m.x) * moved * d.speed * dt;
            d.y += (d.dirY + m.y) * moved * d.speed * dt;
        }
        d.stickiness = std::max(d.stickiness - dt * 0.2f, 0.0f);
        const float a = Random(-3.14159265f / 5.0f, 3.14159265f / 5.0f);
        const float wx = std::cos(a) * g.x - std::sin(a) * g.y;
        const float wy = std::sin(a) * g.x + std::cos(a) * g.y;
        const float s = std::clamp(1.0f - d.stickiness, 0.0f, 1.0f);
        d.x += wx * dt * gravity * d.speed * s;
        d.y += wy * dt * gravity * d.speed * s;
    }
    liveDrops = live;
}

bool cWaterDropLayer::IsVisibleFor(cCamera*, float) {
    if (liveDrops == 0) return false;
    WriteDropVertices();
    return true;
}

void cWaterDropLayer::BuildMesh() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice() || dropCount == 0) return;
    const auto n = static_cast<uint32_t>(dropCount);
    cRefPtr<cMaterial> material;
    material.Attach(CreateMaterialByName(cString("waterdrops.mshd")));
    if (!material) return;
    material->SetTexture(0, texture);
    // Nothing drawn until the first visible frame writes the live drops.
    cMesh* mesh = AttachNewMesh(this, cString("simplecolor.mvfm"), material.Get(), D3DPT_TRIANGLELIST, n * 4, 0, 0);
    if (!mesh) return;
    cRefPtr<cD3DIndexBuffer> quads;
    quads.Attach(CreateQuadIndexBuffer(n));
    mesh->SetIndexBuffer(quads.Get());
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    if (cMeshSubset* subset = mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr) subset->SetVertexCount(0);
}

void cWaterDropLayer::WriteDropVertices() {
    vertices.clear();
    vertices.reserve(static_cast<size_t>(liveDrops) * 4);
    for (const sWaterDrop& d : drops) {
        if (d.timeLeft <= 0.0f) continue;
        const auto alpha =
            static_cast<uint32_t>(std::clamp(static_cast<int32_t>(d.timeLeft / d.life * 204.0f), 0, 255));
        const uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
        const float u0 = static_cast<float>(d.frame) * frameWidth;
        const float u1 = u0 + frameWidth;
        const float s = d.halfWidth, t = d.halfHeight;
        vertices.push_back({{d.x + s, d.y + t, 0.5f}, colour, {u0, 0.0f}});
        vertices.push_back({{d.x - s, d.y + t, 0.5f}, colour, {u1, 0.0f}});
        vertices.push_back({{d.x + s, d.y - t, 0.5f}, colour, {u0, 1.0f}});
        vertices.push_back({{d.x - s, d.y - t, 0.5f}, colour, {u1, 1.0f}});
    }
    cMesh* mesh = GetMesh();
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cD3DVertexBuffer* buffer = mesh ? mesh->GetVertexStream(0) : nullptr;
    if (!subset || !buffer) return;
    const auto count = static_cast<uint32_t>(vertices.size());
    if (count != 0)
        if (uint8_t* out = buffer->Lock(count, 0)) {
            std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), count * sizeof(sWaterDropVertex), out);
            buffer->Unlock();
        }
    subset->SetVertexCount(static_cast<int32_t>(count));
    subset->SetPrimitiveCount(static_cast<int32_t>(count / 2));
}
