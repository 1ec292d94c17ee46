#include "render/post/DownscaleEffects.h"

#include "render/Material.h"
#include "render/Renderer.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/PostEffectTargetTexture.h"
#include "render/post/SamplingKernels.h"
#include "render/resources/D3DTexture2D.h"

namespace {

// The output target, and the main pass drawing into it.
void MakePassAndTarget(cPostEffectPass*& pass, cPostEffectTarget*& target, const char* shader, uint32_t width,
                       uint32_t height, uint32_t format, uint32_t multisampleType = 0, bool separate = false,
                       cSurface* shared = nullptr) {
    ReleaseRef(pass);
    ReleaseRef(target);
    target = cPostEffectTarget::Create(width, height, format, multisampleType, separate, shared);
    pass = cPostEffectPass::Create(shader, 3, target ? target->GetSurface() : nullptr);
    if (target) pass->SetColourTarget(target->GetSurface());
}

using post_effect::TextureOf;

// The source's size, which the sample offsets step through; the window's without a source.
void GetSourceSize(const cPostEffectTarget* source, float& width, float& height) {
    GetWindowSize(width, height);
    if (source && source->GetWidth() > 0 && source->GetHeight() > 0) {
        width = static_cast<float>(source->GetWidth());
        height = static_cast<float>(source->GetHeight());
    }
}

} // namespace

void GetWindowSize(float& width, float& height) {
    cRenderer* renderer = cRenderer::Instance();
    width = renderer && renderer->GetBackBufferWidth() > 0 ? static_cast<float>(renderer->GetBackBufferWidth()) : 1.0f;
    height =
        renderer && renderer->GetBackBufferHeight() > 0 ? static_cast<float>(renderer->GetBackBufferHeight()) : 1.0f;
}

void cDownscaleDepthEffect::Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format) {
    MakePassAndTarget(mainPass, outputTarget, "downscale_depth.mshd", width, height, format);
    offset[0] = 0.5f / (2.0f * static_cast<float>(width));
    offset[1] = 0.5f / (2.0f * static_cast<float>(height));
    if (cMaterial* material = mainPass->GetMaterial()) material->SetConstantVec4Array("cSampleOffsets", offset, 1);
    mainPass->SetTexture(0, TextureOf(source));
}

void cParticleBlendEffect::Setup(cTexture* particleTexture, cTexture* depthTexture, uint32_t width, uint32_t height,
                                 uint32_t format, uint32_t multisampleType, bool separateSurface,
                                 cSurface* sharedSurface) {
    MakePassAndTarget(mainPass, outputTarget, "blendparticles.mshd", width, height, format, multisampleType,
                      separateSurface, sharedSurface);
    offset[0] = 0.5f / static_cast<float>(width);
    offset[1] = 0.5f / static_cast<float>(height);
    if (cMaterial* material = mainPass->GetMaterial()) material->SetConstantVec4Array("cSampleOffsets", offset, 1);
    mainPass->SetTexture(0, particleTexture);
    mainPass->SetTexture(1, depthTexture);
}

void cDownscale4x4Effect::Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format) {
    MakePassAndTarget(mainPass, outputTarget, "downscale4x4.mshd", width, height, format);
    float w = 1.0f, h = 1.0f;
    GetSourceSize(source, w, h);
    invSize[0] = 1.0f / w;
    invSize[1] = 1.0f / h;
    if (cMaterial* material = mainPass->GetMaterial()) material->SetConstantVec4Array("cInvTextureSize", invSize, 1);
    mainPass->SetTexture(0, TextureOf(source));
}

void cDownscale2x2Effect::Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format) {
    MakePassAndTarget(mainPass, outputTarget, "downscale2x2.mshd", width, height, format);
    float w = 1.0f, h = 1.0f;
    GetSourceSize(source, w, h);
    FillDownscale2x2(offsets, w, h);
    if (cMaterial* material = mainPass->GetMaterial())
        material->SetConstantVec4Array("cSampleOffsets", &offsets[0][0], 4);
    mainPass->SetTexture(0, TextureOf(source));
}
