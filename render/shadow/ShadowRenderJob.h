#pragma once
// The worker-pool job of the shadow splits: walks a shadow batch's scene into the batch (its
// argument). Each run writes only its own batch's lists and reads the scene graph and the batch's
// own split camera, so the four splits of a frame run side by side.
#include "core/Singleton.h"
#include "core/thread/Job.h"

class cShadowRenderJob : public cSingleton<cShadowRenderJob>, public cJob {
public:
    cShadowRenderJob() = default;
    ~cShadowRenderJob() override = default;

    // argument: the cRenderBatch to collect.
    void Run(uintptr_t argument) override;
};

cShadowRenderJob* GetShadowRenderJob();
