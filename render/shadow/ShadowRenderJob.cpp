#include "render/shadow/ShadowRenderJob.h"

#include "render/batches/RenderBatch.h"
#include "scene/Scene.h"

cShadowRenderJob* GetShadowRenderJob() {
    return cShadowRenderJob::GetOrCreate();
}

void cShadowRenderJob::Run(uintptr_t argument) {
    auto* batch = reinterpret_cast<cRenderBatch*>(argument);
    if (!batch) return;
    if (cScene* scene = batch->GetScene()) scene->Render(batch->GetContext());
}
