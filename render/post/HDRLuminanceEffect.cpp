#include "render/post/HDRLuminanceEffect.h"

#include "platform/graphics/PixelFormat.h"
#include "render/Material.h"
#include "render/RenderTargetSet.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/PostEffectTargetTexture.h"
#include "render/post/SamplingKernels.h"
#include "render/post/TextureSize.h"
#include "render/resources/D3DTexture2D.h"

#include <utility>

namespace {

using post_effect::TextureOf;

cSurface* SurfaceOf(cPostEffectTarget* target) {
    return target ? target->GetSurface() : nullptr;
}

float TargetWidth(cPostEffectPass* pass) {
    cSurface* surface = pass->GetTargetSet() ? pass->GetTargetSet()->GetRenderTarget(0) : nullptr;
    return surface && surface->GetWidth() ? static_cast<float>(surface->GetWidth()) : 1.0f;
}

float TargetHeight(cPostEffectPass* pass) {
    cSurface* surface = pass->GetTargetSet() ? pass->GetTargetSet()->GetRenderTarget(0) : nullptr;
    return surface && surface->GetHeight() ? static_cast<float>(surface->GetHeight()) : 1.0f;
}

} // namespace

cHDRLuminanceEffect::~cHDRLuminanceEffect() {
    for (cPostEffectTarget*& target : luminance)
        ReleaseRef(target);
    ReleaseRef(clearPass);
    ReleaseRef(adaptedCurrent);
    ReleaseRef(adaptedPrevious);
    ReleaseRef(samplePass);
    for (cPostEffectPass*& pass : resample)
        ReleaseRef(pass);
    ReleaseRef(adaptPass);
}

void cHDRLuminanceEffect::Setup(cPostEffectTarget* source) {
    for (int32_t i = 0; i < kLevels; ++i) {
        const uint32_t size = 1u << (2 * i);
        luminance[i] = cPostEffectTarget::Create(size, size, D3DFMT_R32F, 0, false, nullptr);
    }
    adaptedCurrent = cPostEffectTarget::Create(1, 1, D3DFMT_R32F, 0, false, nullptr);
    adaptedPrevious = cPostEffectTarget::Create(1, 1, D3DFMT_R32F, 0, false, nullptr);

    clearPass = cPostEffectPass::Create("cleartargets.mshd", 3);
    samplePass = cPostEffectPass::Create("SampleAvgLum.mshd", 3, SurfaceOf(luminance[3]));
    samplePass->SetTexture(0, TextureOf(source));
    samplePass->SetColourTarget(SurfaceOf(luminance[3]));
    const char* names[3] = {"ResampleAvgLum.mshd", "ResampleAvgLum.mshd", "ResampleAvgLumExp.mshd"};
    for (int32_t step = 0; step < 3; ++step) {
        cPostEffectTarget* from = luminance[3 - step];
        cPostEffectTarget* to = luminance[2 - step];
        resample[step] = cPostEffectPass::Create(names[step], 3, SurfaceOf(to));
        resample[step]->SetTexture(0, TextureOf(from));
        resample[step]->SetColourTarget(SurfaceOf(to));
    }
    for (cPostEffectPass* pass : {samplePass, resample[0], resample[1], resample[2]})
        if (cMaterial* material = pass->GetMaterial())
            material->SetConstantVec4Array("cSampleOffsets", &offsets[0][0], 16);
    adaptPass = cPostEffectPass::Create("CalculateAdaptedLum.mshd", 3, SurfaceOf(adaptedCurrent));
    if (cMaterial* material = adaptPass->GetMaterial())
        material->SetConstantFloat("cAdaptationPercent", &adaptationPercent);
}

void cHDRLuminanceEffect::Frame(float percent) {
    if (!samplePass) return;
    adaptationPercent = percent;

    cMaterial* sampleMaterial = samplePass->GetMaterial();
    cTexture* source = sampleMaterial ? sampleMaterial->GetTexture(0) : nullptr;
    const float sw = source && TextureWidth(source) ? static_cast<float>(TextureWidth(source)) : 1.0f;
    const float sh = source && TextureHeight(source) ? static_cast<float>(TextureHeight(source)) : 1.0f;
    FillLuminance3x3(offsets, sw, sh);
    AddToRows(offsets, 0.5f / TargetWidth(samplePass), 0.5f / TargetHeight(samplePass));
    samplePass->Render();

    for (int32_t step = 0; step < 3; ++step) {
        cPostEffectTarget* from = luminance[3 - step];
        const float fw = from && from->GetWidth() ? static_cast<float>(from->GetWidth()) : 1.0f;
        const float fh = from && from->GetHeight() ? static_cast<float>(from->GetHeight()) : 1.0f;
        FillDownscale4x4(offsets, fw, fh);
        AddToRows(offsets, 0.5f / TargetWidth(resample[step]), 0.5f / TargetHeight(resample[step]));
        resample[step]->Render();
    }

    if (resetRequested) {
        for (cPostEffectTarget* target : {adaptedCurrent, adaptedPrevious}) {
            clearPass->SetColourTarget(SurfaceOf(target));
            clearPass->Render();
        }
        resetRequested = false;
    }

    std::swap(adaptedCurrent, adaptedPrevious);
    adaptPass->SetColourTarget(SurfaceOf(adaptedCurrent));
    adaptPass->SetTexture(0, TextureOf(adaptedPrevious));
    adaptPass->SetTexture(1, TextureOf(luminance[0]));
    adaptPass->Render();
}
