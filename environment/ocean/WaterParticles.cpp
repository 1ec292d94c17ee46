#include "environment/ocean/WaterParticles.h"

#include "core/random/RandomGenerator.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/Scene.h"

#include <algorithm>

cWaterParticles::cWaterParticles(cScene* mainScene) : scene(mainScene) {}

cWaterParticles::~cWaterParticles() {
    if (object && !object->IsReleased()) object->Detach();
}

void cWaterParticles::Init() {
    const int32_t n = settings.count;
    const float* p = settings.tex;
    tex1 = {p[0], p[1], p[2], p[3]};
    tex2 = {p[4], p[5], p[6], p[7]};
    colour = settings.color;
    cRenderer* renderer = cRenderer::Instance();
    if (n <= 0 || n * 4 > 65535 || !renderer || !renderer->HasDevice() || !scene) return;
    object.Attach(CreateMeshObject(cString("WaterParticles"), cString("WaterParticle.mvfm"),
                                   cString("WaterParticle.mshd"), D3DPT_TRIANGLELIST, static_cast<uint32_t>(n * 4),
                                   n * 2, static_cast<uint32_t>(n * 6)));
    if (!object) return;
    // The scene tree's reference besides the holder's.
    object->AddRef();
    cMesh* mesh = object->GetMesh();
    cMeshSubset* subset = mesh->GetSubset(0);
    cMaterial* material = subset ? subset->GetMaterial() : nullptr;
    if (cD3DVertexBuffer* vertices = mesh->GetVertexStream(0))
        if (uint8_t* out = vertices->Lock(static_cast<uint32_t>(n * 4), 0)) {
            // The seed of each particle: three random bytes, and 64 k in the fourth byte of vertex k.
            const uint32_t stride = vertices->GetStride();
            std::fill_n(out, static_cast<size_t>(stride) * static_cast<size_t>(n) * 4, uint8_t{0});
            // Drawn from a generator of their own: the seeds are made only where there is a device,
            // and drawing them from the world's stream would make a process with graphics and one
            // without (or one with more specks) go different ways in the same match.
            cRandomGenerator random;
            const auto unit = [&random] { return RandomUIntToUnit(random.NextUInt()); };
            for (int32_t j = 0; j < n; ++j) {
                const uint32_t r1 = static_cast<uint32_t>(unit() * 255.0f);
                const uint32_t r2 = static_cast<uint32_t>(unit() * 255.0f);
                const uint32_t r3 = static_cast<uint32_t>(unit() * 255.0f);
                for (uint32_t k = 0; k < 4; ++k) {
                    const uint32_t seed = (64 * k) << 24 | r1 << 16 | r2 << 8 | r3;
                    std::copy_n(reinterpret_cast<const uint8_t*>(&seed), 4,
                                out + (static_cast<size_t>(j) * 4 + k) * stride);
                }
            }
            vertices->Unlock();
        }
    if (cD3DIndexBuffer* indices = mesh->GetIndexBuffer())
        if (auto* out = reinterpret_cast<uint16_t*>(indices->Lock(static_cast<uint32_t>(n * 6), 0))) {
            for (int32_t i = 0; i < n; ++i) {
                const uint16_t b = static_cast<uint16_t>(4 * i);
                const uint16_t quad[6] = {b,
                                          static_cast<uint16_t>(b + 1),
                                          static_cast<uint16_t>(b + 2),
                                          static_cast<uint16_t>(b + 1),
                                          static_cast<uint16_t>(b + 3),
                                          static_cast<uint16_t>(b + 2)};
                std::copy(std::begin(quad), std::end(quad), out + 6 * i);
            }
            indices->Unlock();
        }
    if (material) {
        cRefPtr<cTexture> texture;
        texture.Attach(renderer->GetTexture(settings.textureFile));
        material->SetTexture(0, texture.Get());
        material->SetConstantVec4("cVolumeSize", volumeSize.data());
        material->SetConstantVec4("cVolumeCorner", volumeCorner.data());
        material->SetConstantVec4("cTex1", tex1.data());
        material->SetConstantVec4("cTex2", tex2.data());
        material->SetConstantVec4("cMyTime", myTime.data());
        material->SetConstantVec4("cColor", colour.data());
    }
    // Never culled: the vertices move every frame.
    object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1e10f});
    object->SetScene(scene.Get());
}

void cWaterParticles::Update(cCamera* camera, float t) {
    if (!camera) return;
    const cVector3 c = camera->GetWorldMatrix().Translation();
    const float* p = settings.tex;
    volumeSize = {p[12], p[13], p[14], 1.0f};
    volumeCorner = {p[8] + c.x, p[9] + c.y, p[10] + c.z, 1.0f};
    myTime = {c.x, c.y, c.z, settings.speed * rememberedTime};
    tex1 = {p[0], p[1], p[2], p[3]};
    tex2 = {p[4], p[5], p[6], p[7]};
    if (settings.count <= 0) return;
    rememberedTime = t;
    visible = c.y < 0.0f;
    if (object) object->SetDissolve(visible ? 1.0f : 0.0f, false);
}
