#pragma once
// The post-processing pipeline: the one object that turns the rendered 3D world into the final
// picture. It owns the frame's full-screen targets (a three-target pre-pass, the floating-point
// scene target on a shared multisampled surface, a half-size particle target), the post effects
// (depth and scene downscales, HDR luminance, bright pass, bloom, depth-of-field blur,
// displacement, old film), its own full-screen passes, and the settings other subsystems hand it.
//
// A 3D view hands its scene and camera to QueueFrame once a frame; the batch it appends draws the
// stages "DRSH" (pre-pass, only in frames that read it), "SCNE" (scene) and "POST" (everything
// after) into the back buffer.
// Setup builds the targets, effects and passes at the back buffer's size; Release drops them. A
// frame before Setup, after Release, or after a Setup whose targets could not all be made queues
// and draws nothing.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/view/FocusControl.h"
#include "render/post/OldFilmEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

// The floating-point render-target flag that post-processing reads; the application's Init copies
// the options' flag into it.
extern bool g_FloatTargets;

class c3dNode;
class cBloomEffect;
class cBrightPassEffect;
class cCamera;
class cCockpitView;
class cDisplacementEffect;
class cDownscale2x2Effect;
class cDownscale4x4Effect;
class cDownscaleDepthEffect;
class cHDRLuminanceEffect;
class cMesh;
class cParticleBlendEffect;
class cPostEffectPass;
class cPostEffectTarget;
class cPostProcessBatch;
class cRenderBatch;
class cRenderTargetSet;
class cScene;
class cShaderDefinition;
class cSurface;
class cTexture;
class cViewport;

class cPostProcessPipeline : public cRegisteredSingleton<cPostProcessPipeline>, public cDepthOfFieldSink {
public:
    // The HDR values, in the order the world parameters hand them over.
    struct sHDRSettings {
        float brightPassTreshold = 0.2f;
        float brightPassOffset = 0.8f;
        float middleGray = 0.18f;
        float adaptation = 0.98f; // 1 - AdaptationPercent / 100
        float bloomScale = 1.0f;
        float minLuminance = 0.0f;
        float maxLuminance = 1000.0f;
        float newHDRParam0 = 3.0f;
        float newHDRParam1 = 10.0f;
        uint8_t antiBandingOn = 0;
        float particleLuminanceMul = 1.0f;
    };
    // MaxVelocity and VelocityScale are stored and handed back only; the added velocity is added
    // to the measured one by the next QueueFrame, once.
    struct sMotionBlurSettings {
        float maxVelocity = 1.0f;
        float velocityScale = 0.5f;
        float minSpeed = 100.0f;
        float divider = 600.0f;
        float maxBlur = 100.0f;
        float addedVelocity[3] = {0.0f, 0.0f, 0.0f};
    };
    struct sUnderwaterWave {
        float horizSpeed = 4.0f;
        float horizScale = 25.0f;
        float horizPhase = 0.0f;
        float horizAmplitude = 0.01f;
        float vertSpeed = 2.7f;
        float vertScale = 22.0f;
        float vertPhase = 0.6f;
        float vertAmplitude = 0.01f;
    };
    struct sFakeMotionBlurRange {
        float minSpeed = 0.0f;
        float topSpeed = 0.0f;
        float maxBlur = 0.0f;
    };
    // The four colour grading textures, one per final-pass variant.
    enum eColorize {
        kColorizePlain = 0,
        kColorizeUnderwater = 1,
        kColorizeOldFilm = 2,
        kColorizeOldFilmUnderwater = 3
    };
    // Which final pass the last frame drew.
    enum eFinalPass {
        kFinalNone = -1,
        kFinalPlain = 0,
        kFinalUnderwater = 1,
        kFinalOldFilm = 2,
        kFinalOldFilmUnderwater = 3
    };

    // One record of the pass statistics: the draws of one shader definition in one stage.
    struct sStatisticsRecord {
        static constexpr int32_t kPasses = 14;
        const cShaderDefinition* definition = nullptr;
        int32_t draws[kPasses] = {};
        int32_t primitives[kPasses] = {};
        int32_t vertices[kPasses] = {};
        int32_t vertexConstants[kPasses] = {};
        int32_t pixelConstants[kPasses] = {};
        cString stageLabel;
        cString sortName;
    };
    // A line the statistics report printed, with its screen position.
    struct sStatisticsLine {
        cString text;
        int32_t x = 0;
        int32_t y = 0;
    };

    cPostProcessPipeline();
    ~cPostProcessPipeline() override;

