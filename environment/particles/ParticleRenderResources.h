#pragma once
// What every particle system shares on the drawing side, created by the application's Init and
// deleted by its Deinit: the particle texture atlas ("particles/textures/atl_all.ats"), whose items
// the particle types find their frames among, and the sprite material (the shader
// "particleaxialsprite_n0s0.mshd" with the atlas picture as texture 0), made on the first request
// once a renderer with a device exists, and the quad index buffer that every system's mesh shares.
// Minimal: the soft-particle, per-pixel-normal, distortion and floating materials are not made: every
// sprite draws with the one material.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"

class cD3DIndexBuffer;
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
    // The index buffer every system's sprite mesh draws its quads with: quad k as (4k, 4k + 1,
    // 4k + 2) and (4k + 2, 4k + 1, 4k + 3), for as many quads as a mesh draws at most. Null without
    // a renderer device. Main thread only.
    cD3DIndexBuffer* QuadIndices(uint32_t quads);

private:
    cRefPtr<cMaterial> spriteMaterial;
    cRefPtr<cD3DIndexBuffer> quadIndices;
};
