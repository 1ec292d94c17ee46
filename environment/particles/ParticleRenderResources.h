#pragma once
// What every particle system shares on the drawing side, created by the application's Init and
// deleted by its Deinit: the particle texture atlas ("particles/textures/atl_all.ats"), whose items
// the particle types find their frames among. Minimal: the shared quad index buffer, the sprite,
// distortion and floating materials and the vertex declarations are not made yet, so no particle
// is drawn.
#include "core/RegisteredSingleton.h"

class cParticleRenderResources : public cRegisteredSingleton<cParticleRenderResources> {
public:
    static constexpr const char* kAtlas = "particles/textures/atl_all.ats";

    // Loads the atlas into the atlas holder, when there is one.
    cParticleRenderResources();
    // Unloads the atlas again.
    ~cParticleRenderResources() override;
};