    // --- Set-up
    // Builds the targets, effects and passes at the back buffer's size, or, when built, restarts
    // adaptation and displacement; the motion-blur option is stored either way.
    void Setup(int32_t flag, bool motionBlurOption, uint32_t multisampleType);
    void Release();
    bool IsBuilt() const { return built; }
    // Built, and every target and pass the frame draws with exists.
    bool IsComplete() const;
    // A display change whose size the renderer takes at its next frame: the next QueueFrame
    // releases and sets up again at the new size.
    void RequestRebuild() { rebuildRequested = built; }

    // --- Frame
    void QueueFrame(cScene* scene, cCamera* camera);
    void RenderFrame(cPostProcessBatch* batch);
    void RenderFocusNode(cPostProcessBatch* batch, cRenderTargetSet* targets);
    void SetStageLabel(const cString& label) { stageLabel = label; }
    void SetStageLabel(const char* label) { stageLabel = cString(label); }
    // Writes "X"; nothing without a pipeline.
    static void ResetStageLabel();
    const cString& GetStageLabel() const { return stageLabel; }
    // The labels the last frame went through, in order (each stage and each reset).
    const std::vector<cString>& GetStageHistory() const { return stageHistory; }

    // --- Settings
    void SetHDRSettings(const sHDRSettings& settings) { hdr = settings; }
    const sHDRSettings& GetHDRSettings() const { return hdr; }
    // How many game frames the next drawn frame stands for: 1, or more after frames that stepped the
    // world and drew nothing (the switch drawevery). The exposure then moves as far as that many
    // drawn frames would have moved it, so a picture after skipped frames shows the eye as adapted.
    void SetFramesPerDraw(int32_t frames) { framesPerDraw = frames < 1 ? 1 : frames; }
    // The anti-banding switch of the scene's shaders (cElapsedTime.y): the scene's AntiBandingON,
    // and on as well while a frame under the waves draws, so that what the normal modes add to the
    // curve-stored scene there (the cockpit, pass 12) is stored through the curve too.
    bool GetShaderAntiBanding() const { return hdr.antiBandingOn || underwaterFrame; }
    void SetMotionBlurSettings(const sMotionBlurSettings& settings) { motionBlur = settings; }
    const sMotionBlurSettings& GetMotionBlurSettings() const { return motionBlur; }
    void SetFakeMotionBlur(float minSpeed, float topSpeed, float maxBlur, float addedX, float addedY, float addedZ);
    sFakeMotionBlurRange GetFakeMotionBlurRange() const;
    void SetMotionBlurOption(bool option, uint32_t multisampleType);
    bool GetMotionBlurOption() const { return motionBlurOption; }
    uint32_t GetMultisampleType() const { return multisampleType; }
    void SetUnderwaterWave(const sUnderwaterWave& wave);
    const sUnderwaterWave& GetUnderwaterWave() const { return underwaterWave; }
    const float* GetHParams() const { return hParams; }
    const float* GetVParams() const { return vParams; }
    void SetUnderwaterWaveOn(bool on) { underwaterWaveOn = on; }
    bool IsUnderwaterWaveOn() const { return underwaterWaveOn; }
    void SetColorizeTexture(eColorize variant, const cString& name);
    void ReleaseColorizeTextures();
    cTexture* GetColorizeTexture(eColorize variant) const { return colorize[variant]; }
    // The focus controller's values: p1 to p3 near, focus and far, p4 strength; p5 is 1.
    void SetDepthOfField(bool on, float p1, float p2, float p3, float p4, bool lastFlag) override;
    void SetDepthOfFieldValues(bool on, const float (&values)[5]);
    bool IsDepthOfFieldOn() const { return depthOfFieldOn; }
    const float* GetDepthOfFieldValues() const { return depthOfField; }
    void SetPipeSight(float a, float b);
    bool IsPipeSightOn() const { return pipeSightOn; }
    // Value A: how far out from the centre the sight's picture stays sharp (3 leaves all of it).
    float PipeSightStrength() const { return pipeSightA; }
    void SetOldFilmMode(int32_t mode) { oldFilmMode = mode; }
    int32_t GetOldFilmMode() const { return oldFilmMode; }
    void SetOldFilmAmount(float amount) { oldFilmAmount = amount; }
    float GetOldFilmAmount() const { return oldFilmAmount; }
    void SetFocusNode(c3dNode* node);
    c3dNode* FocusNode() const { return focusNode; }
    void ClearLensEffect() { lensEffectCleared = true; }
    // The share of the back buffer's width and height the 3-D view draws at (0.5 to 1; 1 by
    // default). Every target of the chain takes the scaled size, the scene's camera draws into it
    // through a viewport scaled the same way, and the final pass stretches the result onto the back
    // buffer, so what follows the frame (the GUI) keeps the full size. A change rebuilds the chain
    // at the next frame.
    void SetRenderScale(float scale);
    float GetRenderScale() const { return renderScale; }
    static constexpr float kMinRenderScale = 0.5f;
    // The options' floating-point target switch (stored).
    void SetFloatTargets(bool enabled) { floatTargets = enabled; }
    bool AreFloatTargetsOn() const { return floatTargets; }

