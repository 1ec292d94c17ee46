#include "environment/particles/ParticleRenderResources.h"

#include "gui/text/TextureAtlasManager.h"

cParticleRenderResources::cParticleRenderResources() {
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->LoadAtlas(kAtlas);
}

cParticleRenderResources::~cParticleRenderResources() {
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) atlases->UnloadAtlas(kAtlas);
}
