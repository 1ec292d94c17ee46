#include "environment/sky/Rain.h"

#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/EnvironmentHost.h"
#include "environment/sky/LightningBolts.h"
#include "environment/sky/SkyRandom.h"
#include "platform/graphics/GraphicsTypes.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/RenderContext.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>

DEFINE_CLASS_INFO(cRain, c3dObject, "cRain")

namespace {

std::atomic<float> g_rainDropFactor{1.0f};

constexpr int32_t kCameraEffectId = 75;

using sky_random::Random;

} // namespace

void SetRainDropFactor(float value) {
    g_rainDropFactor.store(value, std::memory_order_relaxed);
}

float GetRainDropFactor() {
    return g_rainDropFactor.load(std::memory_order_relaxed);
}

int32_t cRain::WholeDropCount(float count) {
    if (!(count > 0.0f)) return 0;
    return count >= static_cast<float>(kMaxDrops) ? kMaxDrops : static_cast<int32_t>(count);
}

cRain::cRain(const sRainParams& params) : c3dObject(cString("RainModel")), params(params) {}

cRain* cRain::Build(const sRainParams& params, cScene* scene) {
    auto* rain = new cRain(params);
    SetRainDropFactor(1.0f);
    rain->MakeDrops();
    rain->BuildMesh();
    rain->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 300000.0f});
    if (scene) rain->SetScene(scene);
    rain->cameraEffect = GetEffectById(kCameraEffectId, true);
    rain->cloudEffect = GetEffectByName(cString("RainCloud"), true);
    rain->splashEffect = GetEffectByName(cString("RainSplashes"), true);
    return rain;
}

cRain::~cRain() {
    StopEffect(rainCloud);
    StopEffect(splashes);
    ReleaseRef(cameraEffect);
    ReleaseRef(cloudEffect);
    ReleaseRef(splashEffect);
}

void cRain::MakeDrops() {
    const int32_t n = WholeDropCount(params.dropCount);
    const float half = params.boxHalfSize;
    drops.resize(static_cast<size_t>(n));
    for (sRainDrop& drop : drops) {
        drop.x = Random(0.0f, 2.0f * half) - half;
        drop.y = Random(0.0f, 2.0f * half) - half;
        drop.z = Random(0.0f, 2.0f * half) - half;
        drop.width = params.widthMin + Random(0.0f, params.widthRange);
        drop.length = params.lengthMin + Random(0.0f, params.lengthRange);
    }

    static constexpr float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const float maxLength = params.lengthMin + params.lengthRange;
    const float speed = params.velocity.Length();
    vertices.resize(drops.size() * 4);
    indices.resize(drops.size() * 6);
    for (size_t i = 0; i < drops.size(); ++i) {
        const sRainDrop& drop = drops[i];
        // Longer streaks fall faster, so the short ones read as farther away.
        const float share = maxLength != 0.0f ? drop.length / maxLength : 0.0f;
        const cVector3 v{(params.velocity.x + Random(-speed / 5.0f, speed / 5.0f)) * share, params.velocity.y * share,
                         (params.velocity.z + Random(-speed / 5.0f, speed / 5.0f)) * share};
        for (int32_t k = 0; k < 4; ++k) {
            sRainVertex& out = vertices[i * 4 + static_cast<size_t>(k)];
            out.position[0] = drop.x;
            out.position[1] = drop.y;
            out.position[2] = drop.z;
            out.colour = params.colour;
            out.corner[0] = kCorners[k][0];
            out.corner[1] = kCorners[k][1];
            out.extent[0] = drop.width * kCorners[k][0];
            out.extent[1] = -drop.length * kCorners[k][1];
            out.velocity[0] = v.x;
            out.velocity[1] = v.y;
            out.velocity[2] = v.z;
        }
        const auto e = static_cast<uint16_t>(4 * i);
        uint16_t* quad = &indices[i * 6];
        quad[0] = e;
        quad[1] = static_cast<uint16_t>(e + 1);
        quad[2] = static_cast<uint16_t>(e + 2);
        quad[3] = e;
        quad[4] = static_cast<uint16_t>(e + 2);
        quad[5] = static_cast<uint16_t>(e + 3);
    }
}

