#pragma once
// What every particle system shares on the drawing side, created by the application's Init and
// deleted by its Deinit: the particle texture atlas ("particles/textures/atl_all.ats"), whose items
// the particle types find their frames among, and the sprite material (the shader
// "particleaxialsprite_n0s0.mshd" with the atlas picture as texture 0), made on the first request
// once a renderer with a device exists. Minimal: each system keeps its own quad index buffer, and
// the soft-particle, per-pixel-normal, distortion and floating materials are not made: every
// sprite draws with the one material.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"

class cMaterial;

class cParticleRenderResources : public cRegisteredSingleton<cParticleRenderResources> {
public:
    static constexpr const char* kAtlas = "particles/textures/atl_all.ats";
    static constexpr const char* kAtlasPicture = "particles/textures/atl_all.dds";
    static constexpr const char* kSpriteShader = "particleaxialsprite_n0s0.mshd";

    // Loads the atlas into the atlas holder, when there is one.
    cParticleRenderResources();
    // Unloads the atlas again.
    ~cParticleRenderResources() override;

    // The sprite material, null without a renderer device. Main thread only.
    cMaterial* SpriteMaterial();

private:
    cRefPtr<cMaterial> spriteMaterial;
};
