#include "render/PostProcessPipeline.h"

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "platform/graphics/PixelFormat.h"
#include "render/Material.h"
#include "render/RenderBatchManager.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/ShaderDefinition.h"
#include "render/StageTimer.h"
#include "render/Texture.h"
#include "render/Viewport.h"
#include "render/batches/ItemSubset.h"
#include "render/batches/RenderItem.h"
#include "render/pipes/RenderPipe.h"
#include "render/cockpit/CockpitView.h"
#include "render/post/BloomEffect.h"
#include "render/post/BrightPassEffect.h"
#include "render/post/DisplacementEffect.h"
#include "render/post/DownscaleEffects.h"
#include "render/post/HDRLuminanceEffect.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/PostProcessBatch.h"
#include "render/post/TextureSize.h"
#include "render/resources/D3DTexture2D.h"
#include "render/shaders/SystemConstants.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

bool g_FloatTargets = false;

namespace {

constexpr uint32_t kRenderTargetUsage = 0x10;
constexpr uint32_t kFormatA8R8G8B8 = D3DFMT_A8R8G8B8;
constexpr uint32_t kFormatHalf4 = D3DFMT_A16B16G16R16F;
constexpr uint32_t kFormatFloat2 = D3DFMT_G32R32F;
constexpr uint32_t kFormatD24S8 = D3DFMT_D24S8;
constexpr int32_t kPrepassIndex = 6;
constexpr int32_t kUnderwaterIndex = 3;
// A camera below this height is under water: it keeps what lies below the height 2.
constexpr float kUnderwaterHeight = -5.0f;
// The letterbox amount stays below one half, where the ratio's denominator reaches 0.
constexpr float kMaxLetterboxAmount = 0.49f;

cTexture* TextureOf(const cPostEffectTarget* target) {
    return target ? target->GetTexture() : nullptr;
}

cSurface* SurfaceOf(const cPostEffectTarget* target) {
    return target ? target->GetSurface() : nullptr;
}

float Clamp01(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

bool EqualsNoCase(const cString& a, const cString& b) {
    return strcasecmp(a.CStr(), b.CStr()) == 0;
}

// A side of the scene's targets at the render scale: at least 8 pixels, so that the chain's
// eighth-size targets keep one.
uint32_t ScaledSize(uint32_t full, float scale) {
    if (scale >= 1.0f || full == 0) return full;
    return std::max<uint32_t>(8u, static_cast<uint32_t>(std::lround(static_cast<float>(full) * scale)));
}

// The particle and late passes of a scene camera's own index: 8 and 10 over water, 9 and 11 under.
int32_t ParticlePassIndex(int32_t own) {
    return own == 0 ? 8 : (own == 3 ? 9 : own);
}

int32_t LatePassIndex(int32_t own) {
    return own == 0 ? 10 : (own == 3 ? 11 : own);
}

// Under the waves the sea's surface hides what lies above it, and the surface's refraction shows
// it: while it lives, what the camera draws keeps only what lies at or below the calm sea level
// (y = 0), so smoke, muzzle flashes and the upper parts of splashes do not hang in the water. The
// camera's own clip plane, if it had one, comes back afterwards.
class cBelowSeaLevelCut {
public:
    cBelowSeaLevelCut(cCamera* camera, bool on) : camera(on ? camera : nullptr) {
        if (!this->camera) return;
        hadPlane = (camera->CameraFlags() & cCamera::kClipPlaneSet) != 0;
        previous = camera->GetClipPlane();
        camera->SetClipPlane(cPlane{{0.0f, -1.0f, 0.0f}, 0.0f, 0});
        Apply();
    }
    ~cBelowSeaLevelCut() {
        if (!camera) return;
        if (hadPlane)
            camera->SetClipPlane(previous);
        else
            camera->ClearClipPlane();
        Apply();
    }
    cBelowSeaLevelCut(const cBelowSeaLevelCut&) = delete;
    cBelowSeaLevelCut& operator=(const cBelowSeaLevelCut&) = delete;

private:
    void Apply() const {
        if (cRenderer* renderer = cRenderer::Instance()) renderer->ApplyCameraClipPlanes(camera);
    }
    cCamera* camera;
    cPlane previous;
    bool hadPlane = false;
};

// With the items' stage times on, each step of the chain is timed under the batch's stage as well
// ("POST:World/chain/bloom"); the steps' drawn items nest inside and keep their own time.
class cChainStepTime {
public:
    explicit cChainStepTime(const char* step) : step(step) {
        const cRenderBatchManager* manager = cRenderBatchManager::Instance();
        timer = manager ? manager->GetPassTimer() : nullptr;
        if (timer) timer->Begin();
    }
    ~cChainStepTime() {
        if (timer) timer->End(timer->Batch() + "/chain/" + step);
    }
    cChainStepTime(const cChainStepTime&) = delete;
    cChainStepTime& operator=(const cChainStepTime&) = delete;

private:
    const char* step;
    cStageTimer* timer = nullptr;
};

// Whether any item of the pipe draws in the pass.
bool PipeDrawsInPass(const cRenderPipe* pipe, int32_t passIndex) {
    if (!pipe) return false;
    for (const cRenderItem* item : pipe->GetItems())
        if (ItemDrawsInPass(*item, passIndex)) return true;
    return false;
}

} // namespace

cPostProcessPipeline::cPostProcessPipeline() {
    RebuildWaveParams();
    MakeBackBufferTargetSet();
    if (cRenderer* renderer = cRenderer::Instance()) {
        blackTexture = renderer->GetTexture(cString("black.tga"));
        noiseTexture = renderer->GetTexture(cString("noise.dds"));
        whiteTexture = renderer->GetTexture(cString("white.tga"));
    }
    oldFilm = new cOldFilmEffect();
    stageLabel = cString("XXXX");
    cockpitView = new cCockpitView();
    screenOverlay = new cScene(cString("ScreenOverlay"));
    overlayCamera = new cCamera(cString("ScreenOverlayCam"));
    // Depth only: the overlay is not hidden by the scene's depth, which the default surface holds.
    overlayCamera->SetClearFlags(2);
    overlayCamera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
}

cPostProcessPipeline::~cPostProcessPipeline() {
    if (cRenderBatchManager* manager = cRenderBatchManager::Instance()) {
        manager->HandOverIfListed(frameBatch);
        manager->HandOverIfListed(overlayBatch);
        manager->HandOverIfListed(focusBatch);
    }
    Release();
    ReleaseRef(oldFilm);
    ReleaseRef(blackTexture);
    ReleaseRef(noiseTexture);
    ReleaseRef(whiteTexture);
    ReleaseRef(cockpitView);
    ReleaseRef(overlayCamera);
    ReleaseRef(screenOverlay);
    statistics.clear();
    excluded.clear();
}

void cPostProcessPipeline::MakeBackBufferTargetSet() {
    ReleaseRef(backBufferTargetSet);
    backBufferTargetSet = new cRenderTargetSet();
    if (cRenderer* renderer = cRenderer::Instance()) {
        backBufferTargetSet->SetRenderTarget(0, renderer->GetBackBufferSurface());
        backBufferTargetSet->SetDepthStencil(renderer->GetDepthStencilSurface());
    }
}

void cPostProcessPipeline::RebuildWaveParams() {
    const sUnderwaterWave& u = underwaterWave;
    hParams[0] = u.horizPhase;
    hParams[1] = u.horizScale;
    hParams[2] = u.horizSpeed;
    hParams[3] = u.horizAmplitude;
    vParams[0] = u.vertPhase;
    vParams[1] = u.vertScale;
    vParams[2] = u.vertSpeed;
    vParams[3] = u.vertAmplitude;
}

// --- Set-up

void cPostProcessPipeline::BindToneMappingConstants(cPostEffectPass* pass) {
    cMaterial* material = pass->GetMaterial();
    if (!material) return;
    material->SetConstantVec2("cSceneColorSampleOffset", sceneHalfTexel);
    material->SetConstantFloat("cMiddleGray", &hdr.middleGray);
    material->SetConstantFloat("cBloomScale", &hdr.bloomScale);
    material->SetConstantVec2("cBloomSampleOffset", bloomSampleOffset);
    material->SetConstantFloat("cMinLuminance", &hdr.minLuminance);
    material->SetConstantFloat("cMaxLuminance", &hdr.maxLuminance);
    material->SetConstantVec2("cNewHDRParams", &hdr.newHDRParam0);
    material->SetConstantFloat("cSceneAntiBanding", &sceneAntiBanding);
}

void cPostProcessPipeline::BindFinalPassConstants(cPostEffectPass* pass) {
    cMaterial* material = pass->GetMaterial();
    if (!material) return;
    material->SetConstantVec2("cSceneColorSampleOffset", sceneHalfTexel);
    material->SetConstantVec2("cDisplacementSampleOffset", displacementHalfTexel);
    material->SetConstantVec4Array("cAASampleOffsets", &aaOffsets[0][0], 9);
}

cPostEffectPass* cPostProcessPipeline::MakeFinalPass(const char* shader, bool oldFilmPass, bool underwater) {
    cPostEffectPass* pass = cPostEffectPass::Create(shader, 3, backBufferTargetSet->GetRenderTarget(0));
    BindFinalPassConstants(pass);
    if (cMaterial* material = pass->GetMaterial()) {
        if (oldFilmPass) {
            material->SetConstantFloat("cLetterboxRatio", &letterboxRatio);
            material->SetConstantVec2("cNoiseOffset", oldFilm->GetNoiseOffset());
            material->SetConstantVec2("cNoiseScale", noiseScale);
            material->SetConstantFloat("cFlicker", oldFilm->GetFlicker());
            material->SetConstantFloat("cShake", oldFilm->GetShake());
            material->SetTexture(3, noiseTexture);
        }
        if (underwater) {
            material->SetConstantVec4("cHParams", hParams);
            material->SetConstantVec4("cVParams", vParams);
        }
    }
    pass->SetTargetSet(backBufferTargetSet);
    return pass;
}

void cPostProcessPipeline::Setup(int32_t, bool option, uint32_t multisample) {
    motionBlurOption = option;
    rebuildRequested = false;
    if (built) {
        if (luminance) luminance->ResetAdaptation();
        if (displacement) displacement->ResetDistortion();
        return;
    }
    MakeBackBufferTargetSet();
    built = true;
    cameraHandOver = true;
    multisampleType = multisample;
    RebuildWaveParams();

    cRenderer* renderer = cRenderer::Instance();
    const uint32_t backWidth = renderer && renderer->GetBackBufferWidth() > 0 ? renderer->GetBackBufferWidth() : 0;
    const uint32_t backHeight = renderer && renderer->GetBackBufferHeight() > 0 ? renderer->GetBackBufferHeight() : 0;
    builtWidth = static_cast<int32_t>(backWidth);
    builtHeight = static_cast<int32_t>(backHeight);
    // Everything up to the final pass works at the scaled size; the final pass stretches it.
    const uint32_t W = ScaledSize(backWidth, renderScale), H = ScaledSize(backHeight, renderScale);
    const uint32_t Wr = W - W % 8, Hr = H - H % 8;
    // The bloom's and the depth of field's targets keep the back buffer's fractions: their kernels
    // are counted in their own texels, so smaller targets would widen the glow and the blur on
    // screen. They are a sixteenth of the picture and less, and cost little beside the full-size
    // passes.
    const uint32_t Wb = backWidth - backWidth % 8, Hb = backHeight - backHeight % 8;
    sceneWidth = static_cast<int32_t>(W);
    sceneHeight = static_cast<int32_t>(H);
    if (renderer && renderScale < 1.0f)
        sceneDepth = renderer->CreateDepthStencilSurface(W, H, kFormatD24S8, 0, 0.0f, false);

    toneMappedTarget = cPostEffectTarget::Create(W, H, kFormatA8R8G8B8, 0, false, nullptr);
    prepassTarget0 = cPostEffectTarget::Create(W, H, kFormatA8R8G8B8, 0, false, nullptr);
    prepassTarget1 = cPostEffectTarget::Create(W, H, kFormatA8R8G8B8, 0, false, nullptr);
    SetRef(toneMappedTarget2, toneMappedTarget);

    if (renderer) sceneMsaaSurface = renderer->CreateRenderTargetSurface(W, H, kFormatHalf4, multisampleType);
    if (sceneMsaaSurface) {
        sceneColorTarget = cPostEffectTarget::Create(W, H, kFormatHalf4, multisampleType, true, sceneMsaaSurface);
        motionBlurSourceTarget = cPostEffectTarget::Create(W, H, kFormatHalf4, multisampleType, true, sceneMsaaSurface);
    }
    if (renderer) {
        auto* texture = renderer->CreateTexture(W / 2, H / 2, 1, kFormatHalf4, kRenderTargetUsage);
        particleTexture = texture;
        particleSurface = texture ? texture->GetSurfaceLevel(0) : nullptr;
    }
    SetRef(sceneMsaaSurface2, sceneMsaaSurface);

    depthDownscale = new cDownscaleDepthEffect();
    depthDownscale->Setup(prepassTarget1, W / 2, H / 2, kFormatFloat2);
    particleBlend = new cParticleBlendEffect();
    particleBlend->Setup(particleTexture, GetHalfSizeTexture(), W, H, kFormatHalf4, multisampleType, true,
                         sceneMsaaSurface);

    copyPass = cPostEffectPass::Create("dummy_passtrough.mshd", 3);
    if (cMaterial* material = copyPass->GetMaterial())
        material->SetConstantVec2("cSceneColorSampleOffset", sceneHalfTexel);
    particleCompositePass = cPostEffectPass::Create("blendparticles.mshd", 3);
    if (cMaterial* material = particleCompositePass->GetMaterial())
        material->SetConstantVec2("cSampleOffsets", sceneHalfTexel);

    cPostEffectTarget* blended = particleBlend->GetOutputTarget();
    downscale4x4 = new cDownscale4x4Effect();
    downscale4x4->Setup(blended, Wb / 4, Hb / 4, kFormatHalf4);
    downscale2x2 = new cDownscale2x2Effect();
    downscale2x2->Setup(blended, Wb / 2, Hb / 2, kFormatHalf4);
    // The two downscales are the chain's first readers of the blended scene: they undo the
    // anti-banding curve, so everything after them sees linear colour.
    for (cPostEffect* downscale : {static_cast<cPostEffect*>(downscale4x4), static_cast<cPostEffect*>(downscale2x2)})
        if (cMaterial* material = downscale->GetMainPass()->GetMaterial())
            material->SetConstantFloat("cSceneAntiBanding", &sceneAntiBanding);
    luminance = new cHDRLuminanceEffect();
    luminance->Setup(downscale4x4->GetOutputTarget());
    brightPass = new cBrightPassEffect();
    brightPass->Setup(downscale4x4->GetOutputTarget(), Wb / 4, Hb / 4, kFormatA8R8G8B8);
    bloom = new cBloomEffect();
    bloom->Setup(brightPass->GetOutputTarget(), Wb / 8, Hb / 8, kFormatA8R8G8B8, 3.0f);
    bloomSampleOffset[0] = bloom->GetSampleOffset()[0];
    bloomSampleOffset[1] = bloom->GetSampleOffset()[1];

    pipeSightPass = cPostEffectPass::Create("pipesight.mshd", 3, SurfaceOf(toneMappedTarget));
    toneMappingPass = cPostEffectPass::Create("HDRFinalPass.mshd", 3, SurfaceOf(toneMappedTarget));
    dofToneMappingPass = cPostEffectPass::Create("HDRFinalPass_DOF.mshd", 3, SurfaceOf(toneMappedTarget));
    for (cPostEffectPass* pass : {pipeSightPass, toneMappingPass, dofToneMappingPass}) {
        BindToneMappingConstants(pass);
        pass->SetTexture(0, pass == pipeSightPass ? TextureOf(sceneColorTarget) : TextureOf(blended));
        pass->SetTexture(1, TextureOf(bloom->GetResult()));
        pass->SetColourTarget(SurfaceOf(toneMappedTarget));
    }
    for (cPostEffectPass* pass : {pipeSightPass, dofToneMappingPass})
        if (cMaterial* material = pass->GetMaterial())
            material->SetConstantVec2("cBlurredColorSampleOffset", blurHalfTexel);
    if (cMaterial* material = pipeSightPass->GetMaterial()) {
        material->SetConstantFloat("cLolka", &pipeSightA);
        material->SetConstantFloat("cBolka", &pipeSightB);
    }
    if (cMaterial* material = dofToneMappingPass->GetMaterial()) {
        material->SetConstantVec4("cFocalPlaneData", focalPlane);
        material->SetConstantVec4("cFocalPlaneData2", focalPlane2);
    }

    sceneTargetSet = new cRenderTargetSet();
    sceneTargetSet->SetRenderTarget(0, SurfaceOf(sceneColorTarget));
    sceneTargetSet->SetDepthStencil(SceneDepthSurface());

    dofBlur = new cBloomEffect();
    dofBlur->Setup(downscale2x2->GetOutputTarget(), Wb / 2, Hb / 2, kFormatHalf4, 1.0f);

    displacement = new cDisplacementEffect();
    if (!displacement->Setup(Wr / 2, Hr / 2)) ReleaseRef(displacement);

    prepassTargetSet = new cRenderTargetSet();
    if (renderer) {
        cSurface* depth = renderer->CreateDepthStencilSurface(W, H, kFormatD24S8, 0, 0.0f, false);
        prepassTargetSet->SetDepthStencil(depth);
        ReleaseRef(depth);
    }

    finalPass = MakeFinalPass("Passtrough.mshd", false, false);
    finalPassFlat = MakeFinalPass("Passtrough_Flat.mshd", false, false);
    finalPassUngraded = MakeFinalPass("Passtrough_Ungraded.mshd", false, false);
    oldFilm->Init();
    finalPassOldFilm = MakeFinalPass("Passtrough_OldFilm.mshd", true, false);
    finalPassOldFilmUnderwater = MakeFinalPass("Passtrough_OldFilm_Wave.mshd", true, true);
    fakeMotionBlurPass = cPostEffectPass::Create("fakemotionblur.mshd", 3, backBufferTargetSet->GetRenderTarget(0));
    if (cMaterial* material = fakeMotionBlurPass->GetMaterial()) {
        material->SetConstantVec2("cSceneColorSampleOffset", sceneHalfTexel);
        material->SetConstantVec2("cCameraVelocity", screenVelocity);
        material->SetConstantFloat("cCameraSpeed", &speed);
        material->SetConstantFloat("cMinSpeed", &motionBlur.minSpeed);
        material->SetConstantFloat("cMaxBlur", &motionBlur.maxBlur);
        material->SetConstantFloat("cDivider", &motionBlur.divider);
    }
    fakeMotionBlurPass->SetTargetSet(backBufferTargetSet);
    finalPassUnderwater = MakeFinalPass("Passtrough_Wave.mshd", false, true);
    clearTargetsPass = cPostEffectPass::Create("cleartargets.mshd", 3);

    if (luminance) luminance->ResetAdaptation();
    if (displacement) displacement->ResetDistortion();
}

void cPostProcessPipeline::Release() {
    if (oldFilm) oldFilm->ReleaseLists();
    ReleaseRef(sceneMsaaSurface);
    ReleaseRef(sceneColorTarget);
    ReleaseRef(motionBlurSourceTarget);
    ReleaseRef(toneMappedTarget);
    ReleaseRef(dofBlur);
    ReleaseRef(finalPass);
    ReleaseRef(finalPassFlat);
    ReleaseRef(finalPassUngraded);
    ReleaseRef(finalPassOldFilm);
    ReleaseRef(finalPassOldFilmUnderwater);
    ReleaseRef(fakeMotionBlurPass);
    ReleaseRef(downscale4x4);
    ReleaseRef(luminance);
    ReleaseRef(brightPass);
    ReleaseRef(bloom);
    ReleaseRef(prepassTarget0);
    ReleaseRef(prepassTarget1);
    ReleaseRef(toneMappedTarget2);
    ReleaseRef(sceneTargetSet);
    ReleaseRef(backBufferTargetSet);
    ReleaseRef(prepassTargetSet);
    ReleaseRef(toneMappingPass);
    ReleaseRef(dofToneMappingPass);
    ReleaseRef(pipeSightPass);
    ReleaseRef(downscale2x2);
    ReleaseRef(depthDownscale);
    ReleaseRef(particleBlend);
    ReleaseRef(particleCompositePass);
    ReleaseRef(copyPass);
    ReleaseRef(finalPassUnderwater);
    ReleaseRef(displacement);
    ReleaseRef(clearTargetsPass);
    ReleaseRef(currentCamera);
    for (cTexture*& texture : colorize)
        ReleaseRef(texture);
    ReleaseRef(particleTexture);
    ReleaseRef(particleSurface);
    ReleaseRef(sceneMsaaSurface2);
    ReleaseRef(sceneDepth);
    built = false;
    builtWidth = builtHeight = 0;
    sceneWidth = sceneHeight = 0;
}

cSurface* cPostProcessPipeline::SceneDepthSurface() const {
    if (sceneDepth) return sceneDepth;
    cRenderer* renderer = cRenderer::Instance();
    return renderer ? renderer->GetDepthStencilSurface() : nullptr;
}

void cPostProcessPipeline::SetRenderScale(float scale) {
    scale = std::clamp(scale, kMinRenderScale, 1.0f);
    if (scale == renderScale) return;
    renderScale = scale;
    rebuildRequested = built;
}

void cPostProcessPipeline::ScaleSceneViewport(cCamera* camera) {
    cViewport* own = camera->GetViewport();
    if (!own || (sceneWidth == builtWidth && sceneHeight == builtHeight)) return;
    if (!scaledViewport) scaledViewport.Attach(new cViewport());
    const float sx = builtWidth > 0 ? static_cast<float>(sceneWidth) / static_cast<float>(builtWidth) : 1.0f;
    const float sy = builtHeight > 0 ? static_cast<float>(sceneHeight) / static_cast<float>(builtHeight) : 1.0f;
    const auto scaleX = [sx](auto v) { return static_cast<decltype(v)>(std::lround(static_cast<float>(v) * sx)); };
    const auto scaleY = [sy](auto v) { return static_cast<decltype(v)>(std::lround(static_cast<float>(v) * sy)); };
    const cViewport::sPair position = own->GetPosition();
    scaledViewport->SetPosition({scaleX(position.first), scaleY(position.second)});
    scaledViewport->SetSize({scaleX(own->GetWidth()), scaleY(own->GetHeight())});
    scaledViewport->SetMinZ(own->GetMinZ());
    scaledViewport->SetMaxZ(own->GetMaxZ());
    scaledViewport->SetScissorEnable(own->GetScissorEnable());
    const cViewport::sRect& r = own->GetScissorRect();
    scaledViewport->SetScissorRect(scaleX(r.left), scaleY(r.top), scaleX(r.right), scaleY(r.bottom));
    cameraViewport.Assign(own);
    camera->SetViewport(scaledViewport.Get());
}

void cPostProcessPipeline::RestoreSceneViewport(cCamera* camera) {
    if (!cameraViewport) return;
    camera->SetViewport(cameraViewport.Get());
    cameraViewport.Reset();
}

bool cPostProcessPipeline::IsComplete() const {
    return built && backBufferTargetSet && backBufferTargetSet->GetRenderTarget(0) && prepassTarget0 &&
           prepassTarget1 && toneMappedTarget && sceneMsaaSurface && sceneColorTarget && motionBlurSourceTarget &&
           particleTexture && particleSurface && prepassTargetSet && sceneTargetSet && depthDownscale &&
           depthDownscale->GetOutputTarget() && particleBlend && particleBlend->GetOutputTarget() && downscale4x4 &&
           downscale4x4->GetOutputTarget() && downscale2x2 && downscale2x2->GetOutputTarget() && luminance &&
           luminance->GetAdaptedLuminance() && brightPass && brightPass->GetOutputTarget() && bloom &&
           bloom->GetResult() && dofBlur && dofBlur->GetResult() && copyPass && particleCompositePass &&
           toneMappingPass && dofToneMappingPass && pipeSightPass && fakeMotionBlurPass && finalPass &&
           finalPassUnderwater && finalPassOldFilm && finalPassOldFilmUnderwater;
}

// --- Settings

void cPostProcessPipeline::SetFakeMotionBlur(float minSpeed, float topSpeed, float maxBlur, float addedX, float addedY,
                                             float addedZ) {
    motionBlur.minSpeed = minSpeed;
    motionBlur.maxBlur = maxBlur;
    motionBlur.divider = maxBlur > 0.0f ? (topSpeed - minSpeed) / maxBlur : 1.0f;
    motionBlur.addedVelocity[0] = addedX;
    motionBlur.addedVelocity[1] = addedY;
    motionBlur.addedVelocity[2] = addedZ;
}

cPostProcessPipeline::sFakeMotionBlurRange cPostProcessPipeline::GetFakeMotionBlurRange() const {
    return {motionBlur.minSpeed, motionBlur.minSpeed + motionBlur.divider * motionBlur.maxBlur, motionBlur.maxBlur};
}

void cPostProcessPipeline::SetMotionBlurOption(bool option, uint32_t type) {
    motionBlurOption = option;
    multisampleType = type;
    if (sceneColorTarget) sceneColorTarget->SetMultisample(type);
    if (motionBlurSourceTarget) motionBlurSourceTarget->SetMultisample(type);
    if (particleBlend && particleBlend->GetOutputTarget()) particleBlend->GetOutputTarget()->SetMultisample(type);
    for (cSurface* surface : {sceneMsaaSurface, sceneMsaaSurface2})
        if (auto* own = dynamic_cast<cD3DSurface*>(surface)) own->SetMultiSampleType(type);
}

void cPostProcessPipeline::SetUnderwaterWave(const sUnderwaterWave& wave) {
    underwaterWave = wave;
    RebuildWaveParams();
}

void cPostProcessPipeline::SetColorizeTexture(eColorize variant, const cString& name) {
    if (variant < 0 || variant > 3) return;
    ReleaseRef(colorize[variant]);
    if (cRenderer* renderer = cRenderer::Instance()) colorize[variant] = renderer->GetTexture(name);
    cPostEffectPass* passes[4] = {finalPass, finalPassUnderwater, finalPassOldFilm, finalPassOldFilmUnderwater};
    if (passes[variant]) passes[variant]->SetTexture(2, Grading(static_cast<eColorize>(variant)));
}

void cPostProcessPipeline::ReleaseColorizeTextures() {
    for (cPostEffectPass* pass :
         {finalPass, finalPassFlat, finalPassUnderwater, finalPassOldFilm, finalPassOldFilmUnderwater})
        if (pass) pass->SetTexture(2, whiteTexture);
    for (cTexture*& texture : colorize)
        ReleaseRef(texture);
}

void cPostProcessPipeline::SetDepthOfField(bool on, float p1, float p2, float p3, float p4, bool) {
    const float values[5] = {p1, p2, p3, p4, 1.0f};
    SetDepthOfFieldValues(on, values);
}

void cPostProcessPipeline::SetDepthOfFieldValues(bool on, const float (&values)[5]) {
    depthOfFieldOn = on;
    std::copy(values, values + 5, depthOfField);
}

void cPostProcessPipeline::SetPipeSight(float a, float b) {
    pipeSightA = a;
    pipeSightB = b;
    pipeSightOn = b >= 0.0001f;
}

void cPostProcessPipeline::SetFocusNode(c3dNode* node) {
    focusNode = node;
    if (displacement) displacement->ClearDistortions();
}

cTexture* cPostProcessPipeline::Grading(eColorize variant) const {
    return colorize[variant] ? colorize[variant] : whiteTexture;
}

// --- Services

cTexture* cPostProcessPipeline::GetSceneTexture() const {
    return TextureOf(prepassTarget1);
}

cTexture* cPostProcessPipeline::GetHalfSizeTexture() const {
    return depthDownscale ? TextureOf(depthDownscale->GetOutputTarget()) : nullptr;
}

cTexture* cPostProcessPipeline::GetToneMappedTexture() const {
    return TextureOf(toneMappedTarget);
}

void cPostProcessPipeline::GetFrustumCorners(cCamera* camera, float (&out)[4][4]) {
    const float nearDistance = std::max(camera->GetNearPlane(), 0.5f);
    const float farDistance = camera->GetFarPlane();
    cMatrix4 projection, inverse;
    MatrixPerspectiveFov(projection, camera->GetFov(), camera->GetAspect(), nearDistance, farDistance);
    MatrixInverse(inverse, projection);
    const float clip[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    const cMatrix4& world = camera->GetWorldMatrix();
    for (int32_t i = 0; i < 4; ++i) {
        const float in[4] = {clip[i][0], clip[i][1], 0.0f, 1.0f};
        float p[4];
        for (int32_t c = 0; c < 4; ++c)
            p[c] =
                in[0] * inverse.m[0][c] + in[1] * inverse.m[1][c] + in[2] * inverse.m[2][c] + in[3] * inverse.m[3][c];
        const float scale = farDistance / nearDistance / p[3];
        const float x = p[0] * scale, y = p[1] * scale, z = p[2] * scale;
        out[i][0] = x * world.m[0][0] + y * world.m[1][0] + z * world.m[2][0];
        out[i][1] = x * world.m[0][1] + y * world.m[1][1] + z * world.m[2][1];
        out[i][2] = x * world.m[0][2] + y * world.m[1][2] + z * world.m[2][2];
        out[i][3] = 1.0f;
    }
}

void cPostProcessPipeline::AddDistortion(c3dNode* node, cMesh* mesh) {
    if (displacement) displacement->AddDistortion(node, mesh);
}

void cPostProcessPipeline::ClearDistortions() {
    if (displacement) displacement->ClearDistortions();
}

void cPostProcessPipeline::ReleaseDistortions() {
    if (displacement) displacement->ReleaseQueued();
}

void cPostProcessPipeline::OnWindowActivated() {
    if (!built) return;
    if (luminance) luminance->ResetAdaptation();
    if (displacement) displacement->ResetDistortion();
}

// --- Pass statistics

void cPostProcessPipeline::RecordDraw(const cShaderDefinition* definition, int32_t passIndex, int32_t primitives,
                                      int32_t vertices, int32_t vertexConstants, int32_t pixelConstants) {
    if (!statisticsOn) return;
    // The camera's pass index runs to 31; the records count the 14 that materials draw with.
    if (passIndex < 0 || passIndex >= sStatisticsRecord::kPasses) return;
    sStatisticsRecord* record = nullptr;
    for (auto it = statistics.rbegin(); it != statistics.rend(); ++it)
        if (it->definition == definition && EqualsNoCase(it->stageLabel, stageLabel)) {
            record = &*it;
            break;
        }
    if (!record) {
        statistics.emplace_back();
        record = &statistics.back();
        record->definition = definition;
        record->stageLabel = stageLabel;
        const cString name = definition ? definition->GetName() : cString();
        record->sortName = stageLabel.Concat(name);
    }
    record->draws[passIndex] += 1;
    record->primitives[passIndex] += primitives;
    record->vertices[passIndex] += vertices;
    record->vertexConstants[passIndex] += vertexConstants;
    record->pixelConstants[passIndex] += pixelConstants;
}

void cPostProcessPipeline::ReportStatistics() {
    if (!statisticsOn) return;
    reportedLines.clear();
    std::vector<const sStatisticsRecord*> sorted;
    sorted.reserve(statistics.size());
    for (const sStatisticsRecord& record : statistics)
        sorted.push_back(&record);
    std::sort(sorted.begin(), sorted.end(), [](const sStatisticsRecord* a, const sStatisticsRecord* b) {
        return strcasecmp(a->sortName.CStr(), b->sortName.CStr()) < 0;
    });
    int32_t column = 0, y = 20;
    const auto print = [&](const char* text) {
        reportedLines.push_back({cString(text), column * 500, y});
        DebugPrintf("%s", text);
        y += 18;
        if (y > 599) {
            ++column;
            y = 20;
        }
    };
    int32_t totals[4] = {};
    char line[1200];
    for (const sStatisticsRecord* record : sorted) {
        if (FindExcluded(record->stageLabel) != excluded.size()) continue;
        std::string name = record->definition ? record->definition->GetName().CStr() : "";
        if (const size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        if (name.size() > 1000) name.resize(1000);
        for (int32_t pass = 0; pass < sStatisticsRecord::kPasses; ++pass) {
            if (record->draws[pass] <= 0) continue;
            std::snprintf(line, sizeof(line), "%s : %s - RM(%i) - DP(%i) - PRM(%i) - VSF4(%i) - PSF4(%i)",
                          record->stageLabel.CStr(), name.c_str(), pass, record->draws[pass], record->primitives[pass],
                          record->vertexConstants[pass], record->pixelConstants[pass]);
            print(line);
            totals[0] += record->draws[pass];
            totals[1] += record->primitives[pass];
            totals[2] += record->vertexConstants[pass];
            totals[3] += record->pixelConstants[pass];
        }
    }
    std::snprintf(line, sizeof(line), "Total - DP(%i) - PRM(%i) - VSF4(%i) - PSF4(%i)", totals[0], totals[1], totals[2],
                  totals[3]);
    print(line);
}

void cPostProcessPipeline::ExcludeFromStatistics(const cString& label) {
    const size_t at = FindExcluded(label);
    if (at == excluded.size())
        excluded.push_back(label);
    else
        excluded.erase(excluded.begin() + static_cast<std::ptrdiff_t>(at));
}

size_t cPostProcessPipeline::FindExcluded(const cString& label) const {
    for (size_t i = 0; i < excluded.size(); ++i)
        if (EqualsNoCase(excluded[i], label)) return i;
    return excluded.size();
}

// --- Frame

void cPostProcessPipeline::ResetStageLabel() {
    if (cPostProcessPipeline* pipeline = Instance()) pipeline->ResetStage();
}

void cPostProcessPipeline::SetStage(const char* label) {
    stageLabel = cString(label);
    stageHistory.push_back(stageLabel);
}

void cPostProcessPipeline::ResetStage() {
    stageLabel = cString("X");
    stageHistory.push_back(stageLabel);
}

void cPostProcessPipeline::QueueFrame(cScene* scene, cCamera* camera) {
    if (!camera) return;
    if (rebuildRequested) {
        const bool option = motionBlurOption;
        Release();
        Setup(0, option, multisampleType);
    }
    fakeBlurPossible = focusNode && !focusNode->IsReleased();
    if (fakeBlurPossible) {
        cClock* clock = cClock::Instance();
        const float dt = clock ? clock->GetElapsed().ToSeconds() : 0.0f;
        const cMatrix4& world = focusNode->GetWorldMatrix();
        const cVector3 position{world.m[3][0], world.m[3][1], world.m[3][2]};
        if (!havePreviousPosition) {
            previousPosition = position;
            havePreviousPosition = true;
        }
        // A frame of no length leaves the velocity as it was: dividing by it gives no number.
        if (dt > 0.0f) {
            const cVector3 added{motionBlur.addedVelocity[0], motionBlur.addedVelocity[1], motionBlur.addedVelocity[2]};
            velocity = (position - previousPosition) * (1.0f / dt) + added;
            motionBlur.addedVelocity[0] = motionBlur.addedVelocity[1] = motionBlur.addedVelocity[2] = 0.0f;
            speed = velocity.Length();
        }
        previousPosition = position;
    }
    if (fakeBlurPossible && speed > motionBlur.minSpeed && motionBlurOption)
        fakeBlurActive = true;
    else
        fakeBlurActive =
            fakeBlurPossible && fakeBlurActive && speed > motionBlur.minSpeed - 0.05f * motionBlur.minSpeed;
    if (fakeBlurActive)
        focusNode->SetDissolve(0.0f, false);
    else if (fakeBlurPossible)
        focusNode->SetDissolve(1.0f, false);

    // Without the targets there is nothing to draw into: the frame is not queued.
    if (!IsComplete()) return;
    cPostProcessBatch* batch = TakeFrameBatch(scene, camera);
    if (camera->GetWorldMatrix().m[3][1] < kUnderwaterHeight)
        camera->SetClipPlane(cPlane{cVector3{0.0f, -1.0f, 0.0f}, -2.0f});
    else
        camera->ClearClipPlane();
    GetRenderBatchManager()->AppendBatch(batch, true);
    if (cameraHandOver && camera != currentCamera) SetRef(currentCamera, camera);
}

cPostProcessBatch* cPostProcessPipeline::TakeFrameBatch(cScene* scene, cCamera* camera) {
    // While the manager keeps batches for its refresh thread, last frame's batch may still be
    // listed: this frame then gets one of its own, which the manager deletes.
    cRenderBatchManager* manager = GetRenderBatchManager();
    if (frameBatch && manager->Holds(frameBatch.get()))
        return new cPostProcessBatch(scene, camera, backBufferTargetSet);
    if (frameBatch) {
        frameBatch->Reset(scene, camera, camera, backBufferTargetSet);
    } else {
        frameBatch = std::make_unique<cPostProcessBatch>(scene, camera, backBufferTargetSet);
        frameBatch->SetReused(true);
    }
    return frameBatch.get();
}

void cPostProcessPipeline::SetSceneConstants(cPostProcessBatch* batch) {
    if (cSystemConstants* constants = cSystemConstants::Instance())
        if (cCamera* camera = batch->GetCamera()) constants->SetFrameConstants(batch->GetScene(), *camera);
}

bool cPostProcessPipeline::PrepassRead(cPostProcessBatch* batch, cCamera* camera) const {
    if (depthOfFieldOn || fakeBlurActive || (cockpitView && cockpitView->IsActive())) return true;
    const cTexture* const outputs[] = {TextureOf(prepassTarget0), TextureOf(prepassTarget1), GetHalfSizeTexture()};
    const int32_t own = camera->GetPassIndex();
    const int32_t passes[] = {own, ParticlePassIndex(own), LatePassIndex(own)};
    for (int32_t pipe = 0; pipe < 2; ++pipe) {
        const cRenderPipe* items = batch->GetPipe(pipe);
        if (!items) continue;
        for (const cRenderItem* item : items->GetItems())
            for (const int32_t pass : passes)
                for (const cTexture* output : outputs)
                    if (ItemReadsTexture(*item, pass, output)) return true;
    }
    return false;
}

void cPostProcessPipeline::DrawBothPipes(cPostProcessBatch* batch) {
    cCamera* camera = batch->GetCamera();
    batch->SortPipes();
    batch->GetPipe(0)->Draw(camera);
    batch->GetPipe(1)->Draw(camera);
}

void cPostProcessPipeline::RenderFocusNode(cPostProcessBatch* batch, cRenderTargetSet* targets) {
    if (!fakeBlurPossible || !focusNode || focusNode->IsReleased()) return;
    cCamera* camera = batch->GetCamera();
    const uint32_t flags = camera->GetClearFlags();
    focusNode->SetDissolve(1.0f, false);
    camera->SetClearFlags(0);
    // Drawn and recycled at once (RenderLast), so the batch is free again for the next call.
    if (focusBatch) {
        focusBatch->Reset(batch->GetScene(), camera, camera, targets);
    } else {
        focusBatch = std::make_unique<cRenderBatch>(batch->GetScene(), camera, targets);
        focusBatch->SetReused(true);
    }
    cRenderBatchManager* manager = GetRenderBatchManager();
    manager->AppendNodeBatch(focusBatch.get(), focusNode);
    manager->RenderLast();
    camera->SetClearFlags(flags);
    focusNode->SetDissolve(0.0f, false);
}

void cPostProcessPipeline::RenderFrame(cPostProcessBatch* batch) {
    cRenderer* renderer = cRenderer::Instance();
    cCamera* camera = batch ? batch->GetCamera() : nullptr;
    if (!renderer || !renderer->IsInFrame() || !camera || !IsComplete()) return;
    stageHistory.clear();
    lastBlurRuns = 0;

    // Preparation.
    const float nearDistance = camera->GetNearPlane();
    camera->SetNearPlane(0.5f);
    const uint32_t clearColour = camera->GetClearColor();
    const float length = velocity.Length();
    const cVector3 n = length > 0.0f ? velocity * (1.0f / length) : cVector3{};
    screenVelocity[0] = -0.5f * cVector3::Dot(n, camera->GetRightVector());
    screenVelocity[1] = -0.5f * cVector3::Dot(n, camera->GetUpVector());
    const float tw = static_cast<float>(toneMappedTarget->GetWidth()),
                th = static_cast<float>(toneMappedTarget->GetHeight());
    sceneHalfTexel[0] = 0.5f / tw;
    sceneHalfTexel[1] = 0.5f / th;
    sceneTexel[0] = 1.0f / tw;
    sceneTexel[1] = 1.0f / th;
    for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i) {
            float* row = aaOffsets[3 * (j + 1) + (i + 1)];
            row[0] = static_cast<float>(i) * sceneTexel[0];
            row[1] = static_cast<float>(j) * sceneTexel[1];
            row[2] = row[3] = 0.0f;
        }
    if (depthOfFieldOn) {
        cPostEffectTarget* blurred = dofBlur->GetResult();
        blurHalfTexel[0] = 0.5f / static_cast<float>(blurred->GetWidth());
        blurHalfTexel[1] = 0.5f / static_cast<float>(blurred->GetHeight());
        const float* p = depthOfField;
        focalPlane[0] = p[0] / 20000.0f;
        focalPlane[1] = 1.0f / (p[1] / 20000.0f);
        focalPlane[2] = Clamp01(1.0f - p[3]);
        focalPlane[3] = 1.0f / (p[2] / 20000.0f);
        focalPlane2[0] = Clamp01(1.0f - p[4]);
    }
    // The scene's shaders store their colour through the anti-banding curve under the waves
    // (pass index 3) and, with the scene's AntiBandingON, over them; the chain's first readers of
    // the scene undo it.
    underwaterFrame = camera->GetPassIndex() == kUnderwaterIndex;
    sceneAntiBanding = underwaterFrame || hdr.antiBandingOn ? 1.0f : 0.0f;
    screenTextureMatrix = cMatrix4{};
    screenTextureMatrix.m[0][0] = 0.5f;
    screenTextureMatrix.m[1][1] = -0.5f;
    screenTextureMatrix.m[3][0] = 0.5f + sceneHalfTexel[0];
    screenTextureMatrix.m[3][1] = 0.5f + sceneHalfTexel[1];

    ScaleSceneViewport(camera);

    // "DRSH": the pre-pass, while this frame reads it. Its targets then keep an older frame's
    // depth, which nothing looks at until a frame draws them again.
    lastPrepassDrawn = PrepassRead(batch, camera);
    if (lastPrepassDrawn) {
        uint32_t clearFlags = camera->GetClearFlags();
        camera->SetClearFlags(7);
        camera->SetClearColor(0xFFFFFFFF);
        prepassTargetSet->SetRenderTarget(0, SurfaceOf(prepassTarget0));
        prepassTargetSet->SetRenderTarget(1, SurfaceOf(prepassTarget1));
        prepassTargetSet->SetRenderTarget(2, SurfaceOf(toneMappedTarget));
        renderer->SetRenderTargetSet(nullptr);
        renderer->SetRenderTargetSet(prepassTargetSet);
        camera->Apply();
        const int32_t passIndex = camera->GetPassIndex();
        camera->SetPassIndex(kPrepassIndex);
        SetSceneConstants(batch);
        SetStage("DRSH");
        DrawBothPipes(batch);
        if (fakeBlurActive) RenderFocusNode(batch, prepassTargetSet);
        camera->SetPassIndex(passIndex);
        ResetStage();
        camera->SetClearFlags(clearFlags);
    }
    camera->SetNearPlane(nearDistance);

    // "SCNE": the scene.
    if (lastPrepassDrawn) {
        const cChainStepTime step("depth downscale");
        depthDownscale->Render();
    }
    SetSceneConstants(batch);
    camera->SetClearColor(clearColour);
    SetStage("SCNE");
    sceneTargetSet->SetRenderTarget(0,
                                    fakeBlurActive ? SurfaceOf(motionBlurSourceTarget) : SurfaceOf(sceneColorTarget));
    renderer->SetRenderTargetSet(nullptr);
    renderer->SetRenderTargetSet(sceneTargetSet);
    camera->Apply();
    DrawBothPipes(batch);
    (fakeBlurActive ? motionBlurSourceTarget : sceneColorTarget)->Resolve();
    for (uint32_t stage = 0; stage < 8; ++stage)
        renderer->SetTexture(stage, nullptr);
    ResetStage();

    RenderPost(batch, camera);
    RestoreSceneViewport(camera);
}

void cPostProcessPipeline::RenderPost(cPostProcessBatch* batch, cCamera* camera) {
    cRenderer* renderer = cRenderer::Instance();
    SetStage("POST");
    if (fakeBlurActive) {
        renderer->SetRenderTargetSet(nullptr);
        sceneTargetSet->SetRenderTarget(0, SurfaceOf(sceneColorTarget));
        fakeMotionBlurPass->SetTargetSet(sceneTargetSet);
        fakeMotionBlurPass->SetTexture(0, TextureOf(motionBlurSourceTarget));
        fakeMotionBlurPass->Render();
        const uint32_t flags = camera->GetClearFlags();
        camera->SetClearFlags(2);
        camera->Clear();
        camera->SetClearFlags(flags);
        RenderFocusNode(batch, sceneTargetSet);
        sceneColorTarget->Resolve();
    }

    // The particles, at full size into the shared surface, then shrunk once.
    SetSceneConstants(batch);
    renderer->SetRenderTargetSet(nullptr);
    sceneTargetSet->SetRenderTarget(0, sceneMsaaSurface);
    renderer->SetRenderTargetSet(sceneTargetSet);
    const int32_t passIndex = camera->GetPassIndex();
    // A frame without particles leaves the particle target alone and lays nothing over the scene:
    // the composite of a cleared target (premultiplied, alpha 0) would keep every pixel as it is.
    // The late pass's clear of depth and stencil below makes the skipped clear's work.
    const bool particlesDrawn = PipeDrawsInPass(batch->GetPipe(1), ParticlePassIndex(passIndex));
    lastParticlesDrawn = particlesDrawn;
    camera->SetPassIndex(ParticlePassIndex(passIndex));
    camera->SetClearColor(0);
    camera->SetClearFlags(7);
    camera->SetClearStencil(0);
    if (particlesDrawn) {
        camera->Clear();
        const cBelowSeaLevelCut cut(camera, underwaterFrame);
        batch->GetPipe(1)->Sort(1);
        batch->GetPipe(1)->Draw(camera);
    }
    camera->SetPassIndex(passIndex);
    if (auto* half = dynamic_cast<cD3DSurface*>(particleSurface); half && particlesDrawn) {
        const cChainStepTime step("particle shrink");
        half->StretchFrom(*sceneMsaaSurface);
    }
    renderer->SetRenderTargetSet(nullptr);
    camera->SetClearColor(0x01000000);

    const bool cockpitLive = cockpitView && cockpitView->IsActive();
    if (cockpitLive) cockpitView->Update(camera);

    cPostEffectTarget* blended = particleBlend->GetOutputTarget();
    renderer->SetRenderTargetSet(nullptr);
    sceneTargetSet->SetRenderTarget(0, blended->GetSurface());
    sceneTargetSet->SetDepthStencil(SceneDepthSurface());
    renderer->SetRenderTargetSet(sceneTargetSet);
    copyPass->SetTargetSet(sceneTargetSet);
    copyPass->SetTexture(0, TextureOf(sceneColorTarget));
    {
        const cChainStepTime step("scene copy");
        copyPass->Render();
        camera->SetClearFlags(6);
        camera->SetClearStencil(0);
        camera->Clear();
    }
    if (particlesDrawn) {
        const cChainStepTime step("particle composite");
        particleCompositePass->SetTargetSet(sceneTargetSet);
        particleCompositePass->SetTexture(0, particleTexture);
        particleCompositePass->SetTexture(1, GetHalfSizeTexture());
        particleCompositePass->Render();
    }

    // The late full-size pass.
    camera->SetPassIndex(LatePassIndex(passIndex));
    if (cockpitLive) SetSceneConstants(batch);
    {
        const cBelowSeaLevelCut cut(camera, underwaterFrame);
        batch->GetPipe(1)->Sort(1);
        batch->GetPipe(1)->Draw(camera);
    }
    camera->SetPassIndex(passIndex);
    if (cockpitLive) cockpitView->Render(camera, sceneTargetSet);
    blended->Resolve();
    camera->SetClearFlags(7);
    if (cockpitLive) renderer->SetRenderTargetSet(nullptr);

    // The HDR chain.
    {
        const cChainStepTime step("downscale");
        downscale4x4->Render();
    }
    if (depthOfFieldOn || IsPipeSightOn()) {
        const cChainStepTime step("blur");
        downscale2x2->Render();
        dofBlur->Render();
        ++lastBlurRuns;
    }
    // The adaptation keeps this share of the difference each frame.
    {
        const cChainStepTime step("luminance");
        luminance->Frame(framesPerDraw == 1 ? hdr.adaptation
                                            : std::pow(hdr.adaptation, static_cast<float>(framesPerDraw)));
    }
    cPostEffectTarget* adapted = luminance->GetAdaptedLuminance();
    {
        const cChainStepTime step("bright pass");
        brightPass->Frame(adapted, hdr.brightPassTreshold, hdr.brightPassOffset, hdr.middleGray, hdr.minLuminance,
                          hdr.maxLuminance);
    }
    {
        const cChainStepTime step("bloom");
        bloom->Render();
    }

    // Tone mapping into the tone-mapped target.
    cPostEffectPass* toneMapping = toneMappingPass;
    if (depthOfFieldOn) {
        toneMapping = dofToneMappingPass;
        toneMapping->SetTexture(3, TextureOf(dofBlur->GetResult()));
        toneMapping->SetTexture(4, TextureOf(prepassTarget0));
    } else if (IsPipeSightOn()) {
        toneMapping = pipeSightPass;
        toneMapping->SetTexture(3, TextureOf(dofBlur->GetResult()));
    }
    toneMapping->SetTexture(2, TextureOf(adapted));
    toneMapping->GetTargetSet()->SetSrgbWrite(1);
    {
        const cChainStepTime step("tone mapping");
        toneMapping->Render();
    }

    if (displacement) {
        const cChainStepTime step("displacement");
        displacement->Frame(camera);
        displacementHalfTexel[0] = displacement->GetHalfTexel()[0];
        displacementHalfTexel[1] = displacement->GetHalfTexel()[1];
    }
    {
        const cChainStepTime step("final pass");
        RenderFinalPass(camera, cockpitLive);
    }
    // What draws after the frame (the screen overlay, other views) is not part of the scene.
    underwaterFrame = false;
    RenderScreenOverlay();
    ReportStatistics();
    ResetStage();
}

void cPostProcessPipeline::RenderScreenOverlay() {
    if (!screenOverlay || !overlayCamera || !screenOverlay->GetFirstRoot()) return;
    // The back buffer's size now: the display may have changed since the camera was made.
    const uint32_t width = backBufferTargetSet->GetRenderTarget(0)->GetWidth();
    const uint32_t height = backBufferTargetSet->GetRenderTarget(0)->GetHeight();
    if (cViewport* viewport = overlayCamera->GetViewport()) viewport->SetSize({width, height});
    if (height) overlayCamera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
    cRenderBatchManager* manager = GetRenderBatchManager();
    if (overlayBatch) {
        overlayBatch->Reset(screenOverlay, overlayCamera, overlayCamera, backBufferTargetSet);
    } else {
        overlayBatch = std::make_unique<cRenderBatch>(screenOverlay, overlayCamera, backBufferTargetSet);
        overlayBatch->SetTag(cString("OVRL"));
        overlayBatch->SetReused(true);
    }
    manager->AppendBatch(overlayBatch.get(), true);
    manager->RenderLast();
}

void cPostProcessPipeline::RenderFinalPass(cCamera*, bool cockpitLive) {
    cTexture* displacementTexture =
        displacement && !displacement->IsSettled() ? TextureOf(displacement->GetDisplacementTarget()) : nullptr;
    const bool oldFilmActive = oldFilmMode != 0 && (oldFilmAmount > 0.0f || oldFilmMode >= 2);
    cPostEffectPass* pass = finalPass;
    lastFinalFlat = false;
    lastFinalUngraded = false;
    cTexture* offsets = cockpitLive || !displacementTexture ? blackTexture : displacementTexture;
    if (oldFilmActive) {
        const bool visible = oldFilmAmount > 0.0f || oldFilmMode == 3;
        const float nominal = wideScreen ? 16.0f / 9.0f : 4.0f / 3.0f;
        cRenderer* renderer = cRenderer::Instance();
        const float screenAspect = renderer && renderer->GetBackBufferHeight() > 0
                                       ? static_cast<float>(renderer->GetBackBufferWidth()) /
                                             static_cast<float>(renderer->GetBackBufferHeight())
                                       : nominal;
        const float b = nominal / screenAspect;
        // The ratio's denominator reaches 0 at an amount of one half and turns negative above it.
        const float amount = std::min(oldFilmAmount, kMaxLetterboxAmount);
        letterboxRatio = b / (1.0f - 2.0f * amount);
        const float nw =
            noiseTexture && TextureWidth(noiseTexture) ? static_cast<float>(TextureWidth(noiseTexture)) : 1.0f;
        const float nh =
            noiseTexture && TextureHeight(noiseTexture) ? static_cast<float>(TextureHeight(noiseTexture)) : 1.0f;
        // The grain follows the back buffer's pixels, which the final pass draws, at any render scale.
        noiseScale[0] = 0.5f * static_cast<float>(builtWidth) / nw;
        noiseScale[1] = 0.5f * static_cast<float>(builtHeight) / nh;
        pass = underwaterWaveOn ? finalPassOldFilmUnderwater : finalPassOldFilm;
        lastFinalPass = underwaterWaveOn ? kFinalOldFilmUnderwater : kFinalOldFilm;
        pass->SetTexture(0, TextureOf(toneMappedTarget));
        pass->SetTexture(1, offsets);
        pass->SetTexture(2, Grading(underwaterWaveOn ? kColorizeOldFilmUnderwater : kColorizeOldFilm));
        pass->Render();
        oldFilm->Render(backBufferTargetSet, oldFilmParams, visible, b, amount);
        return;
    }
    if (underwaterWaveOn) {
        pass = finalPassUnderwater;
        lastFinalPass = kFinalUnderwater;
        pass->SetTexture(1, displacementTexture ? displacementTexture : blackTexture);
        pass->SetTexture(2, Grading(kColorizeUnderwater));
    } else {
        lastFinalPass = kFinalPlain;
        // Offsets of the black texture move nothing: the pass without their read draws the same.
        if (offsets == blackTexture && finalPassFlat && finalPassFlat->GetMaterial()) pass = finalPassFlat;
        // A white grading multiplies by one: the flat pass without its read draws the same.
        if (pass == finalPassFlat && Grading(kColorizePlain) == whiteTexture && finalPassUngraded &&
            finalPassUngraded->GetMaterial())
            pass = finalPassUngraded;
        pass->SetTexture(1, offsets);
        pass->SetTexture(2, Grading(kColorizePlain));
        lastFinalFlat = pass == finalPassFlat || pass == finalPassUngraded;
        lastFinalUngraded = pass == finalPassUngraded;
    }
    pass->SetTexture(0, TextureOf(toneMappedTarget));
    pass->Render();
}