    // --- Services
    cTexture* GetSceneTexture() const;
    cTexture* GetHalfSizeTexture() const;
    cTexture* GetToneMappedTexture() const;
    cRenderTargetSet* GetSceneTargetSet() const { return sceneTargetSet; }
    cRenderTargetSet* GetBackBufferTargetSet() const { return backBufferTargetSet; }
    const cMatrix4& GetScreenTextureMatrix() const { return screenTextureMatrix; }
    // Half a texel of the scene targets (two floats, rewritten when the targets change size): what
    // a shader adds to a screen position to sample the depth textures on their texels' centres.
    const float* GetDepthSampleOffset() const { return sceneHalfTexel; }
    static void GetFrustumCorners(cCamera* camera, float (&out)[4][4]);
    void AddDistortion(c3dNode* node, cMesh* mesh);
    void ClearDistortions();
    void ReleaseDistortions();
    void OnWindowActivated();
    bool IsDebugViewOn() const { return false; }
    cCockpitView* GetCockpitView() const { return cockpitView; }
    // The batch QueueFrame hands out every frame (none before the first).
    cPostProcessBatch* GetFrameBatch() const { return frameBatch.get(); }
    cRenderBatch* GetFocusBatch() const { return focusBatch.get(); }
    // The scene drawn over the finished image, after the final pass (the lens's water drops): a
    // node put into it is drawn every frame by the overlay's own camera, at the origin looking
    // along +z.
    cScene* GetScreenOverlay() const { return screenOverlay; }
    // The scene ends: the focus node goes.
    void OnSceneEnd() { SetFocusNode(nullptr); }

    // --- Pass statistics
    void SetStatisticsEnabled(bool on) { statisticsOn = on; }
    bool IsStatisticsEnabled() const { return statisticsOn; }
    void RecordDraw(const cShaderDefinition* definition, int32_t passIndex, int32_t primitives, int32_t vertices,
                    int32_t vertexConstants, int32_t pixelConstants);
    void ReportStatistics();
    void ExcludeFromStatistics(const cString& label);
    void ClearStatistics() { statistics.clear(); }
    // The position of the label in the exclusion list (any case), or its size.
    size_t FindExcluded(const cString& label) const;
    const std::vector<sStatisticsRecord>& GetStatisticsRecords() const { return statistics; }
    const std::vector<sStatisticsLine>& GetReportedLines() const { return reportedLines; }

