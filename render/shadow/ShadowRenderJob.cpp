#include "render/shadow/ShadowRenderJob.h"

#include "render/batches/RenderBatch.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <chrono>

cShadowRenderJob* GetShadowRenderJob() {
    return cShadowRenderJob::GetOrCreate();
}

int64_t sShadowSplitWork::Nanoseconds() const {
    int64_t total = 0;
    for (int32_t p = 0; p < partCount; ++p)
        total += parts[p].nanoseconds;
    return total;
}

void cShadowRenderJob::Run(uintptr_t argument) {
    auto* part = reinterpret_cast<sShadowTraversal*>(argument);
    if (!part) return;
    part->nanoseconds = 0;
    if (!part->scene || !part->context) return;
    const cCamera* camera = part->context->camera.Get();
    if (!camera) return;
    const auto start = std::chrono::steady_clock::now();
    const float lod = part->scene->GetLodValue();
    c3dNode* root = part->firstRoot;
    for (int32_t n = part->rootCount; n > 0 && root; --n, root = root->GetNextSibling())
        if (root->GetPassMask() & camera->GetCameraPassMask()) root->Render(part->context, lod, 1.0f, 0);
    part->nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void cShadowMergeJob::Run(uintptr_t argument) {
    auto* work = reinterpret_cast<sShadowSplitWork*>(argument);
    if (!work || !work->batch) return;
    for (int32_t p = 1; p < work->partCount; ++p) {
        for (cRenderItem* item : work->items[p])
            work->batch->AddItem(item);
        work->items[p].clear();
    }
}
