#include "app/WorldPostProcess.h"

#include "render/PostProcessPipeline.h"
#include "world/WorldParams.h"

void ApplyWorldPostProcess(const WorldParams& params, cPostProcessPipeline& pipeline) {
    const HDRSettings& h = params.hdr;
    cPostProcessPipeline::sHDRSettings hdr;
    hdr.brightPassTreshold = h.brightPassThreshold;
    hdr.brightPassOffset = h.brightPassOffset;
    hdr.middleGray = h.middleGray;
    hdr.adaptation = h.adaptationFactor;
    hdr.bloomScale = h.bloomScale;
    hdr.minLuminance = h.minLuminance;
    hdr.maxLuminance = h.maxLuminance;
    hdr.newHDRParam0 = h.newHdrParam0;
    hdr.newHDRParam1 = h.newHdrParam1;
    hdr.antiBandingOn = h.antiBanding ? 1 : 0;
    hdr.particleLuminanceMul = h.particleLuminanceMul;
    pipeline.SetHDRSettings(hdr);

    const MotionBlurSettings& m = params.motionBlur;
    cPostProcessPipeline::sMotionBlurSettings blur;
    blur.maxVelocity = m.maxVelocity;
    blur.velocityScale = m.velocityScale;
    blur.minSpeed = m.minSpeed;
    blur.divider = m.divider;
    blur.maxBlur = m.maxBlur;
    pipeline.SetMotionBlurSettings(blur);

    const UnderWaterWaveSettings& u = params.underWaterWave;
    pipeline.SetUnderwaterWave({u.horizSpeed, u.horizScale, u.horizPhase, u.horizAmplitude, u.vertSpeed, u.vertScale,
                                u.vertPhase, u.vertAmplitude});

    const struct {
        const cString& name;
        cPostProcessPipeline::eColorize variant;
    } grading[] = {{params.colorizeTexture, cPostProcessPipeline::kColorizePlain},
                   {params.colorizeTextureUw, cPostProcessPipeline::kColorizeUnderwater},
                   {params.oldFilmTexture, cPostProcessPipeline::kColorizeOldFilm},
                   {params.oldFilmTextureUw, cPostProcessPipeline::kColorizeOldFilmUnderwater}};
    for (const auto& g : grading)
        if (g.name.Length() > 0) pipeline.SetColorizeTexture(g.variant, g.name);
}