    // --- What the frame computed (read by the bound constants; tests read them too)
    bool IsFakeMotionBlurPossible() const { return fakeBlurPossible; }
    bool IsFakeMotionBlurActive() const { return fakeBlurActive; }
    const cVector3& GetCameraVelocity() const { return velocity; }
    float GetCameraSpeed() const { return speed; }
    const float* GetScreenVelocity() const { return screenVelocity; }
    const float* GetFocalPlaneData() const { return focalPlane; }
    const float* GetFocalPlaneData2() const { return focalPlane2; }
    float GetLetterboxRatio() const { return letterboxRatio; }
    const float* GetNoiseScale() const { return noiseScale; }
    eFinalPass GetLastFinalPass() const { return lastFinalPass; }
    bool DecodesAntiBanding() const { return sceneAntiBanding > 0.5f; }
    bool LastFrameUsedDepthOfFieldBlur() const { return lastBlurRuns > 0; }
    int32_t LastFrameBlurRuns() const { return lastBlurRuns; }
    // Whether the last frame's particle pass had anything to draw (else it and its composite were skipped).
    bool LastFrameDrewParticles() const { return lastParticlesDrawn; }
    // Whether the last frame drew the pre-pass (else nothing of it read the pre-pass's targets).
    bool LastFrameDrewPrepass() const { return lastPrepassDrawn; }
    // Whether the last final pass was the one without the displacement's read (nothing displaced).
    bool LastFinalPassWasFlat() const { return lastFinalFlat; }
    // Whether the last final pass was the flat one without the grading's read (the grading white).
    bool LastFinalPassWasUngraded() const { return lastFinalUngraded; }
    cCamera* GetCurrentCamera() const { return currentCamera; }
    cDisplacementEffect* GetDisplacementEffect() const { return displacement; }
    cOldFilmEffect* GetOldFilmEffect() const { return oldFilm; }
    cHDRLuminanceEffect* GetLuminanceEffect() const { return luminance; }
    cBloomEffect* GetBloomEffect() const { return bloom; }
    cBloomEffect* GetDepthOfFieldBlur() const { return dofBlur; }
    cPostEffectTarget* GetToneMappedTarget() const { return toneMappedTarget; }
    cPostEffectPass* GetCopyPass() const { return copyPass; }
    cOldFilmParams& GetOldFilmParams() { return oldFilmParams; }
    // The sizes Setup built for (0 while not built): the back buffer's, and the scaled size the
    // scene and the chain's full-size targets have.
    int32_t GetBuiltWidth() const { return builtWidth; }
    int32_t GetBuiltHeight() const { return builtHeight; }
    int32_t GetSceneWidth() const { return sceneWidth; }
    int32_t GetSceneHeight() const { return sceneHeight; }
    // The aspect factors of the old film; set by the GUI's screen settings (16:9 widescreen or 4:3
    // nominal against the screen's aspect).
    void SetWideScreen(bool wide) { wideScreen = wide; }

private:
    void SetStage(const char* label);
    void ResetStage();
    void DrawBothPipes(cPostProcessBatch* batch);
    // Whether the frame reads the pre-pass: the depth of field (its first target), the motion
    // blur's focus node (drawn into its targets), the cockpit view, or an item of the batch whose
    // pass after the pre-pass draws with its second target or the half-size depth made from it
    // (soft particles, clouds, bushes, the sea's full shader).
    bool PrepassRead(cPostProcessBatch* batch, cCamera* camera) const;
    void SetSceneConstants(cPostProcessBatch* batch);
    void RenderPost(cPostProcessBatch* batch, cCamera* camera);
    void RenderFinalPass(cCamera* camera, bool cockpitLive);
    void RenderScreenOverlay();
    cPostProcessBatch* TakeFrameBatch(cScene* scene, cCamera* camera);
    void BindToneMappingConstants(cPostEffectPass* pass);
    void BindFinalPassConstants(cPostEffectPass* pass);
    cPostEffectPass* MakeFinalPass(const char* shader, bool oldFilmPass, bool underwater);
    void RebuildWaveParams();
    cTexture* Grading(eColorize variant) const;
    void MakeBackBufferTargetSet();
    // The depth surface of the scene stage: the renderer's own at full scale, else the chain's.
    cSurface* SceneDepthSurface() const;
    // Puts the scaled viewport in the camera's place for the scene stages (nothing at full scale);
    // RestoreSceneViewport gives the camera its own back.
    void ScaleSceneViewport(cCamera* camera);
    void RestoreSceneViewport(cCamera* camera);

    // Settings.
    sHDRSettings hdr;
    int32_t framesPerDraw = 1;
    sMotionBlurSettings motionBlur;
    sUnderwaterWave underwaterWave;
    float hParams[4] = {};
    float vParams[4] = {};
    float depthOfField[5] = {700.0f, 100.0f, 100.0f, 0.0f, 1.0f};
    bool depthOfFieldOn = false;
    float pipeSightA = 1.0f;
    float pipeSightB = 1.0f;
    // Off at construction whatever the values; SetPipeSight switches it by B.
    bool pipeSightOn = false;
    int32_t oldFilmMode = 1;
    float oldFilmAmount = 0.0f;
    float letterboxRatio = 1.0f;
    cOldFilmParams oldFilmParams;
    cTexture* colorize[4] = {}; // counted
    bool lensEffectCleared = false;
    bool floatTargets = false;
    bool wideScreen = false;

