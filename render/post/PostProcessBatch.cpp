#include "render/post/PostProcessBatch.h"

#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/shaders/SystemConstants.h"
#include "scene/Camera.h"

cPostProcessBatch::cPostProcessBatch(cScene* scene, cCamera* camera, cRenderTargetSet* targets)
    : cRenderBatch(scene, camera, targets) {
    SetTag(cString("POST"));
}

cCamera* cPostProcessBatch::GetCamera() const {
    return GetContext() ? GetContext()->camera.Get() : nullptr;
}

void cPostProcessBatch::Render() {
    cRenderer* renderer = cRenderer::Instance();
    if (!renderer || !renderer->IsInFrame()) return;
    cCamera* camera = GetCamera();
    if (!camera) return;
    if (cSystemConstants* constants = cSystemConstants::Instance()) constants->SetFrameConstants(GetScene(), *camera);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->RenderFrame(this);
}
