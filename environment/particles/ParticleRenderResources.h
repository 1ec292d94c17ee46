#pragma once
// Minimal: exists only; it lacks the quad index buffer, the particle textures and shaders.
//
// The particle render resources shared by every particle system, created by the application's Init
// and deleted by its Deinit.
#include "core/RegisteredSingleton.h"

class cParticleRenderResources : public cRegisteredSingleton<cParticleRenderResources> {
public:
    cParticleRenderResources() = default;
    ~cParticleRenderResources() override = default;
};
