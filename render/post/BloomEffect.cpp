#include "render/post/BloomEffect.h"

#include "render/Material.h"
#include "render/Renderer.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectTarget.h"
#include "render/post/SamplingKernels.h"
#include "render/resources/D3DTexture2D.h"

cBloomEffect::~cBloomEffect() {
    for (cPostEffectTarget*& target : targets)
        ReleaseRef(target);
    ReleaseRef(blurPass);
}

void cBloomEffect::Setup(cPostEffectTarget* source, uint32_t width, uint32_t height, uint32_t format,
                         float newDeviation) {
    deviation = newDeviation;
    cD3DTexture2D* sourceTexture = source ? source->GetTexture() : nullptr;
    sourceWidth = sourceTexture && sourceTexture->GetWidth() ? static_cast<float>(sourceTexture->GetWidth()) : 1.0f;
    sourceHeight = sourceTexture && sourceTexture->GetHeight() ? static_cast<float>(sourceTexture->GetHeight()) : 1.0f;
    for (cPostEffectTarget*& target : targets) {
        ReleaseRef(target);
        target = cPostEffectTarget::Create(width, height, format, 0, false, nullptr);
    }
    const float aw = static_cast<float>(width ? width : 1), ah = static_cast<float>(height ? height : 1);
    lineTexel[0] = 0.5f / aw;
    lineTexel[1] = 0.5f / ah;
    lineTexel[2] = 0.5f / sourceWidth;
    lineTexel[3] = 0.5f / sourceHeight;
    blurTexel[0] = 0.5f / sourceWidth;
    blurTexel[1] = 0.5f / sourceHeight;
    blurTexel[2] = deviation;
    blurTexel[3] = 0.0f;

    ReleaseRef(blurPass);
    blurPass = cPostEffectPass::Create("blur5x5.mshd", 3, targets[0] ? targets[0]->GetSurface() : nullptr);
    if (cMaterial* material = blurPass->GetMaterial()) {
        material->SetConstantVec4Array("cSampleOffsets", &blurOffsets[0][0], 16);
        material->SetConstantVec4Array("cSampleWeights", &blurWeights[0][0], 16);
        material->SetConstantVec4Array("cTextureOffset", blurTexel, 1);
    }
    blurPass->SetTexture(0, sourceTexture);

    ReleaseRef(mainPass);
    mainPass = cPostEffectPass::Create("bloom.mshd", 3, targets[1] ? targets[1]->GetSurface() : nullptr);
    if (cMaterial* material = mainPass->GetMaterial()) {
        material->SetConstantVec4Array("cSampleOffsets", &lineOffsets[0][0], 16);
        material->SetConstantVec4Array("cSampleWeights", &lineWeights[0][0], 16);
        material->SetConstantVec4Array("cTextureOffset", lineTexel, 1);
    }
}

void cBloomEffect::Render() {
    if (!blurPass || !mainPass || !targets[0] || !targets[1] || !targets[2]) return;
    FillGaussBlur5x5(blurOffsets, blurWeights, sourceWidth, sourceHeight, 1.0f);
    blurPass->SetColourTarget(targets[0]->GetSurface());
    blurPass->Render();

    const float aw = static_cast<float>(targets[0]->GetWidth()), ah = static_cast<float>(targets[0]->GetHeight());
    FillLineKernel(lineOffsets, lineWeights, aw, ah, deviation, 1.0f);
    for (auto& row : lineOffsets)
        row[1] = 0.0f;
    mainPass->SetTexture(0, targets[0]->GetTexture());
    mainPass->SetColourTarget(targets[1]->GetSurface());
    mainPass->Render();

    FillLineKernel(lineOffsets, lineWeights, static_cast<float>(targets[1]->GetWidth()), ah, deviation, 1.0f);
    for (auto& row : lineOffsets)
        row[0] = 0.0f;
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetRenderTargetSet(nullptr);
    mainPass->SetTexture(0, targets[1]->GetTexture());
    mainPass->SetColourTarget(targets[2]->GetSurface());
    mainPass->Render();
}
