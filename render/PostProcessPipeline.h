#pragma once
// Minimal: the focus hook and a count of the frames it finished; it lacks the render targets, the
// effect chain and its settings, so it renders no scene.
//
// The post-processing pipeline: created by the application's Init; the window runs its focus
// hook when a full-screen window is activated again.
#include "core/RegisteredSingleton.h"

#include <cstdint>

// The floating-point render-target flag that post-processing reads; the application's Init copies
// the options' flag into it.
extern bool g_FloatTargets;

class cPostProcessPipeline : public cRegisteredSingleton<cPostProcessPipeline> {
public:
    cPostProcessPipeline() = default;
    ~cPostProcessPipeline() override = default;

    // Refreshes the scene-side and post-side target sets once the pipeline is set up; this
    // version sets none up, so there is nothing to refresh.
    void OnFocusRegained() {}
    // The end-of-frame step of the effect chain.
    void EndFrame() { ++framesEnded; }
    int32_t FramesEnded() const { return framesEnded; }

private:
    int32_t framesEnded = 0;
};
