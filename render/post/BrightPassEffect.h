#pragma once
// The bright parts of the quarter-size scene, by the bright-pass filter with the adapted luminance
// and five HDR values, into a quarter-size 8-bit target.
#include "render/post/PostEffect.h"

#include <cstdint>

class cBrightPassEffect : public cPostEffect {
public:
    cBrightPassEffect() = default;

    void Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format);
    void Frame(cPostEffectTarget* adaptedLuminance, float threshold, float offset, float middleGray, float minLuminance,
               float maxLuminance);

private:
    float threshold = 0.0f;
    float offset = 0.0f;
    float middleGray = 0.0f;
    float minLuminance = 0.0f;
    float maxLuminance = 0.0f;
};
