#include "environment/particles/ParticleRenderResources.h"

#include "gui/text/TextureAtlasManager.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/Texture.h"

cParticleRenderResources::cParticleRenderResources() {
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->LoadAtlas(kAtlas);
}

cParticleRenderResources::~cParticleRenderResources() {
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->UnloadAtlas(kAtlas);
}

cMaterial* cParticleRenderResources::Material(cRefPtr<cMaterial>& slot, const char* shader) {
    if (slot) return slot.Get();
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return nullptr;
    slot.Attach(CreateMaterialByName(cString(shader)));
    if (!slot) return nullptr;
    cTexture* atlas = renderer->GetTexture(cString(kAtlasPicture));
    slot->SetTexture(0, atlas);
    if (atlas) atlas->Release();
    return slot.Get();
}

cMaterial* cParticleRenderResources::SpriteMaterial(bool perPixelNormals, bool softParticles) {
    const int normals = perPixelNormals ? 1 : 0;
    const int soft = softParticles ? 1 : 0;
    return Material(spriteMaterials[normals][soft], kSpriteShaders[normals][soft]);
}

cMaterial* cParticleRenderResources::DistortionMaterial() {
    return Material(distortionMaterial, kDistortionShader);
}

cMaterial* cParticleRenderResources::FloatingMaterial() {
    return Material(floatingMaterial, kFloatingShader);
}

cD3DIndexBuffer* cParticleRenderResources::QuadIndices(uint32_t quads) {
    if (quadIndices && quadIndices->GetCount() >= quads * 6) return quadIndices.Get();
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return nullptr;
    quadIndices.Attach(CreateQuadIndexBuffer(quads));
    return quadIndices.Get();
}
