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

cMaterial* cParticleRenderResources::SpriteMaterial() {
    if (spriteMaterial) return spriteMaterial.Get();
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return nullptr;
    spriteMaterial.Attach(CreateMaterialByName(cString(kSpriteShader)));
    if (!spriteMaterial) return nullptr;
    cTexture* atlas = renderer->GetTexture(cString(kAtlasPicture));
    spriteMaterial->SetTexture(0, atlas);
    if (atlas) atlas->Release();
    return spriteMaterial.Get();
}

cD3DIndexBuffer* cParticleRenderResources::QuadIndices(uint32_t quads) {
    if (quadIndices && quadIndices->GetCount() >= quads * 6) return quadIndices.Get();
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->HasDevice()) return nullptr;
    quadIndices.Attach(CreateQuadIndexBuffer(quads));
    return quadIndices.Get();
}
