#include "render/PostProcessPipeline.h"

bool g_FloatTargets = false;

void cPostProcessPipeline::SetMotionBlurAndAntialias(bool blur, int32_t multisample) {
    motionBlur = blur;
    antialias = multisample;
}

void cPostProcessPipeline::RebuildTargets(int32_t width, int32_t height) {
    targetWidth = width;
    targetHeight = height;
    ++targetRebuilds;
}
