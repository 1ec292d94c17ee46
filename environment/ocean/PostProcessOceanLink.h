#pragma once
// The ocean's link to the game's post-processing pipeline: the underwater switch goes to the
// pipeline's final pass; the far-plane corners, the scene targets and the full-size scene texture
// are the pipeline's. Without a pipeline (or before its set-up) it answers as the base does.
#include "environment/ocean/OceanPipelineLink.h"

class cPostProcessOceanLink : public cOceanPipelineLink {
public:
    void GetFrustumCorners(cCamera* camera, std::array<cVector4, 4>& rows) override;
    void SetUnderwaterWaveOn(bool on) override;
    cRenderTargetSet* GetSceneTargetSet() override;
    cTexture* GetSceneTexture() override;
};