    // State.
    bool built = false;
    bool cameraHandOver = false;
    bool rebuildRequested = false;
    bool motionBlurOption = false;
    uint32_t multisampleType = 0;
    bool underwaterWaveOn = false;
    bool fakeBlurPossible = false;
    bool fakeBlurActive = false;
    bool havePreviousPosition = false;
    c3dNode* focusNode = nullptr;     // not counted
    cCamera* currentCamera = nullptr; // counted
    cVector3 velocity;
    float speed = 0.0f;
    cVector3 previousPosition;
    float screenVelocity[2] = {};
    float sceneHalfTexel[2] = {};
    float sceneTexel[2] = {};
    float aaOffsets[9][4] = {};
    cMatrix4 screenTextureMatrix;
    float blurHalfTexel[2] = {};
    float focalPlane[4] = {};
    float focalPlane2[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float displacementHalfTexel[2] = {};
    float noiseScale[2] = {1.0f, 1.0f};
    float bloomSampleOffset[2] = {};
    // 1 while the scene targets hold colour through the anti-banding curve, else 0.
    float sceneAntiBanding = 0.0f;
    // True from the start of a frame drawn under the waves to its final pass.
    bool underwaterFrame = false;
    eFinalPass lastFinalPass = kFinalNone;
    int32_t lastBlurRuns = 0;
    bool lastParticlesDrawn = false;
    bool lastPrepassDrawn = false;
    bool lastFinalFlat = false;
    bool lastFinalUngraded = false;
    int32_t builtWidth = 0;
    int32_t builtHeight = 0;
    int32_t sceneWidth = 0;
    int32_t sceneHeight = 0;
    float renderScale = 1.0f;
    // The scene stage's depth below full scale (counted), the scaled viewport the scene camera
    // draws through, and the camera's own while it is swapped out.
    cSurface* sceneDepth = nullptr;
    cRefPtr<cViewport> scaledViewport;
    cRefPtr<cViewport> cameraViewport;
    cString stageLabel{"XXXX"};
    std::vector<cString> stageHistory;

    // Targets (counted).
    cPostEffectTarget* prepassTarget0 = nullptr;
    cPostEffectTarget* prepassTarget1 = nullptr;
    cPostEffectTarget* toneMappedTarget = nullptr;
    cPostEffectTarget* toneMappedTarget2 = nullptr; // the pre-pass's reference
    cSurface* sceneMsaaSurface = nullptr;
    cSurface* sceneMsaaSurface2 = nullptr; // the particle texture's reference
    cPostEffectTarget* sceneColorTarget = nullptr;
    cPostEffectTarget* motionBlurSourceTarget = nullptr;
    cTexture* particleTexture = nullptr;
    cSurface* particleSurface = nullptr;
    cRenderTargetSet* prepassTargetSet = nullptr;
    cRenderTargetSet* sceneTargetSet = nullptr;
    cRenderTargetSet* backBufferTargetSet = nullptr;

    // Effects (counted).
    cDownscaleDepthEffect* depthDownscale = nullptr;
    cParticleBlendEffect* particleBlend = nullptr;
    cDownscale4x4Effect* downscale4x4 = nullptr;
    cDownscale2x2Effect* downscale2x2 = nullptr;
    cHDRLuminanceEffect* luminance = nullptr;
    cBrightPassEffect* brightPass = nullptr;
    cBloomEffect* bloom = nullptr;
    cBloomEffect* dofBlur = nullptr;
    cDisplacementEffect* displacement = nullptr;
    cOldFilmEffect* oldFilm = nullptr;
    cCockpitView* cockpitView = nullptr;
    cScene* screenOverlay = nullptr;  // counted
    cCamera* overlayCamera = nullptr; // counted

    // The frame's batch, the overlay's and the focus node's, made once and recycled by the batch
    // manager after drawing: a frame allocates none of them.
    std::unique_ptr<cPostProcessBatch> frameBatch;
    std::unique_ptr<cRenderBatch> overlayBatch;
    std::unique_ptr<cRenderBatch> focusBatch;

    // Passes (counted).
    cPostEffectPass* copyPass = nullptr;
    cPostEffectPass* particleCompositePass = nullptr;
    cPostEffectPass* toneMappingPass = nullptr;
    cPostEffectPass* dofToneMappingPass = nullptr;
    cPostEffectPass* pipeSightPass = nullptr;
    cPostEffectPass* fakeMotionBlurPass = nullptr;
    cPostEffectPass* finalPass = nullptr;
    cPostEffectPass* finalPassFlat = nullptr;
    cPostEffectPass* finalPassUngraded = nullptr;
    cPostEffectPass* finalPassUnderwater = nullptr;
    cPostEffectPass* finalPassOldFilm = nullptr;
    cPostEffectPass* finalPassOldFilmUnderwater = nullptr;
    cPostEffectPass* clearTargetsPass = nullptr;

    cTexture* blackTexture = nullptr; // counted
    cTexture* noiseTexture = nullptr; // counted
    // The grading of a variant without a texture of its own: the final passes multiply by it.
    cTexture* whiteTexture = nullptr; // counted

    // Pass statistics.
    bool statisticsOn = false;
    std::vector<sStatisticsRecord> statistics;
    std::vector<cString> excluded;
    std::vector<sStatisticsLine> reportedLines;
};
