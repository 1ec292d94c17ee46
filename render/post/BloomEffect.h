#pragma once
// A source blurred with a 5x5 Gaussian (source to A), then with a separable 15-tap line kernel,
// horizontally (A to B) and vertically (B to C). The pipeline has two: the bloom of the bright
// pass and the blurred scene of depth of field and the periscope sight.
#include "render/post/PostEffect.h"

#include <cstdint>

class cBloomEffect : public cPostEffect {
public:
    cBloomEffect() = default;
    ~cBloomEffect() override;

    void Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format, float deviation);
    void Render() override;
    // Target C.
    cPostEffectTarget* GetResult() const { return targets[2]; }
    // The line pass's texel offset row (0.5 / A's size, 0.5 / the source's size).
    const float* GetSampleOffset() const { return lineTexel; }
    const float (&GetLineOffsets() const)[16][4] { return lineOffsets; }
    const float (&GetLineWeights() const)[16][4] { return lineWeights; }

private:
    cPostEffectPass* blurPass = nullptr; // counted; the main pass is the line pass
    cPostEffectTarget* targets[3] = {};  // counted: A, B, C
    float sourceWidth = 1.0f;
    float sourceHeight = 1.0f;
    float deviation = 1.0f;
    float lineOffsets[16][4] = {};
    float lineWeights[16][4] = {};
    float blurOffsets[16][4] = {};
    float blurWeights[16][4] = {};
    float lineTexel[4] = {};
    float blurTexel[4] = {};
};
