#include "environment/ocean/PostProcessOceanLink.h"

#include "render/PostProcessPipeline.h"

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
