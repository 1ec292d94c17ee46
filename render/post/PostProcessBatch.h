#pragma once
// The batch a 3D view's frame becomes: the scene collected through the camera into the two pipes,
// drawn by the post-processing pipeline's three stages instead of straight into the targets.
#include "render/batches/RenderBatch.h"

class cPostProcessBatch : public cRenderBatch {
public:
    cPostProcessBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets);

    // Nothing outside a frame; otherwise the scene constants and the pipeline's frame.
    void Render() override;
    cCamera* GetCamera() const;
};
