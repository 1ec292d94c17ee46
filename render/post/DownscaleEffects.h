#pragma once
// The single-pass effects that feed the chain smaller or combined images: each draws its main pass
// from a source texture into its own output target, with constants fixed at set-up. The window
// size they read is the back buffer's at set-up and is kept.
#include "render/post/PostEffect.h"

#include <cstdint>

class cSurface;
class cTexture;

// The pre-pass depth at half size.
class cDownscaleDepthEffect : public cPostEffect {
public:
    cDownscaleDepthEffect() = default;
    void Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format);
    const float* GetSampleOffset() const { return offset; }

private:
    float offset[4] = {};
};

// The scene target with the half-size particles composited; the pipeline draws the compositing
// itself and uses only the output target, whose surface is the shared multisampled scene surface.
class cParticleBlendEffect : public cPostEffect {
public:
    cParticleBlendEffect() = default;
    void Setup(cTexture* particleTexture, cTexture* depthTexture, uint32_t width, uint32_t height, uint32_t format,
               uint32_t multisampleType, bool separateSurface, cSurface* sharedSurface);
    const float* GetSampleOffset() const { return offset; }

private:
    float offset[4] = {};
};

class cDownscale4x4Effect : public cPostEffect {
public:
    cDownscale4x4Effect() = default;
    void Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format);
    const float* GetInvTextureSize() const { return invSize; }

private:
    float invSize[4] = {};
};

class cDownscale2x2Effect : public cPostEffect {
public:
    cDownscale2x2Effect() = default;
    void Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format);
    const float (&GetSampleOffsets() const)[16][4] { return offsets; }

private:
    float offsets[16][4] = {};
};

// The window (back-buffer) size; the downscales build their constants from their source's size and
// fall back to this one without a source. 1 x 1 without a window.
void GetWindowSize(float& width, float& height);
