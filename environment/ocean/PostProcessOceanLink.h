#pragma once
// The ocean's link to the game's post-processing pipeline: the underwater switch goes to the
// pipeline's final pass, and the scene targets and the full-size scene texture are the pipeline's.
// Without a pipeline (or before its set-up) it answers as the base does.
#include "environment/ocean/OceanPipelineLink.h"

class cPostProcessOceanLink : public cOceanPipelineLink {
public:
    void SetUnderwaterWaveOn(bool on) override;
    cRenderTargetSet* GetSceneTargetSet() override;
    cTexture* GetSceneTexture() override;
};
