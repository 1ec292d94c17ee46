#include "environment/ocean/UnderwaterBeams.h"

#include "core/random/RandomGenerator.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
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
#include "scene/lights/DirectionalLight.h"
#include "scene/lights/LightSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

cUnderwaterBeams::cUnderwaterBeams(cScene* mainScene, cOceanSurface* surface) : scene(mainScene), ocean(surface) {}

cUnderwaterBeams::~cUnderwaterBeams() {
    if (object && !object->IsReleased()) object->Detach();
}

void cUnderwaterBeams::Init() {
    const int32_t n = Count();
    if (n == 0) return;
    settings.tex[1] = settings.tex[1] < 0.0f ? 0.01f : settings.tex[1];
    fadeIn = settings.tex[12];
    fadeOut = settings.tex[13];
    invFadeIn = fadeIn > 0.0f ? 1.0f / fadeIn : 0.0f;
    invFadeOut = fadeOut > 0.0f ? 1.0f / fadeOut : 0.0f;
    records.assign(static_cast<size_t>(n), cBeamRecord{});
    vertices.assign(static_cast<size_t>(n) * 4, sVertex{});

    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice() || !scene || n * 4 > 65535) return;
    object.Attach(CreateMeshObject(cString("UnderwaterBeam"), cString("beam.mvfm"), cString("beam.mshd"),
                                   D3DPT_TRIANGLELIST, static_cast<uint32_t>(n * 4), n * 2,
                                   static_cast<uint32_t>(n * 6)));
    if (!object) return;
    // The scene tree's reference besides the holder's.
    object->AddRef();
    cMesh* mesh = object->GetMesh();
    buffer.Assign(mesh->GetVertexStream(0));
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
    cRefPtr<cTexture> texture;
    texture.Attach(renderer->GetTexture(settings.textureFile));
    if (cMeshSubset* subset = mesh->GetSubset(0); subset && subset->GetMaterial())
        subset->GetMaterial()->SetTexture(0, texture.Get());
    // Never culled: the vertices move every frame.
    object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1e10f});
    object->SetScene(scene.Get());
}

void cUnderwaterBeams::Update(cCamera* camera, float t) {
    if (Count() == 0 || !camera) return;
    cVector3 light{0.0f, -1.0f, 0.0f};
    if (cLightSet* set = scene ? scene->GetLightSet() : nullptr)
        if (auto* sun = dynamic_cast<cDirectionalLight*>(set->FirstLight())) light = sun->GetDirection();
    const bool drawn = Step(camera->GetWorldMatrix().Translation(), light, t);
    if (object) object->SetDissolve(visible ? 1.0f : 0.0f, false);
    if (!drawn || !buffer) return;
    if (uint8_t* out = buffer->Lock(static_cast<uint32_t>(vertices.size()), 0)) {
        std::copy_n(reinterpret_cast<const uint8_t*>(vertices.data()), vertices.size() * sizeof(sVertex), out);
        buffer->Unlock();
    }
}

bool cUnderwaterBeams::Step(const cVector3& c, const cVector3& lightDirection, float t) {
    visible = c.y < 0.0f;
    if (!visible) return false;
    previousTime = currentTime;
    currentTime = settings.speed * t;
    if (previousTime < 0.0f) previousTime = currentTime;
    const float dt = currentTime - previousTime;

    cVector3 d;
    Vec3NormalizeTo(d, lightDirection);
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float h = std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
    const cVector3 down = horizontal > 0.0f ? cVector3{h * -d.x / horizontal, -std::fabs(d.y), h * -d.z / horizontal}
                                            : cVector3{0.0f, -std::fabs(d.y), 0.0f};
    // A horizontal light never reaches the surface above the camera.
    if (down.y == 0.0f || !std::isfinite(down.y)) return false;
    const float s = c.y / down.y;
    const cVector3 entry{c.x - s * down.x, 0.0f, c.z - s * down.z};

    const float* p = settings.tex;
    for (cBeamRecord& beam : records) {
        if (beam.birthTime < 0.0f || (beam.endTime >= 0.0f && beam.endTime < currentTime)) {
            beam.birthTime = currentTime;
            beam.endTime = -1.0f;
            const float radius = p[1] + p[2] * NextUnit();
            const float angle = kTwoPi * NextUnit();
            beam.x = entry.x + radius * std::cos(angle);
            beam.y = 0.0f;
            beam.z = entry.z + radius * std::sin(angle);
        } else if (beam.endTime < 0.0f) {
            const float dx = beam.x - entry.x, dz = beam.z - entry.z;
            const float q = dx * dx + dz * dz;
            const float rate = q < p[5] ? p[8] : q < p[6] ? p[9] : q < p[7] ? p[10] : p[11];
            const float survive = std::exp(std::log(1.0f - rate) * dt);
            if (NextUnit() > survive) beam.endTime = currentTime + fadeOut;
        }
    }
    WriteVertices(entry, down);
    return true;
}

void cUnderwaterBeams::WriteVertices(const cVector3& entry, const cVector3& down) {
    const float* p = settings.tex;
    const float colourValues[4] = {settings.color[0], settings.color[1], settings.color[2], settings.color[3]};
    const uint32_t colour = PackColour(colourValues);
    for (size_t i = 0; i < records.size(); ++i) {
        const cBeamRecord& beam = records[i];
        const float dx = entry.x - beam.x, dz = entry.z - beam.z;
        const float r = std::sqrt(dx * dx + dz * dz);
        const float sideX = r > 0.05f ? dz / r : 1.0f;
        const float sideZ = r > 0.05f ? -dx / r : 0.0f;
        const auto height = [this](float x, float z) { return ocean ? ocean->GetWaveHeight(x, z) : 0.0f; };
        const cVector3 a{beam.x + p[3] * sideX, height(beam.x + p[3] * sideX, beam.z + p[3] * sideZ),
                         beam.z + p[3] * sideZ};
        const cVector3 b{beam.x - p[3] * sideX, height(beam.x - p[3] * sideX, beam.z - p[3] * sideZ),
                         beam.z - p[3] * sideZ};
        const auto [gx, gz] = ocean ? ocean->GetWaveSlope(beam.x, beam.z) : std::pair<float, float>{0.0f, 0.0f};
        cVector3 n;
        Vec3NormalizeTo(n, {gx, 64.0f, gz});
        cVector3 direction;
        Vec3NormalizeTo(direction, down + n * p[4]);
        float alpha = 1.0f;
        const float age = currentTime - beam.birthTime;
        if (age < fadeIn) alpha = age * invFadeIn;
        if (beam.endTime >= 0.0f && beam.endTime - currentTime < fadeOut)
            alpha *= (beam.endTime - currentTime) * invFadeOut;
        const cVector3 bEnd = b + direction * p[0];
        const cVector3 aEnd = a + direction * p[0];
        sVertex* out = &vertices[i * 4];
        out[0] = {b.x, b.y, b.z, 1.0f, 0.0f, alpha, colour};
        out[1] = {a.x, a.y, a.z, 0.0f, 0.0f, alpha, colour};
        out[2] = {bEnd.x, bEnd.y, bEnd.z, 1.0f, 1.0f, alpha, colour};
        out[3] = {aEnd.x, aEnd.y, aEnd.z, 0.0f, 1.0f, alpha, colour};
    }
}
