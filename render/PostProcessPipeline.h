#pragma once
// Minimal: the focus hook, the option settings, depth-of-field values and focus node it is given,
// counts of the frames and scenes it finished, and the scene pass drawn straight through the batch
// manager with the cockpit view around it; it lacks the render targets, the effect chain and the
// drawing that the settings steer.
//
// The post-processing pipeline: created by the application's Init; the window runs its focus
// hook when a full-screen window is activated again.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/view/FocusControl.h"

#include <cstdint>

// The floating-point render-target flag that post-processing reads; the application's Init copies
// the options' flag into it.
extern bool g_FloatTargets;

class c3dNode;
class cCamera;
class cCockpitView;
class cRenderTargetSet;
class cScene;

class cPostProcessPipeline : public cRegisteredSingleton<cPostProcessPipeline>, public cDepthOfFieldSink {
public:
    // Makes the cockpit view.
    cPostProcessPipeline();
    ~cPostProcessPipeline() override;

    // The scene pass: the cockpit view follows the camera, the scene is drawn into the targets,
    // then the cockpit over it.
    void RenderScene(cScene* scene, cCamera* camera, cRenderTargetSet* targets);
    cCockpitView* GetCockpitView() const { return cockpitView; }

    // Refreshes the scene-side and post-side target sets once the pipeline is set up; this
    // version sets none up, so there is nothing to refresh.
    void OnFocusRegained() {}
    // The end-of-frame step of the effect chain.
    void EndFrame() { ++framesEnded; }
    int32_t FramesEnded() const { return framesEnded; }
    // The node depth of field and the effects follow; none clears it.
    void SetFocusNode(c3dNode* node) { focusNode = node; }
    c3dNode* FocusNode() const { return focusNode; }
    // The scene ends: what the pipeline kept of it goes.
    void OnSceneEnd() {
        focusNode = nullptr;
        ++scenesEnded;
    }
    int32_t ScenesEnded() const { return scenesEnded; }

    // The name under which the per-shader draw statistics are filed: the tag of the batch being
    // drawn, "X" between batches.
    void SetCurrentPassName(const cString& value) { currentPassName = value; }
    const cString& GetCurrentPassName() const { return currentPassName; }

    // Option settings.
    void SetMotionBlurAndAntialias(bool motionBlur, int32_t antialias);
    // Rebuilds the targets for a back buffer of this size.
    void RebuildTargets(int32_t width, int32_t height);
    void SetFloatTargets(bool enabled) { floatTargets = enabled; }
    void SetOldFilmEffect(int32_t value) { oldFilmEffect = value; }
    // The depth of field; off with all values 0.
    void SetDepthOfField(bool on, float nearDistance, float focusDistance, float farDistance, float strength,
                         bool lastFlag) override {
        depthOfField = {on, nearDistance, focusDistance, farDistance, strength, lastFlag};
    }

    bool IsMotionBlurOn() const { return motionBlur; }
    int32_t Antialias() const { return antialias; }
    bool AreFloatTargetsOn() const { return floatTargets; }
    int32_t OldFilmEffect() const { return oldFilmEffect; }
    int32_t TargetWidth() const { return targetWidth; }
    int32_t TargetHeight() const { return targetHeight; }
    int32_t TargetRebuilds() const { return targetRebuilds; }

    struct SDepthOfField {
        bool on = false;
        float nearDistance = 0.0f;
        float focusDistance = 0.0f;
        float farDistance = 0.0f;
        float strength = 0.0f;
        bool lastFlag = false;
    };
    const SDepthOfField& DepthOfField() const { return depthOfField; }
    // The motion blur's settings as scripts set them: on, 0.5, the start speed, the slope of the
    // blur over the speed, the scale, and three zero words.
    struct SMotionBlurRecord {
        int32_t on = 0;
        float words[7] = {};
    };
    void SetMotionBlur(const SMotionBlurRecord& record) { motionBlurRecord = record; }
    const SMotionBlurRecord& MotionBlur() const { return motionBlurRecord; }

private:
    bool motionBlur = false;
    int32_t antialias = 0;
    bool floatTargets = false;
    int32_t oldFilmEffect = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    int32_t targetRebuilds = 0;
    int32_t framesEnded = 0;
    int32_t scenesEnded = 0;
    c3dNode* focusNode = nullptr;
    SDepthOfField depthOfField;
    SMotionBlurRecord motionBlurRecord;
    cString currentPassName{"X"};
    cCockpitView* cockpitView = nullptr; // counted
};