void cRain::BuildMesh() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice() || drops.empty()) return;
    const auto n = static_cast<uint32_t>(drops.size());
    cRefPtr<cMaterial> material;
    material.Attach(CreateMaterialByName(cString("rain.mshd")));
    if (!material) return;
    material->SetConstantFloat("cLightningIntensity", &LightningIntensity());
    material->SetConstantVec3("unitspeed", unitSpeed);
    material->SetConstantFloat("time", &time);
    material->SetConstantVec3("box_center", boxCentre);
    material->SetConstantFloat("box_radius", &params.boxHalfSize);
    if (params.texture.Length() > 0) {
        cRefPtr<cTexture> texture;
        texture.Attach(renderer->GetTexture(params.texture));
        material->SetTexture(0, texture.Get());
    }
    // The drop factor is 1 while the node is built, so every drop is drawn.
    cMesh* mesh = AttachNewMesh(this, cString("pf43ccuf42uf42uf43.mvfm"), material.Get(), D3DPT_TRIANGLELIST, n * 4,
                                static_cast<int32_t>(n * 2), n * 6);
    if (!mesh) return;
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 300000.0f});
    if (cD3DVertexBuffer* buffer = mesh->GetVertexStream(0))
        if (uint8_t* out = buffer->Lock(n * 4, 0)) {
            std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(sRainVertex), out);
            buffer->Unlock();
        }
    if (cD3DIndexBuffer* buffer = mesh->GetIndexBuffer())
        if (uint8_t* out = buffer->Lock(n * 6, 0)) {
            std::copy_n(reinterpret_cast<const uint8_t*>(indices.data()), indices.size() * sizeof(uint16_t), out);
            buffer->Unlock();
        }
}

void cRain::Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) {
    cCamera* camera = context ? context->camera.Get() : nullptr;
    // Reflections, shadows and the other passes have no rain.
    if (!camera || camera->GetPassIndex() != 0) return;
    // Without a world the time stands at its start.
    const cEnvironmentHost* host = cEnvironmentHost::Current();
    PrepareDraw(camera->WorldMatrix(), host ? host->WorldTime() : 0.0f);
    c3dObject::Render(context, lodValue, dissolveValue, clipCode);
}

void cRain::StopEffect(cEffect*& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect->Release();
    effect = nullptr;
}

void cRain::Update(float frameTime, const cVector3& cameraPosition, const cVector3&) {
    const float p = GetRainDropFactor() * 100.0f;
    const float height = cameraPosition.y;
    // About 70 percent of the frames start a short effect on the camera.
    const float r = Random(0.0f, p * frameTime);
    if (r > frameTime * 0.3f * p && height > 0.0f && effectNode && cameraEffect) {
        if (cEffect* effect = AttachEffect(effectNode, cameraEffect, cMatrix4{}, true, false, 0)) {
            effect->autoRelease = true;
            effect->Release();
        }
    }
    if (!rainCloud && p > kEffectPercent && effectNode && cloudEffect) {
        rainCloud = AttachEffectAt(effectNode, cloudEffect, cVector3{0.0f, 40.0f, 150.0f}, true, false, 0);
        // The cloud's particles drift with the rain, not with the camera that carries it.
        if (rainCloud) {
            rainCloud->velocity = {params.velocity.x * 100.0f, params.velocity.y * 100.0f, params.velocity.z * 100.0f};
            rainCloud->trackVelocity = 0;
        }
    }
    if (!splashes) {
        if (height < kSplashCeiling && p > kEffectPercent && effectNode && splashEffect)
            splashes = AttachEffectAt(effectNode, splashEffect, cVector3{0.0f, -height, 150.0f}, true, false, 0);
    } else if (height > kSplashCeiling || p < kEffectPercent) {
        StopEffect(splashes);
    }
}

void cRain::PrepareDraw(const cMatrix4& cameraWorld, float worldTime) {
    unitSpeed[0] = unitSpeed[1] = unitSpeed[2] = 0.0f;
    time = worldTime;
    const cVector3 centre = cameraWorld.Translation() + cameraWorld.Axis(2) * params.forwardOffset;
    boxCentre[0] = centre.x;
    boxCentre[1] = centre.y;
    boxCentre[2] = centre.z;
    SetWorldMatrix(cameraWorld);
}
