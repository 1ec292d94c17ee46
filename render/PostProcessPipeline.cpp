#include "render/PostProcessPipeline.h"

#include "render/RenderBatchManager.h"
#include "render/cockpit/CockpitView.h"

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

cPostProcessPipeline::cPostProcessPipeline() : cockpitView(new cCockpitView()) {}

cPostProcessPipeline::~cPostProcessPipeline() {
    ReleaseRef(cockpitView);
}

void cPostProcessPipeline::RenderScene(cScene* scene, cCamera* camera, cRenderTargetSet* targets) {
    if (!camera) return;
    if (cockpitView->IsActive()) cockpitView->Update(camera);
    cRenderBatchManager* manager = GetRenderBatchManager();
    manager->AddBatch(scene, camera, targets, cString("X"));
    manager->RenderLast();
    cockpitView->Render(camera, targets);
}
