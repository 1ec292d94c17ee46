#pragma once
// What every particle system shares on the drawing side, created by the application's Init and
// deleted by its Deinit: the particle texture atlas ("particles/textures/atl_all.ats"), whose items
// the particle types find their frames among; the six particle materials, each with the atlas
// picture as texture 0: four sprite materials chosen by per-pixel normals and soft particles
// ("particleaxialsprite_n<0|1>s<0|1>.mshd"), the distortion material and the floating-particle
// material; and the quad index buffer that every system's mesh shares. The materials and the
// buffer are made on the first request once a renderer with a device exists (main thread only);
// systems draw with copies of them.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cD3DIndexBuffer;
class cMaterial;

class cParticleRenderResources : public cRegisteredSingleton<cParticleRenderResources> {
public:
    static constexpr const char* kAtlas = "particles/textures/atl_all.ats";
    static constexpr const char* kAtlasPicture = "particles/textures/atl_all.dds";
    // The sprite shaders by [per-pixel normals][soft particles].
    static constexpr const char* kSpriteShaders[2][2] = {
        {"particleaxialsprite_n0s0.mshd", "particleaxialsprite_n0s1.mshd"},
        {"particleaxialsprite_n1s0.mshd", "particleaxialsprite_n1s1.mshd"}};
    static constexpr const char* kDistortionShader = "particleaxialsprite_dist.mshd";
    static constexpr const char* kFloatingShader = "ParticleFloating.mshd";

    // Loads the atlas into the atlas holder, when there is one.
    cParticleRenderResources();
    // Unloads the atlas again.
    ~cParticleRenderResources() override;

    // The sprite material for per-pixel normals and soft particles, null without a renderer
    // device or when its shader does not load.
    cMaterial* SpriteMaterial(bool perPixelNormals = false, bool softParticles = false);
    // The material of the sprites drawn into the screen distortion.
    cMaterial* DistortionMaterial();
    // The material of the cards that float on the water.
    cMaterial* FloatingMaterial();
    // The index buffer every system's sprite mesh draws its quads with: quad k as (4k, 4k + 1,
    // 4k + 2) and (4k + 2, 4k + 1, 4k + 3), for as many quads as a mesh draws at most. Null without
    // a renderer device. Main thread only.
    cD3DIndexBuffer* QuadIndices(uint32_t quads);

private:
    // Made on the first request: a material on the shader with the atlas picture as texture 0.
    cMaterial* Material(cRefPtr<cMaterial>& slot, const char* shader);

    cRefPtr<cMaterial> spriteMaterials[2][2];
    cRefPtr<cMaterial> distortionMaterial;
    cRefPtr<cMaterial> floatingMaterial;
    cRefPtr<cD3DIndexBuffer> quadIndices;
};
