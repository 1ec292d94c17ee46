#pragma once
// The scene's average luminance, measured on the GPU each frame from the quarter-size scene
// (through 64 x 64, 16 x 16, 4 x 4 and 1 x 1 single-float targets), and the adapted luminance that
// follows it from frame to frame in two 1 x 1 targets which swap roles every frame.
#include "render/post/PostEffect.h"

#include <cstdint>

class cHDRLuminanceEffect : public cPostEffect {
public:
    static constexpr int32_t kLevels = 4;

    cHDRLuminanceEffect() = default;
    ~cHDRLuminanceEffect() override;

    void Setup(cPostEffectTarget* source);
    // One frame of measuring and adapting with the percentage (the part of the previous value kept).
    void Frame(float adaptationPercent);
    // The target written by the latest frame.
    cPostEffectTarget* GetAdaptedLuminance() const { return adaptedCurrent; }
    cPostEffectTarget* GetLuminanceTarget(int32_t index) const { return luminance[index]; }
    // The next frame clears both adapted targets first.
    void ResetAdaptation() { resetRequested = true; }
    bool IsResetRequested() const { return resetRequested; }
    const float (&GetSampleOffsets() const)[16][4] { return offsets; }

private:
    cPostEffectTarget* luminance[kLevels] = {};   // counted; index i is 4^i texels on a side
    cPostEffectTarget* adaptedCurrent = nullptr;  // counted
    cPostEffectTarget* adaptedPrevious = nullptr; // counted
    cPostEffectPass* clearPass = nullptr;         // counted
    cPostEffectPass* samplePass = nullptr;        // counted
    cPostEffectPass* resample[3] = {};            // counted; 64 to 16, 16 to 4, 4 to 1 ("Exp")
    cPostEffectPass* adaptPass = nullptr;         // counted
    float offsets[16][4] = {};
    float adaptationPercent = 0.98f;
    bool resetRequested = false;
};
