#include "environment/ocean/PostProcessOceanLink.h"

#include "render/PostProcessPipeline.h"

void cPostProcessOceanLink::GetFrustumCorners(cCamera* camera, std::array<cVector4, 4>& rows) {
    if (!camera || !cPostProcessPipeline::Instance()) {
        cOceanPipelineLink::GetFrustumCorners(camera, rows);
        return;
    }
    // The pipeline walks the clip-space corners (-x, -y), (-x, +y), (+x, -y), (+x, +y); the ocean
    // takes them top row first.
    float corners[4][4];
    cPostProcessPipeline::GetFrustumCorners(camera, corners);
    constexpr int32_t kFromPipeline[4] = {1, 3, 0, 2};
    for (size_t i = 0; i < 4; ++i) {
        const float* c = corners[kFromPipeline[i]];
        rows[i] = {c[0], c[1], c[2], c[3]};
    }
}

void cPostProcessOceanLink::SetUnderwaterWaveOn(bool on) {
    cOceanPipelineLink::SetUnderwaterWaveOn(on);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetUnderwaterWaveOn(on);
}

cRenderTargetSet* cPostProcessOceanLink::GetSceneTargetSet() {
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    return pipeline ? pipeline->GetSceneTargetSet() : nullptr;
}

cTexture* cPostProcessOceanLink::GetSceneTexture() {
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    return pipeline ? pipeline->GetSceneTexture() : nullptr;
}
